/*
 * Tests time conversion, clock injection, Gestalt selectors and the UTF-16 helpers. Absolute time
 * counts nanoseconds here: the scripted clock starts at 42 and, after 3 ms, reads 3000042. A clock
 * installed with SetCoreServicesClock answers UpTime and sleeps until nullptr is installed, which
 * puts the system clock back; the clock test must do that before it checks the real clock.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/coreservices/CoreServices.h"
#include "platform/coreservices/Utf16.h"
#include "platform/coreservices/backend/ScriptedClock.h"

// A negative Duration counts microseconds and a positive one milliseconds. 1500 ns truncates to 1
// µs, giving -1. 2147483648000 ns is 2147483648 µs, one more than int32 holds, so it becomes
// 2147483 ms.
TEST(CoreServices, DurationsAreMicrosecondsWhileTheyFitThenMilliseconds) {
  struct Case {
    Nanoseconds nanos;
    Duration duration;
  };
  const Case kCases[] = {
      {0, 0},
      {1500, -1},
      {2500000, -2500},
      {2147483647000ull, -2147483647},  // the longest span in microseconds
      {2147483648000ull, 2147483},      // one more: milliseconds
      {0x7FFFFFFFull * 1000000ull, 0x7FFFFFFF},
      {0xFFFFFFFFull * 1000000ull, 0x7FFFFFFF},  // capped
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.nanos);
    EXPECT_EQ(NanosecondsToDuration(c.nanos), c.duration);
  }
  // 5 ms is 5000000 ns, plus 100 gives 5000100; -5 means 5 µs, or 5000 ns, giving 5100.
  EXPECT_EQ(AddDurationToAbsolute(5, 100), 5000100u);
  EXPECT_EQ(AddDurationToAbsolute(-5, 100), 5100u);
  EXPECT_EQ(AbsoluteDeltaToNanoseconds(10, 4), 6u);
  // A later start than end yields 0 rather than wrapping round as unsigned.
  EXPECT_EQ(AbsoluteDeltaToNanoseconds(4, 10), 0u);
}

TEST(CoreServices, UpTimeFollowsTheInstalledClock) {
  ScriptedClock aClock(42);
  SetCoreServicesClock(&aClock);
  EXPECT_EQ(UpTime(), 42u);
  aClock.AdvanceMilliseconds(3);
  EXPECT_EQ(AbsoluteToNanoseconds(UpTime()), 3000042u);
  // A target already behind the scripted clock returns at once and does not move the clock.
  CoreServicesClock().SleepUntil(10);  // already past: no change
  EXPECT_EQ(UpTime(), 3000042u);
  SetCoreServicesClock(nullptr);
  const AbsoluteTime aFirst = UpTime();
  EXPECT_GE(UpTime(), aFirst);  // the system clock never runs backwards
}

TEST(CoreServices, GestaltAnswersProcessorSpeedAndSystemVersion) {
  int32_t aResponse = -1;
  EXPECT_EQ(Gestalt(gestaltProcClkSpeed, &aResponse), 0);
  EXPECT_GE(aResponse, 0);
  EXPECT_EQ(Gestalt(gestaltSystemVersion, &aResponse), 0);
  EXPECT_GT(aResponse, 0);
  EXPECT_EQ(Gestalt(MakeFourCharCode("zzzz"), &aResponse), gestaltUndefSelectorErr);
}

// Key text crosses the event layer as UTF-16: a character past U+FFFF is a pair, and a half of
// one alone, or a value that is no character, reads and writes as U+FFFD.
TEST(CoreServices, Utf16TakesPairsWholeAndHalvesAsReplacements) {
  struct Case {
    const char* what;
    std::vector<uint16_t> units;
    std::vector<uint32_t> chars;
  };
  const Case kCases[] = {
      {"one unit", {0x00FC, 0x0142}, {0xFC, 0x142}},
      {"a pair", {0xD83D, 0xDE00, 'a'}, {0x1F600, 'a'}},
      {"a first half before a letter", {0xD83D, 'a'}, {0xFFFD, 'a'}},
      {"a first half at the end", {'a', 0xD83D}, {'a', 0xFFFD}},
      {"a second half alone", {0xDE00, 'a'}, {0xFFFD, 'a'}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> aChars;
    // NextUtf16Char moves aPos on by one or two units, so the loop ends exactly at the array's
    // size.
    for (size_t aPos = 0; aPos < c.units.size();)
      aChars.push_back(NextUtf16Char(c.units.data(), c.units.size(), &aPos));
    EXPECT_EQ(aChars, c.chars);
  }
  uint16_t aUnits[2];
  // 0x10FFFF minus 0x10000 is 0xFFFFF; its high ten bits 0x3FF added to 0xD800 give 0xDBFF, and
  // its low ten added to 0xDC00 give 0xDFFF.
  ASSERT_EQ(PutUtf16(0x10FFFF, aUnits), 2u);
  EXPECT_EQ(aUnits[0], 0xDBFF);
  EXPECT_EQ(aUnits[1], 0xDFFF);
  // Lone surrogate values and anything above U+10FFFF each write a single replacement unit.
  for (uint32_t aNoChar : {0xD800u, 0xDFFFu, 0x110000u}) {
    ASSERT_EQ(PutUtf16(aNoChar, aUnits), 1u);
    EXPECT_EQ(aUnits[0], 0xFFFD);
  }
}
