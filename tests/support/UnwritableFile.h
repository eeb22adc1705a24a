// A file that this process cannot write while the object lives, though what stands at its name
// (a file, or none) stays as readable as it was: a folder takes the name under which the
// process's writer makes its temporary file beside it (thePath + ".tmp" + the process id), so
// every save of it fails as on a full disk or over a file that cannot be replaced.
#pragma once

#include <string>

namespace TeskTest {

class UnwritableFile {
 public:
  explicit UnwritableFile(const std::string& thePath);
  ~UnwritableFile();
  UnwritableFile(const UnwritableFile&) = delete;
  UnwritableFile& operator=(const UnwritableFile&) = delete;

  // The folder is there: what the test stands on.
  bool Holds() const { return mHolds; }

 private:
  std::string mFolder;
  bool mHolds = false;
};

}  // namespace TeskTest
