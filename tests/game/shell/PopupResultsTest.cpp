// The chapter results panel: the texts composed when it opens (times, records, the time bonus,
// a clock past 99 minutes), the animation's timing update by update, the grade it raises and
// the sounds it plays, and what the panel draws in each state.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "PopupRig.h"
#include "core/MTRand.h"
#include "game/play/SideBar.h"
#include "game/shell/GameStrings.h"
#include "game/shell/GameText.h"

namespace {

using PopupTest::PopupRig;
using PopupTest::Written;
using namespace Tesk;

// Fixture on PopupRig for the chapter-complete popup: Chapter builds a profile at a given chapter
// and clock, Format renders one expected text, UpdatesUntilNextState steps the animation until its
// state moves, and GradeUps counts the grade-up sounds played since Played() was last cleared.
class PopupResults : public PopupRig {
 protected:
  // A timed chapter theChapter with theLeft hundredths left of theTotal; theUnused reveal
  // charges not used.
  void Chapter(int theChapter, unsigned theTotal, unsigned theLeft, int theUnused = 0,
               int theDifficulty = 1) {
    MakeProfile(L"Wren");
    // Difficulty 1 is the default so the chapter is timed; difficulty 0 gives untimed play, which
    // the untimed test relies on.
    mProfile->startNewGame(theDifficulty);
    while (mProfile->getLevelOn() < theChapter) mProfile->advanceLevelOn();
    // Starts the chapter with theLeft hundredths on the clock, five reveal charges and an empty
    // repel charge; the popup reads this clock as the time left.
    mProfile->setNewLevel(theLeft, 5, 0.0f);
    // Spends charges theUnused to 4, so only the first theUnused stay available: with theUnused 3,
    // charges 3 and 4 are used and the popup counts 3 left.
    for (int i = theUnused; i < 5; ++i) mProfile->levelHintUsed(i);
    // The popup takes the time used as total minus left: 90000 - 30000 = 60000 hundredths, shown
    // as 10:00.
    mLevel->m_totalLevelTime = theTotal;
  }

  // Expected texts go through the same formatter the popup uses, into a 64-unit buffer, so every
  // text compared this way must fit in that buffer.
  static std::wstring Format(const wchar_t* theFormat, const wchar_t* theValue) {
    wchar_t aBuf[64];
    GameText::formatText(aBuf, 64, theFormat, theValue);
    return aBuf;
  }

  // Updates the popup until its results state changes; returns how many updates that took.
  int UpdatesUntilNextState() {
    // Counting from 1 makes the return value include the update that changed the state; -1 after
    // 9999 updates means the state never moved, which also ends the loop in the grade-width test.
    const unsigned aState = mPopup->m_resultState;
    for (int i = 1; i < 10000; ++i) {
      mPopup->Update();
      if (mPopup->m_resultState != aState) return i;
    }
    return -1;
  }

