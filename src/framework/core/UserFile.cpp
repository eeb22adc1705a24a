#include "core/UserFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// Numbers past this are not tried for a set kept aside together.
constexpr int k_maxKeptSets = 999;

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

namespace {

// Whether thePath may be written. A file there that this run never read (a new game's first save
// over an older one) may still be one it cannot read: it stays as it is. Only whether it opens as a
// regular file is looked at; the bytes of one that has any are not read.
bool MayWrite(const std::string& thePath) {
  if (!IsInDataFolder(thePath) || IsHeldByLeftAlone(thePath)) return false;
  std::string aNothing, aWhy;
  if (PreferencesFile::ReadRegularFile(thePath, 0, &aNothing, &aWhy) ==
      PreferencesFile::FileRead::Unreadable) {
    SetLeftAlone(thePath, true);
    return false;
  }
  return true;
}

// Shared with every user of the machine, as the game always did, but a data file is never made
// executable.
void ShareWritten(const std::string& thePath) { chmod(thePath.c_str(), 0666); }

}  // namespace

bool WriteUserFile(const std::string& thePath, const std::string& theBytes) {
  if (!MayWrite(thePath) || !PreferencesFile::WriteAtomically(thePath, theBytes)) return false;
  ShareWritten(thePath);
  return true;
}

UserFilePairWrite WriteUserFilePair(const std::string& theFirst, const std::string& theFirstBytes,
                                    const std::string& theSecond, const std::string& theSecondBytes) {
  if (!MayWrite(theFirst)) return UserFilePairWrite::FirstNotWritten;
  if (!MayWrite(theSecond)) return UserFilePairWrite::SecondNotWritten;
  std::string aFirstTemp, aSecondTemp;
  if (!PreferencesFile::WriteTemporary(theFirst, theFirstBytes, &aFirstTemp))
    return UserFilePairWrite::FirstNotWritten;
  if (!PreferencesFile::WriteTemporary(theSecond, theSecondBytes, &aSecondTemp)) {
    unlink(aFirstTemp.c_str());
    return UserFilePairWrite::SecondNotWritten;
  }
  // The way back, should the second not move. Without one the first does not move either: a pair
  // that cannot be put back whole is not begun.
  const std::string aPrevious = PreferencesFile::PreviousName(theFirst);
  const PreferencesFile::FileRead aKept = PreferencesFile::KeepPrevious(theFirst);
  if (aKept == PreferencesFile::FileRead::Unreadable ||
      !PreferencesFile::MoveIntoPlace(aFirstTemp, theFirst)) {
    unlink(aFirstTemp.c_str());
    unlink(aSecondTemp.c_str());
    if (aKept == PreferencesFile::FileRead::Ok) unlink(aPrevious.c_str());
    return UserFilePairWrite::FirstNotWritten;
  }
  ShareWritten(theFirst);
  if (!PreferencesFile::MoveIntoPlace(aSecondTemp, theSecond)) {
    const bool isPutBack = aKept == PreferencesFile::FileRead::Ok
                               ? rename(aPrevious.c_str(), theFirst.c_str()) == 0
                               : unlink(theFirst.c_str()) == 0;
    return isPutBack ? UserFilePairWrite::SecondNotWritten : UserFilePairWrite::FirstNotPutBack;
  }
  ShareWritten(theSecond);
  if (aKept == PreferencesFile::FileRead::Ok) unlink(aPrevious.c_str());
  return UserFilePairWrite::Written;
}

std::string KeepRefusedUserFile(const std::string& thePath) {
  if (!IsInDataFolder(thePath) || IsHeldByLeftAlone(thePath)) return std::string();
  return PreferencesFile::KeepRefused(thePath);
}

std::string KeepRefusedUserFileWith(const std::string& thePath, const std::vector<std::string>& theWith,
                                    std::vector<std::string>* theKeptWith) {
  theKeptWith->clear();
  if (!IsInDataFolder(thePath) || IsHeldByLeftAlone(thePath)) return std::string();
  // Those of theWith that are there, each looked at as a writer would before it is moved.
  std::vector<std::string> aThere;
  for (const std::string& aPath : theWith) {
    std::string aNothing, aWhy;
    const PreferencesFile::FileRead aLook = PreferencesFile::ReadRegularFile(aPath, 0, &aNothing, &aWhy);
    if (aLook == PreferencesFile::FileRead::Missing) continue;
    if (aLook == PreferencesFile::FileRead::Unreadable) {
      SetLeftAlone(aPath, true);
      SetLeftAlone(thePath, true);
      return std::string();
    }
    aThere.push_back(aPath);
  }
  auto IsFree = [](const std::string& theName) {
    struct stat anInfo;
    return lstat(theName.c_str(), &anInfo) != 0 && errno == ENOENT;
  };
  auto Beside = [](const std::string& theAside, const std::string& theOther) {
    return theAside + "." + theOther.substr(theOther.rfind('/') + 1);
  };
  for (int n = 1; n <= k_maxKeptSets; ++n) {
    const std::string anAside = thePath + ".corrupt" + std::to_string(n);
    bool isFree = IsFree(anAside);
    for (size_t i = 0; isFree && i < aThere.size(); ++i) isFree = IsFree(Beside(anAside, aThere[i]));
    if (!isFree) continue;
    for (const std::string& aPath : aThere) {
      if (!PreferencesFile::KeepRefusedAs(aPath, Beside(anAside, aPath))) {
        SetLeftAlone(aPath, true);
        SetLeftAlone(thePath, true);
        return std::string();
      }
      theKeptWith->push_back(Beside(anAside, aPath));
    }
    if (PreferencesFile::KeepRefusedAs(thePath, anAside)) return anAside;
    break;
  }
  // Nothing of the next set may land on what could not be kept.
  SetLeftAlone(thePath, true);
  return std::string();
}

void RemoveDeadWritersFiles(const std::string& thePath) {
  if (IsInDataFolder(thePath)) PreferencesFile::RemoveDeadWritersFiles(thePath);
}

}  // namespace Tesk
