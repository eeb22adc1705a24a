// The game started over a profile file: one holding a value play never writes is refused at
// start-up, kept aside under its number with the field named, and a fresh set starts; one that
// play wrote resumes its player where they were.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "ProgramRig.h"
#include "core/MTRand.h"
#include "game/play/InGame.h"
#include "game/play/Map.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResourceSet.h"
#include "game/shell/ProfileData.h"
#include "game/shell/TitleScreen.h"
#include "support/TestTemp.h"
#include "support/Waits.h"
#include "widgets/OrvoButtonWidget.h"
#include "widgets/WidgetManager.h"

extern "C" const char* __lsan_default_suppressions();

namespace {

namespace fs = std::filesystem;

const std::string kGame = std::string(TESK_TEST_BINARY_DIR) + "/../game";

const std::string& ResourcesDir() {
  static const std::string sDir = [] {
    const std::string aDir = TeskTest::MakeTempDir("profile-program-resources");
    std::string anError;
    if (!GameTest::WriteGameResources(aDir, &anError)) ADD_FAILURE() << anError;
    return aDir;
  }();
  return sDir;
}

class ProfileProgram : public ProgramTest::ProgramRig {
 protected:
  ProfileProgram() : ProgramRig("", "profile-program-data", ProgramTest::Needs::kWindow) {}

  void SetUp() override {
    ProgramRig::SetUp();
    mDataFolder = mData + "/Orvo Soft Games/GloamHollow/";
  }

  // A left click through the widget manager, as the window's events deliver one.
  static void Click(Tesk::GameApp* theApp, int x, int y) {
    Tesk::WidgetManager* w = theApp->mWidgetManager;
    w->MouseMove(x, y);
    theApp->UpdateApp();
    w->MouseDown(x, y, 1);
    w->MouseUp(x, y, 1);
  }

  // The game closed as the window's close ends it: the exit save, then the application gone.
  static void Close(Tesk::GameApp* theApp) {
    theApp->Shutdown();
    theApp->ProcessSafeDeleteList();
    delete theApp;
    Tesk::GameApp::databaseCurrentlyLoaded = nullptr;
  }

  // The profile file as the next start reads it: what it says, empty when it takes it as it stands.
  std::string NextStartSays(Tesk::ProfileData* theLoaded) {
    Tesk::SetAppDataFolder(mDataFolder);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(theLoaded->loadProfile());
    return testing::internal::GetCapturedStderr();
  }

  std::string mDataFolder;
};

// Wren, profile 1, on chapter 5 of the timed difficulty with one coin and a repel pickup.
std::string WrenOnChapter5() {
  Tesk::ProfileData aData;
  aData.setProfileUsing(1);
  aData.setProfileName(L"Wren");
  Tesk::SRand(11);
  aData.startNewGame(1);
  for (int i = 0; i < 4; ++i) aData.advanceLevelOn();
  aData.setNewLevel(100000, 3, 1.0f);
  aData.setCoinBlock(9);
  aData.setRepelEvilSpellBlock(6);
  aData.increaseRepelCount();
  return aData.toFileBytes();
}

constexpr size_t k_wren = 8 + 100;  // profile 1's record

}  // namespace

TEST_F(ProfileProgram, ARefusedFileIsKeptAsideAndAFreshSetStartsWhileAPlayedOneResumes) {
  if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built";
  fs::create_directories(mDataFolder);
  const std::string aPlayed = WrenOnChapter5();
  std::string aDamaged = aPlayed;
  aDamaged[k_wren + 93] = static_cast<char>(200);
  aDamaged[k_wren + 94] = 13;
  aDamaged[k_wren + 95] = 0;
  ASSERT_TRUE(TeskTest::WriteFile(mDataFolder + "profile.prof", aDamaged));

  // The program itself, as a player starts it.
  const std::string aScratch = TeskTest::MakeTempDir("profile-program-run");
  const std::string aSuppressions = aScratch + "/lsan.supp";
  TeskTest::WriteFile(aSuppressions, __lsan_default_suppressions());
  const std::string aCommand = "env TESK_RUN_SECONDS=1 TESK_RESOURCES_DIR='" + ResourcesDir() +
                               "' LSAN_OPTIONS=suppressions=" + aSuppressions + " " +
                               TeskTest::TimeoutPrefix() + kGame + " 2>" + aScratch + "/stderr.txt";
  const int aResult = std::system(aCommand.c_str());
  ASSERT_TRUE(aResult != -1 && WIFEXITED(aResult));
  EXPECT_EQ(WEXITSTATUS(aResult), 0);
  const std::string anErrors = TeskTest::ReadFile(aScratch + "/stderr.txt");
  EXPECT_NE(anErrors.find("profile.prof: refused, profile 1's runestones holds a value play never writes"),
            std::string::npos)
      << anErrors;
  EXPECT_NE(anErrors.find("starting with a fresh set of profiles, the old file is kept as " + mDataFolder +
                          "profile.prof.corrupt1"),
            std::string::npos)
      << anErrors;
  EXPECT_EQ(TeskTest::ReadFile(mDataFolder + "profile.prof.corrupt1"), aDamaged);
  EXPECT_FALSE(fs::exists(mDataFolder + "profile.prof"));  // closed during the logos: no save

  // A file play wrote: the game takes Wren up where she was, and what it saves at the end keeps
  // all of it; the file kept aside stays as it was.
  ASSERT_TRUE(TeskTest::WriteFile(mDataFolder + "profile.prof", aPlayed));
  setenv("TESK_RESOURCES_DIR", ResourcesDir().c_str(), 1);
  auto* anApp = new Tesk::GameApp();
  anApp->Init();
  ASSERT_NE(anApp->mWindow, nullptr);
  Tesk::ProfileData* aProfile = anApp->getProfileData();
  ASSERT_NE(aProfile, nullptr);
  EXPECT_EQ(aProfile->getTotalProfilesLoaded(), 1);
  EXPECT_EQ(aProfile->getProfileIdxUsing(), 1);
  EXPECT_EQ(std::wstring(aProfile->getProfileName()), L"Wren");
  EXPECT_TRUE(aProfile->doesLevelDataExist());
  EXPECT_EQ(aProfile->getLevelOn(), 5);
  EXPECT_EQ(aProfile->getDifficultyLevel(), 1);
  EXPECT_EQ(aProfile->getCointTotal(), 1);
  EXPECT_EQ(aProfile->getLevelTimer(), 100000);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(aProfile->getFinalLevelRunestones()), 5),
            aPlayed.substr(k_wren + 93, 5));
  anApp->PreScreensFinished();
  EXPECT_TRUE(anApp->mWidgetManager->HasWidget(anApp->getTitleScreen()));
  anApp->Shutdown();
  anApp->ProcessSafeDeleteList();  // what Start does as its loop ends: the logo screen goes
  delete anApp;
  Tesk::GameApp::databaseCurrentlyLoaded = nullptr;
  const std::string aSaved = TeskTest::ReadFile(mDataFolder + "profile.prof");
  ASSERT_EQ(aSaved.size(), 800u);
  EXPECT_EQ(aSaved.substr(k_wren, 100), aPlayed.substr(k_wren, 100));
  EXPECT_EQ(TeskTest::ReadFile(mDataFolder + "profile.prof.corrupt1"), aDamaged);
}

