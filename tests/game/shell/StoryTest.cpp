// The story screen on the game's generated resources: the story intro and where it leads, the
// end of the game (runestones, the ending on its scroll, the credits) with its timings and the
// unlocks it offers, and the how-to-play pages.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "PopupRig.h"
#include "game/shell/GameStrings.h"
#include "game/shell/ScreenCalls.h"
#include "game/shell/Story.h"
#include "platform/alerts/StandardAlert.h"
#include "platform/alerts/backend/ScriptedAlertBackend.h"
#include "support/UnwritableFile.h"

namespace {

using namespace Tesk;
using PopupTest::PopupRig;
using PopupTest::Written;

// The story screen as the game has it; the texts it writes are noted on their way.
class RecordingStory : public Story {
 public:
  using Story::Story;
  // Records each plain text with its position, width, justification, font and colour, with wrapped
  // false and zero height and spacing. It then draws it through Story's own WriteString, so the
  // screen looks as it would without the recording.
  int WriteString(Graphics* g, const TeskString& theString, int x, int y, int theWidth, int theJustification,
                  bool drawString, int theOffset, int theLength) override {
    mWritten.push_back(
        {theString, x, y, theWidth, theJustification, g->GetFont(), g->GetColor(), false, 0, 0});
    return Story::WriteString(g, theString, x, y, theWidth, theJustification, drawString, theOffset,
                              theLength);
  }
  // Same record for word-wrapped text, but wrapped is true and the rect's height and the line
  // spacing are kept. The tests read x, width and spacing from these entries to check where a
  // page's text sits.
  int WriteWordWrapped(Graphics* g, const TRect<int>& theRect, const TeskString& theLine, int theLineSpacing,
                       int theJustification) override {
    mWritten.push_back({theLine, theRect.mX, theRect.mY, theRect.mWidth, theJustification, g->GetFont(),
                        g->GetColor(), true, theRect.mHeight, theLineSpacing});
    return Story::WriteWordWrapped(g, theRect, theLine, theLineSpacing, theJustification);
  }
  // Returns the first recorded text equal to theText, or null. A null argument gives null, so
  // looking for a title a page leaves out can never match an unrelated entry.
  const Written* find(const wchar_t* theText) const {
    if (theText == nullptr) return nullptr;
    for (const Written& w : mWritten)
      if (w.text == theText) return &w;
    return nullptr;
  }
  // Cleared by each DrawStory, so it holds only the texts of the latest draw. Pointers from find
  // point into it and lapse at the next clear or push.
  std::vector<Written> mWritten;
};

// The story's own calls go to the story; the states the other screens are put in are noted.
class Calls : public ScreenCalls {
 public:
  // Only the map call is passed on to the real ScreenCalls after logging. The other overrides just
  // log, so the in-game, mini-game and title screens are never really set up here. Tests check the
  // last log entry, such as "map 0".
  void setMapState(Map* theScreen, uint8_t theState) override {
    mLog.push_back("map " + std::to_string(theState));
    ScreenCalls::setMapState(theScreen, theState);
  }
  void initInGame(InGame*) override { mLog.push_back("ingame init"); }
  void setInGameState(InGame*, uint8_t theState) override {
    mLog.push_back("ingame " + std::to_string(theState));
  }
  void initMiniGame(MiniGame*) override { mLog.push_back("minigame init"); }
  void setMiniGameType(MiniGame*, uint8_t theKind) override {
    mLog.push_back("minigame type " + std::to_string(theKind));
  }
  void setMiniGameState(MiniGame*, uint8_t theState) override {
    mLog.push_back("minigame " + std::to_string(theState));
  }
  void initTitleScreen(TitleScreen*) override { mLog.push_back("title init"); }
  std::vector<std::string> mLog;
};

class StoryTest : public PopupRig {
 protected:
  // Runs the rig's setup first; on a fatal failure there it returns before touching mApp.
  void SetUp() override {
    PopupRig::SetUp();
    if (HasFatalFailure()) return;
    // Swaps the rig's story for a recording one and points m_story, mStory and mRec at the same
    // object.
    delete mStory;
    mApp->m_story = mStory = mRec = new RecordingStory(mApp.get());
    // The screen calls go to the logging Calls until TearDown puts back ScreenCalls::s_real,
    // before the rig is torn down.
    mApp->m_screenCalls = &mCalls;
    // These statics outlive each test, so they are reset here. Story type 0 is the long story; the
    // short-story test sets 1.
    Story::alreadyInited = false;
    Story::s_storyType = 0;
    MakeProfile(L"Ada");
    mProfile->startNewGame(1);
  }
  void TearDown() override {
    mApp->m_screenCalls = &ScreenCalls::s_real;
    PopupRig::TearDown();
  }

