#include "core/UserFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/corefoundation/PreferencesFile.h"

namespace Tesk {

namespace {

// The files this process leaves alone and why, the sets of files kept together, and the previous
// names its own pairs made.
struct LeftAlone {
  std::mutex mLock;
  std::map<std::string, LeftAloneFile> mFiles;
  std::vector<std::vector<std::string>> mSets;
  // Previous names a finished pair could not remove: this process's own, holding nothing a
  // player's file names, and so free to go at the next pair.
  std::set<std::string> mOwnLeftovers;
  // Previous names this process made: never taken for an earlier process's at a start.
  std::set<std::string> mMadeHere;
};

LeftAlone& LeftAloneFiles() {
  static LeftAlone sFiles;
  return sFiles;
}

void SetLeftAlone(const LeftAloneFile& theFile) {
  LeftAlone& aFiles = LeftAloneFiles();
  std::lock_guard<std::mutex> aHold(aFiles.mLock);
  aFiles.mFiles[theFile.mPath] = theFile;
}

void SetLeftAlone(const std::string& thePath, LeftAloneFor theFor, const std::string& theWhy = std::string(),
                  const std::string& theStoppedBy = std::string(),
                  const std::string& theKeptAs = std::string()) {
  SetLeftAlone(LeftAloneFile{thePath, theFor, theWhy, theStoppedBy, theKeptAs});
}

// A read that succeeded or found no file ends what an earlier read found; the other reasons last.
void ClearUnreadable(const std::string& thePath) {
  LeftAlone& aFiles = LeftAloneFiles();
  std::lock_guard<std::mutex> aHold(aFiles.mLock);
  auto anIt = aFiles.mFiles.find(thePath);
  if (anIt != aFiles.mFiles.end() && anIt->second.mFor == LeftAloneFor::Unreadable) aFiles.mFiles.erase(anIt);
}

// Whether thePath, or a file of a set it is in, is left alone.
bool IsHeldByLeftAlone(const std::string& thePath) {
  LeftAlone& aFiles = LeftAloneFiles();
  std::lock_guard<std::mutex> aHold(aFiles.mLock);
  if (aFiles.mFiles.count(thePath) != 0) return true;
  for (const std::vector<std::string>& aSet : aFiles.mSets) {
    if (std::find(aSet.begin(), aSet.end(), thePath) == aSet.end()) continue;
    for (const std::string& aPath : aSet)
      if (aFiles.mFiles.count(aPath) != 0) return true;
  }
  return false;
}

// Numbers past this are not tried for a set kept aside together.
constexpr int k_maxKeptSets = 999;

// A relative path is a name in a data folder that could not be made: nothing of it is written,
// moved or read, and the working folder (the resources) holds no player's files.
bool IsInDataFolder(const std::string& thePath) { return !thePath.empty() && thePath[0] == '/'; }

bool IsFree(const std::string& theName) {
  struct stat anInfo;
  return lstat(theName.c_str(), &anInfo) != 0 && errno == ENOENT;
}

std::string FileName(const std::string& thePath) { return thePath.substr(thePath.rfind('/') + 1); }

}  // namespace

UserFileRead ReadUserFile(const std::string& thePath, size_t theMaxBytes, std::string* theBytes,
                          std::string* theWhy) {
  theBytes->clear();
  if (!IsInDataFolder(thePath)) return UserFileRead::Missing;
  std::string aWhy;
  const PreferencesFile::FileRead aRead =
      PreferencesFile::ReadRegularFile(thePath, theMaxBytes, theBytes, &aWhy);
  if (aRead == PreferencesFile::FileRead::Unreadable)
    SetLeftAlone(thePath, LeftAloneFor::Unreadable, aWhy);
  else
    ClearUnreadable(thePath);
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
  return aFiles.mFiles.count(thePath) != 0;
}

LeftAloneFile FirstLeftAlone(const std::vector<std::string>& thePaths) {
  LeftAlone& aFiles = LeftAloneFiles();
  std::lock_guard<std::mutex> aHold(aFiles.mLock);
  for (const std::string& aPath : thePaths) {
    auto anIt = aFiles.mFiles.find(aPath);
    if (anIt != aFiles.mFiles.end()) return anIt->second;
  }
  return LeftAloneFile();
}

void TieUserFiles(const std::vector<std::string>& thePaths) {
  LeftAlone& aFiles = LeftAloneFiles();
  std::lock_guard<std::mutex> aHold(aFiles.mLock);
  if (std::find(aFiles.mSets.begin(), aFiles.mSets.end(), thePaths) == aFiles.mSets.end())
    aFiles.mSets.push_back(thePaths);
  // A run finds its files afresh: what an earlier run of this process knew of them goes.
  for (const std::string& aPath : thePaths) {
    aFiles.mFiles.erase(aPath);
    const std::string aPrevious = PreferencesFile::PreviousName(aPath);
    aFiles.mOwnLeftovers.erase(aPrevious);
    aFiles.mMadeHere.erase(aPrevious);
  }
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
    SetLeftAlone(thePath, LeftAloneFor::Unreadable, aWhy);
    return false;
  }
  return true;
}

