// A file that stays where it is while the object holds it: bind-mounted onto itself, it still
// opens, reads and takes writes in place, and files are still made and renamed beside it, but a
// rename over it or its removal fails (EBUSY), as a writer's last step finds it on a disk that
// refuses that one move. The mount is made in this process's own mount namespace (OwnMounts.h);
// where no mount can be made (a test run by a user who is not root) it does not hold, and Why()
// says so.
#pragma once

#include <string>

namespace TeskTest {

class FileThatCannotBeReplaced {
 public:
  // Takes the mount namespace now, while the process may still have a single thread; thePath
  // need not be there yet.
  explicit FileThatCannotBeReplaced(std::string thePath);
  ~FileThatCannotBeReplaced();  // released
  FileThatCannotBeReplaced(const FileThatCannotBeReplaced&) = delete;
  FileThatCannotBeReplaced& operator=(const FileThatCannotBeReplaced&) = delete;

  // The file, which must be there, held from now on; whether it is.
  bool Hold();
  // Replaceable again, as it now is.
  void Release();
  // Why the file is not held.
  const std::string& Why() const { return mWhy; }

 private:
  std::string mPath;
  std::string mWhy;
  bool mHeld = false;
};

}  // namespace TeskTest
