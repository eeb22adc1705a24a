// What the game's program tests share: the game application on a real window of the X display
// with the generated asset set and a data folder of the test's own, and reading the program's
// report lines.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/MTRand.h"
#include "framework/appdisplay/XScreen.h"
#include "game/play/InGame.h"
#include "game/play/LevelData.h"
#include "game/play/LevelTables.h"
#include "game/play/Map.h"
#include "game/play/MiniGame.h"
#include "game/shell/GameApp.h"
#include "game/shell/PopupBox.h"
#include "game/shell/ProfileData.h"
#include "game/shell/Story.h"
#include "game/shell/TitleScreen.h"
#include "graphics/Image.h"
#include "platform/carbon/CarbonWindows.h"
#include "platform/carbonwindow/CarbonWindow.h"
#include "support/DemoReport.h"
#include "support/TestTemp.h"
#include "support/Waits.h"
#include "widgets/OrvoButtonWidget.h"
#include "widgets/WidgetManager.h"

namespace ProgramTest {

// The game as the program starts it, in a window, with a new game of "Player" on the middle
// difficulty moved on to chapter theLevel, and past its logos.
inline Tesk::GameApp* StartNewPlayer(int theLevel) {
  // The screens make their buttons once per process; this application's screens are new.
  Tesk::TitleScreen::alreadyInited = false;
  Tesk::MiniGame::alreadyInited = false;
  auto* anApp = new Tesk::GameApp();
  anApp->mIsWindowed = true;
  anApp->Init();
  // The player's profile is there before the title screen asks for one.
  Tesk::ProfileData* aProfile = anApp->getProfileData();
  aProfile->setProfileName(L"Player");
  aProfile->startNewGame(1);
  for (int aLevel = 1; aLevel < theLevel; ++aLevel) aProfile->advanceLevelOn();
  anApp->PreScreensFinished();
  return anApp;
}

// Steps of the program's own loop until theDone holds, at most TeskTest::kWaitSeconds of wall time
// (or until the program shuts down); whether it held.
template <class F>
bool RunUntil(Tesk::GameApp* theApp, F theDone) {
  const auto anEnd = TeskTest::WaitDeadline();
  while (!theDone()) {
    if (std::chrono::steady_clock::now() >= anEnd || theApp->mShutdown) return false;
    theApp->UpdateAppStep(nullptr);
  }
  return true;
}

// Steps of the program's own loop through theCount more updates: a stretch of the game's own time,
// which a loaded machine makes longer in wall time but never shorter.
inline bool RunUpdates(Tesk::GameApp* theApp, int theCount) {
  const int32_t anEnd = theApp->mUpdateCount + theCount;
  return RunUntil(theApp, [&] { return theApp->mUpdateCount - anEnd >= 0; });
}

// The generated set as a program that a test runs as a player (TeskTest::UnprivilegedUser) reads it.
constexpr const char* k_playersSetVariable = "TESK_TEST_PLAYERS_SET";

// Who this program runs as and where its windows go, as a program run as a player tells the test
// that started it: "uid 65534 on x11" (SDL would take another video driver where the X server
// refused them).
inline std::string UserAndDisplay() {
  const char* aDriver = SDL_GetCurrentVideoDriver();
  return "uid " + std::to_string(getuid()) + " on " + (aDriver != nullptr ? aDriver : "no video driver");
}

// Every file under theFolder, by its path there, with its size and a hash of its bytes (a message
// that names a changed file stays short when the file is a decoded sound).
inline std::map<std::string, std::string> FilesIn(const std::string& theFolder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> aFiles;
  for (const fs::directory_entry& anEntry : fs::recursive_directory_iterator(theFolder)) {
    std::string& aFile = aFiles[fs::relative(anEntry.path(), theFolder).string()];
    if (!anEntry.is_regular_file()) {
      aFile = "(folder)";
      continue;
    }
    const std::string aBytes = TeskTest::ReadFile(anEntry.path().string());
    aFile =
        std::to_string(aBytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>()(aBytes));
  }
  return aFiles;
}

// What theCommand writes on its standard output.
inline std::string CommandOutput(const std::string& theCommand) {
  std::string anOutput;
  if (FILE* aPipe = popen(theCommand.c_str(), "r")) {
    char aBuffer[256];
    while (std::fgets(aBuffer, sizeof(aBuffer), aPipe) != nullptr) anOutput += aBuffer;
    pclose(aPipe);
  }
  return anOutput;
}

// How many times thePart comes in theText.
inline size_t CountOf(const std::string& theText, const std::string& thePart) {
  size_t aCount = 0;
  for (size_t at = theText.find(thePart); at != std::string::npos; at = theText.find(thePart, at + 1))
    ++aCount;
  return aCount;
}

// What a test needs besides a display; it is skipped without it.
enum class Needs {
  kWindowAndInput,  // the program's window in this process, driven through xdotool
  kWindow,          // the program's window in this process
  kDisplayOnly,     // nothing opened here: the program runs in a child of the test
};

// Skipped without a display, what theNeeds names or the generated set's theNeeded file (a path
// in the set; empty: none); the generated set is the resources folder, the data folder a fresh
// one named theDataName, and the working folder is restored at the end.
class ProgramRig : public ::testing::Test {
 protected:
  ProgramRig(std::string theNeeded, std::string theDataName, Needs theNeeds = Needs::kWindowAndInput)
      : mNeeded(std::move(theNeeded)), mDataName(std::move(theDataName)), mNeeds(theNeeds) {}

