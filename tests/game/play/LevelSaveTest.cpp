// The level save: a golden file for level 1 built field by field from the layout, a level in
// progress saved and resumed, a save killed half-way, damaged saves that are refused
// without touching the level or the profile's clock, and what begins as a chapter's save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LocationFixtures.h"
#include "PlayRig.h"
#include "core/ByteWriter.h"
#include "core/MTRand.h"
#include "platform/corefoundation/PreferencesFile.h"

using namespace TeskTools;

namespace {

// The save as the layout describes it, written field by field; offsets of interesting fields
// are remembered by name for the damage table.
class SaveBuilder {
 public:
  explicit SaveBuilder(bool isVersion1 = true) : mWide(isVersion1) {
    if (isVersion1) {
      mOut.u32(0x00ACDCAA);
      mOut.u32(1);
    }
  }
  void Mark(const std::string& theName) { mOffsets[theName] = mOut.size(); }
  void Level(int theRunestones, int theMaxObjects) {
    mOut.u8(theRunestones);
    Mark("max objects");
    mOut.u8(theMaxObjects);
  }
  void EmptySlot() {
    Mark("empty open");
    mOut.u32(0);
    mOut.i32(-1);
  }
  void Location(int theOpen, int theId) {
    Mark("open " + std::to_string(theId));
    mOut.u32(theOpen);
    Mark("id " + std::to_string(theId));
    mOut.i32(theId);
  }
  struct Part {
    uint32_t mIndex;
    bool mToFind;
  };
  void Entry(bool isActive, const std::string& theName, std::vector<Part> theParts) {
    mOut.u8(static_cast<uint32_t>(theParts.size()));
    mOut.u8(isActive ? 1 : 0);
    Mark("name length");
    mOut.u8(static_cast<uint32_t>(theName.size() + 1));
    for (char c : theName) mWide ? mOut.u32(static_cast<uint8_t>(c)) : mOut.u8(static_cast<uint8_t>(c));
    mWide ? mOut.u32(0) : mOut.u8(0);
    for (const Part& p : theParts) {
      Mark("part");
      mOut.u32(16 * p.mIndex);
      mOut.u8(p.mToFind ? 1 : 0);
    }
  }
  void EmptyEntries(int theCount) {
    for (int i = 0; i < theCount; ++i) Entry(false, "", {});
  }
  void Hidden(std::vector<uint32_t> theIndices) {
    Mark("hidden");
    for (uint32_t i : theIndices) mOut.u32(i);
    Mark("end marker");
    mOut.u32(0x00ACDCAC);
  }
  void Dynamics(int theDark9, int theDark12, int theCounter9, int theCounter12, bool isClearing9,
                bool isClearing12, std::map<int, int> theRepelTimers) {
    Mark("dynamics");
    mOut.u8(theDark9);
    mOut.u8(theDark12);
    Mark("counter 9");
    mOut.i32(theCounter9);
    mOut.i32(theCounter12);
    Mark("clearing 9");
    mOut.u8(isClearing9);
    mOut.u8(isClearing12);
    Mark("repel timers");
    for (int i = 0; i < 13; ++i) mOut.u16(theRepelTimers.count(i) ? theRepelTimers[i] : 0);
  }
  const std::string& Bytes() const { return mOut.str(); }
  size_t At(const std::string& theName) const { return mOffsets.at(theName); }

 private:
  bool mWide;
  Tesk::ByteWriter mOut;
  std::map<std::string, size_t> mOffsets;
};

// Level 1 (locations 7 and 3, two items per group: 17 objects each, then the items that fill
// the groups up to what the locations' visits list) a little way in: item 1 of location 7 found
// (its entry closed and emptied, as finds leave it), the repel spell running at 3 and 7.
// Hidden besides what was found: at level 1 location 7 offers coin 0 only and location 3
// coins 0 and 1; the repel pickups come later, the runestones on the last level; 16 is the
// placeholder.
std::string GoldenLevelOne(bool isVersion1 = true) {
  SaveBuilder b(isVersion1);
  b.Level(0, 16);
  b.Location(2, 7);
  b.Entry(false, "L7 item 1", {});
  b.Entry(true, "L7 item 2", {{1, true}, {2, true}});
  b.Entry(true, "L7 item 4", {{4, true}, {5, true}, {6, true}});
  b.EmptyEntries(7);
  b.Hidden({0, 10, 11, 12, 14, 16});
  b.Location(1, 3);
  b.Entry(true, "L3 item 5", {{7, true}});
  b.EmptyEntries(9);
  b.Hidden({11, 12, 14, 16});
  for (int i = 2; i < 12; ++i) b.EmptySlot();
  b.Dynamics(255, 255, 0, 0, false, false, {{3, 1234}, {7, 4000}});
  return b.Bytes();
}

// Level 1 with location 7's block as theBlock writes it, location 3 as in the golden save.
std::string LevelOneWithLocation7(const std::function<void(SaveBuilder&)>& theBlock) {
  SaveBuilder b;
  b.Level(0, 16);
  theBlock(b);
  b.Location(1, 3);
  b.Entry(true, "L3 item 5", {{7, true}});
  b.EmptyEntries(9);
  b.Hidden({11, 12, 14, 16});
  for (int i = 2; i < 12; ++i) b.EmptySlot();
  b.Dynamics(255, 255, 0, 0, false, false, {});
  return b.Bytes();
}

// What a restore must bring back, and what a refused one must leave alone.
struct LevelState {
  struct Entry {
    int mCount, mKind;
    bool mActive;
    std::wstring mName;
    std::vector<long> mParts;
    std::vector<bool> mToFind;
    bool operator==(const Entry& o) const {
      // An entry with no parts left keeps no kind in the file.
      return mCount == o.mCount && (mCount == 0 || mKind == o.mKind) && mActive == o.mActive && mName == o.mName &&
             mParts == o.mParts && mToFind == o.mToFind;
    }
  };
  int mRunestones = 0, mMaxObjects = 0;
  std::vector<int> mIds, mOpen;
  std::vector<Entry> mEntries;
  std::vector<bool> mVisible;
  std::vector<int> mDynamics;

