// Every way out of the game keeps what the player did. The game's application on a real
// (virtual) X display with the generated asset set is played to a place, left there as a player
// leaves it (the window closed through the X server, a quit request by SIGTERM or Control+C, the
// menu's exit and then the title's, or two requests of which the second forces the way out),
// started again with the same data folder, and Continue is pressed: what resumes is compared with
// what the player had when they left.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LocationFixtures.h"
#include "ProgramRig.h"
#include "framework/appdisplay/ChildProgram.h"
#include "framework/appdisplay/XScreen.h"
#include "game/play/InGame.h"
#include "game/play/LevelData.h"
#include "game/play/LevelTables.h"
#include "game/play/Map.h"
#include "game/play/MiniGame.h"
#include "game/play/PotionSolver.h"
#include "game/shell/GameApp.h"
#include "game/shell/PopupBox.h"
#include "game/shell/ProfileData.h"
#include "game/shell/ProfileHeader.h"
#include "game/shell/Story.h"
#include "game/shell/TitleScreen.h"
#include "graphics/Image.h"
#include "graphics/Particles.h"
#include "platform/carbon/CarbonWindows.h"
#include "platform/carbonwindow/CarbonWindow.h"
#include "support/TestTemp.h"
#include "support/Waits.h"
#include "widgets/OrvoButtonWidget.h"
#include "widgets/WidgetManager.h"

