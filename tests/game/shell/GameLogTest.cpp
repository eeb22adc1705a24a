/*
 * Checks that GameLog prints each formatted message to standard error as one whole line with a
 * "game: " prefix and a newline, for short, very long and multibyte paths.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/shell/GameLog.h"

namespace {

// A count of zero or less gives an empty string.
std::string Repeated(const std::string& theText, int theCount) {
  std::string aResult;
  for (int i = 0; i < theCount; ++i) aResult += theText;
  return aResult;
}

TEST(GameLog, EachLineReachesStandardErrorWhole) {
  const std::string kPaths[] = {
      "/home/player/.local/share/save.dat",
      "/home/" + std::string(5000, 'p') + "/save.dat",
      "/home/Дмитрий/" + Repeated("数据/", 1000) + "save.dat",
  };
  for (const std::string& aPath : kPaths) {
    // Traces by size, not by the path, so a failure's message stays short.
    SCOPED_TRACE(aPath.size());
    testing::internal::CaptureStderr();
    Tesk::GameLog("cannot save %s: %s", aPath.c_str(), "the disk is full");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "game: cannot save " + aPath + ": the disk is full\n");
  }
}

}  // namespace