  static LevelState Of(LevelData& theLevel) {
    LevelState s;
    s.mRunestones = theLevel.m_runestonesFound;
    s.mMaxObjects = theLevel.m_maxObjects;
    for (LocationData& l : theLevel.m_locations) {
      s.mIds.push_back(l.m_id);
      s.mOpen.push_back(static_cast<int>(l.m_numOpen));
      for (const FindInfo& f : l.m_findInfo) {
        Entry e{f.getCount(), f.getKind(), f.isActive(), f.m_name, {}, {}};
        for (int k = 0; k < f.getCount(); ++k) {
          e.mParts.push_back(f.m_parts[k] - l.m_selectables);
          e.mToFind.push_back(f.m_parts[k]->isToFind());
          EXPECT_EQ(f.m_parts[k]->m_findInfo, &f);
        }
        s.mEntries.push_back(e);
      }
      for (uint32_t i = 0; i < l.m_numObjects; ++i) s.mVisible.push_back(l.m_selectables[i].isVisible());
    }
    const LevelDynamics& d = Tesk::InGame::m_levelDynamics;
    s.mDynamics = {d.m_darkness9,         d.m_darkness12,        d.m_darknessCounter9,
                   d.m_darknessCounter12, d.m_darknessClearing9, d.m_darknessClearing12};
    for (uint16_t t : d.m_repelTimers) s.mDynamics.push_back(t);
    return s;
  }
  bool operator==(const LevelState& o) const {
    return mRunestones == o.mRunestones && mMaxObjects == o.mMaxObjects && mIds == o.mIds &&
           mOpen == o.mOpen && mEntries == o.mEntries && mVisible == o.mVisible && mDynamics == o.mDynamics;
  }
};

class LevelSaveTest : public testing::Test {
 protected:
  void SetUp() override {
    mApp.mProfile.setProfileName(L"Saver");
    mApp.mProfile.startNewGame(0);
  }
  void WriteLocations(int theItemsPerGroup) {
    for (int anId : {7, 3})
      ASSERT_TRUE(WriteLocationFiles(mFolder.dir(), anId, StandardLocation(anId, theItemsPerGroup)));
  }
  std::string SavePath() { return mFolder.dir() + "/level.sav0"; }
  LevelData& Level() { return *mApp.mLevel; }

