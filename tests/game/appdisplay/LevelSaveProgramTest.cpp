// The game resuming chapter 2 from its level save, on a real (virtual) X display with the
// generated asset set: a save whose maximum objects or runestones found no play of chapter 2
// writes is refused at the chapter intro, kept aside under its number with the field named, the
// profile kept and the chapter started anew; the save the game itself wrote resumes its lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LocationFixtures.h"
#include "ProgramRig.h"
#include "core/MTRand.h"
#include "game/play/LevelData.h"
#include "game/shell/GameApp.h"
#include "game/shell/ProfileData.h"
#include "game/shell/Story.h"
#include "game/shell/TitleScreen.h"
#include "support/TestTemp.h"

namespace {

namespace fs = std::filesystem;

class LevelSaveProgram : public ProgramTest::ProgramRig {
 protected:
  LevelSaveProgram() : ProgramRig("/builddata/l06objs.dat", "level-save-program-data", ProgramTest::Needs::kWindow) {}
};

// Names, counts and open flags of every entry of the chapter's two locations.
std::vector<std::wstring> FindLists(LevelData& theLevel) {
  std::vector<std::wstring> aLists;
  for (int anId : {6, 4})
    for (const FindInfo& e : theLevel.getLocationData(anId)->m_findInfo)
      aLists.push_back(e.m_name + L"/" + std::to_wstring(e.getCount()) + (e.isActive() ? L"+" : L"-"));
  return aLists;
}

TEST_F(LevelSaveProgram, ChapterTwoRefusesASaveNoPlayWritesAndResumesTheOneItWrote) {
  Tesk::GameApp* anApp = ProgramTest::StartNewPlayer(2);
  Tesk::ProfileData* aProfile = anApp->getProfileData();
  aProfile->setNewLevel(k_levelMaxTimes[2], 1, 1.0f);
  LevelData& aLevel = *anApp->getLevelData();
  Tesk::SRand(21);
  ASSERT_TRUE(aLevel.load(2, false)) << aLevel.getLoadError();
  // A little played: the first entry of location 6 found as play finds it.
  TeskTools::FindWholeEntry(*aLevel.getLocationData(6), 0);
  ASSERT_TRUE(anApp->saveGame(false, false));
  const std::vector<std::wstring> aPlayed = FindLists(aLevel);
  const std::string aFolder = mData + "/Orvo Soft Games/GloamHollow/";
  const std::string aSave = aFolder + "level.sav0";
  const std::string aWritten = TeskTest::ReadFile(aSave);
  ASSERT_EQ(aWritten.size() > 10 ? aWritten[9] : 0, 17);  // maximum objects, after the header

  struct Case {
    const char* mWhat;
    size_t mOffset;
    char mByte;
    const char* mReason;
  };
  const Case kCases[] = {
      {"maximum objects of chapter 5", 9, 27, "maximum objects of the level is 27, not 17 in chapter 2"},
      {"four runestones in chapter 2", 8, 4, "runestones found of the level is 4, not 0 before the last chapter"},
  };
  Tesk::Widget* aCaller = anApp->getTitleScreen();
  int aKept = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mWhat);
    std::string aDamaged = aWritten;
    aDamaged[c.mOffset] = c.mByte;
    ASSERT_TRUE(TeskTest::WriteFile(aSave, aDamaged));
    aProfile->setHasSaveFile(true);
    testing::internal::CaptureStderr();
    anApp->StartLevelIntro(aCaller);
    aCaller = anApp->m_story;
    for (int i = 0; i < 5; ++i) anApp->UpdateApp();
    const std::string aLog = testing::internal::GetCapturedStderr();
    const std::string aKeptAs = aSave + ".corrupt" + std::to_string(++aKept);
    EXPECT_NE(aLog.find("level.sav0 is damaged (" + std::string(c.mReason) + "); it is kept as " + aKeptAs),
              std::string::npos)
        << aLog;
    EXPECT_EQ(TeskTest::ReadFile(aKeptAs), aDamaged);
    EXPECT_FALSE(fs::exists(aSave));
    // The profile is kept, claims no save, and the chapter starts anew with its own count.
    EXPECT_EQ(std::wstring(aProfile->getProfileName()), L"Player");
    EXPECT_EQ(aProfile->getLevelOn(), 2);
    EXPECT_FALSE(aProfile->getHasSaveFile());
    EXPECT_EQ(aLevel.m_maxObjects, 17);
    EXPECT_EQ(aLevel.m_runestonesFound, 0);
    EXPECT_EQ(aLevel.getLocationData(6)->m_numOpen, 10u);
    EXPECT_EQ(aLevel.numberOfObjectsToFind(), 17);
  }

  // The save the game wrote resumes as it was played.
  ASSERT_TRUE(TeskTest::WriteFile(aSave, aWritten));
  aProfile->setHasSaveFile(true);
  Tesk::SRand(99);
  anApp->StartLevelIntro(aCaller);
  for (int i = 0; i < 5; ++i) anApp->UpdateApp();
  EXPECT_EQ(FindLists(aLevel), aPlayed);
  EXPECT_EQ(aLevel.getLocationData(6)->m_numOpen, 9u);
  EXPECT_EQ(aLevel.numberOfObjectsToFind(), 16);
  EXPECT_TRUE(aProfile->getHasSaveFile());
  EXPECT_EQ(TeskTest::ReadFile(aSave), aWritten);
  anApp->Shutdown();
  anApp->ProcessSafeDeleteList();
  delete anApp;
  Tesk::GameApp::databaseCurrentlyLoaded = nullptr;
}

}  // namespace
