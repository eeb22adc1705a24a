// Files the game keeps for its players (profiles, level saves): read whole with a size
// limit, and written so that a process killed mid-save leaves the previous file whole.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Tesk {

enum class UserFileRead { Ok, Missing, Unreadable, TooLarge };

// Reads the whole file into *theBytes; a file longer than theMaxBytes is not read. A relative
// path (the name in a data folder that could not be made) reads as missing, and so does a path
// where there is no such file; any other failure to open or read it (no permission, an I/O
// error, something that is not a regular file) is Unreadable, *theWhy (when given) saying why.
// An unreadable file is still the player's: from then on this process leaves it alone (see
// IsUserFileLeftAlone), until a later read of the path succeeds or finds no file.
UserFileRead ReadUserFile(const std::string& thePath, size_t theMaxBytes, std::string* theBytes,
                          std::string* theWhy = nullptr);

// Why this process leaves a player's file alone: it is never written over, moved or removed, nor
// is any file tied to it (TieUserFiles).
enum class LeftAloneFor {
  Unreadable,    // it is there but could not be read
  NotKeptAside,  // it was refused as damaged and could not be kept aside
  NotPutBack,    // a pair's save that its profile could not follow, and that could not be put back
};

struct LeftAloneFile {
  std::string mPath;  // empty: none is left alone
  LeftAloneFor mFor = LeftAloneFor::Unreadable;
  // Unreadable: why it cannot be read; NotKeptAside: why mStoppedBy could not be read or kept
  // ("it cannot be moved (Operation not permitted)").
  std::string mWhy;
  // NotKeptAside: the file that stopped the keeping (mPath, or one that goes with it).
  std::string mStoppedBy;
  // NotPutBack: the name the save it replaced is kept under (empty: the slot had none).
  std::string mKeptAs;
};

// A file there that this process could not read, or left alone for another reason.
bool IsUserFileLeftAlone(const std::string& thePath);
// The first of thePaths that this process leaves alone, and why.
LeftAloneFile FirstLeftAlone(const std::vector<std::string>& thePaths);

// Files that are kept as one set (profiles and the saves they name): what is on disk of one only
// goes with what is on disk of the others. While any of them is left alone, none of them is
// written or moved, so the set stays as it was. Each call ties one more set, at the start of a
// run: what an earlier run in this process knew of these files (left alone, previous files it
// kept) is forgotten, as a new process would find them afresh.
void TieUserFiles(const std::vector<std::string>& thePaths);

// Writes a temporary file beside thePath, flushes it and renames it over thePath, then gives
// everybody read and write access (never execute). False, with thePath untouched, on failure,
// for a relative path (the name in a data folder that could not be made), for a file left alone
// or tied to one, and for a file there that cannot be read, though this process never read it:
// from then on it is left alone.
bool WriteUserFile(const std::string& thePath, const std::string& theBytes);

// What a save point's pair of writes left on disk.
enum class UserFilePairWrite {
  Written,           // both files are the new ones
  FirstNotWritten,   // neither moved: the first could not be written (the second was not tried)
  SecondNotWritten,  // the second could not be written; the first is as it was before the call
  FirstNotPutBack,   // the second could not be written, and the first, already moved, could not
                     // be put back as it was: what it replaced is kept beside it under this
                     // process's previous name (PreferencesFile::PreviousName), and the pair is
                     // left alone (NotPutBack) for the rest of the run
};

// Writes two files that go together (a save and the profile that names it) as one pair: both new
// files are written beside their paths before either moves, then the first is moved into place,
// then the second; when the second cannot be moved, the first is put back as it was before (its
// bytes, or no file where there was none). Each is refused as WriteUserFile refuses it. A pair
// whose way back cannot be made is not begun.
UserFilePairWrite WriteUserFilePair(const std::string& theFirst, const std::string& theFirstBytes,
                                    const std::string& theSecond, const std::string& theSecondBytes);

// What a start did with a previous file that an unfinished pair left beside its first file.
struct SettledPrevious {
  enum class Done {
    PutBack,     // the pair went back to the last that landed: the previous file is the first again
    SameAsFile,  // the file in place holds the same bytes: only the second name went
    KeptAside,   // kept under mKeptAs (thePath + ".previousN"), the file in place left as it is
    LeftAsItIs,  // it could not be read or moved (mWhy): it stays under its name
  };
  std::string mPrevious;
  Done mDone = Done::LeftAsItIs;
  std::string mKeptAs;
  std::string mWhy;
};

// At a start, before anything of thePath's set is written: each previous file that a pair's writer
// that did not finish left beside thePath (see WriteUserFilePair). isNamed says whether a file's
// bytes are what the second file on disk names. Where the previous file is and the file in place
// is not, the previous goes back into place: the pair as it last landed. Otherwise it is kept
// under a name of its own, never removed (unless the file in place holds its very bytes). Nothing
// is done while the set is left alone.
std::vector<SettledPrevious> SettleUnfinishedPair(const std::string& thePath, size_t theMaxBytes,
                                                  const std::function<bool(const std::string&)>& isNamed);

// Moves a file the game refused to read out of the way of the next save, under the first free
// name thePath + ".corrupt1", ".corrupt2", ...: an earlier kept file is never overwritten. Gives
// the name it is kept under, or an empty string when it could not be kept (a file left alone, or
// tied to one, is not moved); one that is there and could not be kept is left alone from then on
// (NotKeptAside), so that nothing is written over it.
std::string KeepRefusedUserFile(const std::string& thePath);

// What KeepRefusedUserFileWith kept aside.
struct KeptAsideSet {
  std::string mKeptAs;             // the refused file's name aside; empty: the set was not moved
  std::vector<std::string> mWith;  // those of the others kept aside with it
  // Not moved: the file that could not be read or kept (empty: nothing was tried, as for a file
  // left alone or outside a data folder), and why.
  std::string mStoppedBy;
  std::string mWhy;
  // Not moved, and of those already moved these could not be put back: they stay aside (mWith).
  std::vector<std::string> mNotPutBack;
};

// KeepRefusedUserFile for a file that others go with (a refused profile and the saves it names):
// thePath under the first name thePath + ".corruptN" that is free for all of them, and each of
// theWith that is there under that name + "." + its own name (profile.prof.corrupt1.level.sav0),
// so that they show they belong together and the next set writes over nothing of them: the others
// first, thePath last. The set is kept whole in one place or the other: when one of them cannot be
// read or kept, those already moved go back, and thePath is left alone from then on
// (NotKeptAside), so that nothing of the set is written.
KeptAsideSet KeepRefusedUserFileWith(const std::string& thePath, const std::vector<std::string>& theWith);

// Removes the temporary files beside thePath that writers killed mid-save left behind.
void RemoveDeadWritersFiles(const std::string& thePath);

}  // namespace Tesk