namespace {

namespace fs = std::filesystem;
using Tesk::GameApp;

// Where the player is when they leave.
enum class Where {
  kLogos,          // the logo screens of the run's start
  kTitle,          // on the title after the menu's exit saved the chapter
  kStory,          // the story of a new game
  kIntro,          // a resumed chapter's intro
  kHowToPlay,      // the how-to-play pages opened from a location's menu
  kMap,            // the chapter's map, some objects found
  kLocation,       // in a location, some objects, a coin and the repel pickup found where it has them
  kHint,           // the same with a help box open
  kOptions,        // the same with the menu open
  kObjectsFound,   // the same with the message that the chapter's objects are found
  kLevelFailed,    // the same with the clock run out
  kChant,          // the chant game, two parts chosen
  kChantSwap,      // the same with two tiles flying
  kPotion,         // the potion game, some points brewed
  kPotionChain,    // the same with a chain held
  kWon,            // the mini-game just won, its results laid out
  kWonThisUpdate,  // the mini-game won by the last input, no update since: no results yet
  kResults,        // the won mini-game's results, counted to the end
  kEnding,         // the ending after the last chapter's runestones
};

// What Continue resumes after the game was left there.
enum class Resumes {
  kAsLeft,        // the chapter or mini-game as it was: lists, coins, pickups, runestones, clock
  kNewGame,       // the first chapter's intro of the game just begun
  kNextChapter,   // the won game's results taken: the next chapter, from its start
  kChapterAnew,   // a failed chapter: from its start, as Try Again gives it
  kGameOver,      // nothing to continue: the game is over, in the hall of fame
  kNothingSaved,  // the logos: nothing of the run was the player's yet, nothing is written
};

struct Place {
  const char* mName;
  Where mWhere;
  int mChapter;    // the chapter the player is in
  bool mAfterWin;  // the chapter follows the won mini-game of the one before, in this run
  bool mHasMenu;   // a menu exit (or the title's Exit) is there
  Resumes mResumes;
  bool mTwice = false;  // left by two quit requests too
};

const Place kPlaces[] = {
    {"Logos", Where::kLogos, 1, false, false, Resumes::kNothingSaved},
    {"Title", Where::kTitle, 3, false, true, Resumes::kAsLeft},
    {"Story", Where::kStory, 1, false, false, Resumes::kNewGame, true},
    {"ChapterIntro", Where::kIntro, 3, false, false, Resumes::kAsLeft},
    {"HowToPlay", Where::kHowToPlay, 3, false, false, Resumes::kAsLeft},
    {"Map", Where::kMap, 3, false, true, Resumes::kAsLeft},
    {"Location", Where::kLocation, 3, false, true, Resumes::kAsLeft, true},
    {"LocationHint", Where::kHint, 3, false, false, Resumes::kAsLeft},
    {"LocationOptions", Where::kOptions, 3, false, true, Resumes::kAsLeft},
    {"LocationObjectsFound", Where::kObjectsFound, 3, false, false, Resumes::kAsLeft},
    {"LocationLevelFailed", Where::kLevelFailed, 3, false, true, Resumes::kChapterAnew},
    {"Chant", Where::kChant, 2, false, true, Resumes::kAsLeft},
    {"ChantSwap", Where::kChantSwap, 2, false, true, Resumes::kAsLeft},
    {"ChantWon", Where::kWon, 2, false, false, Resumes::kNextChapter},
    {"ChantResults", Where::kResults, 2, false, false, Resumes::kNextChapter, true},
    {"ChantWonThisUpdate", Where::kWonThisUpdate, 2, false, false, Resumes::kNextChapter},
    {"Potion", Where::kPotion, 3, false, true, Resumes::kAsLeft, true},
    {"PotionChain", Where::kPotionChain, 3, false, true, Resumes::kAsLeft},
    {"PotionWon", Where::kWon, 3, false, false, Resumes::kNextChapter},
    {"PotionResults", Where::kResults, 3, false, false, Resumes::kNextChapter, true},
    {"PotionWonThisUpdate", Where::kWonThisUpdate, 3, false, false, Resumes::kNextChapter},
    {"Ending", Where::kEnding, 13, true, false, Resumes::kGameOver, true},
    // The chapter after a won mini-game, which stays won until the next one starts.
    {"TitleAfterWin", Where::kTitle, 3, true, true, Resumes::kAsLeft},
    {"ChapterIntroAfterWin", Where::kIntro, 3, true, false, Resumes::kAsLeft},
    {"HowToPlayAfterWin", Where::kHowToPlay, 3, true, false, Resumes::kAsLeft},
    {"MapAfterWin", Where::kMap, 3, true, true, Resumes::kAsLeft},
    {"LocationAfterWin", Where::kLocation, 3, true, true, Resumes::kAsLeft},
    {"LocationHintAfterWin", Where::kHint, 3, true, false, Resumes::kAsLeft},
    {"LocationOptionsAfterWin", Where::kOptions, 3, true, true, Resumes::kAsLeft},
    {"LocationObjectsFoundAfterWin", Where::kObjectsFound, 3, true, false, Resumes::kAsLeft},
    {"LocationLevelFailedAfterWin", Where::kLevelFailed, 3, true, true, Resumes::kChapterAnew},
    {"PotionAfterWin", Where::kPotion, 3, true, true, Resumes::kAsLeft},
    {"PotionResultsAfterWin", Where::kResults, 3, true, false, Resumes::kNextChapter},
};

void PrintTo(const Place& thePlace, std::ostream* theOut) { *theOut << thePlace.mName; }

enum class Way { kWindowClosed, kQuitRequest, kMenuExit, kTwoTerms, kTwoControlCs, kCloseThenTerm };
const char* NameOf(Way theWay) {
  switch (theWay) {
    case Way::kWindowClosed:
      return "window closed";
    case Way::kQuitRequest:
      return "quit request";
    case Way::kMenuExit:
      return "menu exit";
    case Way::kTwoTerms:
      return "SIGTERM twice";
    case Way::kTwoControlCs:
      return "Control+C twice";
    case Way::kCloseThenTerm:
      return "window closed then SIGTERM";
  }
  return "";
}

// Two requests to leave: the second comes theGap milliseconds after the program took the first
// (its shutdown begun), and when the program takes it, it forces the way out.
struct TwoRequests {
  Way mWay;
  int mGap;
};
// What the rows hand the process that leaves by two requests.
constexpr const char* k_placeVariable = "TESK_WAYS_OUT_PLACE";
constexpr const char* k_requestsVariable = "TESK_WAYS_OUT_REQUESTS";
constexpr const char* k_dataVariable = "TESK_WAYS_OUT_DATA";
const TwoRequests kTwoRequests[] = {
    {Way::kTwoTerms, 0},     {Way::kTwoTerms, 5},      {Way::kTwoControlCs, 0},
    {Way::kTwoControlCs, 5}, {Way::kCloseThenTerm, 0}, {Way::kCloseThenTerm, 5},
};

// What the player has, as far as a save keeps it.
struct Progress {
  bool mInProgress = false;
  int mChapter = 0;
  bool mHasSave = false;
  int32_t mTimer = 0;
  std::string mCoins;                // the coin set and its count
  std::string mPickups;              // the repel pickups and their count
  std::string mRunestones;           // the profile's four stones, and the level's count when loaded
  std::vector<std::wstring> mLists;  // every find-list entry of the chapter's locations
  int mToFind = -1;
  std::wstring mMiniGame;  // the mini-game's board, when in one
  int mHeldChain = 0;      // the potion cells chained under the held button
  float mAvgGrade = 0.0f;
  int mTotalTime = 0;
};

std::string Bits(uint64_t theBits, int theCount) {
  std::string aText;
  for (int i = 0; i < theCount; ++i) aText += ((theBits >> i) & 1) != 0 ? '1' : '0';
  return aText;
}

// Wide text as its code points, so that it goes through a file of lines unchanged.
std::string CodePoints(const std::wstring& theText) {
  std::string aLine = std::to_string(theText.size());
  for (wchar_t c : theText) aLine += " " + std::to_string(static_cast<uint32_t>(c));
  return aLine;
}
std::wstring FromCodePoints(std::istream& theIn) {
  size_t aCount = 0;
  theIn >> aCount;
  std::wstring aText;
  for (size_t i = 0; i < aCount; ++i) {
    uint32_t c = 0;
    theIn >> c;
    aText += static_cast<wchar_t>(c);
  }
  return aText;
}

// What the player had, and whether in a mini-game, as a child that left hands it to its parent.
std::string Encode(const Progress& p, bool isInMiniGame) {
  std::ostringstream o;
  char aGrade[64];
  std::snprintf(aGrade, sizeof(aGrade), "%a", static_cast<double>(p.mAvgGrade));
  o << p.mInProgress << ' ' << p.mChapter << ' ' << p.mHasSave << ' ' << p.mTimer << ' ' << p.mToFind << ' '
    << p.mHeldChain << ' ' << aGrade << ' ' << p.mTotalTime << ' ' << isInMiniGame << '\n'
    << p.mCoins << '\n'
    << p.mPickups << '\n'
    << p.mRunestones << '\n'
    << CodePoints(p.mMiniGame) << '\n'
    << p.mLists.size() << '\n';
  for (const std::wstring& aList : p.mLists) o << CodePoints(aList) << '\n';
  return o.str();
}
Progress Decode(const std::string& theText, bool* isInMiniGame) {
  std::istringstream in(theText);
  Progress p;
  std::string aGrade;
  in >> p.mInProgress >> p.mChapter >> p.mHasSave >> p.mTimer >> p.mToFind >> p.mHeldChain >> aGrade >>
      p.mTotalTime >> *isInMiniGame;
  p.mAvgGrade = static_cast<float>(std::strtod(aGrade.c_str(), nullptr));
  in.ignore(1);
  std::getline(in, p.mCoins);
  std::getline(in, p.mPickups);
  std::getline(in, p.mRunestones);
  p.mMiniGame = FromCodePoints(in);
  size_t aLists = 0;
  in >> aLists;
  for (size_t i = 0; i < aLists; ++i) p.mLists.push_back(FromCodePoints(in));
  return p;
}

// Resumed equals left, but for the clock, which may have run for the few updates the way out took.
void ExpectAsLeft(const Progress& theLeft, const Progress& theResumed, bool isMiniGame) {
  EXPECT_TRUE(theResumed.mInProgress);
  EXPECT_EQ(theResumed.mChapter, theLeft.mChapter);
  EXPECT_EQ(theResumed.mCoins, theLeft.mCoins);
  EXPECT_EQ(theResumed.mPickups, theLeft.mPickups);
  EXPECT_EQ(theResumed.mRunestones, theLeft.mRunestones);
  EXPECT_LE(theResumed.mTimer, theLeft.mTimer);
  EXPECT_GE(theResumed.mTimer, theLeft.mTimer - 200);
  if (isMiniGame) {
    EXPECT_EQ(theResumed.mMiniGame, theLeft.mMiniGame);
    // A chain that was held is let go unscored.
    EXPECT_EQ(theResumed.mHeldChain, 0);
  } else {
    EXPECT_EQ(theResumed.mLists, theLeft.mLists);
    EXPECT_EQ(theResumed.mToFind, theLeft.mToFind);
  }
}

class WaysOutProgram : public ProgramTest::ProgramRig, public ::testing::WithParamInterface<Place> {
 protected:
  WaysOutProgram() : ProgramRig("/builddata/minigameblock2.tgab", "ways-out-data") {}

