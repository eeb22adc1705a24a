#include "core/UserFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

#include "platform/corefoundation/PreferencesFile.h"

namespace Tesk {

namespace {

// The paths this process found there but could not read, and the sets of files kept together.
struct LeftAlone {
  std::mutex mLock;
  std::set<std::string> mPaths;
  std::vector<std::vector<std::string>> mSets;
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

// Whether thePath, or a file of a set it is in, is left alone.
bool IsHeldByLeftAlone(const std::string& thePath) {
  LeftAlone& aFiles = LeftAloneFiles();
  std::lock_guard<std::mutex> aHold(aFiles.mLock);
  if (aFiles.mPaths.count(thePath) != 0) return true;
  for (const std::vector<std::string>& aSet : aFiles.mSets) {
    if (std::find(aSet.begin(), aSet.end(), thePath) == aSet.end()) continue;
    for (const std::string& aPath : aSet)
      if (aFiles.mPaths.count(aPath) != 0) return true;
  }
  return false;
}

// A relative path is a name in a data folder that could not be made: nothing of it is written,
// moved or read, and the working folder (the resources) holds no player's files.
bool IsInDataFolder(const std::string& thePath) { return !thePath.empty() && thePath[0] == '/'; }

}  // namespace

UserFileRead ReadUserFile(const std::string& thePath, size_t theMaxBytes, std::string* theBytes,
                          std::string* theWhy) {
  theBytes->clear();
  if (!IsInDataFolder(thePath)) return UserFileRead::Missing;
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

void TieUserFiles(const std::vector<std::string>& thePaths) {
  LeftAlone& aFiles = LeftAloneFiles();
  std::lock_guard<std::mutex> aHold(aFiles.mLock);
  if (std::find(aFiles.mSets.begin(), aFiles.mSets.end(), thePaths) == aFiles.mSets.end())
    aFiles.mSets.push_back(thePaths);
}

bool WriteUserFile(const std::string& thePath, const std::string& theBytes) {
  if (!IsInDataFolder(thePath) || IsHeldByLeftAlone(thePath)) return false;
  // A file there that this run never read (a new game's first save over an older one) may still
  // be one it cannot read: it stays as it is. Only whether it opens as a regular file is looked
  // at; the bytes of one that has any are not read.
  std::string aNothing, aWhy;
  if (PreferencesFile::ReadRegularFile(thePath, 0, &aNothing, &aWhy) ==
      PreferencesFile::FileRead::Unreadable) {
    SetLeftAlone(thePath, true);
    return false;
  }
  if (!PreferencesFile::WriteAtomically(thePath, theBytes)) return false;
  // Shared with every user of the machine, as the game always did, but a data file is never
  // made executable.
  chmod(thePath.c_str(), 0666);
  return true;
}

std::string KeepRefusedUserFile(const std::string& thePath) {
  if (!IsInDataFolder(thePath) || IsHeldByLeftAlone(thePath)) return std::string();
  return PreferencesFile::KeepRefused(thePath);
}

void RemoveDeadWritersFiles(const std::string& thePath) {
  if (IsInDataFolder(thePath)) PreferencesFile::RemoveDeadWritersFiles(thePath);
}

}  // namespace Tesk