  // Updates of the screen until its fade has stopped (at most theLimit); how many it took.
  int UntilFadeStops(int theLimit = 400) {
    // The cap of theLimit updates keeps a fade that never ends from hanging the test. The count
    // returned includes the update on which the fade stopped.
    int n = 0;
    while (GameApp::isInFade() && n < theLimit) {
      mStory->Update();
      ++n;
    }
    return n;
  }
  // The story shown in theMode as its switch shows it, faded in.
  void Show(void (GameApp::*theStart)(Widget*)) {
    (mApp.get()->*theStart)(mTitle);
    ASSERT_TRUE(mApp->mWidgetManager->HasWidget(mStory));
    UntilFadeStops();
  }
  // A click at the centre of the 800 by 600 screen.
  void Click() { mStory->MouseDown(400, 300, 1); }
  int Count(int theSound) { return static_cast<int>(std::count(Played().begin(), Played().end(), theSound)); }
  bool Shown(Widget* theWidget) { return mApp->mWidgetManager->HasWidget(theWidget); }
  void DrawStory() {
    mRec->mWritten.clear();
    // Kept in mScreen, not local, so a test can read the drawn pixels afterwards.
    mScreen = std::make_unique<MemoryImage>(mApp.get());
    mScreen->Create(800, 600);
    Graphics g(mScreen.get());
    mStory->Draw(&g);
  }
  // Updates until the screen has left (its fade reached black and the switch ran).
  void UntilLeft(Widget* theNext) {
    // At most 200 updates; it stops at the first update after which theNext is shown.
    for (int i = 0; i < 200 && !Shown(theNext); ++i) mStory->Update();
  }

  // The ending run through quickly to the last update of its credits.
  void ToTheEndOfTheCredits() {
    Show(&GameApp::StartStoryFinally);
    // Shattering ends on the update after its counter reaches 1400 (see the runestone test, which
    // counts 1401 updates from 1). Setting 1400 makes this one update the last of the shattering.
    mStory->m_runestoneCounter = 1400;
    mStory->Update();
    ASSERT_EQ(mStory->m_mode, Story::MODE_END_SCROLL);
    // Clicks page by page through the ending; the cap of 20 stops a scroll that never ends.
    for (int i = 0; i < 20 && mStory->m_mode == Story::MODE_END_SCROLL; ++i) Click();
    // A nearly spent alpha, so this single update finishes the scroll's fade and switches to the
    // credits.
    mStory->m_scrollAlpha = 0.005f;
    mStory->Update();
    ASSERT_EQ(mStory->m_mode, Story::MODE_CREDITS);
    // The credits move about a tenth an update and end after 850, since 8500 updates roll them in
    // the credits test. From -849.95 the next update goes past -850, which makes it their last.
    mStory->m_creditsOffset = -849.95f;
    mStory->Update();
  }