  void TearDown() override {
    if (mApp != nullptr) Quit();
    ProgramRig::TearDown();
  }

  // The game as the program starts it, in a window; past the logos unless theLogosToo.
  void Boot(bool theLogosToo = false) {
    mApp = StartGame(theLogosToo);
    ASSERT_NE(mApp->mWindow, nullptr);
  }
  // The application ended as the program's loop ends it, and deleted, which saves.
  void Quit() {
    EndGame(mApp);
    mApp = nullptr;
  }

  bool Shown(Tesk::Widget* theWidget) {
    return theWidget != nullptr && mApp->mWidgetManager->HasWidget(theWidget);
  }
  Tesk::PopupBox* Popup() { return mApp->getTitleScreen()->getPopupWidget(); }
  // Updates until theDone holds, at most theLimit of them and TeskTest::kWaitSeconds.
  bool Until(const std::function<bool()>& theDone, int theLimit = 6000) {
    const auto anEnd = TeskTest::WaitDeadline();
    for (int i = 0; i < theLimit && std::chrono::steady_clock::now() < anEnd; ++i) {
      if (theDone()) return true;
      mApp->UpdateApp();
    }
    return theDone();
  }
  void Step(int theCount) {
    for (int i = 0; i < theCount; ++i) mApp->UpdateApp();
  }

  // A left click through the widget manager, and one where it gives the pointer to theWidget: the
  // rig's, on this application; the update after the click unless not theUpdateAfter.
  void ClickAt(int x, int y, bool theUpdateAfter = true) { ProgramRig::ClickAt(mApp, x, y, theUpdateAfter); }
  void Click(Tesk::Widget* theWidget, bool theUpdateAfter = true) {
    ProgramRig::Click(mApp, theWidget, theUpdateAfter);
  }
  void PopupButton(int theId) { Click(Popup()->m_buttons[theId - 1]); }

  // A new game of theChapter, as the title's new-game choices start it and the chapters before
  // leave it.
  void NewGameOn(int theChapter) {
    Tesk::ProfileData* aProfile = mApp->getProfileData();
    aProfile->setHelpBox(false);
    aProfile->startNewGame(1);
    for (int i = 1; i < theChapter; ++i) aProfile->advanceLevelOn();
  }
  // Play, then Continue: the chapter's intro or the saved mini-game.
  void Continue() {
    Click(mApp->getTitleScreen()->m_mainButtons[0]);
    ASSERT_EQ(Popup()->m_type, Tesk::POPUP_PLAY_MENU);
    PopupButton(2);
  }
  void UntilIntro() {
    Tesk::Story* aStory = mApp->m_story;
    ASSERT_TRUE(Until([&] { return Shown(aStory) && aStory->m_mode == 8 && !GameApp::isInFade(); }));
  }
  void IntroToMap() {
    UntilIntro();
    Click(mApp->m_story->m_nextButton);
    Tesk::Map* aMap = mApp->getMap();
    // With help boxes on, a new player's map may open with one.
    ASSERT_TRUE(Until([&] { return Shown(aMap) && !GameApp::isInFade(); }));
  }
  // Into the first location the map offers.
  void EnterLocation() {
    Tesk::Map* aMap = mApp->getMap();
    Tesk::OrvoButtonWidget* aButton = nullptr;
    for (Tesk::OrvoButtonWidget* b : aMap->m_locationButtons)
      if (aButton == nullptr && Shown(b) && b->mVisible) aButton = b;
    Click(aButton);
    Tesk::InGame* aScene = mApp->getIngame();
    ASSERT_TRUE(Until([&] { return Shown(aScene) && aScene->m_state == 1 && !GameApp::isInFade(); }));
  }
  // A click on a pixel of thePart that the scene's hit test gives to it.
  void ClickObject(Selectable* thePart) {
    Tesk::InGame* aScene = mApp->getIngame();
    ASSERT_TRUE(Until([&] {
      for (const Tesk::InGame::Highlight& h : aScene->m_highlights)
        if (h.m_object == nullptr) return aScene->m_state == 1;
      return false;
    }));
    Tesk::Image* anImage = thePart->m_image.get();
    ASSERT_NE(anImage, nullptr);
    const int cx = thePart->getX() + anImage->GetWidth() / 2, cy = thePart->getY() + anImage->GetHeight() / 2;
    for (int r = 0; r < anImage->GetWidth() + anImage->GetHeight(); ++r)
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          if (std::abs(dx) != r && std::abs(dy) != r) continue;
          if (aScene->pointObjCollisionCheck(cx + dx, cy + dy) != thePart) continue;
          ClickAt(cx + dx, cy + dy);
          ASSERT_FALSE(thePart->isToFind());
          return;
        }
    FAIL() << "no pixel of the object is hit";
  }
  // Some of the location's listed objects, a coin and the repel pickup where it shows them.
  void FindSome() {
    LocationData* aLocation = mApp->getIngame()->getLocationData();
    ASSERT_NE(aLocation, nullptr);
    FindInfo& anEntry = aLocation->m_findInfo[0];
    ASSERT_TRUE(anEntry.isActive());
    for (Selectable* aPart : anEntry.m_parts)
      if (aPart != nullptr && aPart->isToFind()) ClickObject(aPart);
    for (uint32_t i = 0; i < aLocation->m_numCoins && i < 1; ++i)
      if (aLocation->m_coinObjects[i] != nullptr && aLocation->m_coinObjects[i]->isVisible())
        ClickObject(aLocation->m_coinObjects[i]);
    if (aLocation->m_repelObject != nullptr && aLocation->m_repelObject->isVisible())
      ClickObject(aLocation->m_repelObject);
    Step(60);
  }
  // The menu's exit: the menu, Exit, Yes; the game is saved and the title comes.
  void MenuExit(Tesk::OrvoButtonWidget* theMenuButton) {
    if (Popup()->mVisible && Popup()->m_type == Tesk::POPUP_GAME_OPTIONS) {
      // Open already.
    } else {
      Click(theMenuButton);
    }
    ASSERT_TRUE(Until([&] { return Popup()->m_type == Tesk::POPUP_GAME_OPTIONS && !GameApp::isInFade(); }));
    PopupButton(8);
    ASSERT_EQ(Popup()->m_type, Tesk::POPUP_CONFIRM_EXIT);
    PopupButton(5);
    ASSERT_TRUE(Until([&] { return Shown(mApp->getTitleScreen()) && !GameApp::isInFade(); }));
  }
  Tesk::OrvoButtonWidget* MenuButton() {
    if (Shown(mApp->getIngame())) return mApp->getIngame()->m_menuButton;
    if (Shown(mApp->getMap())) return mApp->getMap()->m_menuButton;
    return mApp->getMiniGame()->m_menuButton;
  }

