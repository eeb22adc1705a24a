// Files the game keeps for its players (profiles, level saves): read whole with a size
// limit, and written so that a process killed mid-save leaves the previous file whole.
#pragma once

#include <cstddef>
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

// A file there that this process could not read: it is never written over, moved or removed.
bool IsUserFileLeftAlone(const std::string& thePath);

// Files that are kept as one set (profiles and the saves they name): what is on disk of one only
// goes with what is on disk of the others. While any of them is left alone, none of them is
// written or moved, so the set stays as it was. Each call ties one more set.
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
                     // be put back as it was
};

// Writes two files that go together (a save and the profile that names it) as one pair: both new
// files are written beside their paths before either moves, then the first is moved into place,
// then the second; when the second cannot be moved, the first is put back as it was before (its
// bytes, or no file where there was none). Each is refused as WriteUserFile refuses it.
UserFilePairWrite WriteUserFilePair(const std::string& theFirst, const std::string& theFirstBytes,
                                    const std::string& theSecond, const std::string& theSecondBytes);

// Moves a file the game refused to read out of the way of the next save, under the first free
// name thePath + ".corrupt1", ".corrupt2", ...: an earlier kept file is never overwritten.
// Gives the name it is kept under, or an empty string when it could not be kept (a file left
// alone, or tied to one, is not moved).
std::string KeepRefusedUserFile(const std::string& thePath);

// KeepRefusedUserFile for a file that others go with (a refused profile and the saves it names):
// thePath under the first name thePath + ".corruptN" that is free for all of them, and each of
// theWith that is there under that name + "." + its own name (profile.prof.corrupt1.level.sav0),
// so that they show they belong together and the next set writes over nothing of them: the others
// first, thePath last. When one of them cannot be read or kept, thePath and what is not yet kept
// stay where they are, left alone from then on as an unreadable file is. Gives the name thePath
// is kept under (empty: not moved) and, in *theKeptWith, those of the others kept.
std::string KeepRefusedUserFileWith(const std::string& thePath, const std::vector<std::string>& theWith,
                                    std::vector<std::string>* theKeptWith);

// Removes the temporary files beside thePath that writers killed mid-save left behind.
void RemoveDeadWritersFiles(const std::string& thePath);

}  // namespace Tesk
