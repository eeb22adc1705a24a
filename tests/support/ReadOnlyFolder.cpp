#include "support/ReadOnlyFolder.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>

namespace TeskTest {

namespace {

// The calling thread's effective capability to write where file permissions say no; the
// permitted set keeps it, so it can be taken up again.
bool SetWriteOverride(bool isOn) {
  __user_cap_header_struct aHeader{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct aData[2] = {};
  if (syscall(SYS_capget, &aHeader, aData) != 0) return false;
  const __u32 aBit = 1u << CAP_DAC_OVERRIDE;
  if (isOn)
    aData[0].effective |= aBit & aData[0].permitted;
  else
    aData[0].effective &= ~aBit;
  return syscall(SYS_capset, &aHeader, aData) == 0;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const std::string& theFolder) : mFolder(theFolder) {
  namespace fs = std::filesystem;
  std::vector<std::string> aPaths{theFolder};
  for (const fs::directory_entry& anEntry : fs::recursive_directory_iterator(theFolder))
    aPaths.push_back(anEntry.path().string());
  // Deepest first: a folder loses its write bit after everything in it.
  for (auto anIt = aPaths.rbegin(); anIt != aPaths.rend(); ++anIt) {
    struct stat anInfo;
    if (lstat(anIt->c_str(), &anInfo) != 0 || S_ISLNK(anInfo.st_mode)) continue;
    mModes.emplace_back(*anIt, anInfo.st_mode & 07777);
    chmod(anIt->c_str(), anInfo.st_mode & 07555);
  }
  if (geteuid() == 0) mOverrideDropped = SetWriteOverride(false);
}

ReadOnlyFolder::~ReadOnlyFolder() {
  if (mOverrideDropped) SetWriteOverride(true);
  for (auto anIt = mModes.rbegin(); anIt != mModes.rend(); ++anIt) chmod(anIt->first.c_str(), anIt->second);
}

bool ReadOnlyFolder::Holds() const {
  const std::string aProbe = mFolder + "/.write-probe";
  const int aFile = open(aProbe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (aFile < 0) return true;
  close(aFile);
  unlink(aProbe.c_str());
  return false;
}

}  // namespace TeskTest