  // The mini-game of the chapter, from its map.
  Tesk::MiniGame* StartMiniGame() {
    Tesk::MiniGame* aGame = mApp->getMiniGame();
    const int aChapter = mApp->getProfileData()->getLevelOn();
    mApp->StartMiniGame(mApp->getMap(), aChapter % 2 == 1 ? 2 : 1);
    EXPECT_TRUE(Until([&] { return Shown(aGame) && aGame->getGameState() == 3 && !GameApp::isInFade(); }));
    if (aGame->getGameType() == 2) Step(150);  // the ingredients grow in
    return aGame;
  }
  void ChooseTileOfPart(Tesk::MiniGame* theGame, int thePart) {
    ProgramRig::ChooseTileOfPart(mApp, theGame, thePart);
  }
  // A chain of like cells held down: the button down on the first and dragged through the rest.
  std::vector<PotionTest::CellAt> HoldChain(Tesk::MiniGame* theGame, size_t theCells) {
    std::vector<PotionTest::CellAt> aChain = PotionTest::Solver(*theGame).longestChain(theCells);
    EXPECT_GE(aChain.size(), 3u);
    Tesk::WidgetManager* w = mApp->mWidgetManager;
    auto At = [&](const PotionTest::CellAt& c, int* x, int* y) {
      *x = theGame->getPotionCell(0, 0).x + 70 * c.column + 30;
      *y = theGame->getPotionCell(0, 0).y + 70 * c.row + 30;
    };
    int x, y;
    At(aChain[0], &x, &y);
    w->MouseMove(x, y);
    w->MouseDown(x, y, 1);
    mApp->UpdateApp();
    for (size_t k = 1; k < aChain.size(); ++k) {
      At(aChain[k], &x, &y);
      w->MouseDrag(x, y);
      mApp->UpdateApp();
    }
    return aChain;
  }
  void ReleaseChain(Tesk::MiniGame* theGame, const std::vector<PotionTest::CellAt>& theChain,
                    bool theUpdateAfter = true) {
    const PotionTest::CellAt& c = theChain.back();
    const int x = theGame->getPotionCell(0, 0).x + 70 * c.column + 30;
    const int y = theGame->getPotionCell(0, 0).y + 70 * c.row + 30;
    mApp->mWidgetManager->MouseUp(x, y, 1);
    if (theUpdateAfter) Step(2);
  }
  // The mini-game won as a player wins it: the chant spelled and cast, or the potion's last chain;
  // the updates after the winning input run unless not theUpdateAfter.
  void Win(Tesk::MiniGame* theGame, bool theUpdateAfter = true) {
    if (theGame->getGameType() == 1) {
      for (int p : ChantParts(theGame)) ChooseTileOfPart(theGame, p);
      Click(theGame->m_castButton, theUpdateAfter);
    } else {
      // Brewed to one point short, as play would have brought it.
      theGame->m_points = static_cast<int16_t>(theGame->m_target - 1);
      ReleaseChain(theGame, HoldChain(theGame, 3), theUpdateAfter);
    }
    ASSERT_TRUE(theGame->isInWinState());
  }
  // The results counted to the end and clicked: the next chapter's intro.
  void WinAndGoOn() {
    Tesk::MiniGame* aGame = StartMiniGame();
    Win(aGame);
    ASSERT_TRUE(Until([&] { return aGame->getGameState() == 5 && Popup()->m_resultState == 5; }));
    ClickAt(400, 300);
    UntilIntro();
  }

