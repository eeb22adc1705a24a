// A program a test starts in a process group of its own: the game's binary, a window manager, a
// clipboard's owner.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace ProgramTest {

// Started with the test's environment less the variables theDropped names and with theAdded
// ("NAME=value"), its output going to theOutput; it is killed with the object if it is still
// running, with the processes it started (the game's message box is a process of its own).
class Program {
 public:
  Program(const std::vector<std::string>& theArgs, const std::string& theOutput,
          const std::vector<std::string>& theDropped = {}, const std::vector<std::string>& theAdded = {});
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Whether it has ended by itself, once it has (at most TeskTest::kWaitSeconds), with *outStatus
  // its exit status (-1 for a signal).
  bool Ended(int* outStatus);
  // Whether every process of its group has gone (a box it showed among them), once they have.
  bool GroupGone() const;
  // theSignal to the program alone, as kill does, or to its whole group, as Control+C in its
  // terminal does.
  void Signal(int theSignal, bool toTheGroup) const;

 private:
  pid_t mProcess = 0;
  pid_t mGroup = 0;
};

}  // namespace ProgramTest
