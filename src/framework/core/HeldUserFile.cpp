/*
 * Holds one read of a file between read and take: take hands the held result, bytes and reason
 * over only for the same path and then empties the holder, so each read is used at most once.
 */
#include "core/HeldUserFile.h"

#include <utility>

namespace Tesk {

void HeldUserFile::read(const std::string& thePath, size_t theMaxBytes) {
  mRead = ReadUserFile(thePath, theMaxBytes, &mBytes, &mWhy);
  mPath = thePath;
}

UserFileRead HeldUserFile::take(const std::string& thePath, size_t theMaxBytes, std::string* theBytes,
                                std::string* theWhy) {
  // A different path drops what is held, so one file's bytes are never given out as another's.
  if (!holds() || mPath != thePath) {
    drop();
    return ReadUserFile(thePath, theMaxBytes, theBytes, theWhy);
  }
  UserFileRead aRead = mRead;
  *theBytes = std::move(mBytes);
  if (theWhy != nullptr) *theWhy = std::move(mWhy);
  // Read within a larger limit than this reader's: what ReadUserFile would have refused unread.
  if (aRead == UserFileRead::Ok && theBytes->size() > theMaxBytes) {
    aRead = UserFileRead::TooLarge;
    theBytes->clear();
  }
  // Emptied after handing over: a second take of this path reads the file again.
  drop();
  return aRead;
}

void HeldUserFile::drop() {
  mPath.clear();
  mRead = UserFileRead::Missing;
  mBytes.clear();
  mWhy.clear();
}

}  // namespace Tesk
