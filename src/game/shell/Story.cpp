// The story screen and its modes: the story intro, the end of the game and the credits; the
// how-to-play and chapter-intro pages are its other modes.
#include "game/shell/Story.h"

#include <memory>

#include "app/TeskAppBase.h"
#include "core/Common.h"
#include "display/DDImage.h"
#include "game/play/LevelData.h"
#include "game/shell/AppAccess.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameStrings.h"
#include "game/shell/PopupBox.h"
#include "game/shell/ProfileData.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenImages.h"
#include "game/shell/TitleScreen.h"
#include "game/shell/ZqMusic.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Particles.h"
#include "resources/ImageLib.h"
#include "widgets/OrvoButtonWidget.h"
#include "widgets/WidgetManager.h"

namespace Tesk {

namespace {

// Index of the last long-intro page: pages 0 to 3 are shown, and a press on page 3 leaves.
constexpr int k_lastLongStoryPage = 3;
constexpr int k_runestoneParticleType = 19;
// Updates the runestone phase lasts before the end scroll takes over; the four stones break at
// updates 1, 300, 600 and 900, well inside it.
constexpr int k_runestoneUpdates = 1400;
// Credits offset below which the credits end; the offset falls by 10 times k_fadeSpeed each
// update.
constexpr float k_creditsEnd = -850.0f;
// Lowest average grade that unlocks the extra hard difficulty in earnedUnlock.
constexpr float k_extraHardGrade = 1.5f;
// Lowest average grade that unlocks the wands, checked only when extra hard is not earned.
constexpr float k_wandsGrade = 1.0f;
const Color k_buttonHoverColor(36, 12, 10);
const Color k_buttonLabelColor(146, 49, 41);
const Color k_storyTextColor(244, 201, 69);

// The spells of chapters 1-12 as the chapter intro names them.
const wchar_t* const k_spellNames[12] = {L"Repello Obscurum",        L"ostendo sum quis est occultus",
                                         L"Repello Vomica Obscurum", L"Saeta Incrementum",
                                         L"Ostendo Campester Tres",  L"Periculosus Illusion",
                                         L"Tabernus Unus Pes",       L"Mutatio",
                                         L"Ostendo Sum Max Vox",     L"Vigoratus Rememdium",
                                         L"Incendia Tutela",         L"Vetus Lingua"};

// These return 0 for a missing image, so the layout and centring code never dereferences null.
int imageWidth(Image* theImage) { return theImage != nullptr ? theImage->GetWidth() : 0; }
int imageHeight(Image* theImage) { return theImage != nullptr ? theImage->GetHeight() : 0; }

// Buttons sit lower for the languages whose labels run taller.
int buttonY() {
  const int aLanguage = TeskAppBase::s_languageUsing;
  return aLanguage == 2 || aLanguage == 3 || aLanguage == 5 || aLanguage == 7 ? 470 : 460;
}

}  // namespace

// Shared by every Story: s_storyType chooses the short or long intro, and alreadyInited makes Init
// fill the text tables and button hooks only once per process.
uint8_t Story::s_storyType = 0;
bool Story::alreadyInited = false;
Story::TextPair Story::k_maxLevelIntroTextTitle[13] = {};
Story::TextPair Story::k_goalString[13] = {};
wchar_t Story::s_goalStringBuffer[512] = {};

Story::Story(GameApp* theApp)
    : m_page(0),
      m_mode(0),
      m_scrollAlpha(0.0f),
      m_creditsOffset(0.0f),
      m_endOfGameAlpha(0.0f),
      m_runestoneX(),
      m_runestoneY(),
      m_runestoneAlpha(),
      m_runestoneCounter(0),
      m_leaving(0),
      m_backImage(nullptr),
      m_app(theApp),
      m_popup(nullptr),
      m_nextButton(nullptr),
      m_exitButton(nullptr),
      m_chapterImages(),
      m_introSlots(),
      m_chapterPair(nullptr),
      m_goalPair(nullptr),
      m_goalLabelY(0),
      m_pageCount(0),
      m_pageTitles(nullptr),
      m_pageTexts(nullptr),
      m_leftImage(nullptr),
      m_rightImage(nullptr),
      m_blockImages(),
      m_numBlockImages(0) {}

// Only the two buttons and the block images are deleted here; the popup, taken from the title
// screen, is not.
Story::~Story() {
  delete m_nextButton;
  delete m_exitButton;
  deleteBlockImages();
}

// Can run more than once: the shared tables are filled on the first call only, the popup is looked
// up again on each call, and the buttons are made only once per screen.
void Story::Init() {
  if (!alreadyInited) {
    alreadyInited = true;
    initHowToPlayTables();
    for (int i = 0; i < 13; ++i) {
      k_maxLevelIntroTextTitle[i] = {stringChapStrings[i], stringChapTitles[i]};
      // Chapters at indexes 0 to 11 take their goal title from k_spellNames; index 12 takes
      // stringFinalChapterGoal.
      k_goalString[i] = {i < 12 ? k_spellNames[i] : stringFinalChapterGoal, stringGoalText[i]};
    }
    // The chapter intro's start button draws its glow through this.
    OrvoButtonWidget::s_drawAnimation = [](ANIM::AnimationBasic* theAnim, Graphics* g, int dx, int dy,
                                           float theFade) {
      g->SetColorizeImages(true);
      theAnim->drawTranslated(g, dx, dy, theFade);
    };
    OrvoButtonWidget::s_drawParticles = [](Graphics* g, const float& theAlpha, Widget* theOwner) {
      PARTICLE::draw(g, theAlpha, theOwner);
    };
  }
  TitleScreen* aTitle = m_app != nullptr ? m_app->getTitleScreen() : nullptr;
  m_popup = aTitle != nullptr ? aTitle->getPopupWidget() : nullptr;
  // The buttons belong to this screen; a test that starts the process's tables again keeps them.
  if (m_nextButton != nullptr) return;
  m_nextButton = new OrvoButtonWidget(1, this);
  m_nextButton->SetFont(FONT_TITLE_OPTIONS);
  m_nextButton->mDoFinger = true;
  m_nextButton->SetColor(OrvoButtonWidget::COLOR_HOVER_TINT, k_buttonHoverColor);
  m_nextButton->SetColor(OrvoButtonWidget::COLOR_LABEL, k_buttonLabelColor);

  m_exitButton = new OrvoButtonWidget(2, this);
  m_exitButton->SetFont(FONT_INTRO_TEXT);
  if (stringExit != nullptr) m_exitButton->mLabel = stringExit;
  m_exitButton->mDoFinger = true;
  m_exitButton->SetColor(OrvoButtonWidget::COLOR_HOVER_TINT, k_buttonHoverColor);
  m_exitButton->SetColor(OrvoButtonWidget::COLOR_LABEL, k_buttonLabelColor);
  // The exit button is centred on x 224 using the title font's width, so a label 100 pixels wide
  // starts at x 174.
  const int w = FONT_TITLE_OPTIONS != nullptr ? FONT_TITLE_OPTIONS->StringWidth(m_exitButton->mLabel) : 0;
  const int h = FONT_TITLE_OPTIONS != nullptr ? FONT_TITLE_OPTIONS->GetAscent() : 0;
  m_exitButton->Resize(224 - w / 2, buttonY(), w, h);
}

ProfileData* Story::profile() { return profileOf(m_app); }

int Story::profileLevel() {
  ProfileData* aProfile = profile();
  return aProfile != nullptr ? aProfile->getLevelOn() : 0;
}

void Story::loadBlockImages() {
  deleteBlockImages();
  // The page background, the glow, the start label and its hover image; then the 12 chapter
  // pictures, which the map shows too. Each block gives what is drawn of it, no more, so that a
  // longer first block does not move the pictures.
  const char* const aBlocks[2] = {"builddata/levelintroblock.tgab", "builddata/map2block.tgab"};
  const int aNeeded[2] = {4, 12};
  // Each block's room equals its need, so when both load in full, slots 0 to 3 hold the first
  // block and slots 4 to 15 the chapter pictures; m_numBlockImages advances by whatever each call
  // returns.
  for (int i = 0; i < 2; ++i)
    m_numBlockImages +=
        appendImageBlock(m_app, aBlocks[i], m_blockImages + m_numBlockImages, aNeeded[i], aNeeded[i]);
}

// Resetting the count makes blockImage return null for every index and lets the next load start
// again at slot 0.
void Story::deleteBlockImages() {
  freeImages(m_blockImages, m_numBlockImages);
  m_numBlockImages = 0;
}

Image* Story::blockImage(int theIndex) { return imageAt(m_blockImages, m_numBlockImages, theIndex); }

// Runs each time the screen is shown, in any mode, so all per-visit state is reset here: the page,
// the back image, the particles and the look of the reused buttons.
void Story::AddedToManager(WidgetManager* theManager) {
  // Covers a screen that is added before Init has run; both buttons are dereferenced below.
  if (m_nextButton == nullptr) Init();
  m_page = 0;
  m_backImage = nullptr;
  PARTICLE::resetAll(true);
  Widget::AddedToManager(theManager);

  const bool isPageMode =
      m_mode == MODE_HOW_TO_PLAY || m_mode == MODE_HOW_TO_PLAY_INGAME || m_mode == MODE_LEVEL_INTRO;
  // Outside the page modes no block images are loaded, so blockImage, and with it every chapter
  // picture below, comes out null.
  if (isPageMode) loadBlockImages();

  // The next button is shared across modes, so the label, hover image, animation and fade left by
  // the previous mode are cleared before this mode sets it up.
  OrvoButtonWidget* n = m_nextButton;
  n->mHoverImage = nullptr;
  n->mLabel.clear();
  n->setFadeFloat(0.0f);
  n->resetHoverAlpha();
  n->setAnimation(nullptr);
  n->SetVisible(true);
  n->SetDisabled(false);
  n->SetColor(OrvoButtonWidget::COLOR_HOVER_TINT, k_buttonHoverColor);
  n->SetColor(OrvoButtonWidget::COLOR_LABEL, k_buttonLabelColor);
  OrvoButtonWidget* e = m_exitButton;
  e->SetVisible(true);
  e->SetDisabled(false);
  e->setFadeFloat(0.0f);
  e->resetHoverAlpha();
  e->setAnimation(nullptr);

  switch (m_mode) {
    case MODE_HOW_TO_PLAY:
    case MODE_HOW_TO_PLAY_INGAME:
      howToPlayAdded(theManager);
      break;
    case MODE_LEVEL_INTRO:
      levelIntroAdded();
      break;
    default:
      break;
  }
  // Only the story intro and the chapter intro add the next button here, and they switch its hover
  // tint from the dark colour set above to white.
  if (m_mode == MODE_STORY_INTRO || m_mode == MODE_LEVEL_INTRO) {
    ProfileData* aProfile = profile();
    const int aLevel = profileLevel();
    // A profile on level 0 starts at location 0.
    if (aLevel == 0 && m_app != nullptr) m_app->setLocationAt(0);
    LevelData* aLevelData = m_app != nullptr ? m_app->getLevelData() : nullptr;
    // A chapter without its locations would show an empty map whose every object counts as
    // found: it ends the game as a resource that cannot be loaded does.
    if (m_mode == MODE_LEVEL_INTRO && aLevelData != nullptr && aProfile != nullptr &&
        !aLevelData->load(aLevel, aProfile->getHasSaveFile()))
      m_app->dataFailure(
          StrFormat("Failed to load chapter %d: %s", aLevel, aLevelData->getLoadError().c_str()));
    GameApp::s_lastFullSecond = 31;
    n->SetColor(OrvoButtonWidget::COLOR_HOVER_TINT, Color::White);
    theManager->AddWidget(n);
  }

  // The chapter pictures come from slots 4 to 15, after the four level-intro images; any slot that
  // was not loaded gives null.
  for (int i = 0; i < 12; ++i) m_chapterImages[i] = blockImage(4 + i);
  // The popup is attached hidden and disabled; showUnlockPopup is what reveals it at the end of
  // the credits.
  if (m_popup != nullptr) {
    theManager->AddWidget(m_popup);
    m_popup->setParent(this);
    m_popup->SetVisible(false);
    m_popup->SetDisabled(true);
  }
  GameApp::setFade(0);
  // SetPage comes after all set-up, so the mode's first page finds the loaded images and the reset
  // buttons.
  SetPage();
  // Clearing m_leaving keeps a leave left over from the previous visit from firing in Update.
  m_leaving = 0;
}

// Every pointer into the block images is cleared before they are deleted, so no field keeps a
// freed image; widgets are removed only when present, because not every mode adds them.
void Story::RemovedFromManager(WidgetManager* theManager) {
  Widget::RemovedFromManager(theManager);
  m_glowAnim.clear();
  if (m_nextButton != nullptr && theManager->HasWidget(m_nextButton)) theManager->RemoveWidget(m_nextButton);
  if (m_popup != nullptr && theManager->HasWidget(m_popup)) theManager->RemoveWidget(m_popup);
  if (m_exitButton != nullptr && theManager->HasWidget(m_exitButton)) theManager->RemoveWidget(m_exitButton);
  for (Image*& anImage : m_chapterImages) anImage = nullptr;
  for (IntroSlot& aSlot : m_introSlots) aSlot.m_image = nullptr;
  m_backImage = m_leftImage = m_rightImage = nullptr;
  deleteBlockImages();
}

// Lays out the current mode's page; it is called on entry, on page turns, and when Update or
// updateRunestones changes the mode.
void Story::SetPage() {
  switch (m_mode) {
    case MODE_END_RUNESTONES: {
      m_backImage = nullptr;
      for (float& anAlpha : m_runestoneAlpha) anAlpha = 1.0f;
      m_runestoneCounter = 0;
      m_endOfGameAlpha = 0.0f;
      const int w = imageWidth(IMAGE_RUNESTONE);
      const int h = imageHeight(IMAGE_RUNESTONE);
      // The four stones form a cross around 400,300: stones 0 and 1 sit four heights above and
      // below, stones 2 and 3 two widths left and right. With a 40 by 40 stone, stone 0 is at
      // 380,120 and stone 2 at 300,280.
      const int aX[4] = {400 - w / 2, 400 - w / 2, 400 - 2 * w - w / 2, 400 + 2 * w - w / 2};
      const int aY[4] = {300 - 4 * h - h / 2, 300 + 4 * h - h / 2, 300 - h / 2, 300 - h / 2};
      for (int i = 0; i < 4; ++i) {
        m_runestoneX[i] = static_cast<uint16_t>(aX[i]);
        m_runestoneY[i] = static_cast<uint16_t>(aY[i]);
      }
      break;
    }
    case MODE_END_SCROLL:
      // The end scroll's text is completed at once with finishPrinting, and the player turns its
      // pages by clicking.
      m_printer.setDimensions(100, 35, 600, 90, 24, 0);
      m_printer.setColor(Color(28, 38, 4));
      m_printer.setFont(FONT_INTRO_TEXT);
      m_printer.newString(k_maxStoryFinally);
      m_printer.finishPrinting();
      m_scrollAlpha = 1.0f;
      // Setting the end-of-game back image is what marks the credits that follow as the ending,
      // through isEndOfGame.
      m_backImage = IMAGE_END_OF_GAME;
      playSampleOf(m_app, SFX_POPUPBOX_APPEAR);
      break;
    case MODE_CREDITS:
      // The credits start with the scroll image invisible and the offset at 0; Update then moves
      // them up.
      m_scrollAlpha = 0.0f;
      m_creditsOffset = 0.0f;
      m_printer.setDimensions(80, 140, 640, 2000, 36, 0);
      m_printer.setColor(k_storyTextColor);
      m_printer.setFont(FONT_INTRO_TEXT);
      m_printer.newString(k_endGameCredits);
      m_printer.finishPrinting();
      break;
    case MODE_HOW_TO_PLAY:
    case MODE_HOW_TO_PLAY_INGAME:
      howToPlaySetPage();
      break;
    case MODE_LEVEL_INTRO:
      levelIntroSetPage();
      break;
    default:
      break;
  }
}

// Called from Update once a started leave has faded out, and picks the next screen by mode. The
// runestone and scroll modes have no case here because they lead on to the credits instead.
void Story::leave() {
  if (m_app == nullptr) return;
  switch (m_mode) {
    case MODE_STORY_INTRO:
      m_app->StartLevelIntro(this);
      break;
    case MODE_CREDITS:
      m_app->StartTitleScreen(this);
      break;
    case MODE_HOW_TO_PLAY:
      m_app->StartTutorial(this);
      break;
    case MODE_HOW_TO_PLAY_INGAME:
      // The in-game help returns to where it was opened from: the map if that applies, else a
      // location, else the mini game.
      if (m_app->ingameInMap())
        m_app->ReturnToMap(this);
      else if (m_app->ingameInLocation())
        m_app->ReturnToInGame(this);
      else
        m_app->ReturnToMiniGame(this);
      break;
    case MODE_LEVEL_INTRO:
      // On level 0 the chapter intro leads to how-to-play before the map.
      if (profileLevel() != 0)
        m_app->StartMap(this);
      else
        m_app->StartHowToPlay(this);
      break;
    default:
      break;
  }
}

// The stones fade one at a time, in order: stones already gone are skipped, and the first visible
// one is lowered and stops the loop while it still shows. When it reaches 0 it is clamped, and the
// next stone starts fading in the same update.
void Story::updateRunestones() {
  for (float& anAlpha : m_runestoneAlpha) {
    if (anAlpha <= 0.0f) continue;
    anAlpha -= k_runestoneFadeSpeed;
    if (anAlpha > 0.0f) break;
    anAlpha = 0.0f;
  }
  // The counter rises before the checks, so the first update sees 1 and fires the first stone's
  // particles and sound.
  ++m_runestoneCounter;
  m_endOfGameAlpha += k_eofGameFadeSpeed;
  if (m_endOfGameAlpha > 1.0f) m_endOfGameAlpha = 1.0f;
  const int aStarts[4] = {1, 300, 600, 900};
  for (int i = 0; i < 4; ++i) {
    if (m_runestoneCounter != aStarts[i]) continue;
    const int w = imageWidth(IMAGE_RUNESTONE);
    const int h = imageHeight(IMAGE_RUNESTONE);
    PARTICLE::createSystem(m_runestoneX[i] + w / 2, m_runestoneY[i] + h / 2, k_runestoneParticleType, 0,
                           nullptr);
    playSampleOf(m_app, SFX_RUNE_DESTROY);
  }
  // From update 1401 on, the ending moves to the end scroll.
  if (m_runestoneCounter > k_runestoneUpdates) {
    m_mode = MODE_END_SCROLL;
    SetPage();
  }
}

void Story::Update() {
  GameApp::updateFade();
  const float aFade = GameApp::getFadeColorFloat();
  if (m_nextButton != nullptr) m_nextButton->setFadeFloat(aFade);
  if (m_exitButton != nullptr) m_exitButton->setFadeFloat(aFade);
  Widget::Update();
  // A leave started by startLeaving completes only when the fade colour, which Draw uses as its
  // tint, reaches 0.
  if (m_leaving != 0 && GameApp::getFadeColor() == 0) leave();
  if (!m_glowAnim.isInactive()) m_glowAnim.update();
  // Each mode's own progress waits while a fade is running, but the button fades and particles
  // keep updating.
  if (!GameApp::isInFade()) {
    switch (m_mode) {
      case MODE_END_RUNESTONES:
        updateRunestones();
        break;
      case MODE_END_SCROLL:
      case MODE_LEVEL_INTRO:
        m_printer.Update();
        break;
      // The scroll fades by k_fadeSpeed per update, and the credits take over once it is gone.
      case MODE_END_SCROLL_FADE:
        m_scrollAlpha -= k_fadeSpeed;
        if (m_scrollAlpha <= 0.0f) {
          m_mode = MODE_CREDITS;
          SetPage();
        }
        break;
      case MODE_CREDITS:
        // The credits hold still while GameApp reports the screen as half faded.
        if (GameApp::isFaded50()) break;
        m_creditsOffset -= 10.0f * k_fadeSpeed;
        m_printer.Update();
        m_printer.setYTranslation(static_cast<int>(m_creditsOffset));
        if (m_creditsOffset < k_creditsEnd) endCredits();
        break;
      default:
        break;
    }
  }
  PARTICLE::update();
  // Shared by all Story instances: adding 0.6 reaches 1.2 on every second update, so the screen is
  // marked dirty every other update.
  static float sRedraw = 0.0f;
  sRedraw += 0.6f;
  if (sRedraw >= 1.0f) {
    sRedraw = 0.0f;
    MarkDirty();
  }
  zqMusic.update();
}

// Only single clicks count: in the story intro, the end scroll and the credits a click acts as the
// next button, and in the chapter intro it completes the text being printed.
void Story::MouseDown(int x, int y, int theClickCount) {
  if (GameApp::isInFade()) return;
  Widget::MouseDown(x, y, theClickCount);
  if (theClickCount != 1) return;
  switch (m_mode) {
    case MODE_STORY_INTRO:
    case MODE_END_SCROLL:
    case MODE_CREDITS:
      pressCaptured(1);
      break;
    case MODE_LEVEL_INTRO:
      if (m_printer.getIsPrinting()) {
        playSampleOf(m_app, SFX_SELECT_PRESS);
        m_printer.finishPrinting();
      }
      break;
    default:
      break;
  }
}

void Story::ButtonDepress(int theId) {
  // Button presses are ignored during a fade, like clicks.
  if (GameApp::isInFade()) return;
  pressCaptured(theId);
}

// Starts the fade-out; Update calls leave once it completes.
void Story::startLeaving() {
  GameApp::setFade(1);
  m_leaving = 1;
}

void Story::pressCaptured(int theId) {
  auto aPlay = [this](int theSound) { playSampleOf(m_app, theSound); };
  switch (m_mode) {
    case MODE_STORY_INTRO:
      if (theId != 1) break;
      aPlay(SFX_SELECT_PRESS);
      // The short story (s_storyType 1) leaves on its first press, while the long one steps
      // through pages 0 to 3 first.
      if (m_page >= k_lastLongStoryPage || s_storyType == 1) {
        startLeaving();
      } else {
        ++m_page;
        SetPage();
      }
      break;
    case MODE_END_SCROLL:
      if (theId != 1) break;
      aPlay(SFX_SELECT_PRESS);
      // Each press first completes the page being printed, then turns to the next page, and only
      // on the last completed page starts the scroll's fade.
      if (m_printer.getIsPrinting()) {
        m_printer.finishPrinting();
      } else if (!m_printer.getIsPrintingCompleted()) {
        m_printer.moveToNextPage();
        m_printer.finishPrinting();
      } else {
        m_mode = MODE_END_SCROLL_FADE;
      }
      break;
    case MODE_CREDITS:
      aPlay(SFX_SELECT_PRESS);
      if (m_printer.getIsPrinting()) {
        m_printer.finishPrinting();
      } else if (!m_printer.getIsPrintingCompleted()) {
        m_printer.moveToNextPage();
      } else {
        endCredits();
      }
      break;
    case MODE_HOW_TO_PLAY:
    case MODE_HOW_TO_PLAY_INGAME:
      if (theId == 1) {
        aPlay(SFX_SELECT_PRESS);
        ++m_page;
        // Past the last page, the page is held at the last one so the page drawn while fading out
        // stays in range: with 5 pages, a press on page 4 makes 5, which is set back to 4. With no
        // pages it stays 0.
        if (m_page >= m_pageCount) {
          m_page = static_cast<uint8_t>(m_pageCount > 0 ? m_pageCount - 1 : 0);
          startLeaving();
        } else {
          SetPage();
        }
      } else if (theId == 2) {
        // Id 2, the exit button, leaves from any page.
        startLeaving();
      }
      break;
    case MODE_LEVEL_INTRO:
      if (theId != 1) break;
      startLeaving();
      aPlay(SFX_START_GAME);
      break;
    default:
      break;
  }
}

// True only while the back image is the end-of-game image, which the end scroll sets and
// AddedToManager and the runestone page clear; a missing image gives false.
bool Story::isEndOfGame() { return m_backImage != nullptr && m_backImage == IMAGE_END_OF_GAME; }

void Story::showUnlockPopup(uint8_t theType) {
  // Without the popup the dimmed credits would wait for a button that is not there.
  if (m_popup == nullptr) {
    startLeaving();
    return;
  }
  m_popup->SetDisabled(false);
  m_popup->SetVisible(true);
  m_popup->setType(theType);
  m_popup->setParent(this);
  GameApp::setFade(2);
}

// Gives at most one unlock per call, extra hard first. Extra hard needs a non-zero difficulty and
// an average of 1.5 or more; otherwise the wands need 1.0 or more. With an average of 1.2 and the
// wands still locked, the result is the wands popup.
uint8_t Story::earnedUnlock(ProfileData* theProfile) {
  const float aGrade = theProfile->getGameAvgGrade();
  if (!theProfile->isExtraHardDiffUnlocked() && theProfile->getDifficultyLevel() != 0 &&
      aGrade >= k_extraHardGrade)
    return POPUP_EXTRA_HARD_UNLOCKED;
  if (!theProfile->areWandsUnlocked() && aGrade >= k_wandsGrade) return POPUP_WANDS_UNLOCKED;
  return 0;
}

// Only the two popup types change the profile; 0 or any other value does nothing.
void Story::giveUnlock(ProfileData* theProfile, uint8_t theUnlock) {
  if (theUnlock == POPUP_EXTRA_HARD_UNLOCKED) theProfile->setExtraHardDiffUnlocked();
  if (theUnlock == POPUP_WANDS_UNLOCKED) theProfile->setWandsUnlocked();
}

// Clears the save file, the mini-game save and the level data so no save is left to continue from,
// then writes the profile through the app when there is one.
void Story::endGame(ProfileData* theProfile) {
  theProfile->setHasSaveFile(false);
  theProfile->setSaveInMinigame(false);
  theProfile->setNoLevelData();
  if (m_app != nullptr)
    m_app->writeProfile(true);
  else
    theProfile->saveProfile();
}

// The unlock popup is offered only at the ending and only outside a fade; otherwise the screen
// leaves at once. In both cases the ending then closes the save, after giveUnlock has recorded any
// unlock.
void Story::endCredits() {
  ProfileData* aProfile = profile();
  const bool isEnding = isEndOfGame() && aProfile != nullptr;
  const uint8_t anUnlock =
      isEnding && !GameApp::isFaded50() && !GameApp::isInFade() ? earnedUnlock(aProfile) : 0;
  if (anUnlock != 0) {
    showUnlockPopup(anUnlock);
    giveUnlock(aProfile, anUnlock);
    playSampleOf(m_app, SFX_MINIGAME_PASSED);
  } else {
    startLeaving();
  }
  if (isEnding) endGame(aProfile);
}

// True while the ending is on screen and endGame has not yet run; endGame's setNoLevelData is what
// makes the level-data check fail afterwards.
bool Story::isShowingEnding() {
  ProfileData* aProfile = profile();
  // The credits' end has ended the game already.
  if (aProfile == nullptr || !aProfile->doesLevelDataExist()) return false;
  return m_mode == MODE_END_RUNESTONES || m_mode == MODE_END_SCROLL || m_mode == MODE_END_SCROLL_FADE ||
         (m_mode == MODE_CREDITS && isEndOfGame());
}

// Completes the ending without the credits: it grants any earned unlock without its popup and
// closes the save. Afterwards isShowingEnding is false, so a second call does nothing.
void Story::finishEnding() {
  if (!isShowingEnding()) return;
  ProfileData* aProfile = profile();
  giveUnlock(aProfile, earnedUnlock(aProfile));
  endGame(aProfile);
}

// Fills with black, then draws the backdrop tinted by theTint; during the ending the end-of-game
// image takes the place of the two story back halves.
void Story::drawStoryBack(Graphics* g, const Color& theTint) {
  g->SetColor(Color::Black);
  g->FillRect(0, 0, mWidth, mHeight);
  g->SetColorizeImages(true);
  g->SetColor(theTint);
  if (isEndOfGame()) {
    g->DrawImage(m_backImage, 400 - m_backImage->GetWidth() / 2, 0);
    return;
  }
  if (IMAGE_STORY_BACK_TOP != nullptr)
    g->DrawImage(IMAGE_STORY_BACK_TOP, 400 - IMAGE_STORY_BACK_TOP->GetWidth() / 2, 0);
  if (IMAGE_STORY_BACK_BOTTOM != nullptr)
    g->DrawImage(IMAGE_STORY_BACK_BOTTOM, 400 - IMAGE_STORY_BACK_BOTTOM->GetWidth() / 2, 252);
}

void Story::drawEdgeShading(Graphics* g, int theLines, int theAlpha) {
  const int aTopWidth = imageWidth(IMAGE_STORY_BACK_TOP);
  const int aLeft = 400 - aTopWidth / 2;
  const int aRight = aTopWidth / 2 + 399;
  for (int i = 0; i < theLines; ++i) {
    const int anAlpha = theAlpha - static_cast<int>(static_cast<float>(i) / theLines * theAlpha);
    g->SetColor(Color(0, 0, 0, anAlpha));
    g->DrawLine(aLeft + i, 0, aLeft + i, 600);
    g->DrawLine(aRight - i, 0, aRight - i, 600);
  }
}

void Story::writeCentred(Graphics* g, const wchar_t* theText, int theCentreX, int y) {
  // Nothing is drawn when the text or the font is missing.
  if (theText == nullptr || g->GetFont() == nullptr) return;
  const int w = g->GetFont()->StringWidth(theText);
  WriteString(g, theText, theCentreX - w / 2, y, w, 0);
}

void Story::Draw(Graphics* g) {
  const float f = GameApp::getFadeColorFloat();
  const int v = GameApp::getFadeColor();
  // The fade colour tints the images grey while f scales the text colours, so the whole screen
  // fades together.
  const Color aTint(v, v, v);
  g->SetColorizeImages(true);
  switch (m_mode) {
    case MODE_STORY_INTRO: {
      g->SetColor(Color::Black);
      g->FillRect(0, 0, mWidth, mHeight);
      g->SetColor(scaledColor(aTint, 0.8f));
      if (IMAGE_STORY_BACK_TOP != nullptr)
        g->DrawImage(IMAGE_STORY_BACK_TOP, 400 - IMAGE_STORY_BACK_TOP->GetWidth() / 2, 0);
      if (IMAGE_STORY_BACK_BOTTOM != nullptr)
        g->DrawImage(IMAGE_STORY_BACK_BOTTOM, 400 - IMAGE_STORY_BACK_BOTTOM->GetWidth() / 2, 252);
      drawEdgeShading(g, 8, 220);
      const int aLanguage = TeskAppBase::s_languageUsing;
      g->SetFont(aLanguage == 2 || aLanguage == 3 || aLanguage == 7 ? FONT_MEDIUM : FONT_INTRO_TEXT);
      g->SetColor(scaledColor(k_storyTextColor, f));
      // m_page & 3 keeps the index within the four long-story texts.
      const wchar_t* aText = s_storyType == 1 ? k_maxStoryTextShort : k_maxStoryText[m_page & 3];
      if (aText != nullptr) WriteWordWrapped(g, TRect<int>(180, 180, 440, 400), aText, 24, 0);
      g->SetFont(FONT_MEDIUM);
      g->SetColor(scaledColor(Color(251, 178, 163), f));
      writeCentred(g, stringClickAnywhereNoExc, 400, 570);
      break;
    }
    case MODE_END_RUNESTONES: {
      drawStoryBack(g, aTint);
      if (IMAGE_END_OF_GAME != nullptr) {
        // The end-of-game image fades in over the backdrop by m_endOfGameAlpha while each stone
        // fades out with its own alpha.
        g->SetColor(Color(255, 255, 255, static_cast<int>(m_endOfGameAlpha * 255.0f)));
        g->DrawImage(IMAGE_END_OF_GAME, 400 - IMAGE_END_OF_GAME->GetWidth() / 2, 0);
      }
      drawEdgeShading(g, 12, 230);
      if (IMAGE_RUNESTONE != nullptr) {
        for (int i = 0; i < 4; ++i) {
          g->SetColor(Color(v, v, v, static_cast<int>(m_runestoneAlpha[i] * 255.0f)));
          g->DrawImage(IMAGE_RUNESTONE, m_runestoneX[i], m_runestoneY[i]);
        }
      }
      break;
    }
    case MODE_END_SCROLL:
    case MODE_END_SCROLL_FADE:
    case MODE_CREDITS: {
      drawStoryBack(g, aTint);
      drawEdgeShading(g, 12, 230);
      if (IMAGE_SCROLL != nullptr) {
        g->SetColor(Color(v, v, v, static_cast<int>(m_scrollAlpha * 255.0f)));
        // The scroll is stretched into an 800 by 165 strip at the top, whatever its own size.
        g->DrawImage(IMAGE_SCROLL, TRect<int>(2, 0, 800, 165),
                     TRect<int>(0, 0, IMAGE_SCROLL->GetWidth(), IMAGE_SCROLL->GetHeight()));
      }
      // The text follows the scroll's alpha only during the fade mode; otherwise it is fully
      // opaque.
      m_printer.setAlphaColor(m_mode == MODE_END_SCROLL_FADE ? static_cast<int>(m_scrollAlpha * 255.0f)
                                                             : 255);
      m_printer.draw(g, f);
      break;
    }
    case MODE_HOW_TO_PLAY:
    case MODE_HOW_TO_PLAY_INGAME:
      howToPlayDraw(g);
      break;
    case MODE_LEVEL_INTRO:
      levelIntroDraw(g);
      break;
    default:
      break;
  }
  // Particles are drawn last, above every mode's content.
  PARTICLE::draw(g, f, this);
}

}  // namespace Tesk