  PlayTest::InFolder mFolder{"level-save"};
  PlayTest::RigApp mApp;
};

TEST_F(LevelSaveTest, TheGoldenSaveOfLevelOneRestoresAndIsWrittenBackByteForByte) {
  WriteLocations(2);
  const std::string aGolden = GoldenLevelOne();
  ASSERT_TRUE(TeskTest::WriteFile(SavePath(), aGolden));
  mApp.mProfile.adjustLevelTimer(-5000);
  const int aClock = mApp.mProfile.getLevelTimer();
  ASSERT_TRUE(Level().load(1, true)) << Level().getLoadError();
  EXPECT_EQ(mApp.mProfile.getLevelTimer(), aClock);  // the clock lives in the profile

  LocationData& l7 = *Level().getLocationData(7);
  EXPECT_EQ(l7.m_numOpen, 2u);
  EXPECT_FALSE(l7.m_findInfo[0].isActive());
  EXPECT_EQ(l7.m_findInfo[1].m_name, L"L7 item 2");
  EXPECT_EQ(l7.m_findInfo[2].getCount(), 3);
  EXPECT_EQ(l7.m_findInfo[2].m_parts[2], &l7.m_selectables[6]);
  EXPECT_EQ(l7.m_findInfo[2].getKind(), 4);
  EXPECT_EQ(l7.m_selectables[6].m_findInfo, &l7.m_findInfo[2]);
  EXPECT_TRUE(l7.m_selectables[6].isToFind());
  EXPECT_FALSE(l7.m_selectables[0].isVisible());
  EXPECT_FALSE(l7.m_selectables[0].isToFind());
  EXPECT_TRUE(l7.m_selectables[9].isVisible());  // coin 0 is offered at level 1
  EXPECT_EQ(l7.m_findInfo[3].getCount(), 0);
  EXPECT_FALSE(l7.m_findInfo[3].isActive());
  EXPECT_EQ(Level().getLocationData(3)->m_findInfo[0].m_parts[0],
            &Level().getLocationData(3)->m_selectables[7]);
  const LevelDynamics& d = Tesk::InGame::m_levelDynamics;
  EXPECT_EQ(d.m_repelTimers[3], 1234);
  EXPECT_EQ(d.m_repelTimers[7], 4000);

  ASSERT_EQ(std::remove(SavePath().c_str()), 0);
  ASSERT_TRUE(Level().saveLevelData());
  EXPECT_EQ(TeskTest::ReadFile(SavePath()), aGolden);

  // The first layout (no header, 8-bit names) restores the same level.
  const LevelState aFromVersion1 = LevelState::Of(Level());
  ASSERT_TRUE(TeskTest::WriteFile(SavePath(), GoldenLevelOne(false)));
  ASSERT_TRUE(Level().load(1, true)) << Level().getLoadError();
  EXPECT_TRUE(LevelState::Of(Level()) == aFromVersion1);
  EXPECT_EQ(Level().levelSaveBytes(), aGolden);
}

TEST_F(LevelSaveTest, ALevelInProgressSavedAndResumedIsTheSameLevel) {
  WriteLocations(10);
  Tesk::SRand(77);
  ASSERT_TRUE(Level().load(1, false));
  // Play a little: the first entry of location 7 found, the reveal pickup of 3 taken, an
  // entry whose parts left a hole in the middle, the dynamics moved on.
  TeskTools::FindWholeEntry(*Level().getLocationData(7), 0);
  Level().getLocationData(3)->m_revealObject->setVisible(false);
  LevelDynamics& d = Tesk::InGame::m_levelDynamics;
  d.m_repelTimers[7] = 2999;
  const LevelState aBefore = LevelState::Of(Level());
  ASSERT_TRUE(Level().saveLevelData());
  EXPECT_EQ(TeskTest::ReadFile(SavePath()), Level().levelSaveBytes());

  PlayTest::RigApp aLater;
  aLater.mProfile.setProfileName(L"Saver");
  aLater.mProfile.startNewGame(0);
  Tesk::SRand(5);  // another generator state: nothing is drawn
  ASSERT_TRUE(aLater.mLevel->load(1, true));
  EXPECT_TRUE(LevelState::Of(*aLater.mLevel) == aBefore);

  // An entry whose parts have a hole is written packed and read back in slots 0 to count - 1.
  FindInfo& anEntry = Level().getLocationData(3)->m_findInfo[1];
  ASSERT_TRUE(anEntry.isActive());
  Selectable* aPart = anEntry.m_parts[0];
  anEntry.m_parts[0] = nullptr;
  anEntry.m_parts[5] = aPart;
  ASSERT_TRUE(Level().saveLevelData());
  ASSERT_TRUE(aLater.mLevel->load(1, true));
  const FindInfo& aBack = aLater.mLevel->getLocationData(3)->m_findInfo[1];
  ASSERT_EQ(aBack.getCount(), anEntry.getCount());
  EXPECT_EQ(aBack.m_parts[aBack.getCount() - 1] - aLater.mLevel->getLocationData(3)->m_selectables,
            aPart - Level().getLocationData(3)->m_selectables);
}

TEST_F(LevelSaveTest, AProcessKilledWhileSavingLeavesThePreviousSave) {
  WriteLocations(2);
  ASSERT_TRUE(TeskTest::WriteFile(SavePath(), GoldenLevelOne()));
  ASSERT_TRUE(Level().load(1, true));
  const std::string aBefore = TeskTest::ReadFile(SavePath());
  pid_t aChild = fork();
  if (aChild == 0) {
    PreferencesFile::SetBeforeRenameHook([] { raise(SIGKILL); });
    Level().getLocationData(7)->m_findInfo[1].setActive(false);
    Level().saveLevelData();
    _exit(0);
  }
  int aStatus = 0;
  waitpid(aChild, &aStatus, 0);
  ASSERT_TRUE(WIFSIGNALED(aStatus));
  EXPECT_EQ(WTERMSIG(aStatus), SIGKILL);
  EXPECT_EQ(TeskTest::ReadFile(SavePath()), aBefore);
  ASSERT_TRUE(Level().load(1, true));
  EXPECT_TRUE(Level().getLocationData(7)->m_findInfo[1].isActive());
  // A folder that cannot take the file: false, and the level stays in memory.
  ASSERT_TRUE(TeskTest::WriteFile(mFolder.dir() + "/notafolder", "x"));
  Tesk::SetAppDataFolder(mFolder.dir() + "/notafolder/");
  EXPECT_FALSE(Level().saveLevelData());
}

TEST_F(LevelSaveTest, EveryCutShortSaveIsRefusedAndChangesNothing) {
  WriteLocations(2);
  Tesk::SRand(3);
  ASSERT_TRUE(Level().load(1, false));
  const LevelState aFresh = LevelState::Of(Level());
  const std::string aGolden = GoldenLevelOne();
  for (size_t aLength = 0; aLength < aGolden.size(); ++aLength) {
    std::string anError;
    ASSERT_FALSE(Level().readLevelSave(aGolden.substr(0, aLength), &anError)) << aLength;
    ASSERT_FALSE(anError.empty());
    ASSERT_TRUE(LevelState::Of(Level()) == aFresh) << aLength;
  }
  std::string anError;
  EXPECT_FALSE(Level().readLevelSave(aGolden.substr(0, 200), &anError));
  EXPECT_EQ(anError, "it ends inside location 7");
}

TEST_F(LevelSaveTest, DamagedSavesAreRefusedWithTheirReason) {
  WriteLocations(2);
  Tesk::SRand(3);
  ASSERT_TRUE(Level().load(1, false));
  const LevelState aFresh = LevelState::Of(Level());
  const std::string aGolden = GoldenLevelOne();
  // Offsets within the golden file, from the layout: header 8, level 2, slot 0 from 10.
  const size_t k_open7 = 10, k_id7 = 14, k_entry0 = 18;
  const size_t k_name0 = k_entry0 + 3;           // "L7 item 1" and its zero: 10 x 4
  const size_t k_part0 = k_name0 + 40 + 3 + 40;  // entry 1's first part, object 1
  const size_t k_dynamics = aGolden.size() - 38;
  struct Case {
    const char* mWhat;
    size_t mOffset;
    std::string mBytes;   // written over the golden file at mOffset
    const char* mReason;  // part of the reason given
  };
  auto U32 = [](uint32_t v) {
    Tesk::ByteWriter w;
    w.u32(v);
    return w.str();
  };
  const Case k_cases[] = {
      {"more open entries than a list has", k_open7, U32(11), "open entries of location 7 is 11"},
      {"another location in the slot", k_id7, U32(5), "location id of location slot 0 is 5, not 7"},
      {"a location id out of range", k_id7, U32(40), "location id of location slot 0 is 40"},
      {"too many parts", k_entry0, std::string(1, '\x0D'), "part count of location 7 is 13"},
      {"an active flag of 2", k_entry0 + 1, std::string(1, '\x02'), "active flag of location 7 is 2"},
      {"an empty name", k_entry0 + 2, std::string(1, '\x00'), "name length of location 7 is 0"},
      {"a name too long", k_entry0 + 2, std::string(1, '\x41'), "name length of location 7 is 65"},
      {"a name without its zero", k_name0 + 36, U32('x'), "name of location 7 is character 120 at 9"},
      {"a reference between records", k_part0, U32(17), "part reference of location 7 is byte 17"},
      {"a reference past the records", k_part0, U32(16 * 100), "part reference of location 7 is byte 1600"},
      {"an object the location lacks", k_part0, U32(16 * 40), "part reference of location 7 is byte 640"},
      {"an object in an entry twice", k_part0, U32(16 * 2), "part reference of location 7 is object 2, listed twice"},
      {"a to-find flag of 7", k_part0 + 4, std::string(1, '\x07'), "to-find flag of location 7 is 7"},
      {"a darkness counter out of its steps", k_dynamics + 2, U32(1u << 31),
       "darkness counter of location 9 is -2147483648"},
      {"a clearing flag of 3", k_dynamics + 10, std::string(1, '\x03'), "clearing flag of the level dynamics is 3"},
      {"a repel spell longer than one", k_dynamics + 12 + 2 * 7, std::string("\xA1\x0F", 2),
       "repel timer of location 7 is 4001"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mWhat);
    std::string aBytes = aGolden;
    aBytes.replace(c.mOffset, c.mBytes.size(), c.mBytes);
    std::string anError;
    EXPECT_FALSE(Level().readLevelSave(aBytes, &anError));
    EXPECT_NE(anError.find(c.mReason), std::string::npos) << anError;
    EXPECT_TRUE(LevelState::Of(Level()) == aFresh);
  }
  // Whole-file damage: a byte too many, a hidden object out of range, and no end marker.
  struct FileCase {
    const char* mWhat;
    std::string mBytes;
    const char* mReason;
  };
  std::string aHiddenOut = aGolden;
  const size_t aMarker7 = aGolden.find(U32(0x00ACDCAC));
  aHiddenOut.replace(aMarker7 - 4, 4, U32(100));
  std::string aHiddenMissing = aGolden;
  const uint32_t aPastLast = static_cast<uint32_t>(StandardLocation(7, 2).mRecords.size());
  aHiddenMissing.replace(aMarker7 - 4, 4, U32(aPastLast));
  const std::string aLacks = "hidden object of location 7 is " + std::to_string(aPastLast);
  std::string aNoMarker = aGolden.substr(0, aMarker7);
  std::string aVersion0Magic = aGolden;
  aVersion0Magic.replace(4, 4, U32(0));
  const FileCase k_files[] = {
      {"a byte after the end", aGolden + '\0', "bytes after the level dynamics of the level is 1"},
      {"a hidden index past any location", aHiddenOut, "hidden object of location 7 is 100"},
      {"a hidden object the location lacks", aHiddenMissing, aLacks.c_str()},
      {"hidden objects that never end", aNoMarker, "it ends inside location 7"},
      // Magic and version 0: the headerless layout from the first byte, whose runestone count
      // is then the magic's first byte.
      {"the magic with version 0", aVersion0Magic, "runestones found of the level is 170"},
      {"nothing at all", "", "it ends inside the level"},
  };
  for (const FileCase& c : k_files) {
    SCOPED_TRACE(c.mWhat);
    std::string anError;
    EXPECT_FALSE(Level().readLevelSave(c.mBytes, &anError));
    EXPECT_NE(anError.find(c.mReason), std::string::npos) << anError;
    EXPECT_TRUE(LevelState::Of(Level()) == aFresh);
  }
}

TEST_F(LevelSaveTest, ADamagedSaveFileIsKeptAsideUnderItsOwnNumberWithAMessageAndTheProfileKept) {
  WriteLocations(10);
  std::string aDamaged = GoldenLevelOne();
  aDamaged.resize(aDamaged.size() - 200);  // within location 3's block
  ASSERT_TRUE(TeskTest::WriteFile(SavePath(), aDamaged));
  mApp.mProfile.setHasSaveFile(true);
  mApp.mProfile.adjustLevelTimer(-777);
  const int aClock = mApp.mProfile.getLevelTimer();
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Level().load(1, true)) << Level().getLoadError();
  const std::string aLog = testing::internal::GetCapturedStderr();
  EXPECT_NE(aLog.find("level.sav0 is damaged (it ends inside location 3); it is kept as " + SavePath() +
                      ".corrupt1"),
            std::string::npos)
      << aLog;
  // Out of the way of the next save, as it was.
  EXPECT_EQ(TeskTest::ReadFile(SavePath() + ".corrupt1"), aDamaged);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  // The level goes on with fresh lists and the profile's own clock.
  EXPECT_EQ(mApp.mProfile.getLevelTimer(), aClock);
  EXPECT_EQ(std::wstring(mApp.mProfile.getProfileName()), L"Saver");
  // The profile no longer claims a save (its has-save byte, 81 into the first record).
  EXPECT_EQ(mApp.mProfile.toFileBytes()[8 + 81], '\0');
  for (int anId : {7, 3}) {
    EXPECT_EQ(Level().getLocationData(anId)->m_numOpen, 10u) << anId;
    for (const FindInfo& e : Level().getLocationData(anId)->m_findInfo) EXPECT_TRUE(e.isActive());
  }
  EXPECT_EQ(Tesk::InGame::m_levelDynamics.m_repelTimers[7], 0);
  // A save too large to be one is refused unread, and kept beside the first without touching it.
  const std::string aTooLarge(LevelData::k_maxSaveFileSize + 1, '\0');
  ASSERT_TRUE(TeskTest::WriteFile(SavePath(), aTooLarge));
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Level().load(1, true));
  const std::string aSecondLog = testing::internal::GetCapturedStderr();
  EXPECT_NE(aSecondLog.find("larger than 65536 bytes); it is kept as " + SavePath() + ".corrupt2"),
            std::string::npos)
      << aSecondLog;
  EXPECT_EQ(TeskTest::ReadFile(SavePath() + ".corrupt1"), aDamaged);
  EXPECT_EQ(TeskTest::ReadFile(SavePath() + ".corrupt2"), aTooLarge);
  // The next save is the level's own again.
  ASSERT_TRUE(Level().saveLevelData());
  EXPECT_EQ(TeskTest::ReadFile(SavePath()), Level().levelSaveBytes());
  EXPECT_EQ(TeskTest::ReadFile(SavePath() + ".corrupt1"), aDamaged);
}