  void SetUp() override {
    // A program run as a player who cannot reach the build is given its own copy of the set.
    const char* aPlayersSet = std::getenv(k_playersSetVariable);
    const std::string aSet = aPlayersSet != nullptr ? aPlayersSet : TESK_DEFAULT_RESOURCES_DIR;
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    if (mNeeds != Needs::kDisplayOnly) {
      if (!CarbonInitVideo()) GTEST_SKIP() << "no display";
      if (!XScreen::Available()) GTEST_SKIP() << "no libX11";
    }
    if (!mNeeded.empty() && !std::filesystem::exists(aSet + mNeeded)) GTEST_SKIP() << "no generated set";
    if (mNeeds == Needs::kWindowAndInput && std::system("command -v xdotool >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "no xdotool";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("TESK_ALERTS", "stderr", 1);
    unsetenv("TESK_RUN_SECONDS");
    setenv("TESK_RESOURCES_DIR", aSet.c_str(), 1);
    mData = TeskTest::MakeTempDir(mDataName);
    setenv("XDG_DATA_HOME", mData.c_str(), 1);
    char aBuf[4096];
    mOldDir = getcwd(aBuf, sizeof(aBuf)) ? aBuf : ".";
  }
  void TearDown() override {
    unsetenv("TESK_RESOURCES_DIR");
    if (!mOldDir.empty()) {
      EXPECT_EQ(chdir(mOldDir.c_str()), 0);
    }
  }

  // The map of the chapter loaded, once its fade has ended, with the popup box shown over it as
  // a screen shows one, theType laid out and the keyboard its.
  Tesk::PopupBox* PopupOverMap(Tesk::GameApp* theApp, uint8_t theType) {
    Tesk::TitleScreen* aTitle = theApp->getTitleScreen();
    theApp->StartMap(aTitle);
    EXPECT_TRUE(StepUntil(theApp, [] { return !Tesk::GameApp::isInFade(); }));
    Tesk::PopupBox* aPopup = aTitle->getPopupWidget();
    aPopup->SetDisabled(false);
    aPopup->SetVisible(true);
    aPopup->setType(theType);
    aPopup->setParent(theApp->getMap());
    theApp->mWidgetManager->SetFocus(aPopup);
    return aPopup;
  }

  // The game as the program starts it, in a window whose updates run back to back (the fades and
  // the results' count take no wall time), past its logos to the title screen unless theLogosToo.
  Tesk::GameApp* StartGame(bool theLogosToo = false) {
    // The screens make their buttons once per process; this application's screens are new.
    Tesk::TitleScreen::alreadyInited = false;
    Tesk::MiniGame::alreadyInited = false;
    Tesk::InGame::alreadyInited = false;
    // Its tables point at the texts of the last application's string table, read again now.
    Tesk::Story::alreadyInited = false;
    Tesk::GameApp::databaseCurrentlyLoaded = nullptr;
    auto* anApp = new Tesk::GameApp();
    anApp->mIsWindowed = true;
    anApp->Init();
    EXPECT_NE(anApp->mWindow, nullptr);
    if (anApp->mWindow != nullptr) ShowWindow(anApp->mWindow);
    anApp->mUpdateMultiplier = 8.0;
    if (theLogosToo) return anApp;
    anApp->PreScreensFinished();
    anApp->ProcessSafeDeleteList();
    Tesk::TitleScreen* aTitle = anApp->getTitleScreen();
    if (aTitle->m_popup == nullptr) {
      aTitle->m_popup = new Tesk::PopupBox(anApp);
      aTitle->m_popup->Init();
    }
    EXPECT_TRUE(StepUntil(
        anApp, [&] { return anApp->mWidgetManager->HasWidget(aTitle) && !Tesk::GameApp::isInFade(); }));
    return anApp;
  }
  // The game ended as the program's loop ends it, and deleted, which saves.
  static void EndGame(Tesk::GameApp* theApp) {
    theApp->Shutdown();
    theApp->ProcessSafeDeleteList();
    delete theApp;
    Tesk::GameApp::databaseCurrentlyLoaded = nullptr;
  }

  // Frames of the program until theDone holds, at most theLimit.
  bool StepUntil(Tesk::GameApp* theApp, const std::function<bool()>& theDone, int theLimit = 2000) {
    for (int i = 0; i < theLimit; ++i) {
      if (theDone()) return true;
      theApp->UpdateApp();
    }
    return theDone();
  }

  // A left click through theApp's widget manager, as the window's events give it; the update after
  // it unless not theUpdateAfter.
  void ClickAt(Tesk::GameApp* theApp, int x, int y, bool theUpdateAfter = true) {
    Tesk::WidgetManager* w = theApp->mWidgetManager;
    w->MouseMove(x, y);
    theApp->UpdateApp();
    w->MouseDown(x, y, 1);
    w->MouseUp(x, y, 1);
    if (theUpdateAfter) theApp->UpdateApp();
  }
  // A click where the widget manager gives the pointer to theWidget, once no fade holds it.
  void Click(Tesk::GameApp* theApp, Tesk::Widget* theWidget, bool theUpdateAfter = true) {
    ASSERT_NE(theWidget, nullptr);
    ASSERT_TRUE(StepUntil(theApp, [] { return !Tesk::GameApp::isInFade(); }));
    ASSERT_TRUE(theApp->mWidgetManager->HasWidget(theWidget) && theWidget->mVisible && !theWidget->mDisabled);
    const Tesk::TRect<int> r = theWidget->GetInsetRect();
    for (int dy = 0; dy < r.mHeight; dy += 2)
      for (int dx = 0; dx < r.mWidth; dx += 2) {
        const int x = r.mX + (r.mWidth / 2 + dx) % r.mWidth, y = r.mY + (r.mHeight / 2 + dy) % r.mHeight;
        int wx = 0, wy = 0;
        if (theApp->mWidgetManager->GetWidgetAt(x, y, &wx, &wy) != theWidget) continue;
        ClickAt(theApp, x, y, theUpdateAfter);
        return;
      }
    FAIL() << "no point of the widget takes the pointer";
  }

  static bool Shown(Tesk::GameApp* theApp, Tesk::Widget* theWidget) {
    return theWidget != nullptr && theApp->mWidgetManager->HasWidget(theWidget);
  }
  // A point of chant tile theIndex that a press there chooses.
  static bool PointOnTile(Tesk::MiniGame* theGame, int theIndex, int* x, int* y) {
    const Tesk::WordStruct& t = theGame->getTile(theIndex);
    if (t.image == nullptr || !t.visible) return false;
    int tx, ty;
    theGame->getTilePosition(&t, &tx, &ty);
    for (int dy = 0; dy < t.image->GetHeight(); ++dy) {
      for (int dx = 0; dx < t.image->GetWidth(); ++dx) {
        const int px = tx + (t.image->GetWidth() / 2 + dx) % t.image->GetWidth();
        const int py = ty + (t.image->GetHeight() / 2 + dy) % t.image->GetHeight();
        if (px > 139 && theGame->findWordAt(px, py) == &t) {
          *x = px;
          *y = py;
          return true;
        }
      }
    }
    return false;
  }
  // Chant part thePart chosen with a click on a tile of it on the field.
  void ChooseTileOfPart(Tesk::GameApp* theApp, Tesk::MiniGame* theGame, int thePart) {
    for (int i = 0; i < Tesk::MiniGame::k_chantTiles; ++i) {
      int x, y;
      if (theGame->getTile(i).partIndex != static_cast<uint32_t>(thePart) || !PointOnTile(theGame, i, &x, &y))
        continue;
      ClickAt(theApp, x, y);
      return;
    }
    FAIL() << "no tile of part " << thePart;
  }
  // The parts that spell theGame's chant, each once and in order, as the screen's state gives them.
  static std::vector<int> ChantParts(Tesk::MiniGame* theGame) {
    std::wstring aText;
    for (wchar_t c : theGame->getWordToFind())
      if (c != L' ') aText += c;
    std::vector<int> aParts;
    SplitChant(aText, 0, theGame->getNumberOfWordPartsToFind(), &aParts);
    return aParts;
  }
  // The game's popup box's button theId (from 1), clicked.
  void PopupButton(Tesk::GameApp* theApp, int theId) {
    Click(theApp, theApp->getTitleScreen()->getPopupWidget()->m_buttons[theId - 1]);
  }
  // On the title, Play and Continue: for a game saved outside a mini-game, the chapter's intro and
  // its start: the chapter's map.
  void ContinueToMap(Tesk::GameApp* theApp) {
    Click(theApp, theApp->getTitleScreen()->m_mainButtons[0]);
    ASSERT_EQ(theApp->getTitleScreen()->getPopupWidget()->m_type, Tesk::POPUP_PLAY_MENU);
    PopupButton(theApp, 2);
    Tesk::Story* aStory = theApp->m_story;
    ASSERT_TRUE(StepUntil(
        theApp, [&] { return Shown(theApp, aStory) && aStory->m_mode == 8 && !Tesk::GameApp::isInFade(); }));
    Click(theApp, aStory->m_nextButton);
    ASSERT_TRUE(
        StepUntil(theApp, [&] { return Shown(theApp, theApp->getMap()) && !Tesk::GameApp::isInFade(); }));
  }
  // A new player's name typed into the box the title shows, and the box's button pressed.
  void CreatePlayer(Tesk::GameApp* theApp, const std::wstring& theName) {
    Tesk::PopupBox* aPopup = theApp->getTitleScreen()->getPopupWidget();
    ASSERT_TRUE(StepUntil(
        theApp, [&] { return aPopup->mVisible && aPopup->m_type == Tesk::POPUP_NEW_PROFILE; }, 6000));
    for (wchar_t c : theName) theApp->mWidgetManager->KeyChar(c);
    Tesk::OrvoButtonWidget* aCreate = nullptr;
    for (Tesk::OrvoButtonWidget* b : aPopup->m_buttons)
      if (aCreate == nullptr && Shown(theApp, b) && b->mVisible && !b->mDisabled) aCreate = b;
    Click(theApp, aCreate);
    ASSERT_TRUE(StepUntil(
        theApp, [&] { return !aPopup->mVisible && !Tesk::GameApp::isInFade(); }, 6000));
    ASSERT_EQ(std::wstring(theApp->getProfileData()->getProfileName()), theName);
  }
  // The menu of theMenuButton, Exit and Yes, which save the game: the title comes.
  void MenuExit(Tesk::GameApp* theApp, Tesk::Widget* theMenuButton) {
    Tesk::PopupBox* aPopup = theApp->getTitleScreen()->getPopupWidget();
    Click(theApp, theMenuButton);
    ASSERT_TRUE(StepUntil(
        theApp, [&] { return aPopup->m_type == Tesk::POPUP_GAME_OPTIONS && !Tesk::GameApp::isInFade(); }));
    PopupButton(theApp, 8);
    ASSERT_EQ(aPopup->m_type, Tesk::POPUP_CONFIRM_EXIT);
    PopupButton(theApp, 5);
    ASSERT_TRUE(StepUntil(
        theApp, [&] { return Shown(theApp, theApp->getTitleScreen()) && !Tesk::GameApp::isInFade(); }));
  }

  // The game started as the program starts it, in a window, for a profile without help boxes on
  // chapter theLevel, which is loaded with both random generators seeded by theSeed.
  Tesk::GameApp* StartGameOnChapter(int theLevel, uint32_t theSeed) {
    Tesk::GameApp* anApp = StartNewPlayer(theLevel);
    EXPECT_NE(anApp->mWindow, nullptr);
    ShowWindow(anApp->mWindow);
    Tesk::ProfileData* aProfile = anApp->getProfileData();
    aProfile->setHelpBox(false);
    aProfile->setNewLevel(k_levelMaxTimes[theLevel], 1, 1.0f);
    // Outside the frame loop the logo screen's deferred deletion would wait for a loop that never
    // comes; the loop's own sweep takes it.
    anApp->ProcessSafeDeleteList();
    Tesk::TitleScreen* aTitle = anApp->getTitleScreen();
    if (aTitle->m_popup == nullptr) {
      aTitle->m_popup = new Tesk::PopupBox(anApp);
      aTitle->m_popup->Init();
    }
    Tesk::SRand(theSeed);
    std::srand(theSeed);
    EXPECT_TRUE(anApp->getLevelData()->load(theLevel, false)) << anApp->getLevelData()->getLoadError();
    return anApp;
  }

  // The rest of theText from thePos, split into theLeft parts not yet in theParts; whether it is.
  static bool SplitChant(const std::wstring& theText, size_t thePos, int theLeft,
                         std::vector<int>* theParts) {
    if (thePos == theText.size()) return theLeft == 0;
    for (int p = 0; p < Tesk::MiniGame::k_chantTiles; ++p) {
      const std::wstring aPart = Tesk::MiniGame::s_wordGameStringList[p];
      if (theText.compare(thePos, aPart.size(), aPart) != 0) continue;
      if (std::find(theParts->begin(), theParts->end(), p) != theParts->end()) continue;
      theParts->push_back(p);
      if (SplitChant(theText, thePos + aPart.size(), theLeft - 1, theParts)) return true;
      theParts->pop_back();
    }
    return false;
  }

  std::string mNeeded;
  std::string mDataName;
  Needs mNeeds;
  std::string mData;
  std::string mOldDir;
};

using TeskTest::Between;

// The test's own display comes back however a test on a display of its own ends.
struct KeptDisplay {
  const std::string mName = std::getenv("DISPLAY");
  ~KeptDisplay() { setenv("DISPLAY", mName.c_str(), 1); }
};

// The generated set as links in the empty folder theDir, builddata/ a folder of links of its
// own, so that one of its files can be taken away or replaced.
inline void LinkSetInto(const std::string& theDir) {
  namespace fs = std::filesystem;
  const std::string aSet = TESK_DEFAULT_RESOURCES_DIR;
  const std::string& aDir = theDir;
  for (const fs::directory_entry& anEntry : fs::directory_iterator(aSet)) {
    const std::string aName = anEntry.path().filename().string();
    if (aName != "builddata") fs::create_symlink(anEntry.path(), aDir + "/" + aName);
  }
  fs::create_directory(aDir + "/builddata");
  for (const fs::directory_entry& anEntry : fs::directory_iterator(aSet + "/builddata"))
    fs::create_symlink(anEntry.path(), aDir + "/builddata/" + anEntry.path().filename().string());
}

// The same in a new folder named after theName.
inline std::string LinkedSet(const std::string& theName) {
  const std::string aDir = TeskTest::MakeTempDir(theName);
  LinkSetInto(aDir);
  return aDir;
}

}  // namespace ProgramTest
