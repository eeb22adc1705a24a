// The game on a data folder that this run cannot write, on a real (virtual) X display with the
// generated asset set: the preferences, the profile and the level save in it are read and used,
// the player continues their chapter and plays, leaves it twice through the menu and hears once
// that their progress cannot be saved; afterwards every file of the folder is as it was, a
// preferences file with a line that does not read included, and nothing was added to it. So it
// goes for root without the permission override, in this process, and for a player who is not
// root, in a process of their own. A profile file that does not read is refused there, and
// neither kept aside nor written over.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "LocationFixtures.h"
#include "ProgramRig.h"
#include "framework/appdisplay/ChildProgram.h"
#include "game/play/InGame.h"
#include "game/play/LevelData.h"
#include "game/play/Map.h"
#include "game/play/MiniGame.h"
#include "game/shell/GameApp.h"
#include "game/shell/PopupBox.h"
#include "game/shell/ProfileData.h"
#include "game/shell/Story.h"
#include "game/shell/TitleScreen.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestTemp.h"
#include "support/UnprivilegedUser.h"
#include "widgets/OrvoButtonWidget.h"
#include "widgets/WidgetManager.h"

namespace {

namespace fs = std::filesystem;
using ProgramTest::CountOf;
using ProgramTest::FilesIn;
using Tesk::GameApp;

// What the player's process is given: their data folder, the objects left in the saved chapter,
// and the status file in which it says that it played.
constexpr const char* k_dataVariable = "TESK_READ_ONLY_DATA";
constexpr const char* k_toFindVariable = "TESK_READ_ONLY_TO_FIND";
constexpr const char* k_statusVariable = "TESK_READ_ONLY_STATUS";

class ReadOnlyDataFolderProgram : public ProgramTest::ProgramRig {
 protected:
  ReadOnlyDataFolderProgram()
      : ProgramRig("/builddata/l06objs.dat", "read-only-data-program", ProgramTest::Needs::kWindow) {}

  // Into the map's first location, and the first listed object there found by a click on a pixel
  // of it that the scene's hit test gives it.
  void PlayALittle(GameApp* theApp) {
    Tesk::OrvoButtonWidget* aMarker = nullptr;
    for (Tesk::OrvoButtonWidget* b : theApp->getMap()->m_locationButtons)
      if (aMarker == nullptr && Shown(theApp, b) && b->mVisible) aMarker = b;
    Click(theApp, aMarker);
    Tesk::InGame* aScene = theApp->getIngame();
    ASSERT_TRUE(StepUntil(
        theApp, [&] { return Shown(theApp, aScene) && aScene->m_state == 1 && !GameApp::isInFade(); }));
    Selectable* aPart = nullptr;
    for (const FindInfo& anEntry : aScene->getLocationData()->m_findInfo)
      for (Selectable* p : anEntry.m_parts)
        if (aPart == nullptr && anEntry.isActive() && p != nullptr && p->isToFind()) aPart = p;
    ASSERT_NE(aPart, nullptr);
    const int aToFind = theApp->getLevelData()->numberOfObjectsToFind();
    for (int y = aPart->getY(); y < aPart->getY() + aPart->m_image->GetHeight(); ++y)
      for (int x = aPart->getX(); x < aPart->getX() + aPart->m_image->GetWidth(); ++x) {
        if (aScene->pointObjCollisionCheck(x, y) != aPart) continue;
        ClickAt(theApp, x, y);
        StepUntil(
            theApp, [] { return false; }, 60);
        EXPECT_EQ(theApp->getLevelData()->numberOfObjectsToFind(), aToFind - 1);
        return;
      }
    FAIL() << "no pixel of the object is hit";
  }
  // A run on theFolder while it could be written: chapter 2 a little played and saved, a volume of
  // the player's own, and a preferences line that does not read (the file is refused, and so must
  // be kept as it is). The objects left to find in the chapter.
  int SaveAChapter(const std::string& theFolder) {
    GameApp* anApp = StartGameOnChapter(2, 21);
    TeskTools::FindWholeEntry(*anApp->getLevelData()->getLocationData(6), 0);
    EXPECT_TRUE(anApp->saveGame(false, false));
    const int aToFind = anApp->getLevelData()->numberOfObjectsToFind();
    anApp->mMusicVolume = 0.55;
    EndGame(anApp);
    const std::string aPreferences = TeskTest::ReadFile(theFolder + "/Preferences.txt");
    const size_t anEnd = aPreferences.rfind("# end\n");
    EXPECT_NE(anEnd, std::string::npos) << aPreferences;
    EXPECT_TRUE(TeskTest::WriteFile(theFolder + "/Preferences.txt",
                                    aPreferences.substr(0, anEnd) + "a line that does not read\n# end\n"));
    EXPECT_EQ(FilesIn(theFolder).count("level.sav0"), 1u);
    return aToFind;
  }