  // What the player has now.
  Progress Take() {
    Progress p;
    Tesk::ProfileData* aProfile = mApp->getProfileData();
    p.mInProgress = aProfile->doesLevelDataExist();
    p.mChapter = aProfile->getLevelOn();
    p.mHasSave = aProfile->getHasSaveFile();
    p.mTimer = aProfile->getLevelTimer();
    uint64_t aCoins = 0;
    for (int i = 0; i < 64; ++i) aCoins |= static_cast<uint64_t>(aProfile->getCoinBlock(i)) << i;
    p.mCoins = Bits(aCoins, 64) + " " + std::to_string(aProfile->getCointTotal());
    uint64_t aRepels = 0;
    for (unsigned i = 0; i < 16; ++i)
      aRepels |= static_cast<uint64_t>(aProfile->getRepelEvilSpellBlock(i)) << i;
    p.mPickups = Bits(aRepels, 16);
    const uint8_t* aStones = aProfile->getFinalLevelRunestones();
    for (int i = 0; i < 4; ++i) p.mRunestones += std::to_string(aStones[i]) + " ";
    p.mAvgGrade = aProfile->getGameAvgGrade();
    p.mTotalTime = aProfile->getTotalGameTime();
    LevelData* aLevel = mApp->getLevelData();
    for (const LocationData& aLocation : aLevel->m_locations) {
      if (aLocation.m_id < 1) continue;
      for (const FindInfo& e : aLocation.m_findInfo)
        p.mLists.push_back(std::to_wstring(aLocation.m_id) + L":" + e.m_name + L"/" +
                           std::to_wstring(e.getCount()) + (e.isActive() ? L"+" : L"-"));
    }
    p.mToFind = aLevel->numberOfObjectsToFind();
    p.mRunestones += "level " + std::to_string(aLevel->m_runestonesFound);
    Tesk::MiniGame* aGame = mApp->getMiniGame();
    if (Shown(aGame)) {
      p.mMiniGame = Board(aGame);
      p.mHeldChain = aGame->getGameType() == 2 ? aGame->m_chainLength : 0;
    }
    return p;
  }
  static std::wstring Board(Tesk::MiniGame* theGame) {
    std::wstring aBoard = L"kind " + std::to_wstring(theGame->getGameType());
    if (theGame->getGameType() == 1) {
      aBoard +=
          L" chant " + theGame->getWordToFind() + L" chosen " + std::to_wstring(theGame->getSelectedCount());
      for (int i = 0; i < 90; ++i) {
        const Tesk::WordStruct& t = theGame->getTile(i);
        aBoard += L" " + std::to_wstring(t.partIndex) + (t.visible ? L"v" : L"h");
      }
      aBoard += L" swap " + std::to_wstring(theGame->m_swap.swapWord & 1);
    } else {
      // A chain held when the game was left is not part of it: no button holds it any more.
      aBoard += L" points " + std::to_wstring(theGame->m_points) + L"/" + std::to_wstring(theGame->m_target);
      for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 8; ++j) {
          const Tesk::MiniGame::PotionCell& c = theGame->getPotionCell(i, j);
          aBoard += L" " + std::to_wstring(c.exists ? c.type : -1);
        }
    }
    return aBoard;
  }

  // The player goes to theWhere of thePlace, and what they have there is taken.
  void GoTo(const Place& thePlace) {
    mPlace = thePlace;
    Boot(thePlace.mWhere == Where::kLogos);
    if (HasFatalFailure() || thePlace.mWhere == Where::kLogos) return;
    CreatePlayer(mApp, L"Player");
    if (HasFatalFailure()) return;
    if (thePlace.mWhere == Where::kStory) {
      Click(mApp->getTitleScreen()->m_mainButtons[0]);
      ASSERT_EQ(Popup()->m_type, Tesk::POPUP_DIFFICULTY);
      PopupButton(2);
      ASSERT_EQ(Popup()->m_type, Tesk::POPUP_STORY_LENGTH);
      PopupButton(6);
      Tesk::Story* aStory = mApp->m_story;
      ASSERT_TRUE(Until([&] { return Shown(aStory) && aStory->m_mode == 0; }));
      Step(100);
      return;
    }
    NewGameOn(thePlace.mAfterWin ? thePlace.mChapter - 1 : thePlace.mChapter);
    Continue();
    IntroToMap();
    if (HasFatalFailure()) return;
    if (thePlace.mAfterWin) {
      WinAndGoOn();
      if (thePlace.mWhere == Where::kEnding) {
        // Every runestone of the last chapter found, as its locations give them up.
        Tesk::ProfileData* aProfile = mApp->getProfileData();
        for (int i = 0; i < 4; ++i)
          aProfile->setFinalLevelRunestoneFound(aProfile->getFinalLevelRunestones()[i]);
      }
      IntroToMap();
      if (HasFatalFailure()) return;
    }
    ASSERT_EQ(mApp->getProfileData()->getLevelOn(), thePlace.mChapter);

    switch (thePlace.mWhere) {
      case Where::kEnding: {
        ASSERT_TRUE(
            Until([&] { return Popup()->mVisible && Popup()->m_type == Tesk::POPUP_ALL_RUNESTONES; }));
        PopupButton(1);
        Tesk::Story* aStory = mApp->m_story;
        ASSERT_TRUE(Until([&] { return Shown(aStory) && aStory->m_mode == 1; }));
        Step(100);
        return;
      }
      case Where::kChant:
      case Where::kChantSwap:
      case Where::kPotion:
      case Where::kPotionChain:
      case Where::kWon:
      case Where::kWonThisUpdate:
      case Where::kResults:
        GoToMiniGame(thePlace.mWhere);
        return;
      default:
        break;
    }
    EnterLocation();
    FindSome();
    if (HasFatalFailure()) return;
    Tesk::InGame* aScene = mApp->getIngame();
    switch (thePlace.mWhere) {
      case Where::kTitle:
      case Where::kIntro:
        mLeft = Take();
        MenuExit(aScene->m_menuButton);
        if (thePlace.mWhere == Where::kIntro) {
          Continue();
          UntilIntro();
          mLeft = Take();
        }
        return;
      case Where::kMap:
        Click(aScene->m_mapButton);
        ASSERT_TRUE(Until([&] { return Shown(mApp->getMap()) && !GameApp::isInFade(); }));
        break;
      case Where::kHowToPlay:
        Click(aScene->m_menuButton);
        ASSERT_EQ(Popup()->m_type, Tesk::POPUP_GAME_OPTIONS);
        PopupButton(6);
        ASSERT_EQ(Popup()->m_type, Tesk::POPUP_HELP_OPTIONS);
        PopupButton(7);
        ASSERT_TRUE(Until(
            [&] { return Shown(mApp->m_story) && mApp->m_story->m_mode == 7 && !GameApp::isInFade(); }));
        break;
      case Where::kHint:
        aScene->openPopup(Tesk::POPUP_HINT_FOUND_FIRST_OBJ, 6, true, Tesk::POPUP_HINT_FOUND_FIRST_OBJ - 50);
        Step(60);
        break;
      case Where::kOptions:
        Click(aScene->m_menuButton);
        ASSERT_EQ(Popup()->m_type, Tesk::POPUP_GAME_OPTIONS);
        Step(60);
        break;
      case Where::kObjectsFound: {
        // The chapter's other objects found as play finds them, the last one clicked here.
        LevelData* aLevel = mApp->getLevelData();
        LocationData* aHere = aScene->getLocationData();
        int aLast = -1;
        for (int k = 0; k < LocationData::k_findListSize; ++k)
          if (aHere->m_findInfo[k].isActive()) aLast = k;
        ASSERT_GE(aLast, 0);
        for (LocationData& aLocation : aLevel->m_locations)
          for (int k = 0; k < LocationData::k_findListSize && aLevel->numberOfObjectsToFind() > 1; ++k)
            if (aLocation.m_id > 0 && aLocation.m_findInfo[k].isActive() &&
                !(&aLocation == aHere && k == aLast))
              TeskTools::FindWholeEntry(aLocation, k);
        ASSERT_EQ(aLevel->numberOfObjectsToFind(), 1);
        for (Selectable* aPart : aHere->m_findInfo[aLast].m_parts)
          if (aPart != nullptr && aPart->isToFind()) ClickObject(aPart);
        ASSERT_TRUE(
            Until([&] { return Popup()->mVisible && Popup()->m_type == Tesk::POPUP_ALL_OBJECTS_FOUND; }));
        break;
      }
      case Where::kLevelFailed: {
        // The clock run down to its last update, as a slow player leaves it.
        Tesk::ProfileData* aProfile = mApp->getProfileData();
        aProfile->adjustLevelTimer(1 - aProfile->getLevelTimer());
        ASSERT_TRUE(Until([&] { return Popup()->mVisible && Popup()->m_type == Tesk::POPUP_LEVEL_FAILED; }));
        Step(60);
        break;
      }
      default:
        break;
    }
    mLeft = Take();
  }

  void GoToMiniGame(Where theWhere) {
    Tesk::MiniGame* aGame = StartMiniGame();
    if (HasFatalFailure()) return;
    if (theWhere == Where::kWonThisUpdate) {
      Win(aGame, false);
      // Won, and no update has laid out the results yet.
      ASSERT_EQ(aGame->getGameState(), 4);
      mLeft = Take();
      return;
    }
    if (theWhere == Where::kWon || theWhere == Where::kResults) {
      Win(aGame);
      if (theWhere == Where::kResults) {
        ASSERT_TRUE(Until([&] { return aGame->getGameState() == 5 && Popup()->m_resultState == 5; }));
      }
      mLeft = Take();
      return;
    }
    if (aGame->getGameType() == 1) {
      const std::vector<int> aParts = ChantParts(aGame);
      ASSERT_GE(aParts.size(), 3u);
      ChooseTileOfPart(aGame, aParts[0]);
      ChooseTileOfPart(aGame, aParts[1]);
      ASSERT_EQ(aGame->getSelectedCount(), 2);
      if (theWhere == Where::kChantSwap) {
        // The next swap comes at once rather than after its wait.
        aGame->m_swap.swapWord = 2u << 1;
        ASSERT_TRUE(Until([&] { return (aGame->m_swap.swapWord & 1) != 0; }));
        Step(10);
      }
    } else {
      ReleaseChain(aGame, HoldChain(aGame, 4));
      Step(150);  // the new ingredients grow in
      ASSERT_GT(aGame->m_points, 0);
      if (theWhere == Where::kPotionChain) {
        ASSERT_GE(HoldChain(aGame, 3).size(), 3u);
        ASSERT_GE(aGame->m_chainLength, 3);
      }
    }
    mLeft = Take();
  }

  // The X server's request to close the window, once it waits in the program's queue: the next
  // update takes it before anything else.
  bool RequestClose() {
    if (!XScreen::RequestClose(XScreen::XWindowOf(CarbonSDLWindow(mApp->mWindow)))) return false;
    const EventTypeSpec aClose = {kEventClassWindow, kEventWindowClose};
    const auto anEnd = TeskTest::WaitDeadline();
    while (ReceiveNextEvent(1, &aClose, kEventDurationNoWait, false, nullptr) != noErr)
      if (std::chrono::steady_clock::now() > anEnd) return false;
    return true;
  }

  // The player leaves by theWay; the application ends and is deleted as the program's loop ends.
  void Leave(Way theWay) {
    switch (theWay) {
      case Way::kWindowClosed:
        ASSERT_TRUE(RequestClose());
        break;
      case Way::kQuitRequest:
        // Control+C for the rows after a win, SIGTERM for the rest: both ask the program to quit.
        ASSERT_EQ(kill(getpid(), mPlace.mAfterWin ? SIGINT : SIGTERM), 0);
        break;
      case Way::kMenuExit: {
        Tesk::TitleScreen* aTitle = mApp->getTitleScreen();
        if (!Shown(aTitle)) {
          Tesk::PopupBox* aPopup = Popup();
          if (aPopup->mVisible && aPopup->m_type == Tesk::POPUP_LEVEL_FAILED) {
            PopupButton(6);  // exit to the menu
            ASSERT_TRUE(Until([&] { return Shown(aTitle) && !GameApp::isInFade(); }));
          } else {
            Tesk::MiniGame* aGame = mApp->getMiniGame();
            // A chain held: Escape pauses before the button is let go.
            if (Shown(aGame) && aGame->m_chainLength > 0) {
              mApp->mWidgetManager->KeyDown(static_cast<Tesk::KeyCode>(27));
              mApp->mWidgetManager->MouseUp(400, 300, 1);
            }
            MenuExit(MenuButton());
          }
        }
        Click(aTitle->m_mainButtons[2]);  // Exit
        break;
      }
      default:
        FAIL() << "two requests end the process: LeaveTwiceAndEnd";
    }
    // The request reaches the program through the X server or the signal handler: wall time.
    ASSERT_TRUE(Until([&] { return mApp->mShutdown.load(); }, 1000000)) << "the way out did not end the run";
    mApp->ProcessSafeDeleteList();
    delete mApp;
    mApp = nullptr;
    GameApp::databaseCurrentlyLoaded = nullptr;
  }

  // In a process of its own (the second request may end it): the player goes to the place, what
  // they have is written to theLeftFile, and they leave by theRequests as the program's loop takes
  // them. The process ends with status 0 however the run ends, forced or not.
  [[noreturn]] void LeaveTwiceAndEnd(const Place& thePlace, const TwoRequests& theRequests,
                                     const std::string& theLeftFile) {
    GoTo(thePlace);
    if (HasFailure()) std::_Exit(2);
    if (!TeskTest::WriteFile(theLeftFile, Encode(mLeft, Shown(mApp->getMiniGame())))) std::_Exit(3);
    const int aSignal = theRequests.mWay == Way::kTwoControlCs ? SIGINT : SIGTERM;
    GameApp* anApp = mApp;
    std::atomic<bool> isOver{false};
    std::thread aSecond([&] {
      while (!anApp->mShutdown && !isOver) std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::milliseconds(theRequests.mGap));
      if (!isOver) kill(getpid(), aSignal);
    });
    const bool isAsked =
        theRequests.mWay == Way::kCloseThenTerm ? RequestClose() : kill(getpid(), aSignal) == 0;
    const bool isShutDown = isAsked && Until([&] { return mApp->mShutdown.load(); }, 1000000);
    isOver = true;
    aSecond.join();
    if (!isShutDown) std::_Exit(4);
    // The second request came after the run's last look at its events: the run ends as main ends it.
    mApp->ProcessSafeDeleteList();
    delete mApp;
    std::_Exit(0);
  }

  // The game started again and Continue pressed: what resumes is held to what the place says.
  void Resume(const Place& thePlace, bool wasInMiniGame, const std::string& theFolder) {
    Boot();
    if (HasFatalFailure()) return;
    Tesk::ProfileData* aProfile = mApp->getProfileData();
    EXPECT_EQ(std::wstring(aProfile->getProfileName()), L"Player");
    // The profile the game wrote is taken as it is on disk, not brought within a rule.
    EXPECT_TRUE(TeskTest::ReadFile(theFolder + "profile.prof") == aProfile->toFileBytes());
    if (thePlace.mResumes == Resumes::kGameOver) {
      EXPECT_FALSE(aProfile->doesLevelDataExist());
      EXPECT_FALSE(aProfile->getHasSaveFile());
      EXPECT_EQ(std::wstring(aProfile->getRankRecord(0)->mName), L"Player");
      // Play offers a new game only.
      Click(mApp->getTitleScreen()->m_mainButtons[0]);
      EXPECT_EQ(Popup()->m_type, Tesk::POPUP_DIFFICULTY);
      Quit();
      return;
    }
    Continue();
    if (HasFatalFailure()) return;
    Tesk::MiniGame* aGame = mApp->getMiniGame();
    if (thePlace.mResumes == Resumes::kAsLeft && wasInMiniGame) {
      ASSERT_TRUE(Until([&] { return Shown(aGame) && aGame->getGameState() == 3; }));
      ExpectAsLeft(mLeft, Take(), true);
      Quit();
      return;
    }
    UntilIntro();
    if (HasFatalFailure()) return;
    const Progress aResumed = Take();
    const LevelData* aLevel = mApp->getLevelData();
    switch (thePlace.mResumes) {
      case Resumes::kAsLeft:
        ExpectAsLeft(mLeft, aResumed, false);
        break;
      case Resumes::kNewGame:
        EXPECT_TRUE(aResumed.mInProgress);
        EXPECT_EQ(aResumed.mChapter, 1);
        EXPECT_EQ(aProfile->getDifficultyLevel(), 1);
        break;
      case Resumes::kNextChapter:
        EXPECT_EQ(aResumed.mChapter, mLeft.mChapter + 1);
        EXPECT_FALSE(aResumed.mHasSave);
        EXPECT_EQ(aResumed.mCoins, mLeft.mCoins);
        EXPECT_EQ(aResumed.mPickups, mLeft.mPickups);
        // The won chapter's grade counted.
        EXPECT_GE(aResumed.mTotalTime, mLeft.mTotalTime);
        EXPECT_GT(aResumed.mAvgGrade, 0.0f);
        EXPECT_EQ(aResumed.mToFind, aLevel->m_maxObjects);
        break;
      case Resumes::kChapterAnew:
        EXPECT_EQ(aResumed.mChapter, mLeft.mChapter);
        EXPECT_FALSE(aResumed.mHasSave);
        EXPECT_EQ(aResumed.mCoins, mLeft.mCoins);
        EXPECT_EQ(aResumed.mToFind, aLevel->m_maxObjects);
        EXPECT_EQ(static_cast<uint32_t>(aResumed.mTimer), aLevel->m_totalLevelTime);
        break;
      default:
        break;
    }
    // And on from the intro as the player goes: the chapter's map.
    IntroToMap();
    Quit();
  }

  Place mPlace{};
  Progress mLeft;
  GameApp* mApp = nullptr;
};