  int GradeUps() {
    int aCount = 0;
    // Played() keeps every sound since it was last cleared, so the count is cumulative between
    // calls within one test.
    for (int aSound : Played()) aCount += aSound == SFX_GRADE_UP ? 1 : 0;
    return aCount;
  }
};

TEST_F(PopupResults, TheTimesAndTheRecordLine) {
  struct Case {
    const char* name;
    unsigned total, left;  // hundredths
    unsigned best;         // stored best, hundredths
    const wchar_t* taken;
    const wchar_t* shownBest;
    bool record;
    unsigned storedBest;
  };
  // Each row traced: 90000 - 30000 = 60000 taken against a best of 50000 (08:20) is no record;
  // 59950 taken shows 09:59, beats 70000 (11:40, the old best still shown) and is stored with its
  // hundredths; 450000 taken is 75:00 against 150:00; 600000 equal to the best is no record and
  // both show 100:00, a minute field of three digits.
  const Case kCases[] = {
      {"slower than the best", 90000, 30000, 50000, L"10:00", L"08:20", false, 50000},
      {"equal to the best is no record", 90000, 30000, 60000, L"10:00", L"10:00", false, 60000},
      {"a new record keeps its hundredths", 90000, 30050, 70000, L"09:59", L"11:40", true, 59950},
      {"75 minutes", 500000, 50000, 900000, L"75:00", L"150:00", true, 450000},
      {"100 minutes and more take three digits", 700000, 100000, 600000, L"100:00", L"100:00", false, 600000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetProfiles();
    Chapter(3, c.total, c.left);
    // Best times are indexed from 0, so chapter 3's best lives at index 2, which is read back
    // below.
    mProfile->setBestLevelTime(2, c.best);
    Open(POPUP_CHAPTER_COMPLETE);
    wchar_t aChapter[40];
    // The title takes the chapter number, here 3, into stringChapterComplete.
    GameText::formatText(aChapter, 40, stringChapterComplete, 3);
    EXPECT_STREQ(PopupBox::s_levelCompleteText1, aChapter);
    EXPECT_EQ(PopupBox::s_levelCompleteText2, Format(stringTimeTaken, c.taken));
    EXPECT_EQ(PopupBox::s_levelCompleteText3,
              Format(c.record ? stringNewRecordSpeed : stringRecordTime, c.shownBest));
    EXPECT_EQ(mPopup->m_newRecord, c.record);
    // On a record the stored best becomes the time just taken; otherwise the stored best stays as
    // it was.
    EXPECT_EQ(static_cast<unsigned>(mProfile->getBestLevelTime(2)), c.storedBest);
    // The fourth text is chapter 3's summary, table index 2, with k_ifAtFulltimeSchoolText
    // appended.
    EXPECT_EQ(PopupBox::s_levelCompleteText4, std::wstring(k_levelSummaryText[2]) + k_ifAtFulltimeSchoolText);

    // Drawn: the time line in black, the record line in green when it is one.
    DrawPopup();
    const Written* aTime = mPopup->find(PopupBox::s_levelCompleteText2);
    ASSERT_NE(aTime, nullptr);
    EXPECT_EQ(aTime->font, FONT_MEDIUM);
    EXPECT_EQ(aTime->color, Color(0, 0, 0));
    const Written* aBest = mPopup->find(PopupBox::s_levelCompleteText3);
    ASSERT_NE(aBest, nullptr);
    EXPECT_EQ(aBest->font, FONT_SMALL);
    // Green marks a new record; an ordinary best line is black like the time line.
    EXPECT_EQ(aBest->color, c.record ? Color(22, 160, 52) : Color(0, 0, 0));
    EXPECT_EQ(aBest->x, 224);
    // Laid out before it slides in: everything stands 540 pixels higher.
    EXPECT_EQ(aBest->y, 172 - 540);
  }
}

TEST_F(PopupResults, UntimedPlayShowsNoTimesAndKeepsTheOldTexts) {
  // Difficulty 0 plays untimed, so no time is measured and chapter 2's best, at index 1, must stay
  // as it was.
  Chapter(2, 90000, 30000, 0, 0);
  // Marker strings in the statics show that Open leaves both time texts untouched when there is no
  // clock.
  wcscpy(PopupBox::s_levelCompleteText2, L"old time");
  wcscpy(PopupBox::s_levelCompleteText3, L"old best");
  const unsigned aBest = static_cast<unsigned>(mProfile->getBestLevelTime(1));
  Open(POPUP_CHAPTER_COMPLETE);
  EXPECT_STREQ(PopupBox::s_levelCompleteText2, L"old time");
  EXPECT_STREQ(PopupBox::s_levelCompleteText3, L"old best");
  // No time bonus without a clock, whatever the clock holds.
  EXPECT_FALSE(mPopup->m_resultTimeBonus);
  EXPECT_EQ(static_cast<unsigned>(mProfile->getBestLevelTime(1)), aBest);
  // With no time lines drawn the grade stands at y 246, still offset by the 540 pixels of the
  // unfinished slide.
  DrawPopup();
  EXPECT_EQ(mPopup->find(L"old time"), nullptr);
  EXPECT_EQ(mPopup->find(L"old best"), nullptr);
  const Written* aGrade = mPopup->find(mApp->getGradeText());
  ASSERT_NE(aGrade, nullptr);
  EXPECT_EQ(aGrade->y, 246 - 540);
}

TEST_F(PopupResults, TheTimeBonusStartsAtTwoHundredAndFortySecondsLeft) {
  // The bonus needs at least 24000 hundredths, 240 seconds, left: 23999 earns none and 24000 earns
  // it.
  for (unsigned aLeft : {23999u, 24000u}) {
    SCOPED_TRACE(aLeft);
    ResetProfiles();
    Chapter(1, 90000, aLeft);
    Open(POPUP_CHAPTER_COMPLETE);
    EXPECT_EQ(mPopup->m_resultTimeBonus, aLeft >= 24000u);
  }
}

TEST_F(PopupResults, NothingToAwardGoesStraightToTheClick) {
  // 1000 hundredths left is below the 24000 the bonus needs, and with no unused charge nothing is
  // left to award.
  Chapter(1, 90000, 1000);
  Open(POPUP_CHAPTER_COMPLETE);
  // The book opens 540 pixels above its place, which is why positions drawn before the slide ends
  // read 540 less.
  EXPECT_EQ(mPopup->m_bookTranslate, -540.0f);
  EXPECT_EQ(mPopup->m_resultHintsLeft, 0);
  Played().clear();
  // 37 updates bring the book down to 0 and state 1; 110 more take it from 1 directly to 5,
  // skipping the award states 2 to 4, with no sound and the grade left at 0.
  EXPECT_EQ(UpdatesUntilNextState(), 37);
  EXPECT_EQ(mPopup->m_resultState, 1u);
  EXPECT_EQ(mPopup->m_bookTranslate, 0.0f);
  EXPECT_EQ(UpdatesUntilNextState(), 110);
  EXPECT_EQ(mPopup->m_resultState, 5u);
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(mProfile->getLevelGrade(), 0.0f);
}

TEST_F(PopupResults, UnusedHintsAndTheTimeBonusEachRaiseTheGradeByAHalf) {
  // Three unused charges and 30000 left (past 24000) give four awards of 0.5: three from the
  // charges, then one from the bonus, 2.0 in all.
  Chapter(1, 90000, 30000, 3);
  Open(POPUP_CHAPTER_COMPLETE);
  ASSERT_EQ(mPopup->m_resultHintsLeft, 3);
  ASSERT_TRUE(mPopup->m_resultTimeBonus);
  Played().clear();
  EXPECT_EQ(UpdatesUntilNextState(), 37);
  // The first award on entering state 2, then one every 110 updates.
  EXPECT_EQ(UpdatesUntilNextState(), 110);
  EXPECT_EQ(mPopup->m_resultState, 2u);
  EXPECT_EQ(GradeUps(), 1);
  EXPECT_EQ(mProfile->getLevelGrade(), 0.5f);
  // Each charge after the first is awarded 110 updates after the previous one, while the state
  // stays 2.
  for (int i = 0; i < 110; ++i) mPopup->Update();
  EXPECT_EQ(GradeUps(), 2);
  for (int i = 0; i < 110; ++i) mPopup->Update();
  EXPECT_EQ(GradeUps(), 3);
  EXPECT_EQ(mProfile->getLevelGrade(), 1.5f);
  // The time bonus is awarded on entering state 3; 110 updates later state 5 is reached with no
  // further sound, since no plus was set.
  EXPECT_EQ(UpdatesUntilNextState(), 110);
  EXPECT_EQ(mPopup->m_resultState, 3u);
  EXPECT_EQ(GradeUps(), 4);
  EXPECT_EQ(mProfile->getLevelGrade(), 2.0f);
  EXPECT_EQ(UpdatesUntilNextState(), 110);
  EXPECT_EQ(mPopup->m_resultState, 5u);
  EXPECT_EQ(GradeUps(), 4);
}

// A player who leaves the game on the results keeps what the click that leaves them gives,
// wherever the count stood: every award, the chapter's time and grade counted, the next chapter.
TEST_F(PopupResults, TakenAtAnyPointOfTheCountTheyGiveWhatTheClickGives) {
  // Rebuilds the same won chapter each time: two unused charges, 30000 left for the time bonus and
  // the all-objects plus, so every award state is passed.
  auto Won = [&] {
    ResetProfiles();
    SRand(7);  // the new game's runestones
    Chapter(3, 90000, 30000, 2);
    mProfile->setLevelGradePlus();
    Open(POPUP_CHAPTER_COMPLETE);
    GameApp::sm_currentFadeDirection = 4;
  };
  Won();
  while (mPopup->m_resultState != 5) mPopup->Update();
  // Moving and pressing the mouse in state 5 takes the click path; the profile bytes it leaves are
  // the reference every other path must match.
  mApp->mWidgetManager->MouseMove(400, 300);
  mApp->mWidgetManager->MouseDown(400, 300, 1);
  ASSERT_EQ(mPopup->m_subType, POPUP_TO_LEVEL_INTRO);
  const std::string aClicked = mProfile->toFileBytes();
  ASSERT_EQ(mProfile->getLevelOn(), 4);
  // Taken again once left, they give nothing more.
  mPopup->takeChapterResults();
  EXPECT_EQ(mProfile->toFileBytes(), aClicked);

  // Going by the 37- and 110-update steps the other tests check, awards land at 147, 257, 367 and
  // 477 updates and state 5 at 587, so these waits fall before the slide ends, at its end, between
  // charge awards, in the plus state and after the count has finished.
  for (int aWaited : {0, 1, 37, 200, 500, 700, 900}) {
    SCOPED_TRACE(aWaited);
    Won();
    for (int i = 0; i < aWaited; ++i) mPopup->Update();
    mPopup->takeChapterResults();
    EXPECT_EQ(mProfile->toFileBytes(), aClicked);
  }
}

TEST_F(PopupResults, TheAllObjectsBonusIsShownAndMarkedAsShown) {
  // Only the plus is set, with too little time for a bonus and no unused charge, so state 1 goes
  // directly to state 4.
  Chapter(1, 90000, 1000);
  mProfile->setLevelGradePlus();
  Open(POPUP_CHAPTER_COMPLETE);
  Played().clear();
  UpdatesUntilNextState();
  EXPECT_EQ(UpdatesUntilNextState(), 110);
  EXPECT_EQ(mPopup->m_resultState, 4u);
  EXPECT_TRUE(mProfile->getLevelGradePlusDisplayed());
  EXPECT_EQ(GradeUps(), 1);
  EXPECT_EQ(mProfile->getLevelGrade(), 0.0f) << "the plus is counted into the average, not here";
  DrawPopup();
  // The note is drawn at x 260, to the right of the grade centred on 224.
  const Written* aBonus = mPopup->find(stringAllObjectsFoundTitle);
  ASSERT_NE(aBonus, nullptr);
  EXPECT_EQ(aBonus->x, 260);
  EXPECT_EQ(aBonus->y, 251);
  EXPECT_EQ(aBonus->color, Color(250, 22, 60));
  EXPECT_EQ(UpdatesUntilNextState(), 110);
  EXPECT_EQ(mPopup->m_resultState, 5u);
}

// The grade is written centred on x 224 and a bonus is noted right of it, from x 260 (the
// reveal icon centred on 280): whichever grade stands there, it ends before the note begins.
TEST_F(PopupResults, EveryGradeEndsBeforeTheBonusNotes) {
  // Two unused charges, the bonus and the plus make the animation pass states 2, 3 and 4, each of
  // which draws its own note.
  Chapter(1, 90000, 30000, 2);
  mProfile->setLevelGradePlus();
  Open(POPUP_CHAPTER_COMPLETE);
  // Runs every state change to the end; a -1 from the helper also stops the loop, so it cannot
  // spin if the state stops moving.
  while (mPopup->m_resultState != 5 && UpdatesUntilNextState() > 0) {
  }
  ASSERT_NE(IMAGE_REVEAL_ICON, nullptr);
  const wchar_t* const kGrades[] = {stringGradeS,     stringGradeSPlus, stringGradeB,
                                    stringGradeBPlus, stringGradeA,     stringGradeAPlus};
  struct Note {
    uint8_t mState;
    const wchar_t* mText;  // null: the reveal icon
  };
  // Forcing each award state draws the note that state shows: the reveal icon for charges, the
  // time-bonus text, then the all-objects title.
  const Note kNotes[] = {{2, nullptr}, {3, stringTimeBonus}, {4, stringAllObjectsFoundTitle}};
  for (const Note& n : kNotes) {
    SCOPED_TRACE(static_cast<int>(n.mState));
    mPopup->m_resultState = n.mState;
    DrawPopup();
    const Written* aGrade = mPopup->find(mApp->getGradeText());
    ASSERT_NE(aGrade, nullptr);
    ASSERT_NE(aGrade->font, nullptr);
    // Without text the note's left edge is the icon's, centred on 280: an icon 40 wide would start
    // at 260.
    int aNoteLeft = 280 - IMAGE_REVEAL_ICON->GetWidth() / 2;
    if (n.mText != nullptr) {
      const Written* aNote = mPopup->find(n.mText);
      ASSERT_NE(aNote, nullptr);
      EXPECT_LT(aNote->y, aGrade->y + aGrade->font->GetHeight()) << "on the grade's line";
      aNoteLeft = aNote->x;
    }
    for (const wchar_t* aText : kGrades) {
      ASSERT_NE(aText, nullptr);
      const int aWidth = aGrade->font->StringWidth(aText);
      // The grade is centred, so its left edge is x - width / 2 with integer division: a 31-pixel
      // grade at 224 spans 209 to 240.
      const int aRight = aGrade->x - aWidth / 2 + aWidth;
      // Every grade text, not only the one shown, must end at least 4 pixels before the note.
      EXPECT_LE(aRight + 4, aNoteLeft) << std::string(aText, aText + std::wcslen(aText));
    }
  }
}

TEST_F(PopupResults, TheClickLinePulsesBetweenItsBounds) {
  Chapter(1, 90000, 1000);
  Open(POPUP_CHAPTER_COMPLETE);
  UpdatesUntilNextState();
  UpdatesUntilNextState();
  ASSERT_EQ(mPopup->m_resultState, 5u);
  // Starting low at 1 and high at 0 lets the first reading set both bounds.
  float aLow = 1.0f, aHigh = 0.0f;
  int aTurns = 0;
  float aSpeed = mPopup->m_pulseSpeed;
  for (int i = 0; i < 450; ++i) {
    mPopup->Update();
    aLow = std::min(aLow, mPopup->m_pulse);
    aHigh = std::max(aHigh, mPopup->m_pulse);
    // A change of speed marks a turn, and each turn must come exactly at a bound, never past it.
    if (mPopup->m_pulseSpeed != aSpeed) {
      ++aTurns;
      aSpeed = mPopup->m_pulseSpeed;
      EXPECT_TRUE(mPopup->m_pulse == 0.0f || mPopup->m_pulse == 1.0f) << mPopup->m_pulse;
    }
  }
  EXPECT_EQ(aLow, 0.0f);
  EXPECT_EQ(aHigh, 1.0f);
  EXPECT_EQ(aTurns, 4);
  // Drawn red at (1 - pulse) of 200.
  mPopup->m_pulse = 0.25f;
  DrawPopup();
  const Written* aClick = mPopup->find(stringClickAnywhere);
  ASSERT_NE(aClick, nullptr);
  EXPECT_EQ(aClick->color, Color(150, 0, 0));
  EXPECT_EQ(aClick->x, 224);
  EXPECT_EQ(aClick->y, 455);
}

TEST_F(PopupResults, ThePagesOfTheBook) {
  // After one state change the book has finished sliding, so the positions below are the page's
  // own, with no 540 offset.
  Chapter(5, 90000, 1000);
  Open(POPUP_CHAPTER_COMPLETE);
  UpdatesUntilNextState();
  // Grade 1.0 falls in the green band: not below 1, but below 2.
  mProfile->setLevelGrade(1.0f);
  DrawPopup();
  const Written* aTitle = mPopup->find(PopupBox::s_levelCompleteText1);
  ASSERT_NE(aTitle, nullptr);
  EXPECT_EQ(aTitle->font, FONT_TITLE_OPTIONS);
  EXPECT_EQ(aTitle->color, Color(22, 52, 100));
  EXPECT_EQ(aTitle->y, 100);
  const Written* aGrade = mPopup->find(mApp->getGradeText());
  ASSERT_NE(aGrade, nullptr);
  EXPECT_EQ(aGrade->color, Color(22, 160, 52));
  // Tables are indexed from 0, so chapter 5's spell is entry 4.
  const Written* aSpell = mPopup->find(k_levelSpells[4]);
  ASSERT_NE(aSpell, nullptr);
  EXPECT_TRUE(aSpell->wrapped);
  EXPECT_EQ(aSpell->x, 74);
  EXPECT_EQ(aSpell->y, 317);
  const Written* aSummary = mPopup->find(PopupBox::s_levelCompleteText4);
  ASSERT_NE(aSummary, nullptr);
  // The summary is centred on 581 with a width of 266, so its left edge is 581 - 133 = 448.
  EXPECT_EQ(aSummary->x, 581 - 133);
  EXPECT_EQ(aSummary->width, 266);
  // Chapter 5 has three job lines, 19 pixels apart from its top.
  for (int j = 0; j < 6; ++j) {
    SCOPED_TRACE(j);
    const Written* aLine = j < 3 ? mPopup->find(stringJobTexts5[j]) : nullptr;
    if (j >= 3) continue;
    ASSERT_NE(aLine, nullptr);
    EXPECT_EQ(aLine->x, 434);
    EXPECT_EQ(aLine->y, 367 + 19 * j);
  }
  int aJobLines = 0;
  // Every text at x 434 is a job line, so this counts them all, including any beyond the three
  // checked above.
  for (const Written& w : mPopup->mWritten) aJobLines += w.x == 434 ? 1 : 0;
  EXPECT_EQ(aJobLines, 3);

  // The grade's colour: red below 1, green below 2, blue from 2.
  const std::pair<float, Color> kGrades[] = {
      {0.5f, Color(220, 22, 60)}, {1.99f, Color(22, 160, 52)}, {2.0f, Color(22, 52, 100)}};
  for (const auto& aGradeCase : kGrades) {
    mProfile->setLevelGrade(aGradeCase.first);
    DrawPopup();
    const Written* w = mPopup->find(mApp->getGradeText());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->color, aGradeCase.second) << aGradeCase.first;
  }
}

TEST_F(PopupResults, AChapterOutsideTheTablesShowsNoChapterTexts) {
  // Advancing to level 13 puts the chapter outside the summary and job tables, so Open leaves the
  // summary empty and nothing is drawn in the job column.
  Chapter(1, 90000, 1000);
  while (mProfile->getLevelOn() < 13) mProfile->advanceLevelOn();
  Open(POPUP_CHAPTER_COMPLETE);
  EXPECT_STREQ(PopupBox::s_levelCompleteText4, L"");
  DrawPopup();
  for (const Written& w : mPopup->mWritten) EXPECT_NE(w.x, 434) << "no job line";
}

}  // namespace
