// A player's file read once, ahead of the reader it is for: the choice made from its bytes (where
// Continue leads) and the reader that follows see the same bytes, and the file is read once.
#pragma once

#include <cstddef>
#include <string>

#include "core/UserFile.h"

namespace Tesk {

class HeldUserFile {
 public:
  // Reads thePath as ReadUserFile does and holds what it found, until taken.
  void read(const std::string& thePath, size_t theMaxBytes);
  // What is held of thePath, given up as ReadUserFile would give it within theMaxBytes; a read
  // of the file when nothing of thePath is held.
  UserFileRead take(const std::string& thePath, size_t theMaxBytes, std::string* theBytes,
                    std::string* theWhy = nullptr);
  void drop();

  bool holds() const { return !mPath.empty(); }
  UserFileRead result() const { return mRead; }
  const std::string& bytes() const { return mBytes; }

 private:
  std::string mPath;  // empty: nothing held
  UserFileRead mRead = UserFileRead::Missing;
  std::string mBytes;
  std::string mWhy;
};

}  // namespace Tesk
