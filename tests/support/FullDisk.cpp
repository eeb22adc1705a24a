/*
 * Makes writes in a folder fail in one of two ways, chosen once at construction. Either a small
 * tmpfs is mounted over the folder and a filler file takes its room, or, where no mount can be
 * made, the whole process gets a file size limit of zero. Fill reports the result with a one-byte
 * probe.
 */
#include "support/FullDisk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <vector>

#include "support/OwnMounts.h"

namespace TeskTest {

namespace {

// Room for a game's files (profiles, saves, preferences and its decoded sounds), little enough to
// fill at once.
constexpr const char* k_tmpfsOptions = "size=8m,mode=0755";

}  // namespace

FullDisk::FullDisk(const std::string& theFolder) : mFolder(theFolder), mFiller(theFolder + "/.full-disk") {
  LeaveTheSystemsMounts();
  // The mount hides what the folder held until it is unmounted; mMounted then picks Fill's way for
  // the object's whole life.
  mMounted = mount("tesk-full-disk", mFolder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, k_tmpfsOptions) == 0;
}

FullDisk::~FullDisk() {
  Free();
  if (mMounted && umount2(mFolder.c_str(), 0) != 0) umount2(mFolder.c_str(), MNT_DETACH);
}

bool FullDisk::Fill() {
  if (mMounted) {
    const int aFile = open(mFiller.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (aFile < 0) return false;
    // The last write takes what still fits; the next one finds nothing.
    const std::vector<char> aChunk(64 * 1024, 'x');
    while (write(aFile, aChunk.data(), aChunk.size()) > 0) {
    }
    close(aFile);
  } else if (!mLimited) {
    struct sigaction anIgnore {};
    anIgnore.sa_handler = SIG_IGN;
    getrlimit(RLIMIT_FSIZE, &mOldLimit);
    sigaction(SIGXFSZ, &anIgnore, &mOldSignal);
    // Only the soft limit drops to zero and the hard limit stays, so Free can raise it back; with
    // SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the process.
    const rlimit aNothing{0, mOldLimit.rlim_max};
    mLimited = setrlimit(RLIMIT_FSIZE, &aNothing) == 0;
  }
  return !CanWriteAByte();
}

void FullDisk::Free() {
  if (mMounted) unlink(mFiller.c_str());
  if (mLimited) {
    setrlimit(RLIMIT_FSIZE, &mOldLimit);
    sigaction(SIGXFSZ, &mOldSignal, nullptr);
    mLimited = false;
  }
}

bool FullDisk::CanWriteAByte() const {
  const std::string aProbe = mFolder + "/.full-disk-probe";
  // Creating an empty file still succeeds on a full disk, so only the one-byte write tells full
  // from not full.
  const int aFile = open(aProbe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (aFile < 0) return false;
  const bool isWritten = write(aFile, "x", 1) == 1;
  close(aFile);
  unlink(aProbe.c_str());
  return isWritten;
}

}  // namespace TeskTest