// Shared with every user of the machine, as the game always did, but a data file is never made
// executable.
void ShareWritten(const std::string& thePath) { chmod(thePath.c_str(), 0666); }

// The previous name of thePath free for a pair's way back. A file of this process's own that a
// finished pair could not remove goes; any other there (an earlier process had this number, and
// its file may be the save a profile names) is kept under a name of its own, never removed.
bool FreePreviousName(const std::string& thePath, const std::string& thePrevious) {
  if (IsFree(thePrevious)) return true;
  LeftAlone& aFiles = LeftAloneFiles();
  {
    std::lock_guard<std::mutex> aHold(aFiles.mLock);
    if (aFiles.mOwnLeftovers.count(thePrevious) != 0) {
      if (unlink(thePrevious.c_str()) != 0) return false;
      aFiles.mOwnLeftovers.erase(thePrevious);
      return true;
    }
  }
  return !PreferencesFile::KeepUnderFreeName(thePrevious, thePath + ".previous").empty();
}

// A previous file of this process's own that its pair no longer needs.
void RemoveOwnPrevious(const std::string& thePrevious) {
  if (unlink(thePrevious.c_str()) == 0 || errno == ENOENT) return;
  LeftAlone& aFiles = LeftAloneFiles();
  std::lock_guard<std::mutex> aHold(aFiles.mLock);
  aFiles.mOwnLeftovers.insert(thePrevious);
}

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
  const std::string aPrevious = PreferencesFile::PreviousName(theFirst);
  if (!FreePreviousName(theFirst, aPrevious)) return UserFilePairWrite::FirstNotWritten;
  std::string aFirstTemp, aSecondTemp;
  if (!PreferencesFile::WriteTemporary(theFirst, theFirstBytes, &aFirstTemp))
    return UserFilePairWrite::FirstNotWritten;
  if (!PreferencesFile::WriteTemporary(theSecond, theSecondBytes, &aSecondTemp)) {
    unlink(aFirstTemp.c_str());
    return UserFilePairWrite::SecondNotWritten;
  }
  // The way back, should the second not move. Without one the first does not move either: a pair
  // that cannot be put back whole is not begun.
  const PreferencesFile::FileRead aKept = PreferencesFile::KeepPrevious(theFirst);
  if (aKept == PreferencesFile::FileRead::Ok) {
    LeftAlone& aFiles = LeftAloneFiles();
    std::lock_guard<std::mutex> aHold(aFiles.mLock);
    aFiles.mMadeHere.insert(aPrevious);
  }
  if (aKept == PreferencesFile::FileRead::Unreadable ||
      !PreferencesFile::MoveIntoPlace(aFirstTemp, theFirst)) {
    unlink(aFirstTemp.c_str());
    unlink(aSecondTemp.c_str());
    if (aKept == PreferencesFile::FileRead::Ok) RemoveOwnPrevious(aPrevious);
    return UserFilePairWrite::FirstNotWritten;
  }
  ShareWritten(theFirst);
  if (!PreferencesFile::MoveIntoPlace(aSecondTemp, theSecond)) {
    const bool isPutBack = aKept == PreferencesFile::FileRead::Ok
                               ? rename(aPrevious.c_str(), theFirst.c_str()) == 0
                               : unlink(theFirst.c_str()) == 0;
    if (isPutBack) return UserFilePairWrite::SecondNotWritten;
    // The save the second names is the previous file now: nothing more of the pair is written
    // or moved, and nothing removes that file.
    SetLeftAlone(theFirst, LeftAloneFor::NotPutBack, std::string(), std::string(),
                 aKept == PreferencesFile::FileRead::Ok ? aPrevious : std::string());
    return UserFilePairWrite::FirstNotPutBack;
  }
  ShareWritten(theSecond);
  if (aKept == PreferencesFile::FileRead::Ok) RemoveOwnPrevious(aPrevious);
  return UserFilePairWrite::Written;
}

