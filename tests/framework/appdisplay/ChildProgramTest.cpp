// A program run in a process of its own says how it ended when it did not end well: its exit
// status (a sanitizer's report ends one with a status of its own) or the signal that ended it.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>

#include "ChildProgram.h"

namespace {

// The child process reads its way to end from this.
constexpr const char* k_EndVariable = "TESK_CHILD_PROGRAM_END";

// Not a test of its own: the process the test below starts, ending as it is told.
TEST(ChildProgramChild, EndsAsItIsTold) {
  const char* anEnd = std::getenv(k_EndVariable);
  if (anEnd == nullptr) GTEST_SKIP() << "started by ChildProgram.SaysHowAProgramEnded";
  const std::string aWay = anEnd;
  if (aWay == "status 66") std::_Exit(66);
  if (aWay == "killed") raise(SIGKILL);
}

TEST(ChildProgram, SaysHowAProgramEnded) {
  struct Case {
    const char* end;
    bool isWell;
    const char* told;  // what the failure says
  };
  const Case kCases[] = {
      {"passed", true, ""},
      {"status 66", false, "the process ended with exit status 66"},
      {"killed", false, "the process was ended by signal 9 (Killed)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.end);
    ChildProgram::Run aRun;
    aRun.Start("ChildProgramChild.*", {{k_EndVariable, c.end}});
    const testing::AssertionResult anEnded = aRun.Ended();
    EXPECT_EQ(static_cast<bool>(anEnded), c.isWell);
    EXPECT_STREQ(anEnded.message(), c.told);
  }
}

}  // namespace
