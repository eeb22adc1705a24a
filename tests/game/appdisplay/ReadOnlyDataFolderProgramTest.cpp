// The game on a data folder that this run cannot write, on a real (virtual) X display with the
// generated asset set: the preferences, the profile and the level save in it are read and used,
// the player continues their chapter and plays, leaves it twice through the menu and hears once
// that their progress cannot be saved; afterwards every file of the folder is as it was, a
// preferences file with a line that does not read included, and nothing was added to it. A
// profile file that does not read is refused there, and neither kept aside nor written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "LocationFixtures.h"
#include "ProgramRig.h"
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
#include "widgets/OrvoButtonWidget.h"
#include "widgets/WidgetManager.h"

namespace {

namespace fs = std::filesystem;
using Tesk::GameApp;

// Every file under theFolder, by its path there, with its bytes.
std::map<std::string, std::string> FilesIn(const std::string& theFolder) {
  std::map<std::string, std::string> aFiles;
  for (const fs::directory_entry& anEntry : fs::recursive_directory_iterator(theFolder))
    aFiles[fs::relative(anEntry.path(), theFolder).string()] =
        anEntry.is_regular_file() ? TeskTest::ReadFile(anEntry.path().string()) : "(folder)";
  return aFiles;
}

size_t Count(const std::string& theText, const std::string& thePart) {
  size_t aCount = 0;
  for (size_t at = theText.find(thePart); at != std::string::npos; at = theText.find(thePart, at + 1))
    ++aCount;
  return aCount;
}

class ReadOnlyDataFolderProgram : public ProgramTest::ProgramRig {
 protected:
  ReadOnlyDataFolderProgram()
      : ProgramRig("/builddata/l06objs.dat", "read-only-data-program", ProgramTest::Needs::kWindow) {}

  static bool Shown(GameApp* theApp, Tesk::Widget* theWidget) {
    return theWidget != nullptr && theApp->mWidgetManager->HasWidget(theWidget);
  }
  void PopupButton(GameApp* theApp, int theId) {
    Click(theApp, theApp->getTitleScreen()->getPopupWidget()->m_buttons[theId - 1]);
  }

  // Play, Continue, the chapter's intro and its start: the chapter's map.
  void ContinueToMap(GameApp* theApp) {
    Click(theApp, theApp->getTitleScreen()->m_mainButtons[0]);
    ASSERT_EQ(theApp->getTitleScreen()->getPopupWidget()->m_type, Tesk::POPUP_PLAY_MENU);
    PopupButton(theApp, 2);
    Tesk::Story* aStory = theApp->m_story;
    ASSERT_TRUE(StepUntil(
        theApp, [&] { return Shown(theApp, aStory) && aStory->m_mode == 8 && !GameApp::isInFade(); }));
    Click(theApp, aStory->m_nextButton);
    ASSERT_TRUE(StepUntil(theApp, [&] { return Shown(theApp, theApp->getMap()) && !GameApp::isInFade(); }));
  }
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
  // The menu, Exit and Yes, which save the chapter: the title comes.
  void MenuExit(GameApp* theApp) {
    Tesk::PopupBox* aPopup = theApp->getTitleScreen()->getPopupWidget();
    Click(theApp, theApp->getIngame()->m_menuButton);
    ASSERT_TRUE(StepUntil(
        theApp, [&] { return aPopup->m_type == Tesk::POPUP_GAME_OPTIONS && !GameApp::isInFade(); }));
    PopupButton(theApp, 8);
    ASSERT_EQ(aPopup->m_type, Tesk::POPUP_CONFIRM_EXIT);
    PopupButton(theApp, 5);
    ASSERT_TRUE(
        StepUntil(theApp, [&] { return Shown(theApp, theApp->getTitleScreen()) && !GameApp::isInFade(); }));
  }
};

TEST_F(ReadOnlyDataFolderProgram, ThePlayerContinuesFromItsSavesAndIsToldOnceThatNothingIsSaved) {
  const std::string aFolder = mData + "/Orvo Soft Games/GloamHollow";
  // A run on the folder while it could be written: chapter 2 a little played and saved, a
  // volume of the player's own.
  int aToFind = 0;
  {
    GameApp* anApp = StartGameOnChapter(2, 21);
    TeskTools::FindWholeEntry(*anApp->getLevelData()->getLocationData(6), 0);
    ASSERT_TRUE(anApp->saveGame(false, false));
    aToFind = anApp->getLevelData()->numberOfObjectsToFind();
    anApp->mMusicVolume = 0.55;
    EndGame(anApp);
  }
  // A preferences line that does not read: the file is refused, and so must be kept as it is.
  const std::string aPreferences = TeskTest::ReadFile(aFolder + "/Preferences.txt");
  const size_t anEnd = aPreferences.rfind("# end\n");
  ASSERT_NE(anEnd, std::string::npos) << aPreferences;
  ASSERT_TRUE(TeskTest::WriteFile(aFolder + "/Preferences.txt",
                                  aPreferences.substr(0, anEnd) + "a line that does not read\n# end\n"));
  const std::map<std::string, std::string> aBefore = FilesIn(aFolder);
  ASSERT_EQ(aBefore.count("level.sav0"), 1u);

  std::string anErrors;
  {
    TeskTest::ReadOnlyFolder aReadOnly(aFolder);
    ASSERT_TRUE(aReadOnly.Holds()) << "a file can still be made in " << aFolder;
    testing::internal::CaptureStderr();
    GameApp* anApp = StartGame();
    EXPECT_DOUBLE_EQ(anApp->mMusicVolume, 0.55);
    Tesk::ProfileData* aProfile = anApp->getProfileData();
    EXPECT_EQ(std::wstring(aProfile->getProfileName()), L"Player");
    EXPECT_EQ(aProfile->getLevelOn(), 2);
    EXPECT_TRUE(aProfile->getHasSaveFile());
    // Twice into the chapter as it was saved, a little played each time and left through the
    // menu, whose save fails.
    for (int aTime = 1; aTime <= 2 && !HasFatalFailure(); ++aTime) {
      SCOPED_TRACE(aTime);
      ContinueToMap(anApp);
      EXPECT_EQ(anApp->getLevelData()->numberOfObjectsToFind(), aToFind);
      if (!HasFatalFailure()) PlayALittle(anApp);
      if (!HasFatalFailure()) MenuExit(anApp);
    }
    EndGame(anApp);
    anErrors = testing::internal::GetCapturedStderr();
  }
  EXPECT_NE(anErrors.find("cannot be written; its preferences, profiles and saves are read"),
            std::string::npos)
      << anErrors;
  EXPECT_NE(anErrors.find("Preferences.txt: line "), std::string::npos) << anErrors;  // the refused line
  EXPECT_EQ(Count(anErrors, "alert: "), 1u) << anErrors;
  EXPECT_EQ(Count(anErrors, "Your progress cannot be saved: the folder for the players' files, " + aFolder),
            1u)
      << anErrors;
  EXPECT_EQ(FilesIn(aFolder), aBefore);

  // A profile file that does not read: refused, it is neither kept aside nor written over.
  ASSERT_TRUE(TeskTest::WriteFile(aFolder + "/profile.prof", "not a profile"));
  const std::map<std::string, std::string> aRefused = FilesIn(aFolder);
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

}  // namespace