std::vector<SettledPrevious> SettleUnfinishedPair(const std::string& thePath, size_t theMaxBytes,
                                                  const std::function<bool(const std::string&)>& isNamed) {
  std::vector<SettledPrevious> aDone;
  if (!IsInDataFolder(thePath) || IsHeldByLeftAlone(thePath)) return aDone;
  for (const std::string& aPrevious : PreferencesFile::PreviousFilesOf(thePath)) {
    {
      LeftAlone& aFiles = LeftAloneFiles();
      std::lock_guard<std::mutex> aHold(aFiles.mLock);
      if (aFiles.mMadeHere.count(aPrevious) != 0) continue;
    }
    SettledPrevious aSettled;
    aSettled.mPrevious = aPrevious;
    std::string aPreviousBytes, aBytes, aWhy;
    const PreferencesFile::FileRead aPreviousRead =
        PreferencesFile::ReadRegularFile(aPrevious, theMaxBytes, &aPreviousBytes, &aWhy);
    if (aPreviousRead == PreferencesFile::FileRead::Missing) continue;
    if (aPreviousRead == PreferencesFile::FileRead::Unreadable) {
      aSettled.mWhy = aWhy;
      aDone.push_back(aSettled);
      continue;
    }
    // The file in place, read as its reader will: one that cannot be read leaves the set alone.
    const UserFileRead aRead = ReadUserFile(thePath, theMaxBytes, &aBytes, &aWhy);
    if (aRead == UserFileRead::Unreadable) {
      aSettled.mWhy = "the file in its place cannot be read (" + aWhy + ")";
      aDone.push_back(aSettled);
      break;
    }
    const bool isPreviousNamed = aPreviousRead == PreferencesFile::FileRead::Ok && isNamed(aPreviousBytes);
    const bool isNamedThere = aRead == UserFileRead::Ok && isNamed(aBytes);
    if (isPreviousNamed && !isNamedThere) {
      if (rename(aPrevious.c_str(), thePath.c_str()) == 0) {
        aSettled.mDone = SettledPrevious::Done::PutBack;
      } else {
        aSettled.mWhy = std::string("it cannot be put back (") + std::strerror(errno) + ")";
      }
    } else if (aRead == UserFileRead::Ok && aPreviousRead == PreferencesFile::FileRead::Ok &&
               aBytes == aPreviousBytes) {
      // A second name of what is in place (a pair stopped before its first moved): nothing is lost.
      if (unlink(aPrevious.c_str()) == 0)
        aSettled.mDone = SettledPrevious::Done::SameAsFile;
      else
        aSettled.mWhy = std::string("it cannot be removed (") + std::strerror(errno) + ")";
    } else {
      aSettled.mKeptAs = PreferencesFile::KeepUnderFreeName(aPrevious, thePath + ".previous", &aSettled.mWhy);
      if (!aSettled.mKeptAs.empty()) aSettled.mDone = SettledPrevious::Done::KeptAside;
    }
    aDone.push_back(aSettled);
  }
  return aDone;
}

std::string KeepRefusedUserFile(const std::string& thePath) {
  if (!IsInDataFolder(thePath) || IsHeldByLeftAlone(thePath)) return std::string();
  std::string aWhy;
  const std::string aKept = PreferencesFile::KeepRefused(thePath, &aWhy);
  // Not kept, it stays the player's file: nothing is written over it.
  if (aKept.empty() && !IsFree(thePath)) SetLeftAlone(thePath, LeftAloneFor::NotKeptAside, aWhy, thePath);
  return aKept;
}