TEST_P(WaysOutProgram, WhatThePlayerDidResumesHoweverTheyLeft) {
  const Place& aPlace = GetParam();
  // A data folder of each case's own.
  auto Data = [&](const std::string& theWay) {
    mData = TeskTest::MakeTempDir(std::string("ways-out-") + aPlace.mName + "-" + theWay);
    setenv("XDG_DATA_HOME", mData.c_str(), 1);
    return mData + "/Orvo Soft Games/GloamHollow/";
  };
  // No save the game wrote was refused and kept aside on the way.
  auto ExpectNothingKeptAside = [](const std::string& theFolder) {
    for (const fs::directory_entry& anEntry : fs::directory_iterator(theFolder))
      EXPECT_EQ(anEntry.path().filename().string().find(".corrupt"), std::string::npos) << anEntry.path();
  };

  // Two requests may end the process: each case leaves in a process of its own, and is resumed here.
  for (size_t k = 0; aPlace.mTwice && k < std::size(kTwoRequests); ++k) {
    const TwoRequests& r = kTwoRequests[k];
    const std::string aWay = std::string(NameOf(r.mWay)) + " " + std::to_string(r.mGap) + " ms apart";
    SCOPED_TRACE(std::string(aPlace.mName) + ", " + aWay);
    const std::string aFolder = Data(aWay);
    ChildProgram::Run aRun;
    aRun.Start(
        "WaysOutChild.*",
        {{k_placeVariable, aPlace.mName}, {k_requestsVariable, std::to_string(k)}, {k_dataVariable, mData}});
    ASSERT_TRUE(aRun.Ended()) << "the run left by two requests did not end with status 0";
    const std::string aLeftText = TeskTest::ReadFile(mData + "/left.txt");
    ASSERT_FALSE(aLeftText.empty()) << "the run wrote nothing of what the player had";
    bool isInMiniGame = false;
    mLeft = Decode(aLeftText, &isInMiniGame);
    mPlace = aPlace;
    Resume(aPlace, isInMiniGame, aFolder);
    ExpectNothingKeptAside(aFolder);
    if (HasFatalFailure()) return;
  }

  for (Way aWay : {Way::kWindowClosed, Way::kQuitRequest, Way::kMenuExit}) {
    if (aWay == Way::kMenuExit && !aPlace.mHasMenu) continue;
    SCOPED_TRACE(std::string(aPlace.mName) + ", " + NameOf(aWay));
    const std::string aFolder = Data(NameOf(aWay));

    GoTo(aPlace);
    if (HasFatalFailure()) return;
    const bool isInMiniGame = Shown(mApp->getMiniGame());
    Leave(aWay);
    if (HasFatalFailure()) return;
    if (aPlace.mResumes == Resumes::kNothingSaved) {
      EXPECT_FALSE(fs::exists(aFolder + "profile.prof"));
      EXPECT_FALSE(fs::exists(aFolder + "level.sav0"));
      continue;
    }
    Resume(aPlace, isInMiniGame, aFolder);
    ExpectNothingKeptAside(aFolder);
    if (HasFatalFailure()) return;
  }
}

