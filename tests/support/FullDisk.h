// A folder on a disk with no room left, for what a program does when its writes find none: a
// small tmpfs mounted on the folder, which Fill() fills to its last page with a file of its own,
// so that a write to any file there fails with ENOSPC while files can still be made empty,
// renamed and removed, as on a full disk; Free() removes that file again. The mount is made in a
// mount namespace of this process's own where one can still be made (no other thread yet), so
// that a test that dies leaves none behind.
//
// Where no mount can be made (a test run by a user who is not root), the folder stays on its own
// disk and Fill() gives this whole process a file size limit of nothing instead, SIGXFSZ ignored:
// every write to a regular file then fails with EFBIG, in that folder and everywhere else, so
// what the program says is read through a pipe meanwhile (StderrPipe), not a file.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <string>

namespace TeskTest {

class FullDisk {
 public:
  // theFolder: an empty folder, which becomes the disk's; a program's folders go in it afterwards.
  explicit FullDisk(const std::string& theFolder);
  ~FullDisk();  // freed, and unmounted
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // Which of the two the test stands on.
  static constexpr const char* k_tmpfs = "a full tmpfs";
  static constexpr const char* k_fileSizeLimit = "a file size limit of nothing (no tmpfs could be mounted)";
  const char* Way() const { return mMounted ? k_tmpfs : k_fileSizeLimit; }
  // Takes the room left; whether a byte can no longer be written to a file in the folder.
  bool Fill();
  // Room again.
  void Free();

 private:
  bool CanWriteAByte() const;

  std::string mFolder;
  std::string mFiller;
  bool mMounted = false;
  bool mLimited = false;
  rlimit mOldLimit{};
  struct sigaction mOldSignal {};
};

}  // namespace TeskTest
