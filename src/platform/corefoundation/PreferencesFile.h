// The file behind the preference store: one text line per value,
//   key path TAB value name TAB bytes in hex
// after a header line. Tabs, line ends, '%' and '#' inside names are written as
// %09, %0A, %0D, %25 and %23. Lines that do not read are skipped and reported.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class PreferencesFile {
 public:
  typedef std::map<std::string, std::vector<uint8_t>> Dictionary;
  typedef std::map<std::string, Dictionary> Store;

  // Every line that reads goes into *theStore. False, with the first problem
  // in *theError, when any line did not read.
  static bool Parse(const std::string& theText, Store* theStore, std::string* theError);
  static std::string Format(const Store& theStore);

  enum class FileRead { Ok, Missing, Unreadable, TooLarge };
  // The whole of the regular file thePath, at most theMaxBytes, into *theBytes. It is opened so
  // that nothing else (a FIFO without a writer, a device) can hold the caller, and only "no such
  // file" (none there, or a path through something that is not a folder) is Missing: a file there
  // that cannot be opened or read (no permission, an I/O error, not a regular file) is Unreadable,
  // *theWhy saying why.
  static FileRead ReadRegularFile(const std::string& thePath, size_t theMaxBytes, std::string* theBytes,
                                  std::string* theWhy);
  // A missing file reads as an empty store. False when the file exists but cannot be read (then
  // *isUnreadable is set), is larger than any store this program writes, or has lines that do not
  // read.
  static bool Read(const std::string& thePath, Store* theStore, std::string* theError,
                   bool* isUnreadable = nullptr);
  // Writes a new temporary file beside thePath, flushes it to disk and renames it
  // over thePath, so a crash leaves either the old or the new file whole. Whatever
  // stood at the temporary file's name is removed, never written into.
  // Creates the folder when missing. False (and thePath untouched) on failure.
  static bool WriteAtomically(const std::string& thePath, const std::string& theBytes);
  // The two halves of WriteAtomically, for a writer that moves several files as one: the new
  // temporary file beside thePath, whole and flushed, named in *theTemp; then its rename over
  // thePath (false, and the temporary file gone, when it fails).
  static bool WriteTemporary(const std::string& thePath, const std::string& theBytes, std::string* theTemp);
  static bool MoveIntoPlace(const std::string& theTemp, const std::string& thePath);
  // What stands at thePath kept, as it is, under this process's own second name beside it (see
  // PreviousName): a second link to it, or a copy where the folder cannot link. Missing when no
  // file is there, Unreadable when it could not be kept, the name being taken among the reasons
  // (whatever stands there is never replaced).
  static FileRead KeepPrevious(const std::string& thePath);
  static std::string PreviousName(const std::string& thePath);
  // The previous files kept beside thePath (as KeepPrevious names them) by processes that are no
  // longer running, this process's own number included: found at a start, they were left by a
  // writer that did not finish.
  static std::vector<std::string> PreviousFilesOf(const std::string& thePath);
  // Whether a writer of thePath could work: its temporary file is made beside thePath and
  // removed at once. Only a real try tells: root is allowed everything by access(), yet not a
  // write on a read-only mount or where it lacks the override.
  static bool CanWriteBeside(const std::string& thePath);
  // Removes the temporary files that writers of thePath killed before they were done left beside
  // it; a live writer's files stay. WriteAtomically does this at a file's first write in the
  // process; a file that a run only reads is swept through this. A previous file that a pair's
  // writer kept (KeepPrevious) is never removed here: it may be the one a player's files name.
  static void RemoveDeadWritersFiles(const std::string& thePath);
  // Moves a file that was refused out of the way of the next write, under the first free name
  // thePath + ".corrupt1", ".corrupt2", ...: a name already taken is never replaced, so every
  // file kept before stays as it was. Gives the name it is kept under, or an empty string, with
  // *theWhy, when it could not be kept (no file, no free name, or it could not be moved: a file
  // counts as kept only once it is gone from its place).
  static std::string KeepRefused(const std::string& thePath, std::string* theWhy = nullptr);
  // The same under the first free name theStem + "1", "2", ...
  static std::string KeepUnderFreeName(const std::string& thePath, const std::string& theStem,
                                       std::string* theWhy = nullptr);
  // The same under the name theAside, which is never replaced: thePath stays where it was when
  // the name is taken or the file cannot be kept (*theWhy saying why).
  enum class KeptAs { Kept, Taken, NotKept };
  static KeptAs KeepRefusedAs(const std::string& thePath, const std::string& theAside,
                              std::string* theWhy = nullptr);

  // Test seam: runs after the temporary file is complete, before the rename.
  static void SetBeforeRenameHook(void (*theHook)());
};
