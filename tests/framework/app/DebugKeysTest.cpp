/*
 * Tests the application's crash-report text, its debug keys and its screenshot numbering and
 * folder. Each test builds a fresh DemoTestApp, holds keys with HoldKey, presses with
 * DebugKeyDown, and checks the app's fields or the calls it recorded in mCalls. The screenshot
 * tests write files into a new temporary folder and read back NextScreenshotNumber or
 * GetScreenshotFolder.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "DemoTestApp.h"
#include "app/Screenshots.h"
#include "core/TeskPerf.h"
#include "support/ScriptedCarbon.h"
#include "support/TestTemp.h"

using namespace Tesk;
using DemoTest::Calls;
using DemoTest::DemoTestApp;

TEST(GameSEHInfo, DescribesTheRunningApplication) {
  TestClock();
  DemoTestApp anApp;
  anApp.mProductName = "Gloam Hollow";
  anApp.mProductVersion = "1.0.3";
  anApp.mPrimaryThreadId = 0x1C;
  // 3725000 ms is 3725 s, which is 1 h 2 min 5 s and prints as "01:02:05". The thread id 0x1C
  // prints in hex as "1C".
  anApp.mTimeLoaded = GetTickCount() - 3725000;
  anApp.mIsWindowed = true;
  EXPECT_EQ(anApp.GetGameSEHInfo(),
            "Product: Gloam Hollow\r\nVersion: 1.0.3\r\nTime Loaded: 01:02:05\r\nFullscreen: No\r\n"
            "Primary ThreadId: 1C\r\n");
  // Hours do not wrap.
  anApp.mTimeLoaded = GetTickCount() - 100 * 3600 * 1000u;
  anApp.mIsWindowed = false;
  const std::string anInfo = anApp.GetGameSEHInfo();
  EXPECT_NE(anInfo.find("Time Loaded: 100:00:00\r\nFullscreen: Yes\r\n"), std::string::npos);
}

TEST(DebugKeys, Table) {
  struct Case {
    const char* name;
    int key;
    std::vector<int> held;
    bool consumed;
    Calls calls;
  };
  // Each row gives the key pressed, the keys held first, whether DebugKeyDown reports the key as
  // consumed, and the message boxes it should raise.
  const Case kCases[] = {
      {"Alt+R", 82, {18}, false, {}},
      {"F8", 0x77, {}, true, {}},
      {"Shift+F8 without a display stays off", 0x77, {16}, true, {"0:MsgBox(3D-Mode: OFF|Mode Switch|0)"}},
      {"Shift+F11", 0x7A, {16}, true, {}},
      {"F11 without a display", 0x7A, {}, true, {}},
      {"frame rate", 0, {}, false, {}},
      {"update speed", 0x72, {}, true, {}},
      {"other key", 65, {16}, false, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh app per row, so keys held or modes set by one row cannot leak into the next.
    DemoTestApp anApp;
    for (int aKey : c.held) anApp.HoldKey(aKey);
    EXPECT_EQ(anApp.DebugKeyDown(c.key), c.consumed);
    EXPECT_EQ(anApp.mCalls, c.calls);
  }
}

TEST(DebugKeys, FrameRateDisplayAndItsModes) {
  TestClock();
  DemoTestApp anApp;
  // A stale flip count, to show that switching the display on resets the count and restarts the
  // start tick from the clock.
  anApp.mFPSFlipCount = 9;
  anApp.DebugKeyDown(0);
  EXPECT_TRUE(anApp.mShowFPS);
  EXPECT_EQ(anApp.mFPSFlipCount, 0);
  EXPECT_EQ(anApp.mFPSStartTick, GetTickCount());
  anApp.DebugKeyDown(0);
  EXPECT_FALSE(anApp.mShowFPS);
  // With Shift the display stays on and its mode cycles.
  anApp.HoldKey(16);
  anApp.DebugKeyDown(0);
  EXPECT_TRUE(anApp.mShowFPS);
  EXPECT_EQ(anApp.mShowFPSMode, 1);
  anApp.DebugKeyDown(0);
  EXPECT_TRUE(anApp.mShowFPS);
  EXPECT_EQ(anApp.mShowFPSMode, 0);
}

TEST(DebugKeys, UpdateSpeedAndSingleStep) {
  DemoTestApp anApp;
  anApp.HoldKey(17);
  // With key 17 held, each press toggles the multiplier between 0.25 and 1.0.
  anApp.DebugKeyDown(0x72);
  EXPECT_EQ(anApp.mUpdateMultiplier, 0.25);
  anApp.DebugKeyDown(0x72);
  EXPECT_EQ(anApp.mUpdateMultiplier, 1.0);
  // Released, the same key enters step mode instead; pressing it again with key 16 held leaves
  // step mode and clears the 55.0 left in the accumulator.
  anApp.mWidgetManager->mKeyDown[17] = false;
  anApp.DebugKeyDown(0x72);
  EXPECT_EQ(anApp.mStepMode, 1);
  anApp.HoldKey(16);
  anApp.mUpdateFTimeAcc = 55.0;
  anApp.DebugKeyDown(0x72);
  EXPECT_EQ(anApp.mStepMode, 0);
  EXPECT_EQ(anApp.mUpdateFTimeAcc, 0.0);
}

TEST(DebugKeys, ProfilerRunsBetweenTwoPresses) {
  DemoTestApp anApp;
  // The press is not reported as consumed, yet it still starts the profiler.
  EXPECT_FALSE(anApp.DebugKeyDown(0x73));
  EXPECT_TRUE(TeskPerf::IsPerfOn());
  EXPECT_FALSE(anApp.DebugKeyDown(0x73));
  EXPECT_FALSE(TeskPerf::IsPerfOn());
  ASSERT_EQ(anApp.mCalls.size(), 1u);
  EXPECT_EQ(anApp.mCalls[0].rfind("0:MsgBox(", 0), 0u);
  // "|Perf Results|0)" is 16 characters, so the match must sit exactly at the end of the call.
  EXPECT_EQ(anApp.mCalls[0].find("|Perf Results|0)"), anApp.mCalls[0].size() - 16);
}

TEST(Screenshots, NumberedAfterTheLargestTaken) {
  struct Case {
    const char* name;
    std::vector<const char*> files;
    int next;
  };
  const Case kCases[] = {
      {"empty", {}, 1},
      {"gaps and strangers", {"image1.png", "image7.png", "imageX.png", "picture9.png", "image12.jpg"}, 8},
      {"case is ignored by the search", {"IMAGE3.PNG", "image2.png"}, 3},
      {"a sign and space as scanf's %d reads them", {"image+6.png", "image 4.png", "image-9.png"}, 7},
      {"a space as scanf's %d skips it", {"image 4.png"}, 5},
      {"digits past an int are no number", {"image99999999999.png", "image2147483648.png", "image4.png"}, 5},
      // One past the largest int would wrap: the numbering begins again from 1, and then goes on
      // from the newest of those, never onto a name that is there.
      {"the largest int", {"image2147483647.png"}, 1},
      {"begun again", {"image2147483647.png", "image1.png", "image2.png"}, 3},
      {"begun again, the oldest gone", {"image2147483647.png", "image3.png", "image4.png"}, 5},
      {"up to the largest int", {"image2147483646.png", "image2147483647.png", "image1.png"}, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so one case's files are never counted in the next.
    const std::string aDir = TeskTest::MakeTempDir("shots") + "/";
    for (const char* aFile : c.files) ASSERT_TRUE(TeskTest::WriteFile(aDir + aFile, "x"));
    EXPECT_EQ(NextScreenshotNumber(aDir), c.next);
  }
  // A folder that does not exist starts the numbering at 1.
  EXPECT_EQ(NextScreenshotNumber(TeskTest::MakeTempDir("shots") + "/missing/"), 1);
}

TEST(Screenshots, FolderIsMadeInThePerUserDataFolder) {
  const std::string aData = TeskTest::MakeTempDir("xdg");
  const char* anOld = std::getenv("XDG_DATA_HOME");
  // The old value is copied now, because setenv may overwrite the storage getenv returned.
  const std::string anOldValue = anOld != nullptr ? anOld : "";
  setenv("XDG_DATA_HOME", aData.c_str(), 1);
  const std::string aFolder = GetScreenshotFolder();
  EXPECT_EQ(aFolder, aData + "/_screenshots/");
  // A second call gives the same path once the folder exists.
  EXPECT_EQ(GetScreenshotFolder(), aFolder);
  EXPECT_TRUE(TeskTest::WriteFile(aFolder + "image1.png", "x"));
  // Restores the environment as it was, so later tests see the original XDG_DATA_HOME.
  if (anOld != nullptr) {
    setenv("XDG_DATA_HOME", anOldValue.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}
