/*
 * Exercises LevelData, which builds each level's locations from per-location object files, image
 * blocks and optional per-language object text, against fixtures written into a fresh temporary
 * directory for each test. The fixture points the working directory, the resources variable and
 * the app data folder at that directory. It wires one profile into a GameApp subclass that the
 * LevelData under test is built on, so the profile's level, coins, pickups and clock drive what
 * load() chooses. Several tests reseed the shared generator and replay the same draws to predict
 * the find lists exactly. Failure cases check the error text and that every location slot is left
 * empty.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "LocationFixtures.h"
#include "app/TeskAppBase.h"
#include "core/Common.h"
#include "core/MTRand.h"
#include "game/play/LevelData.h"
#include "game/play/Math.h"
#include "game/shell/GameApp.h"
#include "game/shell/ProfileData.h"
#include "support/TestTemp.h"

using namespace TeskTools;

namespace {

constexpr int k_items = 10;  // items per difficulty group in the standard fixture

// The game's application, lending the test's profiles as its own.
class AppWithProfiles : public Tesk::GameApp {
 public:
  // Puts the fixture's profile in place of the app's own, so levels loaded through this app read
  // and write the test's profile; the fixture, not the app, owns it.
  explicit AppWithProfiles(Tesk::ProfileData* theProfiles) { m_profileData = theProfiles; }
  // Clears the borrowed pointer so the base part holds nothing pointing at the fixture's profile
  // once teardown begins.
  ~AppWithProfiles() override { m_profileData = nullptr; }
};

class LevelDataTest : public testing::Test {
 protected:
  // Runs every test inside its own temporary directory: relative paths such as
  // builddata/l07objs.dat and the object text files resolve there, and profiles are saved there
  // too.
  void SetUp() override {
    char aBuf[4096];
    // getcwd returns null when the path does not fit the buffer; the fallback "." then makes
    // TearDown's chdir stay where it is.
    mOldDir = getcwd(aBuf, sizeof(aBuf)) != nullptr ? aBuf : ".";
    mDir = TeskTest::MakeTempDir("levels");
    ASSERT_EQ(chdir(mDir.c_str()), 0);
    // Missing files must stay missing: no falling back to the build's generated set.
    const char* anOld = getenv("TESK_RESOURCES_DIR");
    // Both the old value and whether it was set at all are kept, so TearDown can tell an empty
    // variable from an absent one.
    mOldResources = anOld ? anOld : "";
    mHadResources = anOld != nullptr;
    setenv("TESK_RESOURCES_DIR", mDir.c_str(), 1);
    Tesk::SetAppDataFolder(mDir + "/");
    // The language is a static shared by every test; it is reset here and in TearDown because
    // several tests change it.
    Tesk::TeskAppBase::s_languageUsing = 0;
    mProfile.setProfileName(L"Tester");
    // Leaves the profile at the start of level 1; tests at other levels call AtLevel again, which
    // starts a new game.
    AtLevel(1);
  }
  // Undoes SetUp in reverse order: language, data folder, resources variable, and the working
  // directory last.
  void TearDown() override {
    Tesk::TeskAppBase::s_languageUsing = 0;
    Tesk::SetAppDataFolder("");
    if (mHadResources) setenv("TESK_RESOURCES_DIR", mOldResources.c_str(), 1);
    else unsetenv("TESK_RESOURCES_DIR");
    EXPECT_EQ(chdir(mOldDir.c_str()), 0);
  }

  std::string mOldResources;
  bool mHadResources = false;

  // Starts a new game and advances theLevel - 1 times, e.g. AtLevel(8) advances seven times. The
  // argument to startNewGame sets the clock; the final-level test shows 2 giving the hardest one.
  void AtLevel(int theLevel) {
    mProfile.startNewGame(0);
    for (int i = 1; i < theLevel; ++i) mProfile.advanceLevelOn();
  }
  // ASSERT inside a void helper only returns from the helper, so a failed write is recorded but
  // the calling test goes on.
  void WriteStandard(std::initializer_list<int> theIds) {
    for (int anId : theIds) ASSERT_TRUE(WriteLocationFiles(mDir, anId, StandardLocation(anId)));
  }
  // All twelve locations, which levels past 1 need.
  void WriteAll() {
    for (int anId = 1; anId <= 12; ++anId)
      ASSERT_TRUE(WriteLocationFiles(mDir, anId, StandardLocation(anId)));
  }
  // The standard fixture numbers kinds in runs of k_items per group, so kinds 1 to 10 give group
  // 0, 11 to 20 group 1 and 21 to 30 group 2; e.g. kind 11 gives (11 - 1) / 10 = 1.
  static int GroupOfKind(int theKind) { return (theKind - 1) / k_items; }

  // What the find list of a standard location must be for the generator's next numbers: per
  // group, draw a candidate (in file order) until an unused one comes up; an item's parts are
  // all used at once.
  static std::vector<int> ExpectedKinds(const LocationFixture& theLocation, int theVisit) {
    // One candidate per record, in file order, so a multi-part item appears once for each of its
    // parts.
    std::vector<int> aCandidates[3];
    for (const ObjectRecord& r : theLocation.mRecords)
      if (r.mKind < 85) aCandidates[r.mGroup].push_back(r.mKind);
    std::vector<int> aKinds;
    for (int g = 0; g < 3; ++g) {
      std::vector<bool> isUsed(aCandidates[g].size(), false);
      // The spread row is chosen by visit number, 0 for a first visit. The group must hold at
      // least that many distinct kinds, or the draw below never ends. The caller must reseed with
      // the seed load() used and replay locations in slot order.
      for (int aPick = 0; aPick < k_diffSpreads[theVisit][g]; ++aPick) {
        int r;
        do {
          // Rejection draw: every try consumes one Rand() whether or not it hits a used candidate,
          // matching the number of calls the loader is expected to make.
          r = Tesk::Rand() % static_cast<int>(aCandidates[g].size());
        } while (isUsed[r]);
        aKinds.push_back(aCandidates[g][r]);
        // Marks every part of the drawn item used, so a two-part item can be drawn through either
        // part but is listed only once.
        for (size_t i = 0; i < aCandidates[g].size(); ++i)
          if (aCandidates[g][i] == aCandidates[g][r]) isUsed[i] = true;
      }
    }
    return aKinds;
  }
  static std::vector<int> ListedKinds(const LocationData& theLocation) {
    std::vector<int> aKinds;
    // Inactive entries stay in the array and are skipped here.
    for (const FindInfo& e : theLocation.m_findInfo)
      if (e.isActive()) aKinds.push_back(e.getKind());
    return aKinds;
  }
  // After a refused load every slot must be back to its empty state: id -1, no background, no open
  // entries and no object images.
  void ExpectAllEmpty() {
    for (const LocationData& l : mLevel.m_locations) {
      EXPECT_EQ(l.m_id, -1);
      EXPECT_EQ(l.m_background, nullptr);
      EXPECT_EQ(l.m_numOpen, 0u);
      for (const Selectable& s : l.m_selectables) EXPECT_EQ(s.m_image, nullptr);
    }
  }

  std::string mOldDir;
  std::string mDir;
  // Declaration order matters: mProfile is built before mApp takes its address, and mApp before
  // mLevel. Destruction runs in reverse, so mLevel never outlives the app or profile it points to.
  Tesk::ProfileData mProfile;
  AppWithProfiles mApp{&mProfile};  // makes the display images
  LevelData mLevel{&mApp};
};

}  // namespace

// Checks the static tables on their own, without any files.
TEST(LevelTablesTest, PickupsAreOfferedFromTheirLevels) {
  struct Case {
    int mLevel, mId, mCoin;
    bool mRepel, mCoinOffered;
  };
  // Each row gives the level, the location, the coin slot, and whether the repel pickup and that
  // coin are offered. For example, location 1's repel and coin 2 arrive at level 12, not 11, and
  // location 3's coin 2 arrives at level 8, not 7.
  const Case k_cases[] = {
      {11, 1, 0, false, true},   {12, 1, 2, true, true},  {11, 1, 2, false, false},
      {2, 2, 0, false, false},   {3, 2, 0, true, true},   {1, 3, 1, false, true},
      {7, 3, 2, true, false},    {8, 3, 2, true, true},   {5, 4, 2, true, true},
      {1, 7, 0, false, true},    {2, 7, 1, true, false},  {13, 12, 2, true, true},
      {8, 12, 0, false, false},  {6, 9, 2, false, false}, {7, 9, 2, true, true},
      {13, 0, 0, false, false},                            // no location 0
      {13, 13, 0, false, false}, {13, 5, 3, true, false},  // no coin 3
      {13, 5, -1, true, false},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.mLevel << " location " << c.mId << " coin " << c.mCoin);
    EXPECT_EQ(isRepelAvailable(c.mLevel, c.mId), c.mRepel);
    EXPECT_EQ(isCoinAvailable(c.mLevel, c.mId, c.mCoin), c.mCoinOffered);
  }
  int aSum = 0;
  for (int aLevel = 1; aLevel <= 13; ++aLevel) {
    aSum += k_levelMaxTimes[aLevel];
    int aListed = 0;
    // 255 marks an empty slot in a level's row of twelve, so the count of other slots must match
    // numberOfLocationsOnLevel.
    for (int k = 0; k < 12; ++k) aListed += s_levelDataMapping[aLevel][k] != 255;
    EXPECT_EQ(aListed, numberOfLocationsOnLevel(aLevel)) << aLevel;
  }
  // The thirteen levels' time limits add up to this total, so a change to any one entry shows
  // here.
  EXPECT_EQ(aSum, 1998000);
  // Every visit row hands out ten entries across the three groups.
  for (const auto& aRow : k_diffSpreads) EXPECT_EQ(aRow[0] + aRow[1] + aRow[2], 10);
  // Levels outside 1 to 13 report no locations instead of reading past the table.
  EXPECT_EQ(numberOfLocationsOnLevel(0), 0);
  EXPECT_EQ(numberOfLocationsOnLevel(14), 0);
  EXPECT_TRUE(LevelData::isOutsideLocation(8));
  EXPECT_FALSE(LevelData::isOutsideLocation(9));
}

TEST_F(LevelDataTest, LevelOnePicksItsLocationsAndFindListsForASeededGenerator) {
  EXPECT_EQ(mLevel.getGameApp(), &mApp);
  WriteStandard({7, 3});
  // The seed is set before load so that the same seed can be replayed below to predict the lists.
  Tesk::SRand(2024);
  ASSERT_TRUE(mLevel.load(1, false)) << mLevel.getLoadError();
  EXPECT_EQ(mLevel.m_locations[0].m_id, 7);
  EXPECT_EQ(mLevel.m_locations[1].m_id, 3);
  // Level 1 has only two locations; the other ten slots stay empty with id -1.
  for (int i = 2; i < 12; ++i) EXPECT_EQ(mLevel.m_locations[i].m_id, -1) << i;
  EXPECT_EQ(mLevel.m_maxObjects, 16);
  // The level's time is also written into the profile's clock.
  EXPECT_EQ(mLevel.m_totalLevelTime, 126000u);
  EXPECT_EQ(mLevel.getNumObjectsFound(), 20);
  EXPECT_EQ(mLevel.numberOfObjectsToFind(), 16);
  EXPECT_EQ(mProfile.getLevelTimer(), 126000);
  EXPECT_TRUE(mProfile.isHintAvailable(1));
  EXPECT_FALSE(mProfile.isHintAvailable(2));

  // Reseeding and replaying location 7 and then location 3, in slot order, reproduces the numbers
  // load() drew. Any extra Rand() call inside load would shift both lists.
  Tesk::SRand(2024);
  const std::vector<int> aFirst = ExpectedKinds(StandardLocation(7), 0);
  const std::vector<int> aSecond = ExpectedKinds(StandardLocation(3), 0);
  EXPECT_EQ(ListedKinds(mLevel.m_locations[0]), aFirst);
  EXPECT_EQ(ListedKinds(mLevel.m_locations[1]), aSecond);
  // A first visit draws 7, 3 and 0 entries from groups 0, 1 and 2.
  int aByGroup[3] = {};
  for (int aKind : aFirst) ++aByGroup[GroupOfKind(aKind)];
  EXPECT_EQ(aByGroup[0], 7);
  EXPECT_EQ(aByGroup[1], 3);
  EXPECT_EQ(aByGroup[2], 0);

  // Each entry: its name, its parts to find and pointing back at it, the background loaded.
  LocationData& l = mLevel.m_locations[0];
  ASSERT_NE(l.m_background, nullptr);
  EXPECT_EQ(l.m_background->mWidth, 8);
  for (const FindInfo& e : l.m_findInfo) {
    EXPECT_EQ(e.m_name, L"L7 item " + std::to_wstring(e.getKind()));
    for (int p = 0; p < e.getCount(); ++p) {
      EXPECT_TRUE(e.m_parts[p]->isToFind());
      EXPECT_TRUE(e.m_parts[p]->isVisible());
      // Each part links back, by address, to the very entry it is listed under.
      EXPECT_EQ(e.m_parts[p]->m_findInfo, &e);
      EXPECT_EQ(e.m_parts[p]->getKind(), e.getKind());
    }
  }
  // getDisplayFindInfo takes a location id, not a slot: id 3 sits in slot 1.
  EXPECT_EQ(mLevel.getDisplayFindInfo(3), mLevel.m_locations[1].m_findInfo);
  // Location 5 is not on level 1, so both lookups by id give null.
  EXPECT_EQ(mLevel.getLocationData(5), nullptr);
  EXPECT_EQ(mLevel.getLocationDataLevDynamic(5), nullptr);
}

TEST_F(LevelDataTest, ObjectsAreReadWithTheirPositionsKindsAndImages) {
  WriteStandard({7, 3});
  ASSERT_TRUE(mLevel.load(1, false)) << mLevel.getLoadError();
  const LocationFixture aFixture = StandardLocation(7);
  LocationData& l = *mLevel.getLocationData(7);
  // There is one selectable per record, in file order, so index i of the records matches index i
  // of the selectables.
  ASSERT_EQ(l.m_numObjects, aFixture.mRecords.size());
  struct Role {
    char mByte;
    int mKind;
  };
  // Letter kinds in the file become the loaded kinds beside them; a coin ('V') is handled
  // separately below.
  const Role k_roles[] = {{'U', 95}, {'W', 87}, {'X', 91}, {'Y', 92}, {'Z', 93}};
  for (size_t i = 0; i < aFixture.mRecords.size(); ++i) {
    SCOPED_TRACE(i);
    const ObjectRecord& r = aFixture.mRecords[i];
    const Selectable& s = l.m_selectables[i];
    // Every object is placed 140 to the right of its file x; y is kept as is.
    EXPECT_EQ(s.getX(), r.mX + 140);
    EXPECT_EQ(s.getY(), r.mY);
    EXPECT_EQ(s.getRenderOrder(), r.mRenderOrder);
    EXPECT_EQ(s.getDiffGroup(), r.mGroup);
    ASSERT_NE(s.m_image, nullptr);
    EXPECT_EQ(MATH::BBImageTest(0, 0, s.m_image.get()), 0);     // clear margin
    EXPECT_EQ(MATH::BBImageTest(1, 1, s.m_image.get()), 0xFF);  // opaque inside
    int aKind = r.mKind;
    for (const Role& aRole : k_roles)
      if (r.mKind == aRole.mByte) aKind = aRole.mKind;
    // A coin's kind depends on its slot among the location's coins: 85 plus its index in
    // m_coinObjects, so the first coin is 85 and the third is 87.
    if (r.mKind == 'V')
      aKind = 85 + static_cast<int>(std::find(l.m_coinObjects, l.m_coinObjects + 5, &s) - l.m_coinObjects);
    EXPECT_EQ(s.getKind(), aKind);
  }
  // The cover is always drawn; the placeholder never; neither is ever listed.
  const Selectable& aCover = l.m_selectables[aFixture.mRecords.size() - 2];
  EXPECT_TRUE(aCover.isVisible());
  EXPECT_FALSE(aCover.isToFind());
  EXPECT_EQ(aCover.m_findInfo, nullptr);
  const Selectable& aHidden = l.m_selectables[aFixture.mRecords.size() - 1];
  EXPECT_FALSE(aHidden.isVisible());
  EXPECT_EQ(aHidden.m_findInfo, nullptr);
}

TEST_F(LevelDataTest, CoinsKeepTheirSlotAndBitWhetherOfferedOrNot) {
  WriteAll();
  AtLevel(6);  // location 12's coins come at levels 9, 9 and 11; location 2's at 3, 6 and 11
  // Coin bits run three per location from 3 × id, as the bases below show (2 gives 6, 10 gives 30,
  // 12 gives 36). So bit 6 is location 2's coin 0.
  mProfile.setCoinBlock(3 * 2 + 0);  // location 2's first coin was taken
  ASSERT_TRUE(mLevel.load(6, false)) << mLevel.getLoadError();
  struct Case {
    int mId;
    uint32_t mBase;
    bool mActive[3];
  };
  // At level 6, location 2's coin 0 is offered but already taken, coin 1 arrives at 6, and coin 2
  // waits until 11. Location 12 offers none yet. Inactive coins still keep their slot, kind and
  // link to the shared coin entry.
  const Case k_cases[] = {
      {2, 6, {false, true, false}}, {10, 30, {true, true, false}}, {12, 36, {false, false, false}}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mId);
    LocationData& l = *mLevel.getLocationData(c.mId);
    EXPECT_EQ(l.m_coinBitBase, c.mBase);
    EXPECT_EQ(l.m_numCoins, 3u);
    int anActive = 0;
    for (int n = 0; n < 3; ++n) {
      ASSERT_NE(l.m_coinObjects[n], nullptr);
      EXPECT_EQ(l.m_coinObjects[n]->getKind(), 85 + n);
      EXPECT_TRUE(l.m_coinObjects[n]->isCoin());
      EXPECT_EQ(l.m_coinObjects[n]->isVisible(), c.mActive[n]) << n;
      EXPECT_EQ(l.m_coinObjects[n]->isToFind(), c.mActive[n]) << n;
      EXPECT_EQ(l.m_coinObjects[n]->m_findInfo, &l.m_coinInfo);
      anActive += c.mActive[n];
    }
    // The single coin entry counts only the active coins and is active only when at least one is.
    EXPECT_EQ(l.m_coinInfo.isActive(), anActive > 0);
    EXPECT_EQ(l.m_coinInfo.getCount(), anActive);
  }
}

// A game through every chapter taking each coin its locations show, into the bit the play scene
// takes it to: the profile reader counts the coins by the same numbering, so every profile saved
// on the way loads as it stands, and a bit no location uses is refused.
TEST_F(LevelDataTest, EveryCoinTheLevelsShowLandsOnABitTheProfileReaderTakes) {
  WriteAll();
  AtLevel(1);
  // The profile advances with the loop, so each load sees the coins taken on earlier levels.
  for (int aLevel = 1; aLevel <= k_numLevels; ++aLevel) {
    SCOPED_TRACE(aLevel);
    ASSERT_TRUE(mLevel.load(aLevel, false)) << mLevel.getLoadError();
    for (const LocationData& l : mLevel.m_locations) {
      if (l.m_id == -1) continue;
      // The base the loader stores must match coinBitBase, the numbering the profile reader checks
      // against.
      EXPECT_EQ(l.m_coinBitBase, static_cast<uint32_t>(coinBitBase(l.m_id)));
      // As the play scene takes a coin: its number in the location past the location's first bit.
      for (const Selectable* aCoin : l.m_coinObjects)
        if (aCoin != nullptr && aCoin->isToFind())
          mProfile.setCoinBlock(aCoin->getKind() - Selectable::k_kindCoin0 +
                                static_cast<int>(l.m_coinBitBase));
    }
    // Each save is read back into a fresh profile. It must load with nothing written to stderr and
    // give the same bytes.
    ASSERT_TRUE(mProfile.saveProfile());
    Tesk::ProfileData aNext;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(aNext.loadProfile());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(aNext.toFileBytes(), mProfile.toFileBytes());
    // The game stops advancing after the last level, and the final tally is read from this
    // profile.
    if (aLevel < k_numLevels) mProfile.advanceLevelOn();
  }
  EXPECT_EQ(mProfile.getCointTotal(), 36);  // three in each of the twelve locations
  // Bit 0 lies below location 1's first bit, 3, so no location ever writes it and the reader must
  // refuse the save.
  mProfile.setCoinBlock(0);
  ASSERT_TRUE(mProfile.saveProfile());
  Tesk::ProfileData aNext;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(aNext.loadProfile());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("coin set holds a value play never writes"),
            std::string::npos);
}

TEST_F(LevelDataTest, PickupsFollowTheProfile) {
  WriteAll();
  AtLevel(8);
  // Marks location 5's repel pickup as taken before the load.
  mProfile.setRepelEvilSpellBlock(5);
  ASSERT_TRUE(mLevel.load(8, false)) << mLevel.getLoadError();
  struct Case {
    int mId;
    bool mRepel;
  };
  const Case k_cases[] = {{3, true}, {2, true}, {8, false}, {5, false}};  // 8 from level 10; 5 taken
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mId);
    LocationData& l = *mLevel.getLocationData(c.mId);
    ASSERT_NE(l.m_repelObject, nullptr);
    EXPECT_EQ(l.m_repelObject->isVisible(), c.mRepel);
    EXPECT_EQ(l.m_repelInfo.isActive(), c.mRepel);
    EXPECT_EQ(l.m_repelObject->m_findInfo, &l.m_repelInfo);
    // Only an offered pickup's entry is filled in with its part, kind and name.
    if (c.mRepel) {
      EXPECT_EQ(l.m_repelInfo.m_parts[0], l.m_repelObject);
      EXPECT_EQ(l.m_repelInfo.getKind(), 95);
      EXPECT_EQ(l.m_repelInfo.m_name, L"Repel spell");
    }
    ASSERT_NE(l.m_revealObject, nullptr);
    EXPECT_TRUE(l.m_revealInfo.isActive());  // no game ever takes a reveal pickup
    ASSERT_NE(l.m_runestoneObject, nullptr);
    EXPECT_FALSE(l.m_runestoneObject->isVisible());  // only the final level shows them
    EXPECT_FALSE(l.m_runestoneInfo.isActive());
  }
  // A pickup entry does not outlive its level: location 3 sits in slot 0 of levels 8 and 11,
  // and its repel pickup is gone once taken.
  mProfile.setRepelEvilSpellBlock(3);
  AtLevel(11);
  // The mark is set again after AtLevel's startNewGame, so it holds in the new game whatever
  // starting over does to it.
  mProfile.setRepelEvilSpellBlock(3);
  ASSERT_TRUE(mLevel.load(11, false));
  // Slot 0 held location 3 at level 8 as well, so the same LocationData is loaded again. Its repel
  // entry must be emptied, not left holding the level-8 part.
  EXPECT_EQ(mLevel.m_locations[0].m_id, 3);
  EXPECT_FALSE(mLevel.m_locations[0].m_repelInfo.isActive());
  EXPECT_EQ(mLevel.m_locations[0].m_repelInfo.m_parts[0], nullptr);
}

TEST_F(LevelDataTest, VisitCountsChooseHowManyEntriesEachGroupGives) {
  WriteAll();
  AtLevel(12);
  Tesk::SRand(7);
  ASSERT_TRUE(mLevel.load(12, false)) << mLevel.getLoadError();
  // Level 12 visits 6, 11, 9, 8, 5, 1; earlier levels visited them 3, 3, 3, 3, 3 and 2 times.
  struct Case {
    int mId, mVisits;
  };
  const Case k_cases[] = {{6, 3}, {11, 3}, {9, 3}, {8, 3}, {5, 3}, {1, 2}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mId);
    LocationData& l = *mLevel.getLocationData(c.mId);
    // m_visitCount counts visits on earlier levels and selects the k_diffSpreads row, so three
    // earlier visits use row 3.
    EXPECT_EQ(l.m_visitCount, c.mVisits);
    int aByGroup[3] = {};
    for (int aKind : ListedKinds(l)) ++aByGroup[GroupOfKind(aKind)];
    // For example, location 1, visited twice before, takes row 2's count for each group.
    for (int g = 0; g < 3; ++g) EXPECT_EQ(aByGroup[g], k_diffSpreads[c.mVisits][g]) << g;
    EXPECT_EQ(l.m_numOpen, 10u);
  }
  // Six locations with ten open entries each make 60; the level asks for 5 fewer.
  EXPECT_EQ(mLevel.numberOfObjectsToFind(), 60 - 5);
}

TEST_F(LevelDataTest, AMultiPartItemIsListedOnceWithAllItsParts) {
  WriteStandard({7, 3});
  const int aPair = FixtureKind(k_items, 0, 1);    // two parts, group 0
  const int aTriple = FixtureKind(k_items, 1, 1);  // three parts, group 1
  int aSeen = 0;
  // Forty seeds give the draw many chances to pick the pair and the triple.
  for (uint32_t aSeed = 1; aSeed <= 40; ++aSeed) {
    Tesk::SRand(aSeed);
    ASSERT_TRUE(mLevel.load(1, false));
    for (const LocationData* aLocation : {&mLevel.m_locations[0], &mLevel.m_locations[1]}) {
      const LocationData& l = *aLocation;
      std::vector<int> aKinds = ListedKinds(l);
      std::set<int> aDistinct(aKinds.begin(), aKinds.end());
      EXPECT_EQ(aDistinct.size(), aKinds.size());  // never listed twice
      for (const FindInfo& e : l.m_findInfo) {
        if (e.getKind() != aPair && e.getKind() != aTriple) continue;
        ++aSeen;
        EXPECT_EQ(e.getCount(), e.getKind() == aPair ? 2 : 3);
        // Parts are compared by address, so a part listed twice would shrink the set.
        std::set<const Selectable*> aParts(e.m_parts, e.m_parts + e.getCount());
        EXPECT_EQ(aParts.size(), static_cast<size_t>(e.getCount()));
      }
    }
  }
  // Ensures the multi-part items were actually drawn often enough for the checks above to mean
  // something.
  EXPECT_GT(aSeen, 10);
}

TEST_F(LevelDataTest, AnItemSplitAcrossGroupsIsListedOnceAndAShortGroupStops) {
  LocationFixture aLocation = StandardLocation(7);
  // Kind 2 also gets a part in group 2.
  ObjectRecord aStray = aLocation.mRecords[1];
  aStray.mGroup = 2;
  // The stray part gets a render order of its own, so it takes no other object's slot in the
  // render array.
  aStray.mRenderOrder = 99;
  aLocation.mRecords.push_back(aStray);
  // The block needs one image per record after the background, so the extra record gets a copy of
  // the last image.
  aLocation.mImages.push_back(aLocation.mImages.back());
  ASSERT_TRUE(WriteLocationFiles(mDir, 7, aLocation));
  WriteStandard({3});
  for (uint32_t aSeed = 1; aSeed <= 20; ++aSeed) {
    Tesk::SRand(aSeed);
    ASSERT_TRUE(mLevel.load(1, false)) << mLevel.getLoadError();
    const std::vector<int> aKinds = ListedKinds(mLevel.m_locations[0]);
    // Kind 2 must be listed once even when its group-2 part comes up after group 0 took it, and
    // every draw still fills ten entries.
    EXPECT_EQ(std::set<int>(aKinds.begin(), aKinds.end()).size(), aKinds.size());
    EXPECT_EQ(aKinds.size(), 10u);
  }
  // Location 1 is never visited a fourth time before the last level, so four items in group 2
  // are all it needs; asked for a fourth visit all the same, group 2 gives its 4 and stops.
  ASSERT_TRUE(WriteLocationFiles(mDir, 1, StandardLocation(1, 4)));
  AtLevel(7);
  LocationData aLocationOne;
  testing::internal::CaptureStderr();
  // Fills a free-standing LocationData for location 1 as its fourth visit (visit index 3). The
  // loader warns on stderr and goes on with what each group has.
  ASSERT_TRUE(mLevel.loadALevel(nullptr, 1, aLocationOne, 3, false)) << mLevel.getLoadError();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("too few items"), std::string::npos);
  int aByGroup[3] = {};
  // With four items per group, kinds 1 to 4 are group 0, 5 to 8 group 1, and 9 and up group 2.
  for (int aKind : ListedKinds(aLocationOne)) ++aByGroup[aKind <= 4 ? 0 : aKind <= 8 ? 1 : 2];
  EXPECT_EQ(aByGroup[1], 4);
  EXPECT_EQ(aByGroup[2], 4);
  // Only the eight entries that groups 1 and 2 could give are open; group 0 gives none on this
  // visit.
  EXPECT_EQ(aLocationOne.m_numOpen, 8u);
  // A LocationData built outside mLevel's slots has to be released through deleteLocation.
  mLevel.deleteLocation(aLocationOne);
}

TEST_F(LevelDataTest, TheOtherLanguageNamesAndKindsReplaceTheRecords) {
  WriteStandard({7, 3});
  const LocationFixture aSeven = StandardLocation(7);
  std::vector<std::vector<ObjectTextEntry>> aText(12);
  // Text entries are indexed by id - 1, and each location's entries are built from its own records
  // with the prefix added to every name.
  for (int anId : {3, 7}) aText[anId - 1] = TextEntriesFor(StandardLocation(anId).mRecords, u"Fr ");
  // Record 0 (ordinary) becomes a repel pickup, and the repel record an ordinary item of kind 40.
  aText[6][0].mKind = 'U';
  // Text entries skip 'X' records, so the repel record's entry index is its record index less the
  // covers that come before it.
  size_t aRepelEntry = 0;
  for (size_t i = 0, e = 0; i < aSeven.mRecords.size(); ++i) {
    if (aSeven.mRecords[i].mKind == 'X') continue;
    if (aSeven.mRecords[i].mKind == 'U') aRepelEntry = e;
    ++e;
  }
  aText[6][aRepelEntry].mKind = 40;
  aText[6][aRepelEntry].mName = u"\u00C9charpe";
  // Language 2 reads _FRENCH_objtext.dat.
  ASSERT_TRUE(WriteBytes(mDir + "/_FRENCH_objtext.dat", ObjectTextBytes(aText)));

  struct Case {
    int mLanguage;
    const wchar_t* mPrefix;
  };
  const Case k_cases[] = {{0, L""}, {2, L"Fr "}, {1, L""}};  // Russian has no file: English names
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mLanguage);
    Tesk::TeskAppBase::s_languageUsing = c.mLanguage;
    // The same seed is used on every pass, so the same items are drawn whichever names load.
    Tesk::SRand(3);
    ASSERT_TRUE(mLevel.load(1, false)) << mLevel.getLoadError();
    LocationData& l = *mLevel.getLocationData(7);
    for (const FindInfo& e : l.m_findInfo)
      if (e.isActive() && e.getKind() != 40) {
        EXPECT_EQ(e.m_name, std::wstring(c.mPrefix) + L"L7 item " + std::to_wstring(e.getKind()));
      }
    if (c.mLanguage == 2) {
      // In French the text's kinds override the records: record 0 becomes the repel object with
      // kind 95, and the old repel record becomes an ordinary kind-40 item.
      EXPECT_EQ(l.m_repelObject, &l.m_selectables[0]);
      EXPECT_EQ(l.m_selectables[aRepelEntry].getKind(), 40);  // no 'X' before it: entry = record
      EXPECT_EQ(l.m_selectables[0].getKind(), 95);
    } else {
      EXPECT_EQ(l.m_selectables[0].getKind(), 1);
    }
    // Location 3 found its own entries through the offset table.
    EXPECT_EQ(mLevel.getLocationData(3)->m_findInfo[0].m_name.rfind(c.mPrefix, 0), 0u);
  }
  // "objtext.dat" comes first whatever the language.
  aText[6][0].mKind = 1;
  aText[2] = TextEntriesFor(StandardLocation(3).mRecords, u"Any ");
  aText[6] = TextEntriesFor(aSeven.mRecords, u"Any ");
  // objtext.dat is written while the French file stays in place; with language 2 the names must
  // still come from objtext.dat.
  ASSERT_TRUE(WriteBytes(mDir + "/objtext.dat", ObjectTextBytes(aText)));
  Tesk::TeskAppBase::s_languageUsing = 2;
  ASSERT_TRUE(mLevel.load(1, false)) << mLevel.getLoadError();
  EXPECT_EQ(mLevel.getLocationData(7)->m_findInfo[0].m_name.rfind(L"Any ", 0), 0u);
}

// A location is checked whole before anything is built from it or a save is judged against
// it: a cut file, a block that does not go with it, or objects that cannot serve every visit
// of the location's levels are refused, naming the file. Records the play scene can do without
// stay optional.
TEST_F(LevelDataTest, ALocationThatCannotServeItsLevelsIsRefusedNamingItsFile) {
  const LocationFixture aGood = StandardLocation(7);  // 41 records
  // Each record is 27 bytes, so the 41 records make 1107 bytes.
  const std::string aRecords = ObjectRecordsBytes(aGood.mRecords);
  const std::string aBlock = ImageBlockBytes(aGood.mImages);
  // Keeps the background image 0 and, for each record kept, its image i + 1, so the block still
  // matches the records.
  auto Without = [&aGood](const std::function<bool(const ObjectRecord&)>& isDropped) {
    LocationFixture aLess;
    aLess.mImages.push_back(aGood.mImages[0]);
    for (size_t i = 0; i < aGood.mRecords.size(); ++i) {
      if (isDropped(aGood.mRecords[i])) continue;
      aLess.mRecords.push_back(aGood.mRecords[i]);
      aLess.mImages.push_back(aGood.mImages[i + 1]);
    }
    return std::make_pair(ObjectRecordsBytes(aLess.mRecords), ImageBlockBytes(aLess.mImages));
  };
  // Appends theCount copies of record 0 with the given kind and the next unused render order, each
  // with image 1.
  auto With = [&aGood](int theCount, uint8_t theKind) {
    LocationFixture aMore = aGood;
    for (int i = 0; i < theCount; ++i) {
      ObjectRecord r = aGood.mRecords[0];
      r.mKind = theKind;
      r.mRenderOrder = static_cast<uint8_t>(aMore.mRecords.size());
      aMore.mRecords.push_back(r);
      aMore.mImages.push_back(aGood.mImages[1]);
    }
    return std::make_pair(ObjectRecordsBytes(aMore.mRecords), ImageBlockBytes(aMore.mImages));
  };
  // Keeps 20 records and 21 images, so the sizes agree but the later coins are gone.
  auto FirstHalf = [&aGood] {
    LocationFixture aHalf = aGood;
    aHalf.mRecords.resize(20);
    aHalf.mImages.resize(21);
    return std::make_pair(ObjectRecordsBytes(aHalf.mRecords), ImageBlockBytes(aHalf.mImages));
  };
  LocationFixture aMoreImages = aGood;
  aMoreImages.mImages.push_back(aGood.mImages[1]);
  struct Case {
    const char* mWhat;
    std::pair<std::string, std::string> mFiles;  // object file, image block
    const char* mError;                          // empty: it loads
  };
  // Half of 1107 bytes is 553, which is 20 whole records of 27 bytes plus 13 bytes of object 20.
  // 1107 - 13 = 1094 is 40 records plus 14 bytes. With 20 whole records and the full block of 42
  // images, the coin check is the one that fails, so the content checks run before the image
  // count. With 40 records all coins are present and the count mismatch is reported instead.
  const Case k_cases[] = {
      {"cut to half",
       {aRecords.substr(0, aRecords.size() / 2), aBlock},
       "builddata/l07objs.dat is cut short inside object 20 (13 of its 27 bytes)"},
      {"cut to 1 byte",
       {aRecords.substr(0, 1), aBlock},
       "builddata/l07objs.dat is cut short inside object 0 (1 of its 27 bytes)"},
      {"the last record partial",
       {aRecords.substr(0, aRecords.size() - 13), aBlock},
       "builddata/l07objs.dat is cut short inside object 40 (14 of its 27 bytes)"},
      {"empty", {"", aBlock}, "builddata/l07objs.dat: no objects"},
      {"whole records, half of them",
       {aRecords.substr(0, 20 * 27), aBlock},
       "builddata/l07objs.dat: 0 coins where its levels offer 3"},
      {"the last record missing, its image kept",
       {aRecords.substr(0, 40 * 27), aBlock},
       "builddata/l07block.tgab holds 42 images for a background and the 40 objects of "
       "builddata/l07objs.dat"},
      {"one image too many",
       {aRecords, ImageBlockBytes(aMoreImages.mImages)},
       "builddata/l07block.tgab holds 43 images for a background and the 41 objects of "
       "builddata/l07objs.dat"},
      {"the first half of both", FirstHalf(), "builddata/l07objs.dat: 0 coins where its levels offer 3"},
      {"a coin missing",
       Without([n = 0](const ObjectRecord& r) mutable { return r.mKind == 'V' && n++ == 0; }),
       "builddata/l07objs.dat: 2 coins where its levels offer 3"},
      {"no runestone", Without([](const ObjectRecord& r) { return r.mKind == 'Y'; }),
       "builddata/l07objs.dat: no runestone, which the last level may ask for"},
      {"two runestones", With(1, 'Y'), "builddata/l07objs.dat: 2 runestones, more than one"},
      {"two repel pickups", With(1, 'U'), "builddata/l07objs.dat: 2 repel pickups, more than one"},
      {"two reveal pickups", With(1, 'Z'), "builddata/l07objs.dat: 2 reveal pickups, more than one"},
      // Location 7 is on levels 1, 3, 7 and 10: its fourth visit lists 6 items of group 2.
      {"group 2 short for the fourth visit",
       Without([](const ObjectRecord& r) { return r.mKind >= FixtureKind(k_items, 2, 5) && r.mKind < 85; }),
       "builddata/l07objs.dat: difficulty group 2 has 5 items where visit 3 lists 6"},
      {"group 0 short for the first visit", Without([](const ObjectRecord& r) {
         // Drops group 0 kinds from FixtureKind(k_items, 0, 6) up to k_items, leaving six items
         // where the first visit needs seven.
         return r.mKind >= FixtureKind(k_items, 0, 6) && r.mKind <= k_items;
       }),
       "builddata/l07objs.dat: difficulty group 0 has 6 items where visit 0 lists 7"},
      {"no repel or reveal pickup, cover or placeholder", Without([](const ObjectRecord& r) {
         // None of these four kinds is required, so the location still loads without them.
         return r.mKind == 'U' || r.mKind == 'Z' || r.mKind == 'X' || r.mKind == 'W';
       }),
       ""},
      {"five coins", With(2, 'V'), ""},
  };
  // Location 3 stays good, so any refusal comes from location 7.
  WriteStandard({3});
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mWhat);
    ASSERT_TRUE(WriteBytes(mDir + "/builddata/l07objs.dat", c.mFiles.first));
    ASSERT_TRUE(WriteBytes(mDir + "/builddata/l07block.tgab", c.mFiles.second));
    testing::internal::CaptureStderr();
    // stderr is captured only to keep the loader's messages out of the test log.
    const bool isLoaded = mLevel.load(1, false);
    testing::internal::GetCapturedStderr();
    // An empty expected error marks a case that must load.
    if (*c.mError == '\0') {
      EXPECT_TRUE(isLoaded) << mLevel.getLoadError();
      continue;
    }
    EXPECT_FALSE(isLoaded);
    EXPECT_EQ(mLevel.getLoadError(), c.mError);
    // A refused load must leave every slot empty, including location 3's, whose files are good.
    ExpectAllEmpty();
  }
}

TEST_F(LevelDataTest, TheFinalLevelListsNothingAndShowsTheProfilesRunestones) {
  WriteAll();
  AtLevel(13);
  uint8_t* aStones = mProfile.getFinalLevelRunestones();
  // Locations 4, 11 and 1 are the ones whose runestones must show; the 255 entry names no
  // location.
  aStones[0] = 4, aStones[1] = 255, aStones[2] = 11, aStones[3] = 1;
  ASSERT_TRUE(mLevel.load(13, false)) << mLevel.getLoadError();
  // The final level lists no items, so there is nothing to find from the lists.
  EXPECT_EQ(mLevel.m_maxObjects, 0);
  EXPECT_EQ(mLevel.m_runestonesFound, 1);
  EXPECT_EQ(mLevel.m_totalLevelTime, 60000u);
  EXPECT_EQ(mLevel.getNumObjectsFound(), 0);
  for (int i = 0; i < 12; ++i) {
    const LocationData& l = mLevel.m_locations[i];
    SCOPED_TRACE(l.m_id);
    // The slots follow the level-13 row of the mapping table in order.
    EXPECT_EQ(l.m_id, s_levelDataMapping[13][i]);
    EXPECT_EQ(l.m_numOpen, 0u);
    EXPECT_TRUE(ListedKinds(l).empty());
    // Every final-level location has been visited three or four times before.
    EXPECT_GE(l.m_visitCount, 3);
    EXPECT_LE(l.m_visitCount, 4);
    const bool isWanted = l.m_id == 4 || l.m_id == 11 || l.m_id == 1;
    EXPECT_EQ(l.m_runestoneObject->isVisible(), isWanted);
    EXPECT_EQ(l.m_runestoneObject->isToFind(), isWanted);
    EXPECT_EQ(l.m_runestoneInfo.isActive(), isWanted);
    for (const Selectable& s : l.m_selectables)
      if (s.getKind() > 0 && s.getKind() < 85) {
        EXPECT_FALSE(s.isToFind());
      }
  }
  // A fresh game on the hardest clock, advanced to level 13 again, shortens the final level's time
  // from 60000 to 48000. setTotalLevelTime alone recomputes it from the profile, with no reload.
  mProfile.startNewGame(2);  // the hardest clock
  for (int i = 1; i < 13; ++i) mProfile.advanceLevelOn();
  mLevel.setTotalLevelTime();
  EXPECT_EQ(mLevel.m_totalLevelTime, 48000u);
}

TEST_F(LevelDataTest, TheRenderArrayTakesTheLaterOfTwoObjectsOfOneOrder) {
  LocationFixture aLocation = StandardLocation(7);
  aLocation.mRecords[3].mRenderOrder = 5;  // 5 twice: record 3 replaces record 5
  // 127 is the highest render order the loader accepts; the bad-file test shows 128 refused.
  aLocation.mRecords[10].mRenderOrder = 127;
  ASSERT_TRUE(WriteLocationFiles(mDir, 7, aLocation));
  WriteStandard({3});
  ASSERT_TRUE(mLevel.load(1, false)) << mLevel.getLoadError();
  LocationData& l = *mLevel.getLocationData(7);
  // The caller supplies a zeroed array, and setUpRenderArray fills only the orders the objects
  // use.
  Selectable* anArray[LevelData::k_renderArraySize] = {};
  mLevel.setUpRenderArray(l, anArray);
  EXPECT_EQ(anArray[5], &l.m_selectables[5]);  // file order: record 5 came after record 3
  // Order 3 is left empty, since no record holds it now.
  EXPECT_EQ(anArray[3], nullptr);
  EXPECT_EQ(anArray[127], &l.m_selectables[10]);
  EXPECT_EQ(anArray[10], nullptr);
}

TEST_F(LevelDataTest, BadLocationFilesAreRefusedWithAClearErrorAndNothingLoaded) {
  const LocationFixture aGood = StandardLocation(7);
  // Changes one record in a copy of the good fixture.
  auto WithRecord = [&aGood](int theIndex, const std::function<void(ObjectRecord&)>& theChange) {
    LocationFixture aBad = aGood;
    theChange(aBad.mRecords[theIndex]);
    return aBad;
  };
  // Puts theCount copies in front and adds an image for each. It then renumbers every render order
  // to its index, so only the rule under test is broken.
  auto Grown = [&aGood](int theCount, const ObjectRecord& theRecord) {
    LocationFixture aBig = aGood;
    for (int i = 0; i < theCount; ++i) {
      aBig.mRecords.insert(aBig.mRecords.begin(), theRecord);
      aBig.mImages.push_back(aGood.mImages[1]);
    }
    for (size_t i = 0; i < aBig.mRecords.size(); ++i) aBig.mRecords[i].mRenderOrder = static_cast<uint8_t>(i);
    return aBig;
  };
  ObjectRecord anExtra = aGood.mRecords[0];
  // Copies of this record share kind 70, so thirteen of them make thirteen parts of one kind.
  anExtra.mKind = 70;
  struct Case {
    const char* mWhat;
    LocationFixture mLocation;
    const char* mError;
  };
  // Each case breaks one rule in location 7's files and expects a fragment of the error text.
  std::vector<Case> aCases = {
      {"name without an end", WithRecord(2, [](ObjectRecord& r) { r.mName = std::string(20, 'n'); }),
       "name has no end"},
      {"difficulty group 3", WithRecord(2, [](ObjectRecord& r) { r.mGroup = 3; }), "difficulty group 3"},
      {"kind 100", WithRecord(2, [](ObjectRecord& r) { r.mKind = 100; }), "kind 100"},
      {"ordinary kind of a cover", WithRecord(2, [](ObjectRecord& r) { r.mKind = 91; }), "kind 91"},
      {"render order 128", WithRecord(2, [](ObjectRecord& r) { r.mRenderOrder = 128; }), "render order 128"},
      {"far off the screen", WithRecord(2, [](ObjectRecord& r) { r.mX = 9000; }), "off any screen"},
      {"101 objects", Grown(101 - static_cast<int>(aGood.mRecords.size()), aGood.mRecords[40]),
       "more than 100 objects"},
      {"13 parts of one kind", Grown(13, anExtra), "more than 12 parts of kind 70"},
      {"36 objects in group 0",
       [&aGood] {
         LocationFixture aBig = aGood;
         for (int i = 0; i < 26; ++i) {
           ObjectRecord r;
           r.mName = "x";
           r.mKind = static_cast<uint8_t>(50 + i);
           r.mRenderOrder = static_cast<uint8_t>(aBig.mRecords.size());
           aBig.mRecords.push_back(r);
           aBig.mImages.push_back(aGood.mImages[1]);
         }
         return aBig;
       }(),
       "more than 35 objects in difficulty group 0"},
      {"6 coins", Grown(3, aGood.mRecords[33]), "more than 5 coins"},
  };
  {
    // The block needs one image more than there are records, for the background, so resizing to
    // the record count leaves it one short.
    LocationFixture aNoImages = aGood;
    aNoImages.mImages.resize(aGood.mRecords.size());
    aCases.push_back({"one image short", aNoImages, "images for a background and"});
    LocationFixture aTooMany = aGood;
    // 102 images is more than the 101 a block may hold: one background and up to 100 objects.
    aTooMany.mImages.resize(102, aGood.mImages[1]);
    aCases.push_back({"102 images", aTooMany, "more than the 101"});
  }
  // Location 3 stays good throughout.
  WriteStandard({3});
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.mWhat);
    ASSERT_TRUE(WriteLocationFiles(mDir, 7, c.mLocation));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mLevel.load(1, false));
    testing::internal::GetCapturedStderr();
    EXPECT_NE(mLevel.getLoadError().find(c.mError), std::string::npos) << mLevel.getLoadError();
    ExpectAllEmpty();
  }

  // Files missing, cut short or damaged.
  ASSERT_TRUE(WriteLocationFiles(mDir, 7, aGood));
  const std::string aBlock = ImageBlockBytes(aGood.mImages);
  // An object's image 0 x 0: the object would be drawn with nothing.
  std::vector<BlockImage> anEmptied = aGood.mImages;
  // Image 5 is made 0 by 0; the error names it by index together with the block's image count.
  anEmptied[5] = BlockImage{0, 0, {0xFF000000u}, {}};
  struct FileCase {
    const char* mWhat;
    const char* mFile;
    std::string mBytes;  // "-" removes the file
    std::string mError;
  };
  const FileCase k_files[] = {
      {"no object file", "builddata/l07objs.dat", "-", "l07objs.dat cannot be read"},
      {"no block", "builddata/l07block.tgab", "-", "l07block.tgab cannot be read"},
      {"block cut in its count", "builddata/l07block.tgab", aBlock.substr(0, 3),
       "l07block.tgab cannot be read"},
      {"block cut in an image", "builddata/l07block.tgab", aBlock.substr(0, aBlock.size() - 5),
       "is damaged or cut short"},
      {"an image without pixels", "builddata/l07block.tgab", ImageBlockBytes(anEmptied),
       "image 5 of " + std::to_string(aGood.mImages.size()) + " is damaged or cut short"},
      {"block of huge images", "builddata/l07block.tgab",
       std::string("\x01\x00\x00\x00\x02\x00\x00\x00\xFF\xFF\xFF\xFF", 12) + std::string(64, '\0'),
       "is damaged or cut short"},
  };
  // Each case starts from the good files and then damages or removes one of them.
  for (const FileCase& c : k_files) {
    SCOPED_TRACE(c.mWhat);
    ASSERT_TRUE(WriteLocationFiles(mDir, 7, aGood));
    if (std::string(c.mBytes) == "-")
      std::remove((mDir + "/" + c.mFile).c_str());
    else
      ASSERT_TRUE(WriteBytes(mDir + "/" + c.mFile, c.mBytes));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mLevel.load(1, false));
    // Every file failure is also printed to stderr under the level-data prefix.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("game: level data: "), std::string::npos);
    EXPECT_NE(mLevel.getLoadError().find(c.mError), std::string::npos) << mLevel.getLoadError();
    ExpectAllEmpty();
  }
  // With the good files back, the same LevelData loads again, so the failures left nothing behind
  // that blocks a later load.
  ASSERT_TRUE(WriteLocationFiles(mDir, 7, aGood));
  EXPECT_TRUE(mLevel.load(1, false)) << mLevel.getLoadError();
}

TEST_F(LevelDataTest, BadObjectTextIsRefused) {
  WriteStandard({7, 3});
  // Language 3 reads _german_objtext.dat.
  Tesk::TeskAppBase::s_languageUsing = 3;
  std::vector<std::vector<ObjectTextEntry>> aText(12);
  for (int anId : {3, 7}) aText[anId - 1] = TextEntriesFor(StandardLocation(anId).mRecords, u"De ");
  std::vector<std::vector<ObjectTextEntry>> aLong = aText;
  // 35 units is one more than the 34 the reader allows.
  aLong[6][4].mName = std::u16string(35, u'a');
  std::vector<std::vector<ObjectTextEntry>> aShort = aText;
  // Location 7's entries stop after ten, and the outer list ends at location 7, so nothing follows
  // those entries in the file.
  aShort[6].resize(10);
  aShort.resize(7);  // location 7 is the last: its entries end the file
  const std::string aGood = ObjectTextBytes(aText);
  struct Case {
    const char* mWhat;
    std::string mBytes;
    const char* mError;
  };
  const Case k_cases[] = {
      {"a name of 35 units", ObjectTextBytes(aLong), "35 units, more than 34"},
      {"too few entries", ObjectTextBytes(aShort), "ends before object 10 of location 7"},
      {"cut in the offsets", aGood.substr(0, 20), "no entry for location 7"},
      {"offset past the end",
       [&aGood] {
         // A copy of the good bytes with one byte overwritten; the reader must then run out of
         // data before location 7's object 0.
         std::string b = aGood;
         b[27] = '\x7F';
         return b;
       }(),
       "ends before object 0 of location 7"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mWhat);
    ASSERT_TRUE(WriteBytes(mDir + "/_german_objtext.dat", c.mBytes));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mLevel.load(1, false));
    testing::internal::GetCapturedStderr();
    EXPECT_NE(mLevel.getLoadError().find(c.mError), std::string::npos) << mLevel.getLoadError();
    ExpectAllEmpty();
  }
  // The good file loads, so each refusal above came from the damage alone.
  ASSERT_TRUE(WriteBytes(mDir + "/_german_objtext.dat", aGood));
  ASSERT_TRUE(mLevel.load(1, false)) << mLevel.getLoadError();
  // Names of 34 units are cut at 33.
  aText[6][0].mName = std::u16string(34, u'z');
  ASSERT_TRUE(WriteBytes(mDir + "/_german_objtext.dat", ObjectTextBytes(aText)));
  ASSERT_TRUE(mLevel.load(1, false)) << mLevel.getLoadError();
  // A later record still loads as the repel kind, so the shortened name did not shift the entries
  // after it.
  EXPECT_EQ(mLevel.getLocationData(7)->m_repelObject->getKind(), 95);
}

TEST_F(LevelDataTest, LevelsOutsideTheTablesAreRejected) {
  WriteAll();
  // Both ends just outside 1 to 13, a negative level, and 255.
  for (int aLevel : {0, 14, -1, 255}) {
    SCOPED_TRACE(aLevel);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mLevel.load(aLevel, false));
    testing::internal::GetCapturedStderr();
    EXPECT_NE(mLevel.getLoadError().find("there is no level"), std::string::npos);
    ExpectAllEmpty();
  }
  // An out-of-range level maps to the table's row 0 instead of reading past the table.
  EXPECT_EQ(mLevel.getLevelDataMap(14), s_levelDataMapping[0]);
}

TEST_F(LevelDataTest, ResumingWithoutAUsableSaveDrawsFreshListsAndKeepsTheClock) {
  WriteStandard({7, 3});
  // Sets the clock to 5000 and the repel charge to 0.5; the resume must keep both.
  mProfile.setNewLevel(5000, 2, 0.5f);
  testing::internal::CaptureStderr();
  // true asks to resume; with no saved lists on disk, the loader draws fresh ones and says so.
  ASSERT_TRUE(mLevel.load(1, true)) << mLevel.getLoadError();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("drawn anew"), std::string::npos);
  // The same 20 entries as a fresh level 1 load.
  EXPECT_EQ(mLevel.getNumObjectsFound(), 20);
  EXPECT_EQ(mProfile.getLevelTimer(), 5000);
  EXPECT_EQ(mProfile.getRepelCharge(), 0.5f);
}

TEST_F(LevelDataTest, OneLocationLoadsOnItsOwn) {
  WriteStandard({9});
  AtLevel(7);
  LocationData aLocation;
  Tesk::SRand(1);
  // Visit index 1, a second visit, with no scene passed; ten entries are open.
  ASSERT_TRUE(mLevel.loadALevel(nullptr, 9, aLocation, 1, false)) << mLevel.getLoadError();
  EXPECT_EQ(aLocation.m_numOpen, 10u);
  LocationData aRestored;
  ASSERT_TRUE(mLevel.loadALevel(nullptr, 9, aRestored, 1, true));
  EXPECT_EQ(aRestored.m_numOpen, 0u);  // the save supplies the list
  // The background still loads when resuming.
  EXPECT_NE(aRestored.m_background, nullptr);
  // deleteLocation releases the background and every object image and leaves them null.
  mLevel.deleteLocation(aRestored);
  EXPECT_EQ(aRestored.m_background, nullptr);
  EXPECT_EQ(aRestored.m_selectables[0].m_image, nullptr);
  // There is no location 13, so loadALevel refuses it.
  EXPECT_FALSE(mLevel.loadALevel(nullptr, 13, aRestored, 0, false));
}
