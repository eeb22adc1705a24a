// A folder that this process really cannot write in, as a folder of another user or on a
// read-only mount is: every write bit of the folder and of everything in it goes, and a test run
// as root (which file permissions do not stop) also gives up, on the calling thread, the
// capability that overrides them; threads started from it meanwhile are bound the same way. All
// is restored when the object goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace TeskTest {

class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const std::string& theFolder);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  // A file cannot be made in the folder: what the test stands on.
  bool Holds() const;

 private:
  std::string mFolder;
  std::vector<std::pair<std::string, mode_t>> mModes;
  bool mOverrideDropped = false;
};

}  // namespace TeskTest
