/*
 * Tests ProfileData against its profile file and its in-memory game rules. The file is 800 bytes:
 * an 8-byte header of magic and version, four 100-byte player records from offset 8, and a shared
 * part from offset 408 holding a flags word, 13 best times and six 56-byte rank records. Loading
 * takes that layout or the older 472-byte one, refuses anything else by moving it and its players'
 * saves aside, and clamps values play cannot reach; saving replaces the file through a temporary
 * one and a rename. Each test gets a fresh temporary app data folder, so no file carries over
 * between tests.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/Common.h"
#include "core/MTRand.h"
#include "game/play/LevelTables.h"
#include "game/shell/ProfileData.h"
#include "platform/corefoundation/PreferencesFile.h"
#include "support/TestTemp.h"

using namespace Tesk;

namespace {

// SetUp points the app data folder at a new temporary directory before any ProfileData is built,
// so construction, loads and saves touch only that folder; TearDown clears the setting so nothing
// later writes there.
class ProfileDataTest : public testing::Test {
 protected:
  void SetUp() override {
    mDir = TeskTest::MakeTempDir("profiles") + "/";
    SetAppDataFolder(mDir);
  }
  void TearDown() override { SetAppDataFolder(""); }

  std::string ProfilePath() const { return mDir + "profile.prof"; }

  // Reads the 32-bit word at an offset of raw file bytes, so layout fields can be checked without
  // going through ProfileData.
  static uint32_t U32At(const std::string& theBytes, size_t theOffset) {
    ByteReader anIn(theBytes.data(), theBytes.size());
    anIn.seek(theOffset);
    return anIn.u32();
  }

  std::string mDir;
};

// Every field of one record set to a value of its own, so a shifted field shows.
void FillProfile(ProfileData& theData) {
  // Profile 2 is filled, so its record starts at 8 + 2 x 100 = 208, the offset the layout test
  // checks.
  theData.setProfileUsing(2);
  theData.setProfileName(L"Wren");
  // A fixed seed makes startNewGame draw the same runestones on every call.
  SRand(77);
  theData.startNewGame(1);
  for (int i = 0; i < 3; ++i) theData.advanceLevelOn();  // chapter 4
  theData.setCoinBlock(9);                               // location 3's first coin
  theData.setCoinBlock(33);                              // location 11's first, from chapter 4
  // Repel pickup 7 lands as bit 7 of the pickups word.
  theData.setRepelEvilSpellBlock(7);
  theData.setHintBlock(5);
  theData.increaseRepelCount();
  // Timer 112345, three reveal charges and repel charge 0.75; with three charges, charges 3 and 4
  // count as used, stored as 24 (bits 3 and 4).
  theData.setNewLevel(112345, 3, 0.75f);
  theData.setLevelGrade(1.25f);
  theData.setLevelGradePlus();
  theData.setHasSaveFile(true);
  theData.setSaveInMinigame(true);
  // Adds 4321 seconds to a total that the new game started at 0.
  theData.updateGameTotalTime(4321);
  theData.increaseNumMisPresses();
  theData.setDistractionsOff(true);
  theData.setWandUsing(2);
  theData.setMapUsing(1);
  theData.setOtherMapUnlocked();
  // Index 12 is level 13, the last best time.
  theData.setBestLevelTime(12, 4242);
  // Grade 2.0 in 600 seconds is faster than every built-in rank, so it becomes the first rank.
  theData.addRankRecord(L"Wren", 2.0f, 1, 600);
}

}  // namespace

TEST_F(ProfileDataTest, ANewInstallationHasNoProfilesAndTheBuiltInRecords) {
  ProfileData aData;
  // With no profile file in the new folder the load fails and the built-in defaults stand.
  EXPECT_FALSE(aData.loadProfile());
  EXPECT_EQ(aData.getTotalProfilesLoaded(), 0);
  EXPECT_EQ(aData.getNextAvailableProfile(), 0);
  EXPECT_EQ(aData.getProfileIdxUsing(), 0);
  EXPECT_TRUE(aData.getHelpBox());
  EXPECT_FALSE(aData.isExtraHardDiffUnlocked());
  // 0.9 of each level's limit of normal difficulty, in 32-bit float.
  const int k_bestTimes[13] = {113400, 108000, 129600, 124200, 118800, 151200, 140400,
                               129600, 178200, 172800, 162000, 216000, 54000};
  // Level 1 traced: its normal allowance of 126000 hundredths times 0.9 is 113400.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(aData.getBestLevelTime(i), k_bestTimes[i]) << i;
  EXPECT_EQ(aData.getBestLevelTime(13), k_bestTimes[0]);  // outside 0-12 reads index 0
  EXPECT_EQ(aData.getBestLevelTime(-1), k_bestTimes[0]);
  struct Rank {
    float mGrade;
    int mTime;
    uint32_t mDifficulty;
  };
  // The built-in ranks run from fastest to slowest, and the last two are untimed, difficulty 0.
  const Rank k_ranks[6] = {{1.0f, 17582, 1}, {1.2f, 18181, 2}, {1.6f, 18781, 1},
                           {0.9f, 19380, 2}, {1.2f, 19980, 0}, {0.2f, 20579, 0}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const RankRecord* r = aData.getRankRecord(i);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mGrade, k_ranks[i].mGrade);
    EXPECT_EQ(r->mTimeSeconds, k_ranks[i].mTime);
    EXPECT_EQ(r->mDifficulty, k_ranks[i].mDifficulty);
    EXPECT_GT(std::wcslen(r->mName), 0u);
    EXPECT_LE(std::wcslen(r->mName), 9u);
  }
  EXPECT_EQ(aData.getRankRecord(6), nullptr);
}

TEST_F(ProfileDataTest, HallOfFameNamesComeFromTheDefaultsFile) {
  // Encodes text unit by unit with ByteWriter::u16, so each case file is raw UTF-16 in the
  // writer's byte order.
  auto Utf16 = [](const std::u16string& theText) {
    ByteWriter anOut;
    for (char16_t c : theText) anOut.u16(c);
    return anOut.str();
  };
  struct Case {
    const char* mWhat;
    std::string mBytes;
    std::vector<std::wstring> mNames;  // empty: the built-in names stay
  };
  const std::u16string aMark = u"\xFEFF";
  // Traced: the unit after the mark, here '?', belongs to no name; a name ends at a newline or at
  // the file's end, is cut to nine units, keeps a carriage return and keeps wide units as they
  // are, and only the first six lines are used. A file starting with any unit other than the mark,
  // a file holding only the mark, or an empty file leaves all six built-in names.
  const Case k_cases[] = {
      {"six lines, the rest ignored",
       Utf16(aMark + u"?Ada\nBea\nCy\nDee\nEve\nFay\nGus\n"),
       {L"Ada", L"Bea", L"Cy", L"Dee", L"Eve", L"Fay"}},
      {"cut at nine, a return counts, the end of the file ends a line",
       Utf16(aMark + u"?Maximilian the Great\nRo\r\nTi"),
       {L"Maximilia", L"Ro\r", L"Ti"}},
      {"wide characters keep their units",
       Utf16(aMark + u"?\u00C9lodie\n\u4E2D"),
       {L"\u00C9lodie", L"\u4E2D"}},
      {"no byte-order mark", Utf16(u"\xFFFE?Ada\n"), {}},
      {"only the mark", Utf16(aMark), {}},
      {"empty", "", {}},
  };
  // Built before any defaults file is written in this folder, so it holds the built-in names and
  // times to compare against.
  ProfileData aBuiltIn;
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mWhat);
    // Each case overwrites the same defaults file, and the ProfileData built next reads it when
    // constructed.
    ASSERT_TRUE(TeskTest::WriteFile(mDir + "hsdefaults.txt", c.mBytes));
    ProfileData aData;
    for (int i = 0; i < 6; ++i) {
      // Ranks the file gives no line for keep their built-in names, as the two- and three-line
      // cases show.
      const std::wstring aWanted = i < static_cast<int>(c.mNames.size())
                                       ? c.mNames[i]
                                       : std::wstring(aBuiltIn.getRankRecord(i)->mName);
      EXPECT_EQ(std::wstring(aData.getRankRecord(i)->mName), aWanted) << i;
      // Only names come from the file; every rank's time stays built in.
      EXPECT_EQ(aData.getRankRecord(i)->mTimeSeconds, aBuiltIn.getRankRecord(i)->mTimeSeconds);
    }
  }
}

TEST_F(ProfileDataTest, TheFileRoundTripsByteForByteInItsLayout) {
  ProfileData aData;
  FillProfile(aData);
  aData.saveProfile();
  const std::string aBytes = TeskTest::ReadFile(ProfilePath());
  // 800 = an 8-byte header + 4 records x 100 + a shared part of 392 (flags word, 13 best times of
  // 4 bytes, six ranks of 56).
  ASSERT_EQ(aBytes.size(), 800u);
  struct stat aStat;
  ASSERT_EQ(stat(ProfilePath().c_str(), &aStat), 0);
  EXPECT_EQ(aStat.st_mode & 0777, 0666u);  // everybody reads and writes; nobody executes

  // Record 2 starts at 208, and the shared part starts at 408, after all four records.
  const size_t k_record2 = 8 + 2 * 100;
  const size_t k_header = 8 + 400;
  struct Field {
    const char* mWhat;
    size_t mOffset;
    uint32_t mValue;
  };
  // Record 2's flags traced: bit 0 game in progress, 2 << 1 two coins, 1 << 11 difficulty 1, 1 <<
  // 13 distractions off, 2 << 14 wand 2, 1 << 16 the second map. The word at 64 packs four bytes:
  // reserved 0, repel count 1, level 4 and charges used 24, which is bits 3 and 4. The two coins
  // are word 0 bit 9 and word 1 bit 1.
  const Field k_fields[] = {
      {"magic", 0, 0x00ACDCAA},
      {"version", 4, 1},
      {"name unit 0", k_record2, 'W'},
      {"name unit 3", k_record2 + 12, 'n'},
      {"name unit 4 ends it", k_record2 + 16, 0},
      // in progress, 2 coins, timed, distractions off, wand 2, second map
      {"flags", k_record2 + 44, 1u | 2u << 1 | 1u << 11 | 1u << 13 | 2u << 14 | 1u << 16},
      {"repel and reveal pickups", k_record2 + 48, 1u << 7},
      {"coin word 0", k_record2 + 52, 1u << 9},
      {"coin word 1", k_record2 + 56, 1u << 1},
      {"hint block", k_record2 + 60, 1u << 5},
      {"reserved, repel count, level, charges used", k_record2 + 64, 0u | 1u << 8 | 4u << 16 | 24u << 24},
      {"timer", k_record2 + 68, 112345},
      {"repel charge 0.75", k_record2 + 72, 0x3F400000},
      {"level grade 1.25", k_record2 + 76, 0x3FA00000},
      {"plus, has save, in mini-game", k_record2 + 80, 1u | 1u << 8 | 1u << 16},
      {"total time", k_record2 + 88, 4321},
      {"header word: profile 2, help, second map", k_header, 2u | 1u << 3 | 1u << 5},
      {"best time of level 13", k_header + 4 + 12 * 4, 4242},
      {"first rank's name", k_header + 56, 'W'},
      {"first rank's grade 2.0", k_header + 56 + 44, 0x40000000},
      {"first rank's time", k_header + 56 + 48, 600},
      {"first rank's difficulty", k_header + 56 + 52, 1},
  };
  for (const Field& f : k_fields) EXPECT_EQ(U32At(aBytes, f.mOffset), f.mValue) << f.mWhat;
  EXPECT_EQ(static_cast<uint8_t>(aBytes[k_record2 + 92]), 1);  // one mis-press
  const uint8_t* aStones = aData.getFinalLevelRunestones();
  // Five runestone bytes start at offset 93 of the record and match memory byte for byte.
  EXPECT_EQ(std::memcmp(aBytes.data() + k_record2 + 93, aStones, 5), 0);

  ProfileData aBack;
  // A second ProfileData loads what the first one saved.
  ASSERT_TRUE(aBack.loadProfile());
  EXPECT_EQ(aBack.getProfileIdxUsing(), 2);
  EXPECT_EQ(std::wstring(aBack.getProfileName()), L"Wren");
  EXPECT_EQ(aBack.getLevelTimer(), 112345);
  // Emptying the file first shows that saving writes all 800 bytes from memory, giving back the
  // identical file.
  ASSERT_TRUE(TeskTest::WriteFile(ProfilePath(), ""));
  aBack.saveProfile();
  EXPECT_EQ(TeskTest::ReadFile(ProfilePath()), aBytes);
}

TEST_F(ProfileDataTest, TheOlderLayoutIsConvertedFieldByField) {
  ByteWriter anOld;
  // Four old records of 68 bytes each; only record 1 carries data, and the zeroed others hold no
  // profile.
  for (int i = 0; i < 4; ++i) {
    if (i == 1) {
      // Old names are 11 single bytes; the byte above 127 tests how such a byte is widened.
      const char aName[11] = {'O', 'l', 'd', '\xE9', 'r', 0, 0, 0, 0, 0, 0};
      anOld.bytes(aName, 11);
      anOld.u8(1u | 5u << 1);  // in progress, 5 coins
      anOld.u16(5u | 2u << 3 | 1u << 5 | 2u << 6 |
                1u << 8);  // reserved 5, hardest, no distractions, wand 2, map 2
      anOld.u16(0x00C4);   // repel pickups of locations 2, 6 and 7
      anOld.u16(0);        // reveal pickups: play puts none out
      anOld.zeros(2);
      // Four coin bits in word 0 (9, 10, 12 and 13) and one in word 1 make five, matching the
      // count of 5 in the flags byte.
      anOld.u32(3u << 9 | 3u << 12);  // two coins each of locations 3 and 4
      anOld.u32(1u << 1);             // location 11's first
      anOld.u32(0x00ABCDEF);          // hint block
      anOld.u8(9);                    // reserved
      anOld.u8(3);                    // repel count
      anOld.u8(6);                    // level
      anOld.u8(3);                    // charges used
      anOld.i32(123450);              // timer
      anOld.f32(0.5f);
      anOld.f32(1.5f);
      anOld.u8(0xFF);  // plus flags: only bits 0-1 carry over
      anOld.u8(1);
      anOld.u8(1);
      anOld.zeros(1);
      // Average grade 2.25 and total time 12345 seconds, both read back unchanged.
      anOld.f32(2.25f);
      anOld.u32(12345);
      anOld.u8(77);  // not converted
      const uint8_t aStones[5] = {3, 7, 9, 12, 0};
      anOld.bytes(aStones, 5);
      anOld.zeros(2);
    } else {
      anOld.zeros(68);
    }
  }
  anOld.u32(1u | 1u << 3 | 1u << 4 | 1u << 6 |
            0xFF00u);  // profile 1, help, extra hard, wands; junk above bit 6
  // Best times 1000 to 1012, one per level; level 13's 1012 is read back.
  for (int i = 0; i < 13; ++i) anOld.u32(1000u + i);
  // Six old ranks of 24 bytes: an 11-byte name, a pad byte, grade, time, and a difficulty whose
  // high bits are set, so only the low value may survive.
  for (int i = 0; i < 6; ++i) {
    const char aName[11] = {'R', static_cast<char>('0' + i), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    anOld.bytes(aName, 11);
    anOld.zeros(1);
    anOld.f32(0.25f * i);
    anOld.i32(100 * i);
    anOld.u32(0xFFFFFFF0u | static_cast<uint32_t>(i % 3));
  }
  // 4 x 68 + 4 + 13 x 4 + 6 x 24 = 472, the size the older layout must have.
  ASSERT_EQ(anOld.size(), 472u);
  ASSERT_TRUE(TeskTest::WriteFile(ProfilePath(), anOld.str()));

  ProfileData aData;
  ASSERT_TRUE(aData.loadProfile());
  EXPECT_EQ(aData.getTotalProfilesLoaded(), 1);
  EXPECT_EQ(aData.getProfileIdxUsing(), 1);
  const std::wstring aName = aData.getProfileName();
  ASSERT_EQ(aName.size(), 5u);
  EXPECT_EQ(aName[3], static_cast<wchar_t>(-23));  // 0xE9 widened as a signed byte
  EXPECT_TRUE(aData.doesLevelDataExist());
  EXPECT_EQ(aData.getCointTotal(), 5);
  EXPECT_EQ(aData.getDifficultyLevel(), 2);
  EXPECT_TRUE(aData.getDistractionsOff());
  EXPECT_EQ(aData.getWandUsing(), 2);
  EXPECT_EQ(aData.getMapUsing(), 1);
  EXPECT_TRUE(aData.getRepelEvilSpellBlock(2));
  EXPECT_FALSE(aData.getRepelEvilSpellBlock(1));
  EXPECT_TRUE(aData.getCoinBlock(9));
  EXPECT_TRUE(aData.getCoinBlock(33));
  EXPECT_TRUE(aData.getHintBlock(0));
  EXPECT_EQ(aData.getLevelOn(), 6);
  // Charges used 3 is bits 0 and 1, so charges 0 and 1 are spent and charge 2 is free.
  EXPECT_FALSE(aData.isHintAvailable(0));
  EXPECT_FALSE(aData.isHintAvailable(1));
  EXPECT_TRUE(aData.isHintAvailable(2));
  EXPECT_EQ(aData.getLevelTimer(), 123450);
  EXPECT_EQ(aData.getRepelCharge(), 0.5f);
  EXPECT_EQ(aData.getLevelGrade(), 1.5f);
  EXPECT_TRUE(aData.getLevelGradePlus());
  EXPECT_TRUE(aData.getLevelGradePlusDisplayed());
  EXPECT_TRUE(aData.getSaveInMinigame());
  EXPECT_EQ(aData.getGameAvgGrade(), 2.25f);
  EXPECT_EQ(aData.getTotalGameTime(), 12345);
  EXPECT_EQ(aData.getNumMisPresses(), 0);  // the older layout has none
  EXPECT_EQ(aData.getFinalLevelRunestones()[0], 3);
  EXPECT_EQ(aData.getFinalLevelRunestones()[3], 12);
  EXPECT_TRUE(aData.getHelpBox());
  EXPECT_TRUE(aData.isExtraHardDiffUnlocked());
  // Bit 5 of the old header word was clear, so the second map stays locked.
  EXPECT_FALSE(aData.isOtherMapUnlocked());
  EXPECT_TRUE(aData.areWandsUnlocked());
  EXPECT_EQ(aData.getBestLevelTime(12), 1012);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::wstring(aData.getRankRecord(i)->mName),
              std::wstring(L"R") + static_cast<wchar_t>(L'0' + i));
    EXPECT_EQ(aData.getRankRecord(i)->mGrade, 0.25f * i);
    EXPECT_EQ(aData.getRankRecord(i)->mTimeSeconds, 100 * i);
    EXPECT_EQ(aData.getRankRecord(i)->mDifficulty, static_cast<uint32_t>(i % 3));
  }

  // Saving writes the converted data in the 800-byte layout.
  aData.saveProfile();
  const std::string aNew = TeskTest::ReadFile(ProfilePath());
  ASSERT_EQ(aNew.size(), 800u);
  EXPECT_EQ(U32At(aNew, 0), 0x00ACDCAAu);
  // Traced: in progress 1, coins 5 << 1, the old reserved 5 moved to bit 8, difficulty 2 << 11,
  // distractions 1 << 13, wand 2 << 14, map 1 << 16.
  EXPECT_EQ(U32At(aNew, 8 + 100 + 44), 1u | 5u << 1 | 5u << 8 | 2u << 11 | 1u << 13 | 2u << 14 | 1u << 16);
  // Reserved 9, repel count 3, level 6 and charges 3 move into the four bytes of the word at 64.
  EXPECT_EQ(U32At(aNew, 8 + 100 + 64), 9u | 3u << 8 | 6u << 16 | 3u << 24);
  // The junk bits from bit 8 up in the old header word are not carried into the new one.
  EXPECT_EQ(U32At(aNew, 408), 1u | 1u << 3 | 1u << 4 | 1u << 6);
}

TEST_F(ProfileDataTest, EachRefusedFileIsKeptAsideUnderItsOwnNumberAndAFreshSetStarts) {
  ProfileData aGood;
  FillProfile(aGood);
  const std::string aBytes = aGood.toFileBytes();
  std::string aNoVersion = aBytes;
  aNoVersion[4] = 0;  // version 0 reads as the older layout, which is 472 bytes
  struct Case {
    const char* mWhat;
    std::string mBytes;
  };
  // Each case misses an accepted file by size or by version: empty, cut, one byte either side of
  // 800 or of 472, far too long, or 800 bytes whose zero version asks for the older layout.
  const Case k_cases[] = {
      {"empty", ""},
      {"cut in the magic", aBytes.substr(0, 3)},
      {"cut in the records", aBytes.substr(0, 300)},
      {"one byte short", aBytes.substr(0, 799)},
      {"one byte over", aBytes + "x"},
      {"far too long", aBytes + std::string(100000, 'x')},
      {"version 0 at 800 bytes", aNoVersion},
      {"an older file one byte short", std::string(471, '\0')},
      {"an older file one byte over", std::string(473, '\0')},
  };
  // Each refused file so far, in the order they were refused.
  std::vector<std::string> aRefused;
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mWhat);
    // The previous refusal moved the profile file aside, so writing here creates it anew.
    ASSERT_TRUE(TeskTest::WriteFile(ProfilePath(), c.mBytes));
    ProfileData aData;
    FillProfile(aData);  // whatever was in memory gives way to a fresh set
    // Loading reports to stderr, captured so the message can be checked for the refused file, the
    // fresh start and where the old bytes went.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(aData.loadProfile());
    const std::string aMessage = testing::internal::GetCapturedStderr();
    EXPECT_NE(aMessage.find("profile.prof: refused"), std::string::npos) << aMessage;
    EXPECT_NE(aMessage.find("fresh set of profiles"), std::string::npos) << aMessage;
    EXPECT_EQ(aData.getTotalProfilesLoaded(), 0);
    EXPECT_EQ(aData.getProfileIdxUsing(), 0);
    // After a refusal, memory holds exactly what a new ProfileData holds.
    EXPECT_EQ(aData.toFileBytes(), ProfileData().toFileBytes());
    // Kept under the next number; every file refused before stays as it was.
    aRefused.push_back(c.mBytes);
    // Numbers count up from 1, one per refusal, so the ninth case is kept as .corrupt9.
    const std::string aKept = ProfilePath() + ".corrupt" + std::to_string(aRefused.size());
    EXPECT_NE(aMessage.find("the old file is kept as " + aKept), std::string::npos) << aMessage;
    for (size_t k = 0; k < aRefused.size(); ++k) {
      const std::string anAside = ProfilePath() + ".corrupt" + std::to_string(k + 1);
      EXPECT_TRUE(std::filesystem::exists(anAside)) << anAside;
      EXPECT_EQ(TeskTest::ReadFile(anAside), aRefused[k]) << anAside;
    }
    // Only as many aside files exist as there have been refusals.
    EXPECT_FALSE(std::filesystem::exists(ProfilePath() + ".corrupt" + std::to_string(aRefused.size() + 1)));
    // Saving after a refusal writes a full fresh 800-byte file where the moved one was.
    aData.saveProfile();
    EXPECT_EQ(TeskTest::ReadFile(ProfilePath()).size(), 800u);
  }
}

// A refused file takes the saves of all its players aside with it, whichever slots they are in:
// the new set of players writes over none of them.
TEST_F(ProfileDataTest, ARefusedFileTakesTheSaveOfEverySlotAsideWithIt) {
  // Saves exist for slots 1 and 3 only, so a gap between slots is covered.
  ASSERT_TRUE(TeskTest::WriteFile(ProfilePath(), "damaged"));
  const int kSlots[] = {1, 3};
  for (int i : kSlots)
    ASSERT_TRUE(TeskTest::WriteFile(mDir + "level.sav" + std::to_string(i), std::to_string(i)));
  ProfileData aData;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(aData.loadProfile());
  testing::internal::GetCapturedStderr();
  const std::string aKept = ProfilePath() + ".corrupt1";
  EXPECT_EQ(aData.refusedKept().mKeptAs, aKept);
  std::vector<std::string> anExpected;
  for (int i : kSlots) {
    const std::string aName = "level.sav" + std::to_string(i);
    // Each save is renamed to the kept name, a dot and its own name, e.g.
    // profile.prof.corrupt1.level.sav3.
    anExpected.push_back(aKept + "." + aName);
    EXPECT_FALSE(std::filesystem::exists(mDir + aName)) << aName;
    EXPECT_EQ(TeskTest::ReadFile(aKept + "." + aName), std::to_string(i));
  }
  // The list of moved saves follows slot order.
  EXPECT_EQ(aData.refusedKept().mWith, anExpected);
}

TEST_F(ProfileDataTest, LoadedValuesThatWouldReachOutsideTheirTablesAreMadeSafe) {
  ProfileData aData;
  // Starts from the default file bytes and edits raw fields, so every value read back has come
  // through the loader.
  std::string aBytes = aData.toFileBytes();
  // Writes a 32-bit value lowest byte first.
  auto PutU32 = [&aBytes](size_t theOffset, uint32_t theValue) {
    for (int i = 0; i < 4; ++i) aBytes[theOffset + i] = static_cast<char>(theValue >> (8 * i));
  };
  for (int r = 0; r < 4; ++r) {
    // A record's name field is 11 units of 4 bytes; filling all of them leaves nothing to end the
    // string, and the load cuts each name to 10 units.
    for (int u = 0; u < 11; ++u) PutU32(8 + r * 100 + u * 4, 'A' + r);  // no terminator anywhere
    PutU32(8 + r * 100 + 44, 1);                                        // game in progress
  }
  // Levels 0, 14 and 13 try both sides of 1-13 and its top.
  aBytes[8 + 0 * 100 + 66] = 0;   // level 0
  aBytes[8 + 1 * 100 + 66] = 14;  // past the last level
  aBytes[8 + 2 * 100 + 66] = 13;
  for (int r : {1, 2})
    for (int k = 0; k < 4; ++k) aBytes[8 + r * 100 + 93 + k] = static_cast<char>(k + 1);  // a drawn set
  aBytes[8 + 0 * 100 + 81] = 1;                                                           // has a save
  PutU32(8 + 3 * 100 + 76, 0x7FC00000);                                                   // NaN grade
  PutU32(408, 7 | 1u << 3);                                                               // profile 7 in use
  // Rank names also fill all 11 units, starting 56 bytes into the shared part and 56 bytes apart.
  for (int k = 0; k < 6; ++k)
    for (int u = 0; u < 11; ++u) PutU32(408 + 56 + k * 56 + u * 4, 'a' + k);
  ASSERT_TRUE(TeskTest::WriteFile(ProfilePath(), aBytes));

  testing::internal::CaptureStderr();
  ASSERT_TRUE(aData.loadProfile());
  const std::string aMessage = testing::internal::GetCapturedStderr();
  EXPECT_NE(aMessage.find("the shared header's profile in use was outside 0-3; profile 0 is used"),
            std::string::npos)
      << aMessage;
  EXPECT_NE(aMessage.find("profile 1's level was outside 1-13 while a game is in progress"),
            std::string::npos)
      << aMessage;
  EXPECT_EQ(aData.getProfileIdxUsing(), 0);
  // Every name reads exactly 10 units, cut short rather than running into the next field.
  for (int r = 0; r < 4; ++r) EXPECT_EQ(std::wcslen(aData.getProfileName(r)), 10u) << r;
  for (int k = 0; k < 6; ++k) EXPECT_EQ(std::wcslen(aData.getRankRecord(k)->mName), 10u) << k;
  EXPECT_TRUE(aData.doesNameExist(L"AAAAAAAAAA"));
  EXPECT_FALSE(aData.doesLevelDataExist());  // level 0: the stale game is ended
  aData.setProfileUsing(1);
  // Record 1 at level 14 is past the last level, so its game is ended as well.
  EXPECT_FALSE(aData.doesLevelDataExist());
  aData.setProfileUsing(2);
  EXPECT_TRUE(aData.doesLevelDataExist());  // level 13 is a real level
  aData.setProfileUsing(3);
  EXPECT_EQ(aData.getLevelGrade(), 0.0f);
}

TEST_F(ProfileDataTest, ALoadedClockTotalTimeOrWandOutsideWhatPlayCanReachIsClamped) {
  struct Case {
    const char* mWhat;
    int mLevel;
    uint32_t mDifficulty;
    uint32_t mTimer;  // as the file holds it
    int mClock;       // as loaded
  };
  // Allowances traced: chapter 1 gives 126000 at difficulty 1 and 84000 at difficulty 2, and level
  // 13 gives 60000 at difficulty 0. A timer above its allowance is cut to it, one that is negative
  // as a signed value reads 0, and with no level the clock is 0.
  const Case k_cases[] = {
      {"inside the allowance", 1, 1, 500, 500},
      {"the whole allowance", 1, 1, 126000, 126000},
      {"past the allowance", 1, 1, 136096, 126000},
      {"past the hardest allowance", 1, 2, 100000, 84000},
      {"less than nothing", 1, 1, static_cast<uint32_t>(-100), 0},
      {"far past the last level's", 13, 0, 0x7FFFFFFF, 60000},
      {"no level", 0, 1, 5000, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mWhat);
    ProfileData aData;
    std::string aBytes = aData.toFileBytes();
    auto PutU32 = [&aBytes](size_t theOffset, uint32_t theValue) {
      for (int i = 0; i < 4; ++i) aBytes[theOffset + i] = static_cast<char>(theValue >> (8 * i));
    };
    // Gives record 0 the one-unit name "A".
    PutU32(8, 'A');
    // Difficulty goes in at bit 11, and wand 3 in bits 14-15.
    PutU32(8 + 44, 1u | c.mDifficulty << 11 | 3u << 14);  // in progress, wand 3
    aBytes[8 + 66] = static_cast<char>(c.mLevel);
    // Drawn runestones make the record look like a started game at the chosen level.
    if (c.mLevel != 0) PutU32(8 + 93, 0x04030201);  // the runestones a started game drew
    PutU32(8 + 68, c.mTimer);
    PutU32(8 + 88, 42949572);  // seconds a wrapped clock once added
    ASSERT_TRUE(TeskTest::WriteFile(ProfilePath(), aBytes));
    ASSERT_TRUE(aData.loadProfile());
    EXPECT_EQ(aData.getLevelTimer(), c.mClock);
    // No more than all thirteen chapters allow at normal difficulty.
    EXPECT_EQ(aData.getTotalGameTime(), 19980);
    // Three wands to choose from: the fourth value of the field is none of them.
    EXPECT_EQ(aData.getWandUsing(), 0);
    // Clamping the clock leaves the difficulty as stored.
    EXPECT_EQ(aData.getDifficultyLevel(), static_cast<int>(c.mDifficulty));
  }
}

// A level play cannot have left (a game in progress at level 0, any game past the last level)
// ends the game at the first level whose coins, pickups and runestones the rest of the record
// holds, so no later row refuses what the clamp left; a record that no level explains is refused.
TEST_F(ProfileDataTest, ALevelPlayCannotHaveLeftEndsTheGameAtTheFirstLevelTheRecordFits) {
  struct Case {
    const char* mWhat;
    bool mInProgress;
    int mLevel;
    uint32_t mStones;  // bytes 93-96
    int mCoin;         // a coin bit taken, -1: none
    int mRepel;        // a location whose repel pickup was taken, 0: none
    int mLanded;       // -1: refused
  };
  // Traced: a game in progress at level 0 with nothing drawn stays at 0, and with runestones drawn
  // lands at 1; location 12's coin needs chapter 11 and location 9's repel pickup chapter 7; every
  // runestone found needs the last level, 13. A coin with no runestones drawn fits no level and is
  // refused.
  const Case k_cases[] = {
      {"in progress at 0, nothing drawn", true, 0, 0, -1, 0, 0},
      {"in progress at 0, runestones drawn", true, 0, 0x0C070501, -1, 0, 1},
      {"in progress at 0, location 12's third coin (chapter 11)", true, 0, 0x0C070501, coinBitBase(12) + 2, 0,
       11},
      {"ended at 200, location 9's repel pickup (chapter 7)", false, 200, 0x0C070501, -1, 9, 7},
      {"ended at 200, every runestone found", false, 200, 0xFFFFFFFF, -1, 0, 13},
      {"a coin and no runestones drawn", true, 0, 0, coinBitBase(3), 0, -1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mWhat);
    std::string aBytes = ProfileData().toFileBytes();
    // Writes theWidth bytes, lowest first, into record 0, whose fields start at offset 8.
    auto Put = [&aBytes](size_t theOffset, int theWidth, uint32_t theValue) {
      for (int i = 0; i < theWidth; ++i) aBytes[8 + theOffset + i] = static_cast<char>(theValue >> (8 * i));
    };
    Put(0, 4, 'A');
    const bool hasCoin = c.mCoin >= 0;
    // The coin count in the flags is 1 only when a coin bit is set, so count and bits agree; bit
    // 11 sets difficulty 1.
    Put(44, 4, (c.mInProgress ? 1u : 0u) | (hasCoin ? 1u : 0u) << 1 | 1u << 11);
    // Coin n lives in word n / 32 of the coin set, at bit n % 32.
    if (hasCoin) Put(52 + c.mCoin / 32 * 4, 4, 1u << (c.mCoin % 32));
    if (c.mRepel != 0) Put(48, 2, 1u << c.mRepel);
    // The repel count is 1 when a pickup was taken, matching the pickups word.
    Put(65, 1, c.mRepel != 0 ? 1 : 0);
    Put(66, 1, static_cast<uint32_t>(c.mLevel));
    Put(81, 1, c.mInProgress ? 1 : 0);  // a level save
    Put(93, 4, c.mStones);
    ASSERT_TRUE(TeskTest::WriteFile(ProfilePath(), aBytes));
    ProfileData aData;
    testing::internal::CaptureStderr();
    const bool isLoaded = aData.loadProfile();
    const std::string aMessage = testing::internal::GetCapturedStderr();
    if (c.mLanded < 0) {
      EXPECT_FALSE(isLoaded);
      EXPECT_NE(aMessage.find("profile 0's coin set holds a value play never writes"), std::string::npos)
          << aMessage;
      continue;
    }
    ASSERT_TRUE(isLoaded) << aMessage;
    // Each landing is reported as a level outside the range.
    EXPECT_NE(aMessage.find("profile 0's level was outside"), std::string::npos) << aMessage;
    EXPECT_EQ(aData.getLevelOn(), c.mLanded);
    // Ending the game also drops its level save flag.
    EXPECT_FALSE(aData.doesLevelDataExist());
    EXPECT_FALSE(aData.getHasSaveFile());
    EXPECT_EQ(aData.getCoinBlock(c.mCoin), hasCoin);
    // What the clamp left is a record the reader takes as it stands.
    ASSERT_TRUE(aData.saveProfile());
    ProfileData aBack;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(aBack.loadProfile());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(aBack.toFileBytes(), aData.toFileBytes());
  }
}

// Each chapter's results as the click on them leaves the profile (its time added, the next
// chapter, no save), at every difficulty and with the whole clock left or most of it used, and a
// new game begun over a finished one's clock: what is saved loads at the next start as it was,
// with nothing to say, and the clock is the chapter's own.
TEST_F(ProfileDataTest, TheClockPlayLeavesBetweenChaptersIsOneTheNextStartTakes) {
  // 3 difficulties x 12 chapters x 2 update counts = 72 runs; chapters 1-12 each have a next
  // chapter to advance to.
  for (int aDifficulty = 0; aDifficulty <= 2; ++aDifficulty) {
    for (int aChapter = 1; aChapter <= 12; ++aChapter) {
      // At difficulty 0 the clock does not run, so both counts leave it whole there.
      for (int aUpdates : {0, 40000}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << aDifficulty << ", chapter " << aChapter << ", "
                                        << aUpdates << " updates");
        ProfileData aData;
        aData.setProfileName(L"Wren");
        SRand(3);
        aData.startNewGame(aDifficulty);
        while (aData.getLevelOn() < aChapter) aData.advanceLevelOn();
        // As loading the chapter starts it.
        const uint32_t aTotal = levelTimeAllowed(aChapter, aDifficulty);
        aData.setNewLevel(aTotal, static_cast<int>(k_levelMaxHints[aChapter]), 1.0f);
        for (int i = 0; i < aUpdates; ++i) aData.update();
        aData.updateAvgGrade();
        // Taken is the allowance minus what is left; the total adds whole seconds and drops the
        // remainder, so 12345 hundredths would add 123.
        const uint32_t aTaken = aTotal - static_cast<uint32_t>(aData.getLevelTimer());
        aData.updateGameTotalTime(static_cast<int>(aTaken / 100));
        // Advancing sets the clock to the next chapter's allowance, which the check after saving
        // relies on.
        aData.advanceLevelOn();
        aData.setHasSaveFile(false);
        aData.setSaveInMinigame(false);
        ASSERT_TRUE(aData.saveProfile());
        EXPECT_EQ(aData.getLevelTimer(), static_cast<int>(levelTimeAllowed(aChapter + 1, aDifficulty)));

        ProfileData aNext;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(aNext.loadProfile());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(aNext.toFileBytes(), aData.toFileBytes());

        // A new game over this one, saved before its first chapter is loaded (closed during the
        // story): the first chapter's clock at its own difficulty.
        aNext.startNewGame(2 - aDifficulty);
        ASSERT_TRUE(aNext.saveProfile());
        EXPECT_EQ(aNext.getLevelTimer(), static_cast<int>(levelTimeAllowed(1, 2 - aDifficulty)));
        ProfileData aNewGame;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(aNewGame.loadProfile());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      }
    }
  }
}

TEST_F(ProfileDataTest, AProcessKilledWhileSavingLeavesThePreviousFile) {
  ProfileData aData;
  aData.setProfileName(L"Before");
  aData.saveProfile();
  const std::string aBefore = TeskTest::ReadFile(ProfilePath());
  ASSERT_EQ(aBefore.size(), 800u);
  // The save that gets killed runs in a child process, so the parent survives to inspect the file.
  pid_t aChild = fork();
  if (aChild == 0) {
    // The hook runs just before the rename that would replace the file, and the kill stops the
    // save there.
    PreferencesFile::SetBeforeRenameHook([] { raise(SIGKILL); });
    aData.setProfileName(L"After");
    aData.saveProfile();
    // _exit is reached only if the kill did not happen, which the status check below would catch.
    _exit(0);
  }
  int aStatus = 0;
  waitpid(aChild, &aStatus, 0);
  // The child must have died by SIGKILL, showing the save stopped at the hook.
  ASSERT_TRUE(WIFSIGNALED(aStatus));
  EXPECT_EQ(WTERMSIG(aStatus), SIGKILL);
  EXPECT_EQ(TeskTest::ReadFile(ProfilePath()), aBefore);
  ProfileData aBack;
  ASSERT_TRUE(aBack.loadProfile());
  EXPECT_EQ(std::wstring(aBack.getProfileName()), L"Before");
  aBack.setProfileName(L"Again");
  aBack.saveProfile();  // the leftover temporary file is no obstacle
  ProfileData aThird;
  ASSERT_TRUE(aThird.loadProfile());
  EXPECT_EQ(std::wstring(aThird.getProfileName()), L"Again");
}

TEST_F(ProfileDataTest, AnUnwritableFolderLeavesTheDataInMemory) {
  // A plain file where the folder should be makes every write into it fail.
  ASSERT_TRUE(TeskTest::WriteFile(mDir + "notafolder", "x"));
  SetAppDataFolder(mDir + "notafolder/");
  ProfileData aData;
  aData.setProfileName(L"Kept");
  testing::internal::CaptureStderr();
  aData.saveProfile();
  // The failure is reported on stderr while the data held in memory stays as it was.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be written"), std::string::npos);
  EXPECT_EQ(std::wstring(aData.getProfileName()), L"Kept");
}

TEST_F(ProfileDataTest, ProfilesAreCountedSelectedAndDeletedInIndexOrder) {
  ProfileData aData;
  aData.setProfileUsing(0);
  aData.setProfileName(L"Zero");
  // Slots 0 and 2 are named, leaving slots 1 and 3 free.
  aData.setProfileUsing(2);
  aData.setProfileName(L"Two");
  EXPECT_EQ(aData.getTotalProfilesLoaded(), 2);
  // The lowest free slot is offered first.
  EXPECT_EQ(aData.getNextAvailableProfile(), 1);
  EXPECT_TRUE(aData.doesNameExist(L"Two"));
  // Names match whole and case-sensitively.
  EXPECT_FALSE(aData.doesNameExist(L"two"));
  EXPECT_FALSE(aData.doesNameExist(L"Tw"));
  // setAvailableProfileUsing counts existing profiles in index order, so 1 means the second one,
  // slot 2.
  aData.setAvailableProfileUsing(1);
  EXPECT_EQ(aData.getProfileIdxUsing(), 2);
  aData.setAvailableProfileUsing(2);  // only two exist: nothing changes
  EXPECT_EQ(aData.getProfileIdxUsing(), 2);
  aData.setProfileUsing(-1);  // "no free slot" is not a profile
  EXPECT_EQ(aData.getProfileIdxUsing(), 2);
  // Profile 2 gets a game in progress before it is deleted.
  aData.startNewGame(0);
  // Deleting the second existing profile removes slot 2 and selects slot 0.
  aData.deleteAvailableProfile(1);
  EXPECT_EQ(aData.getProfileIdxUsing(), 0);
  EXPECT_FALSE(aData.doesProfileExist(2));
  aData.setProfileUsing(2);
  EXPECT_FALSE(aData.doesLevelDataExist());
  EXPECT_EQ(aData.getLevelOn(), 1);  // the rest stays until the next new game
  aData.deleteAvailableProfile(0);
  aData.deleteAvailableProfile(0);  // none left: nothing happens
  EXPECT_EQ(aData.getTotalProfilesLoaded(), 0);
  EXPECT_EQ(aData.getNextAvailableProfile(), 0);
  EXPECT_FALSE(aData.doesProfileExist(4));
  EXPECT_STREQ(aData.getProfileName(9), L"");
  for (int i = 0; i < 4; ++i) {
    aData.setProfileUsing(i);
    aData.setProfileName(L"Longer than ten");
    EXPECT_EQ(std::wstring(aData.getProfileName()), L"Longer tha");
  }
  // With all four slots named there is no free slot, shown as -1.
  EXPECT_EQ(aData.getNextAvailableProfile(), -1);
}

TEST_F(ProfileDataTest, ANewGameResetsProgressAndDrawsFourDistinctRunestones) {
  ProfileData aData;
  FillProfile(aData);
  // Marked as displayed here so the checks below show that a new game does not clear it.
  aData.setLevelGradePlusDisplayed();
  // Each seed draws anew over the last, so the checks after the loop follow the final new game at
  // difficulty 2.
  for (uint32_t aSeed = 1; aSeed < 40; ++aSeed) {
    SRand(aSeed);
    aData.startNewGame(2);
    const uint8_t* s = aData.getFinalLevelRunestones();
    for (int i = 0; i < 4; ++i) {
      EXPECT_GE(s[i], 1);
      EXPECT_LE(s[i], 12);
      for (int j = 0; j < i; ++j) EXPECT_NE(s[i], s[j]);
    }
  }
  EXPECT_TRUE(aData.doesLevelDataExist());
  EXPECT_EQ(aData.getDifficultyLevel(), 2);
  EXPECT_EQ(aData.getCointTotal(), 0);
  EXPECT_FALSE(aData.getCoinBlock(3));
  EXPECT_FALSE(aData.getRepelEvilSpellBlock(7));
  EXPECT_FALSE(aData.getHintBlock(5));
  EXPECT_EQ(aData.getLevelOn(), 1);
  EXPECT_EQ(aData.getTotalGameTime(), 0);
  EXPECT_EQ(aData.getNumMisPresses(), 0);
  EXPECT_FALSE(aData.getSaveInMinigame());
  EXPECT_EQ(aData.getLevelTimer(), 84000);  // the first chapter's clock at the hardest difficulty
  // Left as they were:
  EXPECT_EQ(std::wstring(aData.getProfileName()), L"Wren");
  EXPECT_TRUE(aData.getDistractionsOff());
  EXPECT_EQ(aData.getWandUsing(), 2);
  EXPECT_EQ(aData.getMapUsing(), 1);
  EXPECT_EQ(aData.getRepelCharge(), 0.75f);
  EXPECT_TRUE(aData.getLevelGradePlusDisplayed());
}

TEST_F(ProfileDataTest, ANewLevelLeavesExactlyItsRevealChargesAvailable) {
  ProfileData aData;
  struct Case {
    int mHints;
    int mAvailable;  // charges 0 .. mAvailable - 1
  };
  const Case k_cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mHints);
    // Counts 1 to 5 make exactly charges 0 to count - 1 available, replacing what the previous
    // case left.
    aData.setNewLevel(500, c.mHints, 0.5f);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(aData.isHintAvailable(i), i < c.mAvailable) << i;
  }
  aData.levelHintUsed(1);
  aData.setNewLevel(500, 7, 0.5f);  // any other count leaves the charges as they were
  EXPECT_FALSE(aData.isHintAvailable(1));
  EXPECT_TRUE(aData.isHintAvailable(0));
  aData.setHintBlock(16);
  aData.setHintBlock(15);
  aData.setLevelGradePlus();
  aData.setLevelGrade(1.5f);
  aData.setNewLevel(900, 0, 0.25f);
  EXPECT_FALSE(aData.getHintBlock(16));  // its message may show again
  EXPECT_TRUE(aData.getHintBlock(15));
  EXPECT_FALSE(aData.getLevelGradePlus());
  EXPECT_EQ(aData.getLevelGrade(), 0.0f);
  EXPECT_EQ(aData.getLevelTimer(), 900);
  EXPECT_EQ(aData.getRepelCharge(), 0.25f);
}

TEST_F(ProfileDataTest, UpdatesRunTheTimedClockAndRefillTheRepelCharge) {
  ProfileData aData;
  aData.startNewGame(0);
  aData.setNewLevel(1000, 2, 0.0f);
  aData.update();
  EXPECT_EQ(aData.getLevelTimer(), 1000);  // untimed
  aData.startNewGame(1);
  aData.setNewLevel(1000, 2, 0.0f);
  // An empty charge fills in about 18000 updates of 1/18000 each, summed in 32-bit float.
  int anUpdates = 0;
  // The 20000 cap ends the loop if the charge never reaches 1; the same updates run the
  // 1000-hundredth clock, which ends at 0.
  while (aData.getRepelCharge() < 1.0f && anUpdates < 20000) {
    aData.update();
    ++anUpdates;
  }
  EXPECT_GE(anUpdates, 17990);
  EXPECT_LE(anUpdates, 18100);
  EXPECT_EQ(aData.getLevelTimer(), 0);  // the clock stops at 0
  aData.update();
  // A full charge stays at exactly 1.0 on further updates.
  EXPECT_EQ(aData.getRepelCharge(), 1.0f);
  EXPECT_FLOAT_EQ(aData.getRepelChargePressPowerUsed(), 0.98f);
  for (int i = 0; i < 12; ++i) aData.increaseRepelCount();
  // Twelve repel counts take the press power from 0.98 to 0.32, 0.66 less.
  EXPECT_FLOAT_EQ(aData.getRepelChargePressPowerUsed(), 0.32f);
  // Pressing takes the press power from the charge: 1.0 - 0.32 = 0.68.
  aData.setRepelChargePressed();
  EXPECT_FLOAT_EQ(aData.getRepelCharge(), 1.0f - 0.32f);
}

TEST_F(ProfileDataTest, RanksInsertByMinutesThenGradeOrUntimedByGrade) {
  struct Case {
    const char* mWhat;
    float mGrade;
    int mDifficulty;
    int mSeconds;
    int mPosition;  // -1: not entered
  };
  // Built-in times in whole minutes: 17582 s is 293, 18181 is 303, 18781 is 313 and 19380 is 323,
  // and the last two ranks are untimed. 17500 s is 291 minutes, so it goes first; 18790 s is 313
  // like rank 2, so grade 1.7 beats its 1.6 while 1.0 goes behind it; untimed entries compete only
  // with untimed ranks 4 (1.2) and 5 (0.2); a timed entry slower than every timed rank is not
  // entered, even above the untimed ones.
  const Case k_cases[] = {
      {"291 whole minutes beat 293", 1.1f, 1, 17500, 0},
      {"the same minutes and a better grade", 1.7f, 2, 18790, 2},
      {"the same minutes and a lower grade", 1.0f, 2, 18790, 3},
      {"untimed with grade 1.0 goes below the untimed 1.2", 1.0f, 0, 1, 5},
      {"untimed only beats untimed entries", 2.5f, 0, 1, 4},
      {"slower than every entry", 2.0f, 1, 30000, -1},
      {"untimed and worst", 0.1f, 0, 1, -1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mWhat);
    ProfileData aData;
    std::vector<RankRecord> aBefore;
    for (int i = 0; i < 6; ++i) aBefore.push_back(*aData.getRankRecord(i));
    aData.addRankRecord(L"New", c.mGrade, c.mDifficulty, c.mSeconds);
    for (int i = 0; i < 6; ++i) {
      const RankRecord& r = *aData.getRankRecord(i);
      if (i == c.mPosition) {
        EXPECT_STREQ(r.mName, L"New");
        EXPECT_EQ(r.mGrade, c.mGrade);
        EXPECT_EQ(r.mTimeSeconds, c.mSeconds);
        EXPECT_EQ(r.mDifficulty, static_cast<uint32_t>(c.mDifficulty));
      } else {
        // Ranks below the new one shift down by one and the old last rank drops off; with no entry
        // every rank stays in place.
        const RankRecord& aWas = aBefore[c.mPosition >= 0 && i > c.mPosition ? i - 1 : i];
        EXPECT_STREQ(r.mName, aWas.mName) << i;
        EXPECT_EQ(r.mTimeSeconds, aWas.mTimeSeconds) << i;
      }
    }
  }
}

TEST_F(ProfileDataTest, CoinsRunestonesGradesAndFlags) {
  ProfileData aData;
  aData.startNewGame(1);
  // 130 takes over 64 coins: each of 0-63 is taken twice, and coins 0 and 1 a third time.
  for (int i = 0; i < 130; ++i) aData.setCoinBlock(i % 64);
  EXPECT_EQ(aData.getCointTotal(), 64);  // each coin counts once, however often it is taken
  aData.setCoinBlock(64);                // no such coin
  EXPECT_EQ(aData.getCointTotal(), 64);
  EXPECT_FALSE(aData.getCoinBlock(-1));

  uint8_t* s = aData.getFinalLevelRunestones();
  // Setting the four runestones to 1-4 lets the found calls be traced.
  s[0] = 1, s[1] = 2, s[2] = 3, s[3] = 4;
  // A call returns true only once all four are found; 9 is none of them and changes nothing.
  EXPECT_FALSE(aData.setFinalLevelRunestoneFound(2));
  EXPECT_FALSE(aData.setFinalLevelRunestoneFound(9));
  EXPECT_FALSE(aData.setFinalLevelRunestoneFound(1));
  EXPECT_FALSE(aData.setFinalLevelRunestoneFound(3));
  EXPECT_TRUE(aData.setFinalLevelRunestoneFound(4));
  EXPECT_TRUE(aData.setFinalLevelRunestoneFound(9));  // all four were already found

  aData.setLevelGrade(3.0f);
  EXPECT_EQ(aData.getLevelGrade(), 2.0f);
  aData.setLevelGrade(-1.0f);
  EXPECT_EQ(aData.getLevelGrade(), 0.0f);
  aData.setLevelGrade(1.0f);
  aData.updateAvgGrade();  // level 1: the grade itself
  EXPECT_EQ(aData.getGameAvgGrade(), 1.0f);
  aData.advanceLevelOn();
  aData.setLevelGrade(2.0f);
  aData.setLevelGradePlus();
  aData.updateAvgGrade();  // (1 x 1.0 + 2.5) / 2
  EXPECT_EQ(aData.getGameAvgGrade(), 1.75f);

  aData.setWandUsing(7);
  EXPECT_EQ(aData.getWandUsing(), 3);
  aData.setMapUsing(2);
  EXPECT_EQ(aData.getMapUsing(), 0);
  aData.setHelpBox(false);
  EXPECT_FALSE(aData.getHelpBox());
  aData.setExtraHardDiffUnlocked();
  aData.setWandsUnlocked();
  EXPECT_TRUE(aData.isExtraHardDiffUnlocked());
  EXPECT_TRUE(aData.areWandsUnlocked());
  EXPECT_FALSE(aData.isOtherMapUnlocked());
  aData.setBestLevelTime(13, 1);  // no level 14: nothing is stored
  EXPECT_EQ(aData.getBestLevelTime(0), 113400);
}
