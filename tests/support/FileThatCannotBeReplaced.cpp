/*
 * Holds a file in place by bind-mounting its path onto itself, in the process's own mount
 * namespace taken at construction. Hold and Release check mHeld first, so repeating either does
 * nothing, and the destructor releases.
 */
#include "support/FileThatCannotBeReplaced.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "support/OwnMounts.h"

namespace TeskTest {

FileThatCannotBeReplaced::FileThatCannotBeReplaced(std::string thePath) : mPath(std::move(thePath)) {
  LeaveTheSystemsMounts();
}

FileThatCannotBeReplaced::~FileThatCannotBeReplaced() { Release(); }

bool FileThatCannotBeReplaced::Hold() {
  if (mHeld) return true;
  mHeld = mount(mPath.c_str(), mPath.c_str(), nullptr, MS_BIND, nullptr) == 0;
  // mWhy is cleared on success, so it only ever describes the latest failed Hold.
  mWhy = mHeld ? "" : "no mount can be made on " + mPath + ": " + std::strerror(errno);
  return mHeld;
}

void FileThatCannotBeReplaced::Release() {
  if (!mHeld) return;
  // Lazily where something of the game still has it open.
  if (umount2(mPath.c_str(), 0) != 0) umount2(mPath.c_str(), MNT_DETACH);
  mHeld = false;
}

}  // namespace TeskTest
