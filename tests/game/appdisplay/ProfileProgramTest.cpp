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
#include "game/shell/GameApp.h"
#include "game/shell/GameResourceSet.h"
#include "game/shell/ProfileData.h"
#include "game/shell/TitleScreen.h"
#include "support/TestTemp.h"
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
                               "' LSAN_OPTIONS=suppressions=" + aSuppressions + " timeout 60 " + kGame + " 2>" +
                               aScratch + "/stderr.txt";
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