  // The game on a folder made by SaveAChapter, which this run cannot write: the preferences and
  // the profile are read, and twice the player goes into the chapter as it was saved, plays a
  // little and leaves through the menu, whose save fails. What the program said on standard error.
  std::string ContinueTwice(int theToFind) {
    testing::internal::CaptureStderr();
    GameApp* anApp = StartGame();
    EXPECT_DOUBLE_EQ(anApp->mMusicVolume, 0.55);
    Tesk::ProfileData* aProfile = anApp->getProfileData();
    EXPECT_EQ(std::wstring(aProfile->getProfileName()), L"Player");
    EXPECT_EQ(aProfile->getLevelOn(), 2);
    EXPECT_TRUE(aProfile->getHasSaveFile());
    for (int aTime = 1; aTime <= 2 && !HasFatalFailure(); ++aTime) {
      SCOPED_TRACE(aTime);
      ContinueToMap(anApp);
      EXPECT_EQ(anApp->getLevelData()->numberOfObjectsToFind(), theToFind);
      if (!HasFatalFailure()) PlayALittle(anApp);
      if (!HasFatalFailure()) MenuExit(anApp, anApp->getIngame()->m_menuButton);
    }
    EndGame(anApp);
    return testing::internal::GetCapturedStderr();
  }

  // The player was told once, and the refused preferences line was named.
  static void ExpectToldOnce(const std::string& theErrors, const std::string& theFolder) {
    EXPECT_NE(theErrors.find("cannot be written; its preferences, profiles and saves are read"),
              std::string::npos)
        << theErrors;
    EXPECT_NE(theErrors.find("Preferences.txt: line "), std::string::npos) << theErrors;
    EXPECT_EQ(CountOf(theErrors, "alert: "), 1u) << theErrors;
    EXPECT_EQ(
        CountOf(theErrors, "Your progress cannot be saved: the folder for the players' files,\n" + theFolder),
        1u)
        << theErrors;
  }
};

TEST_F(ReadOnlyDataFolderProgram, ThePlayerContinuesFromItsSavesAndIsToldOnceThatNothingIsSaved) {
  const std::string aFolder = mData + "/Orvo Soft Games/GloamHollow";
  const int aToFind = SaveAChapter(aFolder);
  if (HasFailure()) return;
  const std::map<std::string, std::string> aBefore = FilesIn(aFolder);
  {
    TeskTest::ReadOnlyFolder aReadOnly(aFolder);
    ASSERT_TRUE(aReadOnly.Holds()) << "a file can still be made in " << aFolder;
    ExpectToldOnce(ContinueTwice(aToFind), aFolder);
  }
  EXPECT_EQ(FilesIn(aFolder), aBefore);

  // A profile file that does not read: refused, it is neither kept aside nor written over.
  ASSERT_TRUE(TeskTest::WriteFile(aFolder + "/profile.prof", "not a profile"));
  const std::map<std::string, std::string> aRefused = FilesIn(aFolder);
  std::string anErrors;
  {
    TeskTest::ReadOnlyFolder aReadOnly(aFolder);
    testing::internal::CaptureStderr();
    GameApp* anApp = StartGame();
    EXPECT_EQ(anApp->getProfileData()->getTotalProfilesLoaded(), 0);
    EndGame(anApp);
    anErrors = testing::internal::GetCapturedStderr();
  }
  EXPECT_NE(anErrors.find("profile.prof: refused"), std::string::npos) << anErrors;
  EXPECT_EQ(FilesIn(aFolder), aRefused);
}

// The same for a player who is not root, in a process that has become them before it started: the
// game's folder is root's, as an installer run by the administrator leaves it, and the player may
// read it but not write there, although its owner may. Whether the game can write there is the
// player's question, not root's nor the folder's bits'.
TEST_F(ReadOnlyDataFolderProgram, APlayerWhoIsNotRootContinuesInAFolderOnlyRootCanWrite) {
  TeskTest::UnprivilegedUser aPlayer;
  ASSERT_EQ(aPlayer.Error(), "");
  const std::string aSet = aPlayer.Readable(TESK_DEFAULT_RESOURCES_DIR);
  ASSERT_EQ(aPlayer.Error(), "");
  // The player's data folder is theirs; the game's folder in it is made by a run of root.
  mData = aPlayer.Home() + "/data";
  ASSERT_EQ(mkdir(mData.c_str(), 0755), 0);
  ASSERT_TRUE(aPlayer.Give(mData));
  setenv("XDG_DATA_HOME", mData.c_str(), 1);
  const std::string aFolder = mData + "/Orvo Soft Games/GloamHollow";
  const int aToFind = SaveAChapter(aFolder);
  if (HasFailure()) return;
  // Everyone may read what root's run made, whatever this run's umask.
  for (const fs::directory_entry& anEntry : fs::recursive_directory_iterator(mData))
    fs::permissions(anEntry.path(), static_cast<fs::perms>(anEntry.is_directory() ? 0555 : 0444),
                    fs::perm_options::add);
  // A test run by a user who is not root has that user for the player, who owns the folder: it
  // loses its write bits instead.
  std::optional<TeskTest::ReadOnlyFolder> aReadOnly;
  if (!aPlayer.IsOther()) aReadOnly.emplace(aFolder);
  ASSERT_TRUE(aPlayer.May(aFolder + "/level.sav0", R_OK))
      << "uid " << aPlayer.Uid() << " cannot read its save";
  ASSERT_FALSE(aPlayer.May(aFolder, W_OK)) << "uid " << aPlayer.Uid() << " may write in " << aFolder;
  const std::map<std::string, std::string> aBefore = FilesIn(aFolder);

  const std::string aStatus = aPlayer.Home() + "/status";
  ChildProgram::Run aRun;
  aRun.Start("ReadOnlyDataFolderChild.*",
             {{k_dataVariable, mData},
              {k_toFindVariable, std::to_string(aToFind)},
              {k_statusVariable, aStatus},
              {ProgramTest::k_playersSetVariable, aSet}},
             &aPlayer);
  EXPECT_TRUE(aRun.Ended()) << "the player's run failed (its output is above)";
  EXPECT_EQ(ChildProgram::FindLine(aStatus, "played as", 0),
            "played as uid " + std::to_string(aPlayer.Uid()) + " on x11")
      << "the player's run did not play on the X display " << std::getenv("DISPLAY");
  EXPECT_EQ(FilesIn(aFolder), aBefore);
}

class ReadOnlyDataFolderChild : public ReadOnlyDataFolderProgram {};

// Not a test of its own: the player's run of the test above, in the process that became them.
TEST_F(ReadOnlyDataFolderChild, ContinuesAsThePlayerWhoStartedIt) {
  const char* aData = std::getenv(k_dataVariable);
  if (aData == nullptr) GTEST_SKIP() << "started by the test of a player who is not root";
  mData = aData;
  setenv("XDG_DATA_HOME", mData.c_str(), 1);
  const std::string anErrors = ContinueTwice(std::atoi(std::getenv(k_toFindVariable)));
  ExpectToldOnce(anErrors, mData + "/Orvo Soft Games/GloamHollow");
  ChildProgram::Note(std::getenv(k_statusVariable), "played as " + ProgramTest::UserAndDisplay());
}

}  // namespace
