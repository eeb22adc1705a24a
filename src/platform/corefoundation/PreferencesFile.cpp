#include "platform/corefoundation/PreferencesFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace {

// Version 2 files end with kEnd: one that does not was cut short. Version 1 files had no
// marker and still read as they always did.
const std::string kHeader = "# Tesk preferences 2";
const std::string kEnd = "# end";

std::atomic<void (*)()> sBeforeRename{nullptr};

int HexValue(char theChar) {
  if (theChar >= '0' && theChar <= '9') return theChar - '0';
  if (theChar >= 'A' && theChar <= 'F') return theChar - 'A' + 10;
  if (theChar >= 'a' && theChar <= 'f') return theChar - 'a' + 10;
  return -1;
}

std::string Escape(const std::string& theText) {
  std::string aResult;
  for (char aChar : theText) {
    switch (aChar) {
      case '%':
        aResult += "%25";
        break;
      case '#':
        // A key path starting with it would make its line read as a comment.
        aResult += "%23";
        break;
      case '\t':
        aResult += "%09";
        break;
      case '\n':
        aResult += "%0A";
        break;
      case '\r':
        aResult += "%0D";
        break;
      default:
        aResult += aChar;
    }
  }
  return aResult;
}

bool Unescape(const std::string& theText, std::string* theResult) {
  theResult->clear();
  for (size_t i = 0; i < theText.size(); ++i) {
    if (theText[i] != '%') {
      *theResult += theText[i];
      continue;
    }
    if (i + 2 >= theText.size()) return false;
    const int aHigh = HexValue(theText[i + 1]);
    const int aLow = HexValue(theText[i + 2]);
    if (aHigh < 0 || aLow < 0) return false;
    *theResult += static_cast<char>(aHigh * 16 + aLow);
    i += 2;
  }
  return true;
}

bool DecodeHex(const std::string& theText, std::vector<uint8_t>* theBytes) {
  if (theText.size() % 2 != 0) return false;
  theBytes->clear();
  for (size_t i = 0; i < theText.size(); i += 2) {
    const int aHigh = HexValue(theText[i]);
    const int aLow = HexValue(theText[i + 1]);
    if (aHigh < 0 || aLow < 0) return false;
    theBytes->push_back(static_cast<uint8_t>(aHigh * 16 + aLow));
  }
  return true;
}

bool ParseLine(const std::string& theLine, std::string* theKey, std::string* theName,
               std::vector<uint8_t>* theBytes, const char** theProblem) {
  const size_t aFirst = theLine.find('\t');
  const size_t aSecond = aFirst == std::string::npos ? std::string::npos : theLine.find('\t', aFirst + 1);
  if (aSecond == std::string::npos || theLine.find('\t', aSecond + 1) != std::string::npos) {
    *theProblem = "expected three fields separated by tabs";
    return false;
  }
  if (!Unescape(theLine.substr(0, aFirst), theKey) ||
      !Unescape(theLine.substr(aFirst + 1, aSecond - aFirst - 1), theName)) {
    *theProblem = "bad %-escape in a name";
    return false;
  }
  if (theKey->empty() || theName->empty()) {
    *theProblem = "empty key path or value name";
    return false;
  }
  if (!DecodeHex(theLine.substr(aSecond + 1), theBytes)) {
    *theProblem = "value is not an even run of hex digits";
    return false;
  }
  return true;
}

std::string FolderOf(const std::string& thePath) {
  const size_t aSlash = thePath.rfind('/');
  return aSlash == std::string::npos ? "." : aSlash == 0 ? "/" : thePath.substr(0, aSlash);
}