class WaysOutChild : public WaysOutProgram {};

// Not a test of its own: the run that the rows above leave by two requests, in a process of its own.
TEST_F(WaysOutChild, LeavesByTwoRequestsForTheRowsThatStartIt) {
  const char* aPlaceName = std::getenv(k_placeVariable);
  if (aPlaceName == nullptr) GTEST_SKIP() << "started by the rows that leave by two requests";
  const Place* aPlace = nullptr;
  for (const Place& p : kPlaces)
    if (std::string(p.mName) == aPlaceName) aPlace = &p;
  const size_t aRequests = std::strtoul(std::getenv(k_requestsVariable), nullptr, 10);
  ASSERT_TRUE(aPlace != nullptr && aRequests < std::size(kTwoRequests));
  mData = std::getenv(k_dataVariable);
  setenv("XDG_DATA_HOME", mData.c_str(), 1);
  LeaveTwiceAndEnd(*aPlace, kTwoRequests[aRequests], mData + "/left.txt");
}

// The game's sound written by SDL's disk driver, as a sound card would play it.
class WaysOutHeard : public WaysOutProgram {
 protected:
  void SetUp() override {
    WaysOutProgram::SetUp();
    if (IsSkipped()) return;
    mHeard = mData + "/heard.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", mHeard.c_str(), 1);
  }
  std::string mHeard;
};

