// Each field of profile.prof walked to just inside and just outside what play can write, through
// the real reader: inside is taken as it stands, outside refuses the file (kept aside, the field
// named) or is brought back where the game has a safe value for it.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/ByteWriter.h"
#include "core/Common.h"
#include "core/MTRand.h"
#include "game/play/LevelTables.h"
#include "game/shell/ProfileData.h"
#include "support/TestTemp.h"

using namespace Tesk;

namespace {

class ProfileFieldsTest : public testing::Test {
 protected:
  void SetUp() override {
    mDir = TeskTest::MakeTempDir("profile-fields") + "/";
    SetAppDataFolder(mDir);
  }
  void TearDown() override { SetAppDataFolder(""); }

  std::string ProfilePath() const { return mDir + "profile.prof"; }

  std::string mDir;
};

// Profile 1 in use, "Wren", on chapter 5 of the timed difficulty with its clock running, one coin
// (location 3's first), the repel pickup of location 6 and a level save.
std::string PlayedBytes() {
  ProfileData aData;
  aData.setProfileUsing(1);
  aData.setProfileName(L"Wren");
  SRand(5);
  aData.startNewGame(1);
  for (int i = 0; i < 4; ++i) aData.advanceLevelOn();
  aData.setNewLevel(100000, static_cast<int>(k_levelMaxHints[5]), 1.0f);
  aData.setCoinBlock(9);
  aData.setRepelEvilSpellBlock(6);
  aData.increaseRepelCount();
  aData.setHasSaveFile(true);
  return aData.toFileBytes();
}

struct Poke {
  size_t mOffset;
  int mWidth;  // 1, 2 or 4 bytes
  uint32_t mValue;
};

uint32_t Bits(float theValue) {
  uint32_t aBits;
  std::memcpy(&aBits, &theValue, 4);
  return aBits;
}

void Apply(std::string& theBytes, const std::vector<Poke>& thePokes) {
  for (const Poke& p : thePokes)
    for (int i = 0; i < p.mWidth; ++i) theBytes[p.mOffset + i] = static_cast<char>(p.mValue >> (8 * i));
}

enum class Outside { Refused, Clamped };

constexpr size_t R = 8 + 100;  // profile 1's record
constexpr size_t H = 8 + 400;  // the shared header
constexpr size_t k_rank2 = H + 56 + 2 * 56;
constexpr uint32_t k_flags = 1u | 1u << 1 | 1u << 11;  // in progress, one coin, timed

Poke Flags(uint32_t theFlags) { return {R + 44, 4, theFlags}; }
Poke Stones(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  return {R + 93, 4, uint32_t{a} | uint32_t{b} << 8 | uint32_t{c} << 16 | uint32_t{d} << 24};
}
Poke Level(uint32_t theLevel) { return {R + 66, 1, theLevel}; }
// A record as a slot holds it before its first game: all zero but the name.
std::vector<Poke> NeverStarted() {
  return {Flags(0), {R + 48, 4, 0}, {R + 52, 4, 0}, {R + 65, 4, 0}, {R + 68, 4, 0},
          {R + 72, 4, 0}, {R + 80, 4, 0}, Stones(0, 0, 0, 0)};
}
std::vector<Poke> With(std::vector<Poke> theFirst, const std::vector<Poke>& theMore) {
  theFirst.insert(theFirst.end(), theMore.begin(), theMore.end());
  return theFirst;
}

struct Case {
  const char* mWhose;  // as the message names the record
  const char* mField;
  std::vector<Poke> mInside;
  std::vector<Poke> mOutside;
  Outside mOutcome;
};

}  // namespace