// A location is done when its open count reaches 0, one entry at a time as the last part of
// each is found: a save whose open entries cannot all be finished, or whose count is not the
// number of open entries, would leave the level unwinnable.
TEST_F(LevelSaveTest, ASaveWhoseOpenEntriesCannotBeFinishedIsRefused) {
  WriteLocations(2);
  Tesk::SRand(3);
  ASSERT_TRUE(Level().load(1, false));
  const LevelState aFresh = LevelState::Of(Level());
  using Part = SaveBuilder::Part;
  struct Case {
    const char* mWhat;
    int mOpen;
    std::vector<Part> mItem2, mItem4;  // the parts of the two open entries
    std::vector<uint32_t> mHidden;
    const char* mReason;  // part of the reason given, or null: accepted
  };
  const std::vector<Part> kItem2 = {{1, true}, {2, true}}, kItem4 = {{4, true}, {5, true}, {6, true}};
  const std::vector<uint32_t> kHidden = {0, 10, 11, 12, 14, 16};
  const Case k_cases[] = {
      {"two open entries, each with its parts", 2, kItem2, kItem4, kHidden, nullptr},
      {"a count above the open entries", 3, kItem2, kItem4, kHidden,
       "open entries of location 7 is 3, not its 2 active entries"},
      {"a count below the open entries", 1, kItem2, kItem4, kHidden,
       "open entries of location 7 is 1, not its 2 active entries"},
      {"an open entry with no parts",
       2,
       kItem2,
       {},
       kHidden,
       "part count of location 7 is 0, 0 in an active entry"},
      {"an open entry's part already found",
       2,
       kItem2,
       {{4, true}, {5, false}, {6, true}},
       kHidden,
       "to-find flag of location 7 is 0"},
      {"an open entry's part hidden",
       2,
       kItem2,
       kItem4,
       {0, 6, 10, 11, 12, 14, 16},
       "part reference of location 7 is object 6, hidden"},
      // A click on it counts for the entry of its own kind.
      {"an open entry of two kinds",
       2,
       {{1, true}, {3, true}},
       kItem4,
       kHidden,
       "part reference of location 7 is object 3, of kind 3 in an entry of kind 2"},
      // A coin found fills the coin count, not the list.
      {"a coin in an open entry",
       2,
       kItem2,
       {{9, true}},
       kHidden,
       "part reference of location 7 is object 9, a pickup"},
      {"two open entries of one kind",
       2,
       {{4, true}},
       {{5, true}, {6, true}},
       kHidden,
       "part reference of location 7 is kind 4, listed by two open entries"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mWhat);
    const std::string aBytes = LevelOneWithLocation7([&c](SaveBuilder& b) {
      b.Location(c.mOpen, 7);
      b.Entry(false, "L7 item 1", {});
      b.Entry(true, "L7 item 2", c.mItem2);
      b.Entry(true, "L7 item 4", c.mItem4);
      b.EmptyEntries(7);
      b.Hidden(c.mHidden);
    });
    std::string anError;
    const bool isRead = Level().readLevelSave(aBytes, &anError);
    if (c.mReason == nullptr) {
      EXPECT_TRUE(isRead) << anError;
      EXPECT_EQ(Level().getLocationData(7)->m_numOpen, 2u);
      Tesk::SRand(3);
      ASSERT_TRUE(Level().load(1, false));
      continue;
    }
    EXPECT_FALSE(isRead);
    EXPECT_NE(anError.find(c.mReason), std::string::npos) << anError;
    EXPECT_TRUE(LevelState::Of(Level()) == aFresh);
  }
  // Resumed through the level's load: the save is kept aside and the level is played with
  // lists that can be finished.
  ASSERT_TRUE(TeskTest::WriteFile(SavePath(), LevelOneWithLocation7([](SaveBuilder& b) {
                                    b.Location(3, 7);
                                    b.Entry(false, "L7 item 1", {});
                                    b.Entry(true, "L7 item 2", {{1, true}, {2, true}});
                                    b.Entry(true, "L7 item 4", {{4, true}, {5, true}, {6, true}});
                                    b.EmptyEntries(7);
                                    b.Hidden({0, 10, 11, 12, 14, 16});
                                  })));
  mApp.mProfile.setHasSaveFile(true);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Level().load(1, true)) << Level().getLoadError();
  const std::string aLog = testing::internal::GetCapturedStderr();
  EXPECT_NE(aLog.find("open entries of location 7 is 3, not its 2 active entries); it is kept as"), std::string::npos) << aLog;
  EXPECT_FALSE(mApp.mProfile.getHasSaveFile());
  for (int anId : {7, 3}) {
    const LocationData& l = *Level().getLocationData(anId);
    int anOpen = 0;
    for (const FindInfo& e : l.m_findInfo) {
      if (!e.isActive()) continue;
      ++anOpen;
      EXPECT_GT(e.getCount(), 0) << anId;
    }
    EXPECT_EQ(static_cast<int>(l.m_numOpen), anOpen) << anId;
  }
}