// The two ways a chapter ends that once left a clock outside what the reader takes, played in the
// game: the results of chapter 1 clicked on the untimed difficulty (its clock is more than
// chapter 2 allows), and a timed chapter lost on time by a penalty larger than what was left,
// the window closed on "level failed". The next start takes each profile with nothing to say.
TEST_F(ProfileProgram, AChapterEndedByItsResultsOrLostOnAPenaltyLoadsAtTheNextStartWithoutALine) {
  // The results clicked, and the window closed while the next chapter's introduction fades in.
  {
    Tesk::GameApp* anApp = StartGameOnChapter(1, 7);
    ASSERT_FALSE(HasFatalFailure());
    Tesk::ProfileData* aProfile = anApp->getProfileData();
    aProfile->startNewGame(0);
    aProfile->setNewLevel(k_levelMaxTimes[1], 2, 1.0f);
    Tesk::PopupBox* aPopup = PopupOverMap(anApp, Tesk::POPUP_CHAPTER_COMPLETE);
    ASSERT_FALSE(HasFatalFailure());
    aPopup->m_resultState = 5;  // its grades counted up
    Click(anApp, 400, 300);
    EXPECT_EQ(aProfile->getLevelOn(), 2);
    EXPECT_EQ(aProfile->getLevelTimer(), 120000);
    Tesk::ProfileData aSaved;
    EXPECT_EQ(NextStartSays(&aSaved), "");
    EXPECT_EQ(aSaved.toFileBytes(), aProfile->toFileBytes());
    Close(anApp);
    Tesk::ProfileData aNext;
    EXPECT_EQ(NextStartSays(&aNext), "");
    EXPECT_EQ(aNext.getLevelOn(), 2);
    EXPECT_EQ(aNext.getLevelTimer(), 120000);
  }

  // A location of timed chapter 1 with ten seconds left, five quick mis-clicks and their
  // fifteen-second penalty, and the window closed on "level failed".
  {
    Tesk::GameApp* anApp = StartGameOnChapter(1, 7);
    ASSERT_FALSE(HasFatalFailure());
    Tesk::ProfileData* aProfile = anApp->getProfileData();
    anApp->StartMap(anApp->getTitleScreen());
    ASSERT_TRUE(StepUntil(anApp, [] { return !Tesk::GameApp::isInFade(); }));
    const Tesk::TRect<int> aHit = anApp->getMap()->m_locationButtons[6]->GetInsetRect();
    Click(anApp, aHit.mX + aHit.mWidth / 2, aHit.mY + aHit.mHeight / 2);
    Tesk::InGame* aScene = anApp->getIngame();
    ASSERT_TRUE(StepUntil(anApp, [&] {
      return anApp->mWidgetManager->HasWidget(aScene) && aScene->m_state == 1 && !Tesk::GameApp::isInFade();
    }));
    aProfile->adjustLevelTimer(1000 - aProfile->getLevelTimer());
    int x = -1, y = -1;
    for (int py = 20; py < 580 && x < 0; py += 7)
      for (int px = 160; px < 780 && x < 0; px += 7)
        if (aScene->pointObjCollisionCheck(px, py) == nullptr) x = px, y = py;
    ASSERT_GE(x, 0);
    for (int i = 0; i < 5; ++i) Click(anApp, x, y);
    EXPECT_EQ(aProfile->getLevelTimer(), 0);
    ASSERT_TRUE(StepUntil(anApp, [&] { return aScene->m_state == 7; }));
    EXPECT_EQ(aProfile->getLevelTimer(), 0);
    Close(anApp);
    Tesk::ProfileData aNext;
    EXPECT_EQ(NextStartSays(&aNext), "");
    EXPECT_EQ(aNext.getLevelOn(), 1);
    EXPECT_EQ(aNext.getLevelTimer(), 0);
  }
}