TEST_F(ProfileFieldsTest, EachFieldTakesWhatPlayWritesAndRefusesOrBringsBackTheRest) {
  const std::string aPlayed = PlayedBytes();
  const char* p1 = "profile 1's";
  const char* k_hdr = "the shared header's";
  const char* k_hof = "hall-of-fame entry 2's";
  const float k_overOne = std::nextafter(1.0f, 2.0f);
  const Case k_cases[] = {
      {p1, "runestones", {Stones(1, 2, 3, 12)}, {Stones(200, 13, 0, 4)}, Outside::Refused},
      // An id past the last location, on its own.
      {p1, "runestones", {Stones(1, 2, 3, 12)}, {Stones(1, 2, 3, 13)}, Outside::Refused},
      {p1, "runestones", {Stones(12, 7, 5, 1)}, {Stones(5, 5, 6, 7)}, Outside::Refused},
      // Found only on the last level.
      {p1, "runestones", {Level(13), {R + 68, 4, 0}, Stones(255, 255, 255, 255)}, {Level(12)},
       Outside::Refused},
      // Only the found mark counts as found: the byte below it is neither the mark nor a location.
      {p1, "runestones", {Level(13), {R + 68, 4, 0}, Stones(255, 255, 255, 255)},
       {Stones(254, 255, 255, 255)}, Outside::Refused},
      {p1, "runestones", NeverStarted(), With(NeverStarted(), {Stones(0, 0, 3, 0)}), Outside::Refused},
      {p1, "runestones", {Stones(1, 2, 3, 4)}, {Stones(1, 2, 3, 0)}, Outside::Refused},
      {p1, "byte after the runestones", {{R + 97, 1, 0}}, {{R + 97, 1, 1}}, Outside::Refused},
      {p1, "flags word", {Flags(k_flags | 1u << 16)}, {Flags(k_flags | 1u << 17)}, Outside::Refused},
      {p1, "difficulty", {Flags(k_flags ^ 3u << 11)}, {Flags(k_flags | 3u << 11)}, Outside::Refused},
      // Location 4's third coin comes out from chapter 5, location 2's second from chapter 6.
      {p1, "coin set", {{R + 52, 4, 1u << 9 | 1u << 14}, Flags(k_flags + 2)},
       {{R + 52, 4, 1u << 9 | 1u << 7}, Flags(k_flags + 2)}, Outside::Refused},
      {p1, "coin set", {{R + 56, 4, 0}}, {{R + 56, 4, 1u << 7}, Flags(k_flags + 2)}, Outside::Refused},
      {p1, "coin count", {{R + 52, 4, 0}, Flags(k_flags - 2)}, {Flags(k_flags + 2)}, Outside::Refused},
      // Location 4's repel pickup comes out from chapter 5, location 9's from chapter 7.
      {p1, "repel pickups", {{R + 48, 2, 1u << 6 | 1u << 4}, {R + 65, 1, 2}},
       {{R + 48, 2, 1u << 6 | 1u << 9}, {R + 65, 1, 2}}, Outside::Refused},
      {p1, "repel pickups", {{R + 48, 2, 1u << 6}}, {{R + 48, 2, 1u << 6 | 1u}, {R + 65, 1, 2}},
       Outside::Refused},
      {p1, "repel count", {{R + 48, 2, 0}, {R + 65, 1, 0}}, {{R + 65, 1, 2}}, Outside::Refused},
      {p1, "reveal pickups", {{R + 50, 2, 0}}, {{R + 50, 2, 1u << 3}}, Outside::Refused},
      {p1, "hint block", {{R + 60, 4, 1u << 25}}, {{R + 60, 4, 1u << 26}}, Outside::Refused},
      {p1, "reveal charges used", {{R + 67, 1, 0x1F}}, {{R + 67, 1, 0x20}}, Outside::Refused},
      {p1, "plus flags", {{R + 80, 1, 3}}, {{R + 80, 1, 4}}, Outside::Refused},
      {p1, "save file flag", {{R + 81, 1, 1}}, {{R + 81, 1, 2}}, Outside::Refused},
      {p1, "save in mini-game flag", {{R + 82, 1, 1}}, {{R + 82, 1, 2}}, Outside::Refused},
      {p1, "save in mini-game flag", {{R + 81, 1, 0}, {R + 82, 1, 0}}, {{R + 81, 1, 0}, {R + 82, 1, 1}},
       Outside::Clamped},
      {p1, "level", {Level(13), {R + 68, 4, 0}}, {Level(14)}, Outside::Clamped},
      // Ended at the last chapter, and with its coins, pickups and drawn runestones at level 0:
      // the game ends at the first level all of them fit.
      {p1, "level", {Flags(k_flags ^ 1u), Level(13), {R + 68, 4, 0}}, {Level(14)}, Outside::Clamped},
      {p1, "level", {}, {Level(0)}, Outside::Clamped},
      {p1, "level", {{R + 52, 4, 0}, Flags(k_flags - 2), {R + 48, 2, 0}, {R + 65, 1, 0}}, {Level(0)},
       Outside::Clamped},
      {p1, "level timer", {{R + 68, 4, 132000}}, {{R + 68, 4, 132001}}, Outside::Clamped},
      {p1, "level timer", {{R + 68, 4, 0}}, {{R + 68, 4, static_cast<uint32_t>(-1)}}, Outside::Clamped},
      {p1, "repel charge", {{R + 72, 4, Bits(1.0f)}}, {{R + 72, 4, Bits(k_overOne)}}, Outside::Clamped},
      {p1, "level grade", {{R + 76, 4, Bits(2.0f)}}, {{R + 76, 4, Bits(std::nextafter(2.0f, 3.0f))}},
       Outside::Clamped},
      {p1, "average grade", {{R + 84, 4, Bits(2.5f)}}, {{R + 84, 4, Bits(std::nextafter(2.5f, 3.0f))}},
       Outside::Clamped},
      {p1, "total game time", {{R + 88, 4, 19980}}, {{R + 88, 4, 19981}}, Outside::Clamped},
      {p1, "wand", {Flags(k_flags | 2u << 14)}, {Flags(k_flags | 3u << 14)}, Outside::Clamped},
      {p1, "name", {{R + 40, 4, 0}}, {{R + 40, 4, 'x'}}, Outside::Clamped},
      {k_hdr, "profile in use", {{H, 4, 3u | 1u << 3}}, {{H, 4, 4u | 1u << 3}}, Outside::Clamped},
      {k_hdr, "header word", {{H, 4, 1u | 1u << 6}}, {{H, 4, 1u | 1u << 7}}, Outside::Refused},
      {k_hdr, "best level times", {{H + 4 + 12 * 4, 4, 54000}}, {{H + 4 + 12 * 4, 4, 54001}},
       Outside::Refused},
      {k_hdr, "best level times", {{H + 4, 4, 0}}, {{H + 4, 4, 113401}}, Outside::Refused},
      {k_hof, "time", {{k_rank2 + 48, 4, 20579}}, {{k_rank2 + 48, 4, 20580}}, Outside::Refused},
      {k_hof, "time", {{k_rank2 + 48, 4, 0}}, {{k_rank2 + 48, 4, static_cast<uint32_t>(-1)}},
       Outside::Refused},
      {k_hof, "difficulty", {{k_rank2 + 52, 4, 2}}, {{k_rank2 + 52, 4, 3}}, Outside::Refused},
      {k_hof, "grade", {{k_rank2 + 44, 4, Bits(2.5f)}}, {{k_rank2 + 44, 4, Bits(std::nextafter(2.5f, 3.0f))}},
       Outside::Clamped},
      {k_hof, "name", {{k_rank2 + 40, 4, 0}}, {{k_rank2 + 40, 4, 'x'}}, Outside::Clamped},
  };
  int aKept = 0;
  for (const Case& c : k_cases) {
    const std::string aNamed = std::string(c.mWhose) + " " + c.mField;
    SCOPED_TRACE(aNamed);
    // Just inside: taken as it stands, and saved back byte for byte.
    std::string anInside = aPlayed;
    Apply(anInside, c.mInside);
    ASSERT_TRUE(TeskTest::WriteFile(ProfilePath(), anInside));
    {
      ProfileData aData;
      testing::internal::CaptureStderr();
      EXPECT_TRUE(aData.loadProfile());
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      EXPECT_EQ(aData.toFileBytes(), anInside);
    }
    // Just outside.
    std::string anOutside = anInside;
    Apply(anOutside, c.mOutside);
    ASSERT_TRUE(TeskTest::WriteFile(ProfilePath(), anOutside));
    ProfileData aData;
    testing::internal::CaptureStderr();
    const bool isLoaded = aData.loadProfile();
    const std::string aMessage = testing::internal::GetCapturedStderr();
    if (c.mOutcome == Outside::Refused) {
      EXPECT_FALSE(isLoaded);
      EXPECT_NE(aMessage.find("refused, " + aNamed + " holds a value play never writes"), std::string::npos)
          << aMessage;
      const std::string aKeptPath = ProfilePath() + ".corrupt" + std::to_string(++aKept);
      EXPECT_NE(aMessage.find("the old file is kept as " + aKeptPath), std::string::npos) << aMessage;
      EXPECT_EQ(TeskTest::ReadFile(aKeptPath), anOutside);
      EXPECT_EQ(aData.getTotalProfilesLoaded(), 0);
      EXPECT_EQ(aData.toFileBytes(), ProfileData().toFileBytes());
    } else {
      EXPECT_TRUE(isLoaded);
      EXPECT_NE(aMessage.find(aNamed + " was outside"), std::string::npos) << aMessage;
      EXPECT_EQ(aData.getTotalProfilesLoaded(), 1);
      EXPECT_NE(aData.toFileBytes(), anOutside);
      // What was brought back is inside: it loads again unchanged, with nothing to say.
      ASSERT_TRUE(TeskTest::WriteFile(ProfilePath(), aData.toFileBytes()));
      ProfileData aBack;
      testing::internal::CaptureStderr();
      EXPECT_TRUE(aBack.loadProfile());
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      EXPECT_EQ(aBack.toFileBytes(), aData.toFileBytes());
    }
  }
}

