#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/Common.h"

namespace {

// Standard error through a stream that puts in front of what is written whether the assertion
// flag was set as it was written.
FILE* StderrTellingTheFlag() {
  cookie_io_functions_t aFunctions{};
  aFunctions.write = [](void*, const char* theText, size_t theSize) -> ssize_t {
    const std::string aText =
        "flag " + std::to_string(Tesk::gInAssert.load()) + ": " + std::string(theText, theSize);
    return write(STDERR_FILENO, aText.data(), aText.size()) < 0 ? -1 : static_cast<ssize_t>(theSize);
  };
  return fopencookie(nullptr, "w", aFunctions);
}

}  // namespace

TEST(AssertDeathTest, FailedAssertionPrintsFileLineAndTextThenStops) {
  EXPECT_DEATH(TESK_ASSERT(1 + 1 == 3), "AssertTest\\.cpp:[0-9]+: failed assertion `1 \\+ 1 == 3'");
}

// The main thread holds back its messages while the flag is set: only a failure sets it, for its
// report.
TEST(AssertDeathTest, TheFlagIsSetWhileAFailureIsReported) {
  EXPECT_DEATH(
      {
        stderr = StderrTellingTheFlag();
        TESK_ASSERT(1 + 1 == 3);
      },
      "flag 1: .*AssertTest\\.cpp:[0-9]+: failed assertion `1 \\+ 1 == 3'");
}

TEST(Assert, AnAssertionThatHoldsNeverSetsTheFlag) {
  int aSeen = -1;
  TESK_ASSERT((aSeen = Tesk::gInAssert.load(), true));
  EXPECT_EQ(aSeen, 0);
  EXPECT_EQ(Tesk::gInAssert.load(), 0);
}
