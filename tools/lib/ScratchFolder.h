// A folder of a tool's run of its own under TMPDIR (or /tmp), made by mkdtemp so that no name or
// link someone else made first is taken for it, and removed with all it holds when the run is done.
#pragma once

#include <string>

namespace TeskTools {

class ScratchFolder {
 public:
  // Makes theName-XXXXXX; Path() is empty and Why() says why where it cannot be made.
  explicit ScratchFolder(const std::string& theName);
  // Removes the folder where Remove() has not been called, saying on standard error what stays.
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return mPath; }
  const std::string& Why() const { return mWhy; }
  // Removes the folder and all it holds: false, with the reason in *theWhy, where any of it stays
  // (which is not tried again).
  bool Remove(std::string* theWhy);

 private:
  std::string mPath;
  std::string mWhy;
};

}  // namespace TeskTools