// The counters play adds to hold at their top instead of wrapping round to nothing.
TEST_F(ProfileFieldsTest, CountersLoadedAtTheirTopDoNotWrapOnTheNextStep) {
  std::string aBytes = PlayedBytes();
  Apply(aBytes, {{R + 92, 1, 255}, {R + 88, 4, 19980}});
  ASSERT_TRUE(TeskTest::WriteFile(ProfilePath(), aBytes));
  ProfileData aData;
  ASSERT_TRUE(aData.loadProfile());
  ASSERT_EQ(aData.getProfileIdxUsing(), 1);
  aData.increaseNumMisPresses();
  EXPECT_EQ(aData.getNumMisPresses(), 255);
  aData.updateGameTotalTime(INT_MAX);
  EXPECT_EQ(aData.getTotalGameTime(), INT_MAX);
  aData.adjustLevelTimer(INT_MIN);
  aData.adjustLevelTimer(INT_MIN);
  EXPECT_EQ(aData.getLevelTimer(), 0);
  aData.update();  // the timed clock runs down no further
  EXPECT_EQ(aData.getLevelTimer(), 0);
  for (int i = 0; i < 20; ++i) {
    aData.setRepelEvilSpellBlock(static_cast<unsigned>(i % 13));
    aData.increaseRepelCount();
  }
  EXPECT_GE(aData.getRepelChargePressPowerUsed(), 0.32f);  // twelve pickups at most
  aData.setCoinBlock(9);  // taken already: the count stays
  EXPECT_EQ(aData.getCointTotal(), 1);
  for (int i = 0; i < 300; ++i) aData.advanceLevelOn();
  EXPECT_EQ(aData.getLevelOn(), 13);  // the last chapter
}
