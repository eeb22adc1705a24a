// The popup box's layout per type: the heading and body, and which buttons, sliders, check
// boxes and name field a type shows, where and with which labels.
#include "game/shell/GameApp.h"
#include "game/shell/GameStrings.h"
#include "game/shell/PopupBox.h"
#include "game/shell/ProfileData.h"
#include "game/shell/ResourceIds.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "widgets/Checkbox.h"
#include "widgets/EditWidget.h"
#include "widgets/OrvoButtonWidget.h"
#include "widgets/Slider.h"
#include "widgets/WidgetManager.h"

namespace Tesk {

namespace {

// The gap between list rows as a fraction of the font's ascent.
const float ySpacing = 0.7f;

// Heading and body of each laid-out type, as the addresses of their string globals (the texts
// are read at run time). A null body leaves the body as it was: the type draws none.
struct TypeTexts {
  // Both fields are dereferenced in setSize on each layout. A null field leaves the current text
  // in place.
  wchar_t* const* mHeader;
  wchar_t* const* mBody;
};

// A type without a case returns two nulls. That covers 16, 34 to 49 and the transition sub-types.
// setSize then keeps the heading and body of the previous page. The chapter results panel composes
// its own texts.
TypeTexts textsOfType(unsigned theType) {
  switch (theType) {
    case POPUP_PLAY_MENU:
      return {&stringPopupHeaderBasic1, nullptr};
    case POPUP_DIFFICULTY:
      return {&stringChooseDiff, nullptr};
    case POPUP_HELP_OPTIONS:
      return {&stringHelpOptions, nullptr};
    case POPUP_3D_OPTIONS:
      return {&stringToggleOptions, nullptr};
    case POPUP_TITLE_OPTIONS:
    case POPUP_GAME_OPTIONS:
      return {&stringPopupOptions, nullptr};
    case POPUP_CONFIRM_OVERWRITE:
      return {&stringRUSure, &stringRUSureOverwriteContinue};
    case POPUP_STORY_LENGTH:
      return {&stringStoryType, &stringStoryTypeInfo};
    case POPUP_UNLOCKABLES:
      return {&stringUnlockables, nullptr};
    case POPUP_NEW_PROFILE:
      return {&stringProfileEntry1, nullptr};
    case POPUP_PROFILES:
      return {&stringSelectProfileMenu, nullptr};
    case POPUP_DELETE_PROFILE:
      return {&stringDeleteProfileMenu, nullptr};
    case POPUP_ALL_OBJECTS_FOUND:
      return {&stringGoodJob, &stringAllObjectsFound};
    case POPUP_LOCATION_DONE:
      return {&stringGoodJob, &stringAllLocationObjsFound};
    case POPUP_CONFIRM_DELETE:
      return {&stringRUSure, &stringRUSureDelete};
    case POPUP_CONFIRM_EXIT:
      return {&stringRUSure, &stringRUSureExitIngame};
    case POPUP_LEVEL_FAILED:
      return {&stringLevelFailed, nullptr};
    case POPUP_ALL_RUNESTONES:
      return {&stringGreatJob, &stringAllRunestonesFound};
    case POPUP_CHAPTER_OBJECTS_FOUND:
      return {&stringGreatJob, &stringAllChapterObjectsFound};
    case POPUP_NAME_EXISTS:
      return {&stringNameError, &stringNameAlreadyExists};
    case POPUP_NAME_EMPTY:
      return {&stringNameError, &stringErrorEmpty};
    case POPUP_PROFILE_ERROR:
      return {&stringProfileError, &stringCreateProfileError};
    case POPUP_NO_WINDOW_TITLE:
    case POPUP_NO_WINDOW_GAME:
      return {&stringWindowSupportError, &stringNoWindowSupportError};
    case POPUP_HELP_POTION:
      return {&stringHelp, &stringHelpMatchGame};
    case POPUP_HELP_CHANT:
      return {&stringHelp, &stringHelpWordComplete};
    case POPUP_HIGH_SCORES:
      return {&stringHighScores, nullptr};
    case POPUP_MAP_UNLOCKED:
      return {&stringMapUnlocked, &stringMapUnlockedInfo};
    case POPUP_WANDS_UNLOCKED:
      return {&stringWandsUnlocked, &stringWandsUnlockedInfo};
    case POPUP_EXTRA_HARD_UNLOCKED:
      return {&stringHardUnlocked, &stringHardUnlockedInfo};
    case POPUP_WANDS_UNLOCKED_2:
      return {&stringWandsUnlocked, &stringWandsUnlockedInfo2};
    case POPUP_FIRST_HELP_POTION:
      return {&stringHelp, &stringHelpMatchGame1stTime};
    case POPUP_FIRST_HELP_CHANT:
      return {&stringHelp, &stringHelpWordComplete1stTime};
    case POPUP_HINT_WELCOME:
      return {&stringHint, &stringHintWelcomeZq};
    case POPUP_HINT_FIND_OBJECTS:
      return {&stringHint, &stringHintFindObjects};
    case POPUP_HINT_FOUND_FIRST_OBJ:
      return {&stringHint, &stringHintFoundFirstObj};
    case POPUP_HINT_FIND_COINS:
      return {&stringHint, &stringHintFindCoins};
    case POPUP_HINT_FOUND_FIRST_COIN:
      return {&stringHint, &stringHintFoundFirstCoin};
    case POPUP_HINT_QUICKFIND:
      return {&stringHint, &stringHintQuickfind};
    case POPUP_HINT_FIRST_QUICKFIND:
      return {&stringHint, &stringHintFirstQuickfind};
    case POPUP_HINT_FAILED_PRESS:
      return {&stringWarning, &stringHintFailedPress};
    case POPUP_HINT_SHORT_TIME:
      return {&stringWarning, &stringHintShortTime};
    case POPUP_HINT_ENOUGH_OBJECTS_FOUND:
      return {&stringHint, &stringHintEnoughObjectsFound};
    case POPUP_HINT_REPEATED_MATCH3:
      return {&stringHint, &stringHintRepeatedMatch3};
    case POPUP_HINT_USING_REPEL:
      return {&stringHint, &stringHintUsingRepel};
    case POPUP_HINT_USING_REPEL2:
      return {&stringHint, &stringHintUsingRepel2};
    case POPUP_HINT_USING_REPEL_POWERUP:
      return {&stringHint, &stringHintUsingRepelPowerup};
    case POPUP_HINT_CHANT_HINT:
      return {&stringHint, &stringHintChantHint};
    case POPUP_HINT_CHANT_FAILED:
      return {&stringChantFailed, &stringHintChantFailed};
    case POPUP_HINT_RUNESTONES:
      return {&stringHint, &stringHintRunestones};
    case POPUP_HINT_FIRST_REPEL_FOUND:
      return {&stringHint, &stringHintFirstRepelFound};
    case POPUP_HINT_CHANT_CANNOT_ADD_MORE:
      return {&stringHint, &stringHintChantCannotAddMore};
    case POPUP_HINT_MAP_BUTTON:
      return {&stringHint, &stringHintMapButton};
    case POPUP_HINT_DONT_WASTE_REVEALS:
      return {&stringHint, &stringHintDontWastReveals};
    case POPUP_HINT_DUNGEON:
      return {&stringHint, &stringHintDungeon};
    case POPUP_HINT_CLICKED_ON_DISTRACTION:
      return {&stringHint, &stringHintClickedOnDistraction};
    case POPUP_HINT_COIN_REMINDER:
      return {&stringHint, &stringHintCoinReminder};
    case POPUP_HINT_INGREDIENTS_DONT_MOVE:
      return {&stringHint, &stringHintIngrediantsDontMove};
    case POPUP_HINT_CUSTOM_CURSOR:
      return {&stringHint, &stringHintCustomCursor};
    default:
      return {nullptr, nullptr};
  }
}

// setSize first hides all child widgets, so each type shows only the controls it passes here.
void showControl(Widget* theControl) {
  theControl->SetVisible(true);
  theControl->SetDisabled(false);
}

// Sets a check box's state without telling the popup.
void setChecked(Checkbox* theBox, bool checked) {
  // Because only mChecked is written, CheckboxChecked does not run. If it did, laying out the
  // options page would switch the screen mode through the full-screen box.
  theBox->mChecked = checked;
  theBox->MarkDirty();
}

}  // namespace

// Plays the appear sound, makes the popup cover the whole 800x600 screen, and centres the box
// image on (400, 300). It then hides every child and shows the controls the type names. For
// example, a box image 500 by 400 gives m_boxX 150 and m_boxY 100.
void PopupBox::setSize() {
  // One popup replacing another over the dimmed scene makes no sound; hints always chime.
  if (!GameApp::isFaded50() && !isHint()) {
    playSample(SFX_POPUPBOX_APPEAR);
  } else if (isHint()) {
    playSample(SFX_HINT);
  }
  Resize(0, 0, 800, 600);
  m_boxX = static_cast<uint16_t>(400 - m_boxImage->GetWidth() / 2);
  m_boxY = static_cast<uint16_t>(300 - m_boxImage->GetHeight() / 2);
  setWidgetsVisible(false);
  if (manager() != nullptr) manager()->SetFocus(this);

  // The label font's ascent is the one font height used by every row, bottom button and name
  // button below.
  const int h = m_buttons[0]->mFont->GetAscent();
  const TypeTexts aTexts = textsOfType(m_type);
  if (aTexts.mHeader != nullptr) m_headerText = *aTexts.mHeader;
  if (aTexts.mBody != nullptr) m_bodyText = *aTexts.mBody;
  // Replaces the confirm-exit body when progress cannot be saved or the last save failed. The text
  // is kept in m_unsavedExitText, so the m_bodyText pointer into it stays valid until the next
  // such layout.
  if (m_type == POPUP_CONFIRM_EXIT && (!m_app->canSaveProgress() || m_app->lastSaveFailed())) {
    // The game's own text promises a save that this run knows it cannot make, or whose last try
    // failed.
    m_unsavedExitText =
        !m_app->canSaveProgress()
            ? m_app->GetString("EXIT_NOT_SAVED", L"Leave the game now? Your progress cannot be saved.")
            : m_app->GetString(
                  "EXIT_SAVE_FAILED",
                  L"Leave the game now? Your progress could not be saved last time, and may not be now.");
    m_bodyText = m_unsavedExitText.c_str();
  }

  ProfileData* aProfile = m_app->getProfileData();
  auto aBottom = [&](int theIndex, const wchar_t* theLabel) {
    setBottomButton(theIndex, h, theLabel, IMAGE_OPTIONS_BOTTOM_BUTTON, IMAGE_OPTIONS_BOTTOM_BUTTON_HI);
  };
  // Lays out a list row, then moves it theDown pixels below its centred place.
  auto aList = [&](int theIndex, int theCount, const wchar_t* theLabel, int theDown) {
    setButton(theIndex, theCount, h, theLabel);
    m_buttons[theIndex]->mY += theDown;
  };

  switch (m_type) {
    case POPUP_PLAY_MENU:
      aList(0, 2, stringNewGame, 0);
      aList(1, 2, stringContinue, 0);
      aBottom(2, stringBack);
      break;
    case POPUP_DIFFICULTY: {
      const bool anExtraHard = aProfile->isExtraHardDiffUnlocked();
      // Back sits at index n, which is id 3 or 4 in ButtonDepress and matches its extra-hard test.
      const int n = anExtraHard ? 3 : 2;
      aList(0, n, stringDiff1, 0);
      aList(1, n, stringDiff2, 0);
      if (anExtraHard) aList(2, 3, stringDiff3, 0);
      aBottom(n, stringBack);
      break;
    }
    case POPUP_HELP_OPTIONS:
      // With h = 20, the pitch is 34. Row 6 of nine lands at 6*34 + 300 - 153 = 351, plus 44 gives
      // 395. Row 7 lands at 429.
      aList(6, 9, stringHowToPlay, 44);
      aList(7, 9, string3DToggle, 44);
      aBottom(8, stringBack);
      // Each check box shows the current setting before it appears.
      setChecked(m_helpBoxCheckbox, aProfile->getHelpBox());
      showControl(m_helpBoxCheckbox);
      setChecked(m_customCursorCheckbox, GameApp::s_isUsingCustomCursor);
      showControl(m_customCursorCheckbox);
      break;
    case POPUP_3D_OPTIONS:
      aBottom(1, stringBack);
      setChecked(m_3DCheckbox, m_app->is3DEnabled());
      showControl(m_3DCheckbox);
      break;
    case POPUP_TITLE_OPTIONS:
    case POPUP_GAME_OPTIONS:
      if (m_type == POPUP_TITLE_OPTIONS) {
        // The title and in-game pages use different button indexes, so their ids differ: Back is
        // id 7 on the title page and id 9 in the game page. Both pages share the sliders and the
        // full-screen box.
        aList(4, 9, stringCredits, 48);
        aList(5, 9, stringHighScores, 48);
        aBottom(6, stringBack);
      } else {
        aList(5, 9, stringHelp, 48);
        aList(6, 9, stringUnlockables, 48);
        aList(7, 9, stringExitGame, 48);
        aBottom(8, stringReturnToGame);
        setChecked(m_distractionsCheckbox, aProfile->getDistractionsOff());
        showControl(m_distractionsCheckbox);
      }
      showControl(m_musicSlider);
      showControl(m_soundSlider);
      // The full-screen box is ticked when the app is not windowed.
      setChecked(m_fullScreenCheckbox, !m_app->mIsWindowed);
      showControl(m_fullScreenCheckbox);
      break;
    case POPUP_CONFIRM_OVERWRITE:
    case POPUP_CONFIRM_DELETE:
    case POPUP_CONFIRM_EXIT:
      // All three questions share Yes at index 4 (id 5) and No at index 5 (id 6).
      aList(4, 6, stringYes, 0);
      aList(5, 6, stringNo, 0);
      break;
    case POPUP_STORY_LENGTH:
      aList(4, 6, stringStoryLongName, 0);
      aList(5, 6, stringStoryShortName, 0);
      break;
    case POPUP_UNLOCKABLES:
      // The map toggle appears only once the other map is unlocked. Its label is indexed by the
      // map in use, 0 or 1. Back is index 2 (id 3), which ButtonDepress treats as any id other
      // than 2.
      if (aProfile->isOtherMapUnlocked()) aList(1, 6, stringMapUsingToggle[aProfile->getMapUsing()], 0);
      aBottom(2, stringBack);
      break;
    case POPUP_NEW_PROFILE:
      aList(5, 6, stringCreateProfile, 0);
      // The field is emptied and given focus each time. Returning here from a name error therefore
      // starts over with an empty name.
      m_nameEdit->SetText(L"", true);
      showControl(m_nameEdit);
      if (manager() != nullptr) manager()->SetFocus(m_nameEdit);
      break;
    case POPUP_PROFILES:
    case POPUP_DELETE_PROFILE: {
      const int k = aProfile->getTotalProfilesLoaded();
      // The loop walks storage slots, skips empty ones and stops after k names. Example: with
      // slots 0 and 2 used, button 0 shows slot 0 and button 1 shows slot 2.
      for (int aSlot = 0, b = 0; aSlot < ProfileData::k_maxProfiles && b < k; ++aSlot) {
        if (!aProfile->doesProfileExist(aSlot)) continue;
        setNameButton(b++, h, aProfile->getProfileName(aSlot));
      }
      if (m_type == POPUP_PROFILES) {
        // Index k stays empty as a gap row. With k = 2, Create is index 3 (id 4), Delete is index
        // 4 (id 5) and Back is index 5 (id 6). m_buttons holds nine buttons, so this page needs k
        // to be at most five.
        aList(k + 1, k + 3, stringCreateNewProfileMenu, 0);
        aList(k + 2, k + 3, stringDeleteProfileMenu, 0);
        aBottom(k + 3, stringBack);
      } else {
        // On the delete list Back is index k, which is id k + 1, just outside the 1 to k range of
        // names.
        aBottom(k, stringBack);
      }
      break;
    }
    case POPUP_ALL_OBJECTS_FOUND:
      aList(4, 6, stringContinueSearching, 60);
      aList(5, 6, stringExitToMinigame, 64);
      break;
    case POPUP_LOCATION_DONE:
      aBottom(0, stringOK);
      break;
    case POPUP_CHAPTER_COMPLETE: {
      // The results panel lays out no buttons. Its animation restarts at state 0, and MouseDown
      // leaves the panel only once the animation reaches state 5.
      m_resultState = 0;
      m_resultHintsLeft = 0;
      m_resultTimeBonus = 0;
      // Counts the available hints among five, so m_resultHintsLeft starts between 0 and 5.
      for (int i = 0; i < 5; ++i)
        if (aProfile->isHintAvailable(i)) m_resultHintsLeft = m_resultHintsLeft + 1;
      m_bookTranslate = -540.0f;
      m_pulse = 0.0f;
      m_pulseSpeed = k_pulseSpeed;
      composeLevelCompleteTexts();
      break;
    }
    case POPUP_LEVEL_FAILED:
      aList(4, 6, stringTryAgain, 40);
      aList(5, 6, stringExitToMenu, 44);
      // Level 12 still gets the ordinary details; level 13 and above get the last-level text.
      m_bodyText =
          aProfile->getLevelOn() <= 12 ? stringLevelFailedDetails : stringLevelFailedLastLevelDetails;
      break;
    case POPUP_ALL_RUNESTONES:
    case POPUP_CHAPTER_OBJECTS_FOUND:
      // ButtonDepress ignores the id for these two types, so this single Continue is all they
      // need.
      aBottom(0, stringContinue);
      break;
    case POPUP_NAME_EXISTS:
    case POPUP_NAME_EMPTY:
    case POPUP_PROFILE_ERROR:
    case POPUP_NO_WINDOW_TITLE:
    case POPUP_NO_WINDOW_GAME:
    case POPUP_HIGH_SCORES:
    case POPUP_MAP_UNLOCKED:
    case POPUP_WANDS_UNLOCKED:
    case POPUP_EXTRA_HARD_UNLOCKED:
    case POPUP_WANDS_UNLOCKED_2:
      aBottom(0, stringBack);
      break;
    case POPUP_HELP_POTION:
    case POPUP_HELP_CHANT:
    case POPUP_FIRST_HELP_POTION:
    case POPUP_FIRST_HELP_CHANT:
      // How to Play is index 4 (id 5). OK is index 0 (id 1) and is laid out only from chapter 3
      // on.
      aList(4, 6, stringHowToPlay, 55);
      // In the first two chapters only How to Play closes the help.
      if (aProfile->getLevelOn() > 2) aBottom(0, stringOK);
      break;
    default:
      // Hints 50 to 75 get one OK. Types 34 to 49 get nothing.
      if (m_type >= POPUP_HINT_WELCOME && m_type <= POPUP_HINT_CUSTOM_CURSOR) aBottom(0, stringOK);
      break;
  }
}

// The button picture is chosen by label width: up to 46 pixels is small, up to 98 is medium, and
// wider is large. For example, a 60-pixel label gets the medium picture. The button is centred on
// x 400 at the row height from getYTextLoc.
void PopupBox::setButton(const int& theIndex, const int& theCount, const int& theFontHeight,
                         const wchar_t* theLabel) {
  OrvoButtonWidget* aButton = m_buttons[theIndex];
  const int aWidth = aButton->mFont->StringWidth(theLabel);
  if (aWidth <= 46) {
    aButton->mButtonImage = IMAGE_OPTIONS_BUTTON_SMALL;
    aButton->mHoverImage = IMAGE_OPTIONS_BUTTON_SMALL_HI;
  } else if (aWidth <= 98) {
    aButton->mButtonImage = IMAGE_OPTIONS_BUTTON_MED;
    aButton->mHoverImage = IMAGE_OPTIONS_BUTTON_MED_HI;
  } else {
    aButton->mButtonImage = IMAGE_OPTIONS_BUTTON_LARGE;
    aButton->mHoverImage = IMAGE_OPTIONS_BUTTON_LARGE_HI;
  }
  aButton->mLabel = theLabel;
  aButton->mIdleTextColor = k_baseColor;
  aButton->SetColor(OrvoButtonWidget::COLOR_LABEL, k_highlightColor);
  const int y = getYTextLoc(theIndex, static_cast<float>(theCount), static_cast<float>(theFontHeight), 300);
  const int aPicWidth = aButton->mButtonImage->GetWidth();
  aButton->Resize(400 - aPicWidth / 2, y, aPicWidth, aButton->mButtonImage->GetHeight());
  showControl(aButton);
}

// Every bottom button sits on the same line, h + 26 pixels above the box's lower edge. A type can
// therefore place only one bottom button without overlap.
void PopupBox::setBottomButton(const int& theIndex, const int& theFontHeight, const wchar_t* theLabel,
                               const Image* theImage, const Image* theOverImage) {
  OrvoButtonWidget* aButton = m_buttons[theIndex];
  aButton->mLabel = theLabel;
  aButton->mButtonImage = const_cast<Image*>(theImage);
  aButton->mHoverImage = const_cast<Image*>(theOverImage);
  aButton->mIdleTextColor = k_baseBottomColor;
  aButton->SetColor(OrvoButtonWidget::COLOR_LABEL, k_bottomHighlightColor);
  const int aWidth = theImage->GetWidth();
  aButton->Resize(400 - aWidth / 2, m_boxY + getBottomYLoc(m_boxImage, theFontHeight), aWidth,
                  theImage->GetHeight());
  showControl(aButton);
}

// Name buttons have no picture. They are as wide as the name and sit at 226 + index * (h + 10);
// with h = 20, index 2 lands at y 286.
void PopupBox::setNameButton(const int& theIndex, const int& theFontHeight, const wchar_t* theName) {
  OrvoButtonWidget* aButton = m_buttons[theIndex];
  aButton->mLabel = theName;
  aButton->mButtonImage = nullptr;
  aButton->mHoverImage = nullptr;
  aButton->SetColor(OrvoButtonWidget::COLOR_LABEL, k_baseCurrentProfileHover);
  // The current profile's name gets its own idle colour. changeProfile recolours the names after a
  // switch.
  const bool isCurrent = aButton->mLabel == m_app->getProfileData()->getProfileName();
  aButton->mIdleTextColor = isCurrent ? k_baseCurrentProfileColor : k_baseNameColor;
  const int aWidth = aButton->mFont->StringWidth(aButton->mLabel);
  aButton->Resize(400 - aWidth / 2, 226 + theIndex * (theFontHeight + 10), aWidth, theFontHeight);
  showControl(aButton);
}

// The pitch is 1.7 times the font height, and theCount rows are centred on theCentreY. With h = 20
// and theCount = 2, row 0 lands at 300 - 34 = 266 and row 1 at 300.
int PopupBox::getYTextLoc(const int& theRow, float theCount, float theFontHeight, const int& theCentreY) {
  // Rows of pitch s, the column of theCount of them centred on theCentreY.
  const float s = theFontHeight * ySpacing + theFontHeight;
  return static_cast<int>(static_cast<float>(theRow) * s + (theCentreY + s * theCount / -2.0));
}

// The result is relative to the box's top edge. A box 400 high with h = 20 gives 354, and
// setBottomButton adds m_boxY to it.
int PopupBox::getBottomYLoc(Image* theBox, int theFontHeight) {
  return theBox->GetHeight() - theFontHeight - 26;
}

}  // namespace Tesk