// The emitters at work, where and what they are.
std::vector<std::string> Emitters() {
  std::vector<std::string> aList;
  for (const PARTICLE::ParticleSystem& e : PARTICLE::m_particleSystemArray)
    if (e.m_type != 0)
      aList.push_back(std::to_string(e.m_type) + "@" + std::to_string(e.m_x) + "," + std::to_string(e.m_y));
  return aList;
}

// The window closed on a won chant's results at the start of their count, with reveals still to
// award: the count is taken as the shutdown's first step, and nothing of it, nor the win's own
// tune, is heard or drawn once the window has gone.
TEST_F(WaysOutHeard, NothingIsHeardOrDrawnOnceTheWindowHasClosed) {
  GoTo({"ChantWon", Where::kWon, 2, false, false, Resumes::kNextChapter});
  if (HasFatalFailure()) return;
  ASSERT_EQ(Popup()->m_resultState, 0u);
  ASSERT_GT(Popup()->m_resultHintsLeft, 0);
  const std::vector<std::string> anEmitters = Emitters();
  ASSERT_TRUE(RequestClose());
  ASSERT_TRUE(Until([&] { return mApp->mShutdown.load(); }));
  // Taken: the next chapter is on.
  EXPECT_EQ(mApp->getProfileData()->getLevelOn(), 3);
  EXPECT_EQ(Emitters(), anEmitters);
  // What the driver writes from here on, past what it had in hand when the window went.
  const auto aClosed = fs::file_size(mHeard);
  const size_t aHandled = 64 * 1024;
  ASSERT_TRUE(TeskTest::WaitFor([&] { return fs::file_size(mHeard) > aClosed + 2 * aHandled; }))
      << "the disk driver wrote nothing more";
  const std::string aHeard = TeskTest::ReadFile(mHeard);
  EXPECT_EQ(aHeard.find_first_not_of('\0', aClosed + aHandled), std::string::npos) << "heard after the close";
}

INSTANTIATE_TEST_SUITE_P(Places, WaysOutProgram, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<Place>& theInfo) {
                           return std::string(theInfo.param.mName);
                         });

}  // namespace