TEST_F(LevelSaveTest, EachProfileHasASaveOfItsOwn) {
  WriteLocations(2);
  EXPECT_EQ(Level().getLevelSavePath(), mFolder.dir() + "/level.sav0");
  mApp.mProfile.setProfileUsing(2);
  EXPECT_EQ(Level().getLevelSavePath(), mFolder.dir() + "/level.sav2");
}

}  // namespace

namespace {

std::string Patched(std::string theBytes, size_t theOffset, const std::string& theNew) {
  return theBytes.replace(theOffset, theNew.size(), theNew);
}
std::string U8(uint32_t v) { return std::string(1, static_cast<char>(v)); }
std::string U16(uint32_t v) {
  Tesk::ByteWriter w;
  w.u16(v);
  return w.str();
}
std::string U32(uint32_t v) {
  Tesk::ByteWriter w;
  w.u32(v);
  return w.str();
}

// The dynamics of location 9 (theDark 0) or 12 (1) in theBytes set to darkness, counter,
// clearing flag and repel timer.
std::string WithDarkness(std::string theBytes, int theDark, int theDarkness, int32_t theCounter, bool isClearing,
                         int theTimer) {
  const size_t d = theBytes.size() - 38;
  theBytes = Patched(theBytes, d + theDark, U8(theDarkness));
  theBytes = Patched(theBytes, d + 2 + 4 * theDark, U32(static_cast<uint32_t>(theCounter)));
  theBytes = Patched(theBytes, d + 10 + theDark, U8(isClearing));
  return Patched(theBytes, d + 12 + 2 * (theDark == 0 ? 9 : 12), U16(theTimer));
}

class LevelSaveFieldTest : public LevelSaveTest {
 protected:
  void OnChapter(int theLevel) {
    mApp.mProfile.startNewGame(0);
    for (int i = 1; i < theLevel; ++i) mApp.mProfile.advanceLevelOn();
    Tesk::SRand(3);
    ASSERT_TRUE(Level().load(theLevel, false)) << Level().getLoadError();
  }
};

// Every field of the body, just inside and just outside what play can write there, through
// the reader of the chapter the profile is on: chapter 1 (locations 7 and 3, neither dark) for
// the find lists, the last chapter (all twelve locations, no lists) for runestones and darkness.
TEST_F(LevelSaveFieldTest, EachFieldIsReadJustInsideItsBoundAndRefusedJustOutside) {
  for (int anId = 1; anId <= 12; ++anId)
    ASSERT_TRUE(WriteLocationFiles(mFolder.dir(), anId, StandardLocation(anId, 2)));
  OnChapter(13);
  const std::string aLast = Level().levelSaveBytes();
  const std::string aGolden = GoldenLevelOne();
  SaveBuilder aMarks;  // the golden save's offsets by name
  aMarks.Level(0, 16);
  const size_t k_entry0 = 18, k_name0 = k_entry0 + 3, k_entry1 = k_name0 + 40, k_part1 = k_entry1 + 3 + 40;
  const size_t k_emptyOpen2 = aGolden.size() - 38 - 10 * 8, k_dynamics = aGolden.size() - 38;
  auto Location7 = [](const std::string& theName, std::vector<SaveBuilder::Part> theItem4,
                      std::vector<uint32_t> theHidden, bool isItem1Open = false) {
    return LevelOneWithLocation7([&](SaveBuilder& b) {
      b.Location(isItem1Open ? 3 : 2, 7);
      b.Entry(isItem1Open, "L7 item 1", isItem1Open ? std::vector<SaveBuilder::Part>{{0, true}}
                                                    : std::vector<SaveBuilder::Part>{});
      b.Entry(true, theName, {{1, true}, {2, true}});
      b.Entry(true, "L7 item 4", theItem4);
      b.EmptyEntries(7);
      b.Hidden(theHidden);
    });
  };
  const std::vector<SaveBuilder::Part> kItem4 = {{4, true}, {5, true}, {6, true}};
  const std::vector<uint32_t> kHidden = {0, 10, 11, 12, 14, 16};
  // Location 7 also holds the items that fill its groups up to what its visits list.
  const uint32_t k_location7Objects = static_cast<uint32_t>(StandardLocation(7, 2).mRecords.size());
  const std::string kPastLast = Tesk::StrFormat("part reference of location 7 is byte %u, not 16 x one of its %u objects",
                                                16 * k_location7Objects, k_location7Objects);
  struct Case {
    const char* mWhat;
    int mLevel;
    std::string mBytes;
    const char* mReason;  // part of the reason given; null: read
  };
  const Case k_cases[] = {
      {"runestones found 0 before the last chapter", 1, aGolden, nullptr},
      {"runestones found 1 before the last chapter", 1, Patched(aGolden, 8, U8(1)),
       "runestones found of the level is 1, not 0 before the last chapter"},
      {"runestones found 4 in the last chapter", 13, Patched(aLast, 8, U8(4)), nullptr},
      {"runestones found 5 in the last chapter", 13, Patched(aLast, 8, U8(5)),
       "runestones found of the level is 5, more than 4"},
      {"maximum objects 15 in chapter 1", 1, Patched(aGolden, 9, U8(15)),
       "maximum objects of the level is 15, not 16 in chapter 1"},
      {"maximum objects 17 in chapter 1", 1, Patched(aGolden, 9, U8(17)),
       "maximum objects of the level is 17, not 16 in chapter 1"},
      {"maximum objects 0 in the last chapter", 13, aLast, nullptr},
      {"maximum objects 1 in the last chapter", 13, Patched(aLast, 9, U8(1)),
       "maximum objects of the level is 1, not 0 in chapter 13"},
      {"location id of the other slot", 1, Patched(aGolden, 14, U32(3)),
       "location id of location slot 0 is 3, not 7 in chapter 1"},
      {"a location in an empty slot", 1, Patched(aGolden, k_emptyOpen2 + 4, U32(5)),
       "location id of location slot 2 is 5, not -1"},
      {"open entries 1 in an empty slot", 1, Patched(aGolden, k_emptyOpen2, U32(1)),
       "open entries of location slot 2 is 1, not 0 in an empty slot"},
      {"open entries one above the active entries", 1, Patched(aGolden, 10, U32(3)),
       "open entries of location 7 is 3, not its 2 active entries"},
      {"an active flag of 2", 1, Patched(aGolden, k_entry0 + 1, U8(2)),
       "active flag of location 7 is 2, not 0 or 1"},
      {"an empty entry marked active", 1, Patched(aGolden, k_entry0 + 1, U8(1)),
       "part count of location 7 is 0, 0 in an active entry"},
      {"a closed entry with a part left", 1, Patched(aGolden, k_entry0, U8(1)),
       "part count of location 7 is 1, not 0 in an entry no longer active"},
      {"a part count of 13 in an active entry", 1, Patched(aGolden, k_entry1, U8(13)),
       "part count of location 7 is 13, more than 12 in chapter 1"},
      {"an entry open with its last part", 1, Location7("L7 item 2", kItem4, {10, 11, 12, 14, 16}, true),
       nullptr},
      {"parts a find has left", 1, Location7("L7 item 2", {{4, true}, {5, true}}, {0, 6, 10, 11, 12, 14, 16}),
       nullptr},
      {"a part neither listed nor found", 1, Location7("L7 item 2", {{4, true}, {5, true}}, kHidden),
       "part reference of location 7 is kind 4, without object 6"},
      {"a name of 33 characters", 1, Location7(std::string(33, 'n'), kItem4, kHidden), nullptr},
      {"a name of 34 characters", 1, Location7(std::string(34, 'n'), kItem4, kHidden),
       "name length of location 7 is 35, not 1 to 34"},
      {"an empty name", 1, Patched(aGolden, k_entry0 + 2, U8(0)), "name length of location 7 is 0"},
      {"a name character 65535", 1, Patched(aGolden, k_name0, U32(0xFFFF)), nullptr},
      {"a name character 65536", 1, Patched(aGolden, k_name0, U32(0x10000)),
       "name of location 7 is character 65536 at 0, not 1 to 65535"},
      {"a zero inside a name", 1, Patched(aGolden, k_name0, U32(0)),
       "name of location 7 is character 0 at 0"},
      {"a reference between objects", 1, Patched(aGolden, k_part1, U32(16 + 1)),
       "part reference of location 7 is byte 17"},
      {"a reference to the last object", 1, Patched(aGolden, k_part1, U32(16 * 16)),
       "part reference of location 7 is object 16, a pickup, cover or placeholder"},
      {"a reference past the last object", 1, Patched(aGolden, k_part1, U32(16 * k_location7Objects)),
       kPastLast.c_str()},
      {"a part no longer to find", 1, Patched(aGolden, k_part1 + 4, U8(0)),
       "to-find flag of location 7 is 0"},
      {"an unlisted object found", 1, Location7("L7 item 2", kItem4, {0, 3, 10, 11, 12, 14, 16}), nullptr},
      {"a cover hidden", 1, Location7("L7 item 2", kItem4, {0, 10, 11, 12, 14, 15, 16}),
       "hidden object of location 7 is 15, a cover"},
      {"hidden objects out of order", 1, Location7("L7 item 2", kItem4, {10, 0, 11, 12, 14, 16}),
       "hidden object of location 7 is 0, not above 10"},
      {"an object hidden twice", 1, Location7("L7 item 2", kItem4, {0, 10, 10, 11, 12, 14, 16}),
       "hidden object of location 7 is 10, not above 10"},
      {"darkness 254 where location 9 is not", 1, Patched(aGolden, k_dynamics, U8(254)),
       "darkness of location 9 is 254, not 255 where it is not in the chapter"},
      {"clearing where location 12 is not", 1, Patched(aGolden, k_dynamics + 11, U8(1)),
       "clearing flag of location 12 is 1, not 0 where it is not in the chapter"},
      {"a counter where location 9 is not", 1, Patched(aGolden, k_dynamics + 2, U32(1)),
       "darkness counter of location 9 is 1, not 0 unless darkness comes back"},
      {"a spell where location 9 is not", 1, Patched(aGolden, k_dynamics + 12 + 2 * 9, U16(1)),
       "repel timer of location 9 is 1, not 0 where it is not in the chapter"},
      {"a spell at index 0", 1, Patched(aGolden, k_dynamics + 12, U16(1)), "repel timer of location 0 is 1"},
      {"a spell of 4001 updates", 1, Patched(aGolden, k_dynamics + 12 + 2 * 7, U16(4001)),
       "repel timer of location 7 is 4001, more than 4000"},
      {"a spell of 4000 updates at 9", 13, WithDarkness(aLast, 0, 255, 0, false, 4000),
       "darkness of location 9 is 255, not 0 while its spell runs"},
      {"clearing with the spell just cast", 13, WithDarkness(aLast, 0, 255, 0, true, 4000), nullptr},
      {"clearing as far as the spell allows", 13, WithDarkness(aLast, 1, 100, 0, true, 3845), nullptr},
      {"clearing further than the spell allows", 13, WithDarkness(aLast, 1, 100, 0, true, 3844),
       "clearing flag of location 12 is 1, with darkness 100 but 3844 updates of its spell left"},
      {"a counter while clearing", 13, WithDarkness(aLast, 0, 100, 1, true, 3900),
       "darkness counter of location 9 is 1, not 0 while it clears"},
      {"cleared while the spell runs", 13, WithDarkness(aLast, 0, 0, 0, false, 1), nullptr},
      {"dark again while the spell runs", 13, WithDarkness(aLast, 0, 1, 0, false, 1),
       "darkness of location 9 is 1, not 0 while its spell runs and it is not clearing"},
      {"darkness coming back half a step", 13, WithDarkness(aLast, 1, 254, 1, false, 0), nullptr},
      {"a counter of 2", 13, WithDarkness(aLast, 1, 254, 2, false, 0),
       "darkness counter of location 12 is 2, not 0 or 1"},
      {"a counter at full darkness", 13, WithDarkness(aLast, 1, 255, 1, false, 0),
       "darkness counter of location 12 is 1, not 0 unless darkness comes back"},
      {"a list in the last chapter", 13, Patched(aLast, 18, U8(1)),
       "part count of location 12 is 1, more than 0 in chapter 13"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mWhat);
    OnChapter(c.mLevel);
    const LevelState aFresh = LevelState::Of(Level());
    std::string anError;
    const bool isRead = Level().readLevelSave(c.mBytes, &anError);
    if (c.mReason == nullptr) {
      EXPECT_TRUE(isRead) << anError;
      continue;
    }
    EXPECT_FALSE(isRead);
    EXPECT_NE(anError.find(c.mReason), std::string::npos) << anError;
    EXPECT_TRUE(LevelState::Of(Level()) == aFresh);
  }
}

// The runestone count and the profile's stones are written apart: the level counts whichever
// found more, so the stones still shown are always those it has left to find.
TEST_F(LevelSaveFieldTest, TheLastChapterCountsTheRunestonesTheSaveOrTheProfileFound) {
  for (int anId = 1; anId <= 12; ++anId)
    ASSERT_TRUE(WriteLocationFiles(mFolder.dir(), anId, StandardLocation(anId, 2)));
  OnChapter(13);
  const std::string aLast = Level().levelSaveBytes();
  uint8_t* aStones = mApp.mProfile.getFinalLevelRunestones();
  aStones[0] = aStones[2] = 255;
  for (int aSaved : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(aSaved);
    std::string anError;
    ASSERT_TRUE(Level().readLevelSave(Patched(aLast, 8, U8(aSaved)), &anError)) << anError;
    EXPECT_EQ(Level().m_runestonesFound, std::max(aSaved, 2));
  }
}

// A mini-game's save file holds its chapter's level save until the mini-game is saved there:
// the file is taken for that, and written over, only when it begins as play writes that save
// for that chapter; any other file is someone's damaged save and is kept aside.
TEST_F(LevelSaveFieldTest, AFileStartsAsTheChaptersLevelSaveOnlyWithItsHeaderRunestonesAndObjectCount) {
  for (int anId = 1; anId <= 12; ++anId)
    ASSERT_TRUE(WriteLocationFiles(mFolder.dir(), anId, StandardLocation(anId, 2)));
  OnChapter(1);
  const std::string aFirst = Level().levelSaveBytes();
  OnChapter(13);
  const std::string aLast = Level().levelSaveBytes();
  struct Case {
    const char* mWhat;
    int mLevel;
    std::string mBytes;
    bool mIsLevelSave;
  };
  const Case k_cases[] = {
      {"chapter 1's save", 1, aFirst, true},
      {"the last chapter's save", 13, aLast, true},
      {"another magic", 1, Patched(aFirst, 0, U32(LevelData::k_saveMagic + 1)), false},
      {"another version", 1, Patched(aFirst, 4, U32(LevelData::k_saveVersion + 1)), false},
      {"runestones 1 before the last chapter", 1, Patched(aFirst, 8, U8(1)), false},
      {"every runestone in the last chapter", 13, Patched(aLast, 8, U8(LevelData::k_numRunestones)), true},
      {"a runestone too many in the last chapter", 13, Patched(aLast, 8, U8(LevelData::k_numRunestones + 1)),
       false},
      {"chapter 2's object count in chapter 1", 1, Patched(aFirst, 9, U8(k_levelMaxObjects[2])), false},
      // The last chapter counts no objects: a file cut before the count must not read as 0.
      {"the last chapter's save cut to 9 bytes", 13, aLast.substr(0, 9), false},
      // Chapter 0 would count no objects and no runestones either.
      {"the last chapter's save in chapter 0", 0, aLast, false},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mWhat);
    EXPECT_EQ(LevelData::startsAsLevelSave(c.mBytes, c.mLevel), c.mIsLevelSave);
  }
}

}  // namespace