  // The same object as mStory, typed so the tests can read what it wrote.
  RecordingStory* mRec = nullptr;
  Calls mCalls;
};

TEST_F(StoryTest, TheLongStoryTurnsThreePagesAndTheFourthClickLeavesForTheChapterIntro) {
  Show(&GameApp::StartStory);
  EXPECT_EQ(mStory->m_mode, Story::MODE_STORY_INTRO);
  EXPECT_STREQ(GameApp::databaseCurrentlyLoaded, "Story");
  DrawStory();
  const Written* aText = mRec->find(k_maxStoryText[0]);
  ASSERT_NE(aText, nullptr);
  // The long story's text sits 180 from the left, 440 wide, with 24 between lines.
  EXPECT_EQ(aText->x, 180);
  EXPECT_EQ(aText->width, 440);
  EXPECT_EQ(aText->spacing, 24);
  EXPECT_NE(mRec->find(stringClickAnywhereNoExc), nullptr);

  // Three clicks turn pages 1 to 3 at once, with no fade between them.
  for (int aPage = 1; aPage <= 3; ++aPage) {
    Click();
    EXPECT_EQ(mStory->m_page, aPage);
    EXPECT_FALSE(GameApp::isInFade());
  }
  DrawStory();
  EXPECT_NE(mRec->find(k_maxStoryText[3]), nullptr);
  // The fourth click starts leaving instead of turning, so the page stays 3.
  Click();
  EXPECT_EQ(mStory->m_page, 3);
  EXPECT_EQ(mStory->m_leaving, 1);
  EXPECT_EQ(Count(SFX_SELECT_PRESS), 4);
  // Clicks while it fades do nothing.
  mStory->Update();
  Click();
  EXPECT_EQ(Count(SFX_SELECT_PRESS), 4);
  // Starts at 1 to count the update made just above.
  int n = 1;
  while (mStory->m_mode == Story::MODE_STORY_INTRO && n < 200) {
    mStory->Update();
    ++n;
  }
  // The fade shows black (0 of 255) an update before it ends, and the switch runs then.
  EXPECT_EQ(n, 50);
  EXPECT_EQ(mStory->m_mode, Story::MODE_LEVEL_INTRO);
  EXPECT_STREQ(GameApp::databaseCurrentlyLoaded, "LevelIntro");
  EXPECT_EQ(mStory->m_leaving, 0);
  EXPECT_EQ(GameApp::s_lastFullSecond, 31);
  EXPECT_GE(mStory->m_numBlockImages, 16) << "the level intro's block and the second map's pictures";
  EXPECT_NE(mStory->m_chapterImages[11], nullptr);
}

TEST_F(StoryTest, TheShortStoryLeavesOnTheFirstClick) {
  Story::s_storyType = 1;
  Show(&GameApp::StartStory);
  DrawStory();
  EXPECT_NE(mRec->find(k_maxStoryTextShort), nullptr);
  Click();
  EXPECT_EQ(mStory->m_leaving, 1);
  EXPECT_EQ(mStory->m_page, 0);
}

TEST_F(StoryTest, TheChapterIntroLeavesForTheMapOrForTheFirstHowToPlay) {
  Show(&GameApp::StartLevelIntro);
  // A click on the page does not leave; the start button does.
  mStory->m_printer.finishPrinting();
  Click();
  EXPECT_EQ(mStory->m_leaving, 0);
  mStory->ButtonDepress(1);
  EXPECT_EQ(mStory->m_leaving, 1);
  EXPECT_EQ(Count(SFX_START_GAME), 1);
  UntilLeft(mMap);
  EXPECT_TRUE(Shown(mMap));
  EXPECT_EQ(mCalls.mLog.back(), "map 0");
}

TEST_F(StoryTest, AClickWhileTheChapterTextIsTypingFinishesIt) {
  Show(&GameApp::StartLevelIntro);
  mStory->m_printer.newString(k_maxLevelIntroText[0]);
  mStory->m_printer.setFont(FONT_SMALL);
  mStory->m_printer.setDimensions(71, 155, 310, 350, 19, -1);
  ASSERT_TRUE(mStory->m_printer.getIsPrinting());
  Click();
  EXPECT_FALSE(mStory->m_printer.getIsPrinting());
  EXPECT_EQ(Count(SFX_SELECT_PRESS), 1);
  Click();
  EXPECT_EQ(Count(SFX_SELECT_PRESS), 1);
  EXPECT_EQ(mStory->m_leaving, 0);
}

TEST_F(StoryTest, RunestonesShatterOneAfterAnotherThenTheEndingComesOnItsScroll) {
  Show(&GameApp::StartStoryFinally);
  EXPECT_EQ(mStory->m_mode, Story::MODE_END_RUNESTONES);
  const int h = IMAGE_RUNESTONE->GetHeight();
  const int w = IMAGE_RUNESTONE->GetWidth();
  // Stones 0 and 1 sit four stone heights above and below the centre line y = 300. Stones 2 and 3
  // sit two widths left and right of x = 400. Each is shifted back by half its size so that point
  // is its middle.
  EXPECT_EQ(mStory->m_runestoneY[0], 300 - 4 * h - h / 2);
  EXPECT_EQ(mStory->m_runestoneY[1], 300 + 4 * h - h / 2);
  EXPECT_EQ(mStory->m_runestoneX[2], 400 - 2 * w - w / 2);
  EXPECT_EQ(mStory->m_runestoneX[3], 400 + 2 * w - w / 2);
  Click();
  EXPECT_EQ(Count(SFX_SELECT_PRESS), 0) << "the shattering cannot be clicked away";

  // The last update of the fade-in already counted as the first of the shattering.
  EXPECT_EQ(mStory->m_runestoneCounter, 1);
  std::vector<int> aGone;  // the update at which each stone had vanished
  int n = 1;
  while (mStory->m_mode == Story::MODE_END_RUNESTONES && n < 2000) {
    mStory->Update();
    ++n;
    // Records, in order, the first update at which each stone's alpha reached 0. A stone is only
    // added once the ones before it are in the list.
    for (int i = 0; i < 4; ++i)
      if (mStory->m_runestoneAlpha[i] == 0.0f && static_cast<int>(aGone.size()) == i) aGone.push_back(n);
  }
  EXPECT_EQ(n, 1401);
  // 301 updates a stone; the next starts on the update the one before it vanished.
  EXPECT_EQ(aGone, (std::vector<int>{301, 601, 901, 1201}));
  EXPECT_EQ(Count(SFX_RUNE_DESTROY), 4);
  EXPECT_FLOAT_EQ(mStory->m_endOfGameAlpha, 1.0f);

  EXPECT_EQ(mStory->m_mode, Story::MODE_END_SCROLL);
  EXPECT_EQ(mStory->m_backImage, IMAGE_END_OF_GAME);
  EXPECT_EQ(Count(SFX_POPUPBOX_APPEAR), 1);
  // A paragraph a page, each shown whole; the click after the last one fades the scroll.
  const std::wstring anEnding = k_maxStoryFinally;
  std::wstring aShown;
  int aPages = 0;
  while (mStory->m_mode == Story::MODE_END_SCROLL && aPages < 20) {
    // Each page must already be whole when it appears. The text it shows runs from m_firstChar to
    // m_charOn, held to the ending's length. Adding the pages up must give the ending exactly,
    // with nothing missed or repeated.
    TextPrinter& p = mStory->m_printer;
    EXPECT_FALSE(p.getIsPrinting());
    aShown += anEnding.substr(p.m_firstChar, std::min<int>(p.m_charOn, anEnding.size()) - p.m_firstChar);
    ++aPages;
    Click();
  }
  EXPECT_EQ(aShown, anEnding);
  EXPECT_GE(aPages, 2);
  EXPECT_EQ(mStory->m_mode, Story::MODE_END_SCROLL_FADE);
  n = 0;
  while (mStory->m_mode == Story::MODE_END_SCROLL_FADE && n < 500) {
    mStory->Update();
    ++n;
  }
  // The scroll's fade takes 101 updates before the credits begin.
  EXPECT_EQ(n, 101);
  EXPECT_EQ(mStory->m_mode, Story::MODE_CREDITS);
  EXPECT_EQ(mStory->m_printer.m_box.mWidth, 640);
  EXPECT_TRUE(mStory->m_printer.getIsPrintingCompleted()) << "the credits are one page";
}

TEST_F(StoryTest, CreditsRollForEightThousandFiveHundredUpdatesThenLeaveForTheTitle) {
  Show(&GameApp::StartCredits);
  EXPECT_EQ(mStory->m_mode, Story::MODE_CREDITS);
  EXPECT_EQ(mStory->m_backImage, nullptr);
  DrawStory();
  // The fade-in's last update already moved them.
  int n = 1;
  while (mStory->m_leaving == 0 && n < 9000) {
    mStory->Update();
    ++n;
    // Checked once at the thousandth counted update: the printer's y is -99, a tenth of a pixel an
    // update with the fraction dropped.
    if (n == 1000) {
      EXPECT_EQ(mStory->m_printer.m_yTranslation, -99);
    }
  }
  EXPECT_EQ(n, 8501);
  EXPECT_FALSE(mPopup->mVisible) << "credits from the title screen offer nothing";
  UntilLeft(mTitle);
  EXPECT_TRUE(Shown(mTitle));
  EXPECT_EQ(mCalls.mLog.back(), "title init");
}

// The credits after the ending, at their last update, for a profile of theDifficulty and
// average grade theGrade; what the screen does then.
struct Unlock {
  int difficulty;
  float grade;
  bool extraHardBefore, wandsBefore;
  int popup;  // 0: none, the screen leaves
  bool extraHardAfter, wandsAfter;
  bool profileRefused = false;  // the profile cannot be written: the player hears it there
};

class StoryUnlock : public StoryTest, public ::testing::WithParamInterface<Unlock> {
 protected:
  void TearDown() override {
    SetAlertBackend(nullptr);
    StoryTest::TearDown();
  }
  ScriptedAlertBackend mAlerts;
};

TEST_P(StoryUnlock, TheEndOfTheCreditsOffersAtMostOneUnlock) {
  const Unlock& u = GetParam();
  // Starts the game again at the case's difficulty before its grade is set and averaged.
  mProfile->startNewGame(u.difficulty);
  mProfile->setLevelGrade(u.grade);
  mProfile->updateAvgGrade();
  if (u.extraHardBefore) mProfile->setExtraHardDiffUnlocked();
  if (u.wandsBefore) mProfile->setWandsUnlocked();
  // Both save flags are set so the test can see that the ending clears them.
  mProfile->setHasSaveFile(true);
  mProfile->setSaveInMinigame(true);
  const std::string aFile = ProfileData::getProfilePath();
  // Removes the profile so that stat below shows whether the ending wrote it.
  remove(aFile.c_str());
  std::optional<TeskTest::UnwritableFile> aRefused;
  if (u.profileRefused) {
    // Blocks the profile path from being written; Holds confirms the block took hold before the
    // run.
    aRefused.emplace(aFile);
    ASSERT_TRUE(aRefused->Holds());
  }
  // Set after setup, so only alerts raised by the ending are recorded.
  SetAlertBackend(&mAlerts);
  ASSERT_NO_FATAL_FAILURE(ToTheEndOfTheCredits());

  if (u.popup != 0) {
    EXPECT_TRUE(mPopup->mVisible);
    EXPECT_EQ(mPopup->m_type, u.popup);
    EXPECT_EQ(mPopup->m_parent, mStory);
    EXPECT_EQ(mStory->m_leaving, 0);
    EXPECT_EQ(Count(SFX_MINIGAME_PASSED), 1);
    // The credits wait under the dimmed screen.
    const float anOffset = mStory->m_creditsOffset;
    for (int i = 0; i < 60; ++i) mStory->Update();
    EXPECT_EQ(mStory->m_creditsOffset, anOffset);
  } else {
    EXPECT_FALSE(mPopup->mVisible);
    EXPECT_EQ(mStory->m_leaving, 1);
    EXPECT_EQ(Count(SFX_MINIGAME_PASSED), 0);
  }
  EXPECT_EQ(mProfile->isExtraHardDiffUnlocked(), u.extraHardAfter);
  EXPECT_EQ(mProfile->areWandsUnlocked(), u.wandsAfter);
  EXPECT_FALSE(mProfile->getHasSaveFile());
  EXPECT_FALSE(mProfile->getSaveInMinigame());
  EXPECT_FALSE(mProfile->doesLevelDataExist());
  struct stat aStat;
  EXPECT_EQ(stat(aFile.c_str(), &aStat) == 0, !u.profileRefused) << "the profile is saved";
  if (!u.profileRefused) {
    EXPECT_TRUE(mAlerts.Shown().empty());
  } else {
    ASSERT_EQ(mAlerts.Shown().size(), 1u);
    EXPECT_EQ(mAlerts.Shown()[0].mMessage, "Not saved");
    EXPECT_EQ(mAlerts.Shown()[0].mExplanation, "Your progress could not be saved in\n" + GetAppDataFolder() +
                                                   "\nWhat was saved before is kept.");
  }
}

INSTANTIATE_TEST_SUITE_P(Grades, StoryUnlock,
                         ::testing::Values(Unlock{1, 1.6f, false, false, POPUP_EXTRA_HARD_UNLOCKED, true,
                                                  false},
                                           Unlock{0, 1.6f, false, false, POPUP_WANDS_UNLOCKED, false, true},
                                           Unlock{0, 1.0f, false, false, POPUP_WANDS_UNLOCKED, false, true},
                                           Unlock{2, 1.5f, true, false, POPUP_WANDS_UNLOCKED, true, true},
                                           Unlock{1, 2.0f, true, true, 0, true, true},
                                           Unlock{1, 0.9f, false, false, 0, false, false},
                                           Unlock{1, 0.9f, false, false, 0, false, false, true}),
                         [](const ::testing::TestParamInfo<Unlock>& theInfo) {
                           // Builds a unique test name from the fields, e.g. difficulty 1 at grade
                           // 1.6f gives "difficulty1_grade16". Without the profileRefused suffix
                           // the last two cases would share a name.
                           const Unlock& u = theInfo.param;
                           return "difficulty" + std::to_string(u.difficulty) + "_grade" +
                                  std::to_string(static_cast<int>(u.grade * 10)) +
                                  (u.extraHardBefore ? "_hard" : "") + (u.wandsBefore ? "_wands" : "") +
                                  (u.profileRefused ? "_profileRefused" : "");
                         });

TEST_F(StoryTest, WithoutAPopupToOfferItTheUnlockIsKeptAndTheCreditsLeave) {
  mProfile->setLevelGrade(1.6f);
  mProfile->updateAvgGrade();
  // With no title popup to show it on, the unlock must still be kept. The popup is restored right
  // after so the rig's teardown finds it as set up.
  mTitle->m_popup = nullptr;
  ToTheEndOfTheCredits();
  mTitle->m_popup = mPopup;
  EXPECT_TRUE(mProfile->isExtraHardDiffUnlocked());
  EXPECT_EQ(mStory->m_leaving, 1) << "not left waiting on a dimmed screen";
  // Leaving has started a fade, not left the screen on a dimmed waiting state.
  EXPECT_EQ(GameApp::sm_currentFadeDirection, 1);
}

TEST_F(StoryTest, CreditsFromTheTitleChangeNoProfileData) {
  mProfile->setLevelGrade(2.0f);
  mProfile->updateAvgGrade();
  mProfile->setHasSaveFile(true);
  Show(&GameApp::StartCredits);
  // Puts the credits just before their end, as on the ending's path, so the next update is their
  // last. From the title this must change no unlock and no save flag.
  mStory->m_creditsOffset = -849.95f;
  mStory->Update();
  EXPECT_EQ(mStory->m_leaving, 1);
  EXPECT_FALSE(mPopup->mVisible);
  EXPECT_FALSE(mProfile->isExtraHardDiffUnlocked());
  EXPECT_FALSE(mProfile->areWandsUnlocked());
  EXPECT_TRUE(mProfile->getHasSaveFile());
}

TEST_F(StoryTest, AClickOnCompletedCreditsEndsThem) {
  Show(&GameApp::StartCredits);
  // The credits are printed whole from the start, so one click ends them, with a select sound.
  Click();
  EXPECT_EQ(mStory->m_leaving, 1);
  EXPECT_EQ(Count(SFX_SELECT_PRESS), 1);
}

// Relative luminance of a colour's red, green and blue.
double Luminance(int r, int g, int b) {
  // Undoes the sRGB curve: channel values up to 0.04045 of full are linear, and those above follow
  // the 2.4 power.
  auto Linear = [](int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  // Weights the linear channels by their share of brightness, green most.
  return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

// The credits rise in gold over the ending's picture: as they pass from the bottom of the screen
// to the top, the picture under the letters stays dark enough for them to read (a contrast of
// 4.5 or more under nineteen of every twenty of their pixels).
TEST_F(StoryTest, TheCreditsReadOverTheEndingPicture) {
  Show(&GameApp::StartStoryFinally);
  mStory->m_runestoneCounter = 1400;
  mStory->Update();
  for (int i = 0; i < 20 && mStory->m_mode == Story::MODE_END_SCROLL; ++i) Click();
  mStory->m_scrollAlpha = 0.005f;
  mStory->Update();
  ASSERT_EQ(mStory->m_mode, Story::MODE_CREDITS);
  ASSERT_EQ(mStory->m_backImage, IMAGE_END_OF_GAME);
  // The gold of the credits' letters, against which each background pixel is measured.
  const double aGold = Luminance(244, 201, 69);
  int aLetters = 0, aClear = 0;
  // Eighteen positions, from offset 0 to -850 in steps of 50, cover the whole rise.
  for (int anOffset = 0; anOffset >= -850; anOffset -= 50) {
    mStory->m_creditsOffset = static_cast<float>(anOffset) + 0.1f;
    mStory->Update();
    PARTICLE::resetAll(true);
    DrawStory();
    MemoryImage aBack(mApp.get());
    aBack.Create(800, 600);
    {
      Graphics g(&aBack);
      // The same background drawn alone, so that comparing it with the full draw picks out the
      // letters' pixels.
      mStory->drawStoryBack(&g, Color::White);
    }
    // Between the edge shadings, the pixels the letters changed.
    for (int y = 0; y < 600; ++y)
      for (int x = 100; x < 700; ++x) {
        // Both images are 800 wide. A pixel's blue, green and red are its low three bytes, read by
        // shifts of 0, 8 and 16.
        const uint32_t a = mScreen->GetBits()[y * 800 + x], b = aBack.GetBits()[y * 800 + x];
        int aChange = 0;
        for (int k = 0; k < 24; k += 8)
          aChange += std::abs(static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF));
        // A pixel counts as a letter only if its three channels differ from the background by at
        // least 120 in total. For example, 40 in each channel counts, but 39 in each does not.
        if (aChange < 120) continue;
        ++aLetters;
        const double aBehind = Luminance((b >> 16) & 0xFF, (b >> 8) & 0xFF, b & 0xFF);
        // The contrast ratio of gold over the background pixel, each luminance plus 0.05, must
        // reach 4.5.
        if ((aGold + 0.05) / (aBehind + 0.05) >= 4.5) ++aClear;
      }
  }
  EXPECT_GT(aLetters, 5000);
  // Compares clear against letters as 19 of every 20 by multiplying, with no division.
  EXPECT_GE(aClear * 20, aLetters * 19) << aClear << " of " << aLetters << " letter pixels read clearly";
}

TEST_F(StoryTest, HowToPlayHasFourPagesAndTheFourthNextFadesOutOnTheLast) {
  Show(&GameApp::StartHowToPlay);
  EXPECT_EQ(mStory->m_mode, Story::MODE_HOW_TO_PLAY);
  EXPECT_EQ(mStory->m_pageCount, 4);
  EXPECT_TRUE(Shown(mStory->m_nextButton));
  EXPECT_TRUE(Shown(mStory->m_exitButton));
  EXPECT_EQ(mStory->m_nextButton->mLabel, stringNextPage);
  EXPECT_EQ(mStory->m_backImage, mStory->m_blockImages[0]);
  // The left picture of each of the four pages, in order.
  const Image* const aLeft[4] = {IMAGE_HTP_INGAME_1, IMAGE_HTP_INGAME_3, IMAGE_HTP_INGAME_5,
                                 IMAGE_HTP_INGAME_7};
  for (int aPage = 0; aPage < 4; ++aPage) {
    EXPECT_EQ(mStory->m_page, aPage);
    EXPECT_EQ(mStory->m_leftImage, aLeft[aPage]);
    // The last page has no left title; the others take every second title.
    EXPECT_EQ(mStory->m_pageTitles[0], aPage == 3 ? nullptr : stringHowToPlayTitle[2 * aPage]);
    Click();  // the page itself takes no clicks
    EXPECT_EQ(mStory->m_page, aPage);
    // Button 1 is Next. On the fourth page it leaves instead of turning.
    mStory->ButtonDepress(1);
  }
  EXPECT_EQ(mStory->m_page, 3);
  EXPECT_EQ(mStory->m_leaving, 1);
  EXPECT_EQ(Count(SFX_SELECT_PRESS), 4);
  UntilLeft(mInGame);
  EXPECT_TRUE(Shown(mInGame)) << "the tutorial";
  EXPECT_EQ(mCalls.mLog.back(), "ingame 0");
  EXPECT_FALSE(Shown(mStory->m_nextButton));
  EXPECT_FALSE(Shown(mStory->m_exitButton));
  // The how-to-play's block images are released once the screen has left.
  EXPECT_EQ(mStory->m_numBlockImages, 0);
}

TEST_F(StoryTest, TheLastMainPageHasOnlyItsRightTextAtTheRecordsHeight) {
  Show(&GameApp::StartHowToPlay);
  // Three presses of Next reach the last page without leaving.
  for (int i = 0; i < 3; ++i) mStory->ButtonDepress(1);
  ASSERT_EQ(mStory->m_page, 3);
  EXPECT_EQ(mStory->m_rightImage, nullptr);
  DrawStory();
  const Written* aRight = mRec->find(stringHowToPlayText[7]);
  ASSERT_NE(aRight, nullptr);
  EXPECT_EQ(aRight->x, 436);
  EXPECT_EQ(aRight->y, 145);
  EXPECT_EQ(aRight->width, 280);
  EXPECT_EQ(aRight->spacing, 19);
  // The last page writes only its right text; the left text for it is never drawn.
  EXPECT_EQ(mRec->find(stringHowToPlayText[6]), nullptr);
  EXPECT_NE(mRec->find(stringHowToPlayTitle[7]), nullptr);
  // The grade and the first chapter's spell over the picture.
  EXPECT_NE(mRec->find(stringGradeAcheived), nullptr);
  EXPECT_NE(mRec->find(L"Repello Obscurum"), nullptr);
  EXPECT_NE(mRec->find(k_levelSpells[0]), nullptr);
}

TEST_F(StoryTest, TheExitButtonLeavesFromAnyPageWithoutASound) {
  Show(&GameApp::StartHowToPlayIngame);
  // Button 2 is Exit. From page 0 it leaves at once, without the select sound Next plays.
  mStory->ButtonDepress(2);
  EXPECT_EQ(mStory->m_leaving, 1);
  EXPECT_EQ(mStory->m_page, 0);
  EXPECT_EQ(Count(SFX_SELECT_PRESS), 0);
  UntilLeft(mMap);
  EXPECT_TRUE(Shown(mMap));
  EXPECT_EQ(mCalls.mLog.back(), "map 2") << "back to the map behind its menu";
}

TEST_F(StoryTest, HelpInsideAMiniGameShowsThatGamesTwoPagesAndReturnsToIt) {
  for (int aLevel : {3, 4}) {
    mProfile->startNewGame(1);
    // Advances from the first level to aLevel. Odd levels show the potion help and even ones the
    // chant.
    for (int i = 1; i < aLevel; ++i) mProfile->advanceLevelOn();
    // With game state 2, the help returns to the mini-game, as the log's "minigame 3" shows.
    GameApp::sm_gameState = 2;
    Show(&GameApp::StartHowToPlayIngame);
    EXPECT_EQ(mStory->m_pageCount, 2) << "level " << aLevel;
    const bool isPotion = aLevel % 2 == 1;
    EXPECT_EQ(mStory->m_leftImage, isPotion ? IMAGE_HTP_POTION_1 : IMAGE_HTP_CHANT_1);
    EXPECT_EQ(mStory->m_pageTitles[0], isPotion ? stringHowToPlayPotion[0] : nullptr);
    EXPECT_EQ(mStory->m_pageTitles[1], isPotion ? nullptr : stringHowToPlayChant[0]);
    DrawStory();
    EXPECT_NE(mRec->find(mStory->m_pageTexts[0]), nullptr);
    mStory->ButtonDepress(1);
    EXPECT_EQ(mStory->m_leftImage, isPotion ? IMAGE_HTP_POTION_3 : IMAGE_HTP_CHANT_3);
    mStory->ButtonDepress(1);
    EXPECT_EQ(mStory->m_leaving, 1);
    UntilLeft(mMiniGame);
    EXPECT_TRUE(Shown(mMiniGame));
    EXPECT_EQ(mCalls.mLog.back(), "minigame 3");
    // Removed so that on the next round UntilLeft waits for the mini-game to be shown again.
    mApp->mWidgetManager->RemoveWidget(mMiniGame);
  }
}

TEST_F(StoryTest, HelpFromALocationReturnsToIt) {
  // State 1 gives the four main pages, and exit returns to the location ("ingame 3").
  GameApp::sm_gameState = 1;
  Show(&GameApp::StartHowToPlayIngame);
  EXPECT_EQ(mStory->m_pageCount, 4);
  mStory->ButtonDepress(2);
  UntilLeft(mInGame);
  EXPECT_TRUE(Shown(mInGame));
  EXPECT_EQ(mCalls.mLog.back(), "ingame 3");
}

TEST_F(StoryTest, OtherLanguagesWriteTheTextsBakedIntoTheEnglishPictures) {
  TeskAppBase::s_languageUsing = 3;
  Show(&GameApp::StartHowToPlay);
  // In this language the Next button sits at y = 470.
  EXPECT_EQ(mStory->m_nextButton->mY, 470);
  mStory->ButtonDepress(1);
  DrawStory();
  EXPECT_NE(mRec->find(stringBakedSidebarRepel), nullptr);
  const Written* aLeft = mRec->find(stringHowToPlayText[2]);
  ASSERT_NE(aLeft, nullptr);
  EXPECT_EQ(aLeft->x, 64);
  EXPECT_EQ(aLeft->width, 320);
  EXPECT_EQ(aLeft->spacing, 17);
  // Picks the entry for title 3 at y = 98. It must be word-wrapped and start at x = 426.
  const auto aTitle = std::find_if(mRec->mWritten.begin(), mRec->mWritten.end(), [](const Written& w) {
    return w.text == stringHowToPlayTitle[3] && w.y == 98;
  });
  ASSERT_NE(aTitle, mRec->mWritten.end());
  EXPECT_TRUE(aTitle->wrapped);
  EXPECT_EQ(aTitle->x, 426);
}

}  // namespace
