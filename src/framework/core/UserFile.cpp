#include "core/UserFile.h"

#include <sys/stat.h>

#include <mutex>
#include <set>

#include "platform/corefoundation/PreferencesFile.h"

namespace Tesk {

namespace {

// The paths this process found there but could not read.
struct LeftAlone {
  std::mutex mLock;
  std::set<std::string> mPaths;
};

LeftAlone& LeftAloneFiles() {
  static LeftAlone sFiles;
  return sFiles;
}

void SetLeftAlone(const std::string& thePath, bool isLeftAlone) {
  LeftAlone& aFiles = LeftAloneFiles();
  std::lock_guard<std::mutex> aHold(aFiles.mLock);
  if (isLeftAlone)
    aFiles.mPaths.insert(thePath);
  else
    aFiles.mPaths.erase(thePath);
}

}  // namespace

UserFileRead ReadUserFile(const std::string& thePath, size_t theMaxBytes, std::string* theBytes,
                          std::string* theWhy) {
  theBytes->clear();
  // As for writing: a relative path is a name in a data folder that could not be made, and the
  // working folder (the resources) holds no player's files.
  if (thePath.empty() || thePath[0] != '/') return UserFileRead::Missing;
  std::string aWhy;
  const PreferencesFile::FileRead aRead =
      PreferencesFile::ReadRegularFile(thePath, theMaxBytes, theBytes, &aWhy);
  SetLeftAlone(thePath, aRead == PreferencesFile::FileRead::Unreadable);
  switch (aRead) {
    case PreferencesFile::FileRead::Ok:
      return UserFileRead::Ok;
    case PreferencesFile::FileRead::Missing:
      return UserFileRead::Missing;
    case PreferencesFile::FileRead::TooLarge:
      return UserFileRead::TooLarge;
    case PreferencesFile::FileRead::Unreadable:
      break;
  }
  if (theWhy != nullptr) *theWhy = aWhy;
  return UserFileRead::Unreadable;
}

bool IsUserFileLeftAlone(const std::string& thePath) {
  LeftAlone& aFiles = LeftAloneFiles();
  std::lock_guard<std::mutex> aHold(aFiles.mLock);
  return aFiles.mPaths.count(thePath) != 0;
}

bool WriteUserFile(const std::string& thePath, const std::string& theBytes) {
  // A relative path is a name in a data folder that could not be made: not written anywhere.
  if (thePath.empty() || thePath[0] != '/' || IsUserFileLeftAlone(thePath)) return false;
  if (!PreferencesFile::WriteAtomically(thePath, theBytes)) return false;
  // Shared with every user of the machine, as the game always did, but a data file is never
  // made executable.
  chmod(thePath.c_str(), 0666);
  return true;
}

std::string KeepRefusedUserFile(const std::string& thePath) {
  // As for writing: a relative path names no data folder.
  if (thePath.empty() || thePath[0] != '/' || IsUserFileLeftAlone(thePath)) return std::string();
  return PreferencesFile::KeepRefused(thePath);
}

void RemoveDeadWritersFiles(const std::string& thePath) {
  if (!thePath.empty() && thePath[0] == '/') PreferencesFile::RemoveDeadWritersFiles(thePath);
}

}  // namespace Tesk