// The files in theFolder named thePrefix followed by a process number that is not a live process's:
// left by a process that has ended. With isOwnEnded, this process's own number counts as ended too
// (an earlier process may have had it).
std::vector<std::string> EndedProcessesFilesIn(const std::string& theFolder, const std::string& thePrefix,
                                               bool isOwnEnded) {
  std::vector<std::string> aPaths;
  DIR* aDir = opendir(theFolder.c_str());
  if (aDir == nullptr) return aPaths;
  while (const dirent* anEntry = readdir(aDir)) {
    const std::string aName = anEntry->d_name;
    const std::string aDigits = aName.substr(std::min(aName.size(), thePrefix.size()));
    if (aName.compare(0, thePrefix.size(), thePrefix) != 0 || aDigits.empty() || aDigits.size() > 9 ||
        aDigits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const pid_t aPid = static_cast<pid_t>(std::stol(aDigits));
    const bool isOwn = aPid == getpid();
    if (aPid > 0 && (isOwn ? isOwnEnded : kill(aPid, 0) != 0 && errno == ESRCH))
      aPaths.push_back(theFolder + "/" + aName);
  }
  closedir(aDir);
  std::sort(aPaths.begin(), aPaths.end());
  return aPaths;
}

// Numbers past this are not tried: a folder that full of refused files is not filled further.
constexpr int k_maxKeptFiles = 999;
// A refused file larger than this is not copied where it cannot be linked.
constexpr size_t k_maxCopiedBytes = 64u << 20;
// A store of preferences takes a few kilobytes; a file far larger is none of ours.
constexpr size_t k_maxStoreBytes = 1u << 20;

// theBytes as a new file theAside; false, writing nothing over it, when the name is taken. On
// failure *theError is the errno of the step that failed.
bool WriteNewFile(const std::string& theAside, const std::string& theBytes, bool* isTaken, int* theError) {
  const int aFile = open(theAside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  *theError = aFile < 0 ? errno : 0;
  *isTaken = aFile < 0 && errno == EEXIST;
  if (aFile < 0) return false;
  size_t aDone = 0;
  while (aDone < theBytes.size()) {
    const ssize_t aWritten = write(aFile, theBytes.data() + aDone, theBytes.size() - aDone);
    if (aWritten < 0 && errno == EINTR) continue;
    if (aWritten <= 0) {
      *theError = aWritten < 0 ? errno : ENOSPC;
      break;
    }
    aDone += static_cast<size_t>(aWritten);
  }
  bool isWhole = aDone == theBytes.size();
  if (isWhole && fsync(aFile) != 0) {
    *theError = errno;
    isWhole = false;
  }
  if (close(aFile) != 0 && isWhole) {
    *theError = errno;
    isWhole = false;
  }
  if (!isWhole) unlink(theAside.c_str());
  return isWhole;
}

// thePath under the second name theAside, unless that name is taken (a link never replaces one).
bool LinkNew(const std::string& thePath, const std::string& theAside, bool* isTaken) {
  const bool isLinked = link(thePath.c_str(), theAside.c_str()) == 0;
  *isTaken = !isLinked && errno == EEXIST;
  return isLinked;
}

std::string Failed(const char* theWhat, int theError) {
  return std::string(theWhat) + " (" + std::strerror(theError) + ")";
}

enum class Kept { Yes, Taken, No };

// thePath under the name theAside, which is never replaced, and then gone from its place: a second
// link to it, or a copy where the folder cannot link (its bytes read once into *theCopy, then
// *isCopying). Taken: theAside is, and thePath stays. No: thePath stays as it is, nothing is left
// at theAside, and *theWhy says why.
Kept KeepUnder(const std::string& thePath, const std::string& theAside, std::string* theCopy, bool* isCopying,
               std::string* theWhy) {
  bool isTaken = false;
  if (!*isCopying && !LinkNew(thePath, theAside, &isTaken) && !isTaken) {
    // A folder that cannot give a file a second name gets a copy of it instead.
    const int aLinkError = errno;
    std::string aWhy;
    switch (PreferencesFile::ReadRegularFile(thePath, k_maxCopiedBytes, theCopy, &aWhy)) {
      case PreferencesFile::FileRead::Ok:
        break;
      case PreferencesFile::FileRead::Missing:
        *theWhy = "it is not there";
        return Kept::No;
      case PreferencesFile::FileRead::TooLarge:
        *theWhy = Failed("it cannot be linked", aLinkError) + " and is larger than " +
                  std::to_string(k_maxCopiedBytes >> 20) + " MiB, more than is copied";
        return Kept::No;
      case PreferencesFile::FileRead::Unreadable:
        *theWhy = aWhy;
        return Kept::No;
    }
    *isCopying = true;
  }
  if (*isCopying) {
    int anError = 0;
    if (!WriteNewFile(theAside, *theCopy, &isTaken, &anError) && !isTaken) {
      *theWhy = Failed("a copy of it cannot be written", anError);
      return Kept::No;
    }
  }
  if (isTaken) return Kept::Taken;
  // Kept only once gone from its place: a file that stays there is not aside, and what was made
  // of it goes again.
  if (unlink(thePath.c_str()) != 0) {
    *theWhy = Failed("it cannot be moved", errno);
    unlink(theAside.c_str());
    return Kept::No;
  }
  return Kept::Yes;
}

// The writers' temporary file, new at theTemp and open for writing. What stands at the name
// already (a file left by a dead process of the same number, a FIFO that would hold the writer, a
// link that would lead the bytes into another file) is never opened: the entry goes, a link and
// not what it names, and the name is made once more. -1 when no new file can be made there.
int CreateTemporaryFile(const std::string& theTemp) {
  const int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  int aFile = open(theTemp.c_str(), kFlags, 0666);
  if (aFile < 0 && errno == EEXIST && unlink(theTemp.c_str()) == 0)
    aFile = open(theTemp.c_str(), kFlags, 0666);
  return aFile;
}

// Why something that is not a plain file cannot be read as one.
const char* KindOfFile(mode_t theMode) {
  if (S_ISDIR(theMode)) return "it is a folder, not a regular file";
  if (S_ISFIFO(theMode)) return "it is a pipe, not a regular file";
  if (S_ISCHR(theMode) || S_ISBLK(theMode)) return "it is a device, not a regular file";
  if (S_ISSOCK(theMode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

// A writer that died leaves its file only before this process writes there: the sweep runs
// once per file a process writes, not on every save.
bool IsFirstWriteTo(const std::string& thePath) {
  static std::mutex sLock;
  static std::set<std::string> sSwept;
  std::lock_guard<std::mutex> aHold(sLock);
  return sSwept.insert(thePath).second;
}

}  // namespace

bool PreferencesFile::Parse(const std::string& theText, Store* theStore, std::string* theError) {
  bool anOk = true;
  auto aReport = [&](int theLine, const std::string& theProblem) {
    if (anOk && theError != nullptr) *theError = "line " + std::to_string(theLine) + ": " + theProblem;
    anOk = false;
  };
  size_t aLength = theText.size();
  bool aCut = false;
  if (theText.compare(0, kHeader.size() + 1, kHeader + "\n") == 0) {
    const std::string aTail = "\n" + kEnd + "\n";
    if (aLength >= aTail.size() && theText.compare(aLength - aTail.size(), aTail.size(), aTail) == 0) {
      aLength -= kEnd.size() + 1;
    } else {
      // Cut short: an unfinished last line may have lost part of its value, so only whole
      // lines are read.
      aCut = true;
      aLength = theText.rfind('\n') + 1;
    }
  }
  size_t aStart = 0;
  int aLineNumber = 0;
  while (aStart < aLength) {
    size_t anEnd = theText.find('\n', aStart);
    if (anEnd == std::string::npos || anEnd > aLength) anEnd = aLength;
    std::string aLine = theText.substr(aStart, anEnd - aStart);
    aStart = anEnd + 1;
    ++aLineNumber;
    if (!aLine.empty() && aLine.back() == '\r') aLine.pop_back();
    if (aLine.empty() || aLine[0] == '#') continue;
    std::string aKey, aName;
    std::vector<uint8_t> aBytes;
    const char* aProblem = "";
    if (ParseLine(aLine, &aKey, &aName, &aBytes, &aProblem)) {
      (*theStore)[aKey][aName] = aBytes;
    } else {
      aReport(aLineNumber, aProblem);
    }
  }
  if (aCut) aReport(aLineNumber + 1, "the file ends before its end marker");
  return anOk;
}

std::string PreferencesFile::Format(const Store& theStore) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string aText = kHeader + "\n";
  for (const auto& aKey : theStore) {
    for (const auto& aValue : aKey.second) {
      aText += Escape(aKey.first);
      aText += '\t';
      aText += Escape(aValue.first);
      aText += '\t';
      for (uint8_t aByte : aValue.second) {
        aText += kHex[aByte >> 4];
        aText += kHex[aByte & 15];
      }
      aText += '\n';
    }
  }
  return aText + kEnd + "\n";
}

PreferencesFile::FileRead PreferencesFile::ReadRegularFile(const std::string& thePath, size_t theMaxBytes,
                                                           std::string* theBytes, std::string* theWhy) {
  theBytes->clear();
  const int aFile = open(thePath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (aFile < 0) {
    // A path through something that is not a folder names no file either.
    if (errno == ENOENT || errno == ENOTDIR) return FileRead::Missing;
    *theWhy = std::string("it cannot be opened (") + std::strerror(errno) + ")";
    return FileRead::Unreadable;
  }
  struct stat anInfo;
  FileRead aResult = FileRead::Ok;
  if (fstat(aFile, &anInfo) != 0) {
    *theWhy = std::string("it cannot be read (") + std::strerror(errno) + ")";
    aResult = FileRead::Unreadable;
  } else if (!S_ISREG(anInfo.st_mode)) {
    *theWhy = KindOfFile(anInfo.st_mode);
    aResult = FileRead::Unreadable;
  } else if (static_cast<uint64_t>(anInfo.st_size) > theMaxBytes) {
    aResult = FileRead::TooLarge;
  }
  // The size may change under the reader: the limit, not the size, ends the read, and one byte
  // past it tells a larger file without reading it all.
  std::string& aBytes = *theBytes;
  if (aResult == FileRead::Ok) aBytes.resize(static_cast<size_t>(anInfo.st_size) + 1);
  size_t aHave = 0;
  while (aResult == FileRead::Ok && aHave <= theMaxBytes) {
    if (aHave == aBytes.size()) aBytes.resize(std::min(2 * aHave, theMaxBytes + 1));
    const ssize_t aRead = read(aFile, &aBytes[aHave], aBytes.size() - aHave);
    if (aRead < 0 && errno == EINTR) continue;
    if (aRead < 0) {
      *theWhy = std::string("it cannot be read (") + std::strerror(errno) + ")";
      aResult = FileRead::Unreadable;
    }
    if (aRead <= 0) break;
    aHave += static_cast<size_t>(aRead);
  }
  close(aFile);
  if (aResult == FileRead::Ok && aHave > theMaxBytes) aResult = FileRead::TooLarge;
  aBytes.resize(aResult == FileRead::Ok ? aHave : 0);
  return aResult;
}

bool PreferencesFile::Read(const std::string& thePath, Store* theStore, std::string* theError,
                           bool* isUnreadable) {
  theStore->clear();
  if (isUnreadable != nullptr) *isUnreadable = false;
  std::string aText, aWhy;
  switch (ReadRegularFile(thePath, k_maxStoreBytes, &aText, &aWhy)) {
    case FileRead::Missing:
      return true;
    case FileRead::Unreadable:
      if (isUnreadable != nullptr) *isUnreadable = true;
      if (theError != nullptr) *theError = aWhy;
      return false;
    case FileRead::TooLarge:
      if (theError != nullptr)
        *theError =
            "larger than " + std::to_string(k_maxStoreBytes) + " bytes, more than any store written here";
      return false;
    case FileRead::Ok:
      break;
  }
  return Parse(aText, theStore, theError);
}

bool PreferencesFile::WriteAtomically(const std::string& thePath, const std::string& theBytes) {
  std::string aTemp;
  return WriteTemporary(thePath, theBytes, &aTemp) && MoveIntoPlace(aTemp, thePath);
}

bool PreferencesFile::WriteTemporary(const std::string& thePath, const std::string& theBytes,
                                     std::string* theTemp) {
  const size_t aSlash = thePath.rfind('/');
  const std::string aFolder = FolderOf(thePath);
  if (aSlash != std::string::npos && aSlash > 0) {
    for (size_t aPos = 1; aPos <= aFolder.size(); ++aPos) {
      if (aPos == aFolder.size() || aFolder[aPos] == '/') mkdir(aFolder.substr(0, aPos).c_str(), 0777);
    }
  }
  if (IsFirstWriteTo(thePath)) RemoveDeadWritersFiles(thePath);
  *theTemp = thePath + ".tmp" + std::to_string(getpid());
  const int aFile = CreateTemporaryFile(*theTemp);
  if (aFile < 0) return false;
  size_t aDone = 0;
  bool anOk = true;
  while (aDone < theBytes.size()) {
    const ssize_t aWritten = write(aFile, theBytes.data() + aDone, theBytes.size() - aDone);
    if (aWritten < 0 && errno == EINTR) continue;
    if (aWritten <= 0) {
      anOk = false;
      break;
    }
    aDone += static_cast<size_t>(aWritten);
  }
  if (anOk && fsync(aFile) != 0) anOk = false;
  if (close(aFile) != 0) anOk = false;
  if (!anOk) unlink(theTemp->c_str());
  return anOk;
}

bool PreferencesFile::MoveIntoPlace(const std::string& theTemp, const std::string& thePath) {
  if (void (*aHook)() = sBeforeRename.load()) aHook();
  if (rename(theTemp.c_str(), thePath.c_str()) != 0) {
    unlink(theTemp.c_str());
    return false;
  }
  // The rename lives in the folder: until the folder reaches the disk, a power loss may bring
  // the old file back. A folder that cannot be synced still holds the new file.
  const int aFolderFile = open(FolderOf(thePath).c_str(), O_RDONLY | O_DIRECTORY);
  if (aFolderFile >= 0) {
    fsync(aFolderFile);
    close(aFolderFile);
  }
  return true;
}

std::string PreferencesFile::PreviousName(const std::string& thePath) {
  return thePath + ".old" + std::to_string(getpid());
}

PreferencesFile::FileRead PreferencesFile::KeepPrevious(const std::string& thePath) {
  const std::string aKept = PreviousName(thePath);
  bool isTaken = false;
  if (LinkNew(thePath, aKept, &isTaken)) return FileRead::Ok;
  if (errno == ENOENT) return FileRead::Missing;
  // A name already taken is never replaced: whatever stands there may be a player's.
  if (isTaken) return FileRead::Unreadable;
  std::string aCopy, aWhy;
  const FileRead aRead = ReadRegularFile(thePath, k_maxCopiedBytes, &aCopy, &aWhy);
  if (aRead != FileRead::Ok) return aRead == FileRead::Missing ? aRead : FileRead::Unreadable;
  int anError = 0;
  return WriteNewFile(aKept, aCopy, &isTaken, &anError) ? FileRead::Ok : FileRead::Unreadable;
}

std::vector<std::string> PreferencesFile::PreviousFilesOf(const std::string& thePath) {
  const std::string aName = thePath.substr(thePath.rfind('/') + 1);
  return EndedProcessesFilesIn(FolderOf(thePath), aName + ".old", true);
}

bool PreferencesFile::CanWriteBeside(const std::string& thePath) {
  // The writer's own name, made as the writer makes it: a probe left by a process killed here is
  // swept as a dead writer's.
  const std::string aTemp = thePath + ".tmp" + std::to_string(getpid());
  const int aFile = CreateTemporaryFile(aTemp);
  if (aFile < 0) return false;
  close(aFile);
  unlink(aTemp.c_str());
  return true;
}

void PreferencesFile::RemoveDeadWritersFiles(const std::string& thePath) {
  const std::string aName = thePath.substr(thePath.rfind('/') + 1);
  for (const std::string& aTemp : EndedProcessesFilesIn(FolderOf(thePath), aName + ".tmp", false))
    unlink(aTemp.c_str());
}

std::string PreferencesFile::KeepRefused(const std::string& thePath, std::string* theWhy) {
  return KeepUnderFreeName(thePath, thePath + ".corrupt", theWhy);
}

std::string PreferencesFile::KeepUnderFreeName(const std::string& thePath, const std::string& theStem,
                                               std::string* theWhy) {
  std::string aCopy, aWhy;
  bool isCopying = false;
  for (int n = 1; n <= k_maxKeptFiles; ++n) {
    const std::string anAside = theStem + std::to_string(n);
    switch (KeepUnder(thePath, anAside, &aCopy, &isCopying, &aWhy)) {
      case Kept::Yes:
        return anAside;
      case Kept::Taken:
        continue;
      case Kept::No:
        if (theWhy != nullptr) *theWhy = aWhy;
        return std::string();
    }
  }
  if (theWhy != nullptr)
    *theWhy = "every name from " + theStem + "1 to " + theStem + std::to_string(k_maxKeptFiles) + " is taken";
  return std::string();
}

PreferencesFile::KeptAs PreferencesFile::KeepRefusedAs(const std::string& thePath,
                                                       const std::string& theAside, std::string* theWhy) {
  std::string aCopy, aWhy;
  bool isCopying = false;
  switch (KeepUnder(thePath, theAside, &aCopy, &isCopying, &aWhy)) {
    case Kept::Yes:
      return KeptAs::Kept;
    case Kept::Taken:
      return KeptAs::Taken;
    case Kept::No:
      break;
  }
  if (theWhy != nullptr) *theWhy = aWhy;
  return KeptAs::NotKept;
}

void PreferencesFile::SetBeforeRenameHook(void (*theHook)()) { sBeforeRename.store(theHook); }