KeptAsideSet KeepRefusedUserFileWith(const std::string& thePath, const std::vector<std::string>& theWith) {
  KeptAsideSet aSet;
  if (!IsInDataFolder(thePath) || IsHeldByLeftAlone(thePath)) return aSet;
  // The set is not moved: thePath and what goes with it stay the player's, and nothing of the next
  // set lands on them.
  auto aStop = [&](const std::string& theStoppedBy, const std::string& theWhy) {
    aSet.mStoppedBy = theStoppedBy;
    aSet.mWhy = theWhy;
    SetLeftAlone(thePath, LeftAloneFor::NotKeptAside, theWhy, theStoppedBy);
    return aSet;
  };
  // Those of theWith that are there, each looked at as a writer would before it is moved.
  std::vector<std::string> aThere;
  for (const std::string& aPath : theWith) {
    std::string aNothing, aWhy;
    const PreferencesFile::FileRead aLook = PreferencesFile::ReadRegularFile(aPath, 0, &aNothing, &aWhy);
    if (aLook == PreferencesFile::FileRead::Missing) continue;
    if (aLook == PreferencesFile::FileRead::Unreadable) {
      SetLeftAlone(aPath, LeftAloneFor::Unreadable, aWhy);
      return aStop(aPath, aWhy);
    }
    aThere.push_back(aPath);
  }
  auto Beside = [](const std::string& theAside, const std::string& theOther) {
    return theAside + "." + FileName(theOther);
  };
  for (int n = 1; n <= k_maxKeptSets; ++n) {
    const std::string anAside = thePath + ".corrupt" + std::to_string(n);
    bool isFree = IsFree(anAside);
    for (size_t i = 0; isFree && i < aThere.size(); ++i) isFree = IsFree(Beside(anAside, aThere[i]));
    if (!isFree) continue;
    // The others first, thePath last: a process that ends part way leaves thePath refused in its
    // place, and the next start keeps the set again.
    std::vector<std::pair<std::string, std::string>> aMoved;  // where each was, where it is
    std::string aStoppedBy, aWhy;
    for (const std::string& aPath : aThere) {
      const std::string anOtherAside = Beside(anAside, aPath);
      const PreferencesFile::KeptAs aKept = PreferencesFile::KeepRefusedAs(aPath, anOtherAside, &aWhy);
      if (aKept != PreferencesFile::KeptAs::Kept) {
        if (aKept == PreferencesFile::KeptAs::Taken) aWhy = "its name aside, " + anOtherAside + ", is taken";
        aStoppedBy = aPath;
        break;
      }
      aMoved.emplace_back(aPath, anOtherAside);
    }
    if (aStoppedBy.empty()) {
      const PreferencesFile::KeptAs aKept = PreferencesFile::KeepRefusedAs(thePath, anAside, &aWhy);
      if (aKept == PreferencesFile::KeptAs::Kept) {
        aSet.mKeptAs = anAside;
        for (const auto& aMove : aMoved) aSet.mWith.push_back(aMove.second);
        return aSet;
      }
      if (aKept == PreferencesFile::KeptAs::Taken) aWhy = "its name aside, " + anAside + ", is taken";
      aStoppedBy = thePath;
    }
    // Whole in one place or the other: what moved goes back.
    for (const auto& aMove : aMoved) {
      if (PreferencesFile::KeepRefusedAs(aMove.second, aMove.first) != PreferencesFile::KeptAs::Kept) {
        aSet.mWith.push_back(aMove.second);
        aSet.mNotPutBack.push_back(aMove.first);
      }
    }
    return aStop(aStoppedBy, aWhy);
  }
  return aStop(thePath, "every name from " + FileName(thePath) + ".corrupt1 to .corrupt" +
                            std::to_string(k_maxKeptSets) + " is taken for it or a file that goes with it");
}

void RemoveDeadWritersFiles(const std::string& thePath) {
  if (IsInDataFolder(thePath)) PreferencesFile::RemoveDeadWritersFiles(thePath);
}

}  // namespace Tesk
