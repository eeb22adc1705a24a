// The mini-game screen: the frame both puzzles share (side bar, buttons, popup, level clock),
// its states from the opening fade to won or out of time, and where input goes.
#include "game/play/ScreenButtons.h"
#include "game/play/MiniGame.h"

#include <memory>
#include <type_traits>

#include "app/TeskAppBase.h"
#include "core/TeskPerf.h"
#include "display/DDImage.h"
#include "game/play/LevelFailed.h"
#include "game/play/Math.h"
#include "game/play/PlayConstants.h"
#include "game/play/ScreenUpdate.h"
#include "game/play/SideBar.h"
#include "game/shell/AppAccess.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameLog.h"
#include "game/shell/GameStrings.h"
#include "game/shell/PopupBox.h"
#include "game/shell/ProfileData.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenImages.h"
#include "game/shell/TitleScreen.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Particles.h"
#include "widgets/OrvoButtonWidget.h"
#include "widgets/WidgetManager.h"

namespace Tesk {

namespace {

// The counter behind this limit is raised in updatePlay only while help is on and this hint has
// not been shown. Once it passes 18000, play pauses with the chant hint, and hint block 14 is set
// so the hint never comes back.
constexpr uint32_t k_chantIdleHint = 18000;  // updates (180 s)
// This works like the chant limit: the counter moves only while help is on and hint block 25 is
// unset, and passing 1500 shows the hint that ingredients do not move.
constexpr uint32_t k_potionIdleHint = 1500;  // updates (15 s)
// What each game draws from its block: the chant the background, the chant bar and one image per
// part of its word list; the potion the background and its table entries 0 to 16.
constexpr int k_chantBlockImages =
    2 + static_cast<int>(std::extent_v<decltype(MiniGame::s_wordGameStringList)>);
// The background plus table entries 0 to 16 make 18. The chant block needs 2 + 90 = 92, so
// loadImages sizes its buffer by the chant count, which covers both.
constexpr int k_potionBlockImages = 18;

}  // namespace

// This flag is shared by every MiniGame. Init skips its work only when the flag is set and this
// screen already has a menu button.
bool MiniGame::alreadyInited = false;
// Every Update passes this to finishScreenUpdate along with 0.45 and 6, so all mini-game screens
// share one value.
float MiniGame::redraw = 0.0f;

// The screen starts in state 3 with kind 0, which means no game until setGameType is called.
// Buttons come from Init, and images come from AddedToManager.
MiniGame::MiniGame(GameApp* theApp)
    : m_background(nullptr),
      m_sideBarImage(nullptr),
      m_state(3),
      m_kind(0),
      m_menuButton(nullptr),
      m_app(theApp),
      m_popup(nullptr),
      m_idleCounter(0),
      m_images(),
      m_cells(),
      m_chain(),
      m_chainLength(0),
      m_longestChain(0),
      m_numIngredientKinds(0),
      m_chainKind(-1),
      m_threeChainCount(0),
      m_points(0),
      m_target(0),
      m_bottleFill(0),
      m_glowValue(0.0f),
      m_glowMode(0),
      m_castButton(nullptr),
      m_clearButton(nullptr),
      m_partButtons(),
      m_wordFades(),
      m_swap(),
      m_tiles(),
      m_selected(),
      m_selectedCount(0),
      m_numPartsToFind(0),
      m_chantBarImage(nullptr),
      m_wordParticles(nullptr) {}

// The screen deletes only what it made: its buttons and its loaded images. The popup, taken from
// the title screen, and the shared side-bar image are not deleted here.
MiniGame::~MiniGame() {
  delete m_menuButton;
  delete m_castButton;
  delete m_clearButton;
  for (OrvoButtonWidget* aButton : m_partButtons) delete aButton;
  deleteImages();
}

void MiniGame::Init() {
  // Once per run; a screen made later (a test's) still gets buttons of its own.
  if (alreadyInited && m_menuButton != nullptr) return;
  alreadyInited = true;
  m_sideBarImage = IMAGE_SIDE_BAR;
  TitleScreen* aTitle = m_app != nullptr ? m_app->getTitleScreen() : nullptr;
  if (aTitle != nullptr) m_popup = aTitle->getPopupWidget();
  const bool isEnglish = TeskAppBase::s_languageUsing == 0;

  m_menuButton = new OrvoButtonWidget(1, this);
  m_menuButton->SetFont(FONT_MEDIUM);
  m_menuButton->mHoverImage = IMAGE_SIDE_MENU_HOVER;
  m_menuButton->mDoFinger = true;
  const int aHoverW = IMAGE_SIDE_MENU_HOVER != nullptr ? IMAGE_SIDE_MENU_HOVER->GetWidth() : 0;
  const int aHoverH = IMAGE_SIDE_MENU_HOVER != nullptr ? IMAGE_SIDE_MENU_HOVER->GetHeight() : 0;
  // The hover image is centred across the side bar, one pixel left of centre, at y 7. For example,
  // with a bar 140 wide and an image 100 wide, x would be (140 - 100) / 2 - 1 = 19.
  m_menuButton->Resize((k_sideBarWidth - aHoverW) / 2 - 1, 7, aHoverW, aHoverH);
  if (!isEnglish && stringBakedSidebarMenu != nullptr) {
    m_menuButton->mLabel = stringBakedSidebarMenu;
    m_menuButton->centerTextY(3);
    const int aLabelW = FONT_MEDIUM != nullptr ? FONT_MEDIUM->StringWidth(m_menuButton->mLabel) : 0;
    // The text offset is measured from the button's own x, so subtracting mX centres the
    // translated label across the whole side bar rather than within the button.
    m_menuButton->mTextOffsetX = static_cast<int16_t>((k_sideBarWidth - aLabelW) / 2 - m_menuButton->mX);
    m_menuButton->mTextOffsetY = 19;
  }
  m_menuButton->SetColor(OrvoButtonWidget::COLOR_HOVER_TINT, Color::White);
  m_menuButton->SetColor(OrvoButtonWidget::COLOR_LABEL, Color(250, 220, 80));

  // Clear and Cast: a label only; a long translation takes the smaller font.
  const int aButtonH = FONT_INTRO_TEXT != nullptr ? FONT_INTRO_TEXT->GetAscent() : 0;
  auto LabelButton = [&](int theId, const wchar_t* theLabel) {
    OrvoButtonWidget* b = new OrvoButtonWidget(theId, this);
    b->SetFont(FONT_INTRO_TEXT);
    b->mLabel = theLabel != nullptr ? theLabel : L"";
    // Only a non-English label 88 pixels or wider drops to FONT_MEDIUM. An English label keeps the
    // larger font at any width.
    if (!isEnglish && FONT_INTRO_TEXT != nullptr && FONT_INTRO_TEXT->StringWidth(b->mLabel) >= 88)
      b->SetFont(FONT_MEDIUM);
    b->mDoFinger = true;
    b->setFadeIn(false);
    b->mIdleTextColor = Color::Black;
    b->SetColor(OrvoButtonWidget::COLOR_LABEL, Color(150, 22, 60));
    return b;
  };
  auto LabelWidth = [](OrvoButtonWidget* b) { return b->mFont != nullptr ? b->mFont->StringWidth(b->mLabel) : 0; };
  m_clearButton = LabelButton(2, stringClear);
  m_clearButton->Resize(205, 520, LabelWidth(m_clearButton), aButtonH);
  m_castButton = LabelButton(3, stringCast);
  const int aCastW = LabelWidth(m_castButton);
  // Cast is right-aligned so that its right edge sits at x 735. A label 60 wide gives x 675, while
  // Clear starts at a fixed x 205.
  m_castButton->Resize(735 - aCastW, 520, aCastW, aButtonH);
  m_castButton->setPulse(1.0f, 0.65f, 0.01f);

  // The part buttons get ids 100 to 111, which ButtonDepress sends to removeWordPart. Their labels
  // and places are not set here.
  for (int i = 0; i < k_maxChosen; ++i) {
    OrvoButtonWidget* b = new OrvoButtonWidget(100 + i, this);
    b->SetFont(FONT_INTRO_TEXT);
    b->mDoFinger = true;
    b->setFadeIn(false);
    b->mIdleTextColor = Color(150, 22, 60);
    b->SetColor(OrvoButtonWidget::COLOR_LABEL, Color(250, 32, 90));
    m_partButtons[i] = b;
  }
}

int MiniGame::getLevel() {
  ProfileData* aProfile = profileOf(m_app);
  // Without a profile the screen acts as if on level 1. getDifficulty likewise falls back to 0.
  return aProfile != nullptr ? aProfile->getLevelOn() : 1;
}

int MiniGame::getDifficulty() {
  ProfileData* aProfile = profileOf(m_app);
  return aProfile != nullptr ? aProfile->getDifficultyLevel() : 0;
}

uint8_t MiniGame::kindOfLevel() { return kindOfChapter(getLevel()); }

uint8_t MiniGame::kindOfChapter(int theLevel) {
  // Level 1 gives the potion, 2 the chant and 3 the potion. Levels below 1, and k_finalLevel and
  // above, give 0, which means no game.
  if (theLevel < 1 || theLevel >= k_finalLevel) return 0;
  return theLevel % 2 == 1 ? k_kindPotion : k_kindChant;
}

void MiniGame::showPopup(uint8_t theType) {
  // Without a popup nothing is shown, but callers such as setGameState still change m_state.
  if (m_popup == nullptr) return;
  m_popup->SetDisabled(false);
  m_popup->SetVisible(true);
  m_popup->setType(theType);
  m_popup->setParent(this);
}

void MiniGame::hidePopup() {
  if (m_popup == nullptr) return;
  m_popup->SetDisabled(true);
  m_popup->SetVisible(false);
}

void MiniGame::pauseWithPopup(uint8_t theType) {
  m_state = 6;
  showPopup(theType);
  // Only these two hint types change the fade. Every type hides the board's buttons and sets state
  // 6.
  if (theType == POPUP_HINT_SHORT_TIME || theType == POPUP_HINT_CHANT_FAILED) GameApp::setFade(2);
  setWidgetsVisible(false);
}

// The state is stored first, and some cases replace it. Case 1 becomes 6 when help is on (the help
// popup) or 8 otherwise. Case 2 becomes 3. States not listed, such as 3, are only stored.
void MiniGame::setGameState(uint8_t theState) {
  m_state = theState;
  ProfileData* aProfile = profileOf(m_app);
  switch (theState) {
    case 0:
      GameApp::setFade(3);
      break;
    case 1:
      if (aProfile != nullptr && aProfile->getHelpBox()) {
        m_state = 6;
        // Levels 1 and 2 give (0 or 1) / 2 = 0. These are the first potion and the first chant,
        // which get the first-time help box; level 3 gives 1.
        const bool isFirst = (getLevel() - 1) / 2 == 0;
        if (m_kind == k_kindPotion)
          showPopup(isFirst ? POPUP_FIRST_HELP_POTION : POPUP_HELP_POTION);
        else
          showPopup(isFirst ? POPUP_FIRST_HELP_CHANT : POPUP_HELP_CHANT);
        GameApp::setFade(2);
        setWidgetsVisible(false);
      } else {
        // From state 8, Update returns to play (state 3) once the fade has ended.
        m_state = 8;
        GameApp::setFade(0);
      }
      break;
    case 2:
      m_state = 3;
      hidePopup();
      GameApp::setFade(0);
      setWidgetsVisible(true);
      break;
    case 4:
      setWidgetsVisible(false);
      break;
    case 5:
      showPopup(POPUP_CHAPTER_COMPLETE);
      setWidgetsVisible(false);
      break;
    case 6:
      showPopup(POPUP_GAME_OPTIONS);
      GameApp::setFade(2);
      setWidgetsVisible(false);
      break;
    case 8:
      hidePopup();
      GameApp::setFade(0);
      setWidgetsVisible(true);
      break;
    case 10:
      // The time-out makes the popup visible and enabled itself before showLevelFailed takes over.
      if (m_popup != nullptr) {
        m_popup->SetVisible(true);
        m_popup->SetDisabled(false);
      }
      showLevelFailed(*this);
      break;
    default:
      break;
  }
}

void MiniGame::takeWin() {
  if (!isInWinState() || m_popup == nullptr) return;
  // A win that arrived this update is still in state 4, so the chapter-complete popup is shown
  // before its results are taken.
  if (m_state == 4) setGameState(5);
  m_popup->takeChapterResults();
}

void MiniGame::setWidgetsVisible(bool show) {
  const auto Set = setButtonShown;
  // The menu button follows show. Only the chant buttons are set from the selection.
  Set(m_menuButton, show);
  // The chant buttons follow the selection whatever show is: the popup lies in front of them.
  if (m_kind == k_kindChant) {
    // Part buttons up to the selected count are shown. Cast appears only when exactly the needed
    // number of parts is chosen, and Clear appears once at least one is chosen.
    for (int i = 0; i < k_maxChosen; ++i) Set(m_partButtons[i], i < m_selectedCount);
    Set(m_castButton, m_selectedCount == m_numPartsToFind);
    Set(m_clearButton, m_selectedCount >= 1);
  }
  if (show && mWidgetManager != nullptr) mWidgetManager->SetFocus(this);
}

void MiniGame::writeSideBarText(Graphics* g, const wchar_t* theText, int theY) {
  if (theText == nullptr) return;
  TRect<int> aBox(8, theY, 121, 20);
  if (theY == 54 && TeskAppBase::s_languageUsing != 0) aBox = TRect<int>(20, theY, 97, 20);
  WriteWordWrapped(g, aBox, theText, 14, 0);
}

// Each pointer is nulled after delete, so the calls from loadImages, RemovedFromManager and the
// destructor can follow one another.
void MiniGame::deleteImages() {
  delete m_background;
  m_background = nullptr;
  delete m_chantBarImage;
  m_chantBarImage = nullptr;
  for (Image*& anImage : m_images) {
    delete anImage;
    anImage = nullptr;
  }
}

int MiniGame::loadImages() {
  deleteImages();
  const bool isChant = m_kind == k_kindChant;
  // The game draws every image of its block: a block short of one ends the run before play.
  const int aFirstEntry = isChant ? 2 : 1;
  const int aNeeded = isChant ? k_chantBlockImages : k_potionBlockImages;
  Image* aLoaded[k_chantBlockImages] = {};
  const int aCount =
      appendImageBlock(m_app, isChant ? "builddata/minigameblock2.tgab" : "builddata/minigameblock.tgab",
                       aLoaded, aNeeded, aNeeded);
  for (int i = 0; i < aCount; ++i) {
    if (i == 0)
      m_background = aLoaded[i];
    else if (isChant && i == 1)
      m_chantBarImage = aLoaded[i];
    else
      m_images[i - aFirstEntry] = aLoaded[i];
  }
  // A full chant block gives 92 - 2 = 90 and a full potion block gives 18 - 1 = 17. A chant block
  // holding only its first two images gives 0.
  return aCount > aFirstEntry ? aCount - aFirstEntry : 0;
}

void MiniGame::AddedToManager(WidgetManager* theManager) {
  // A screen added without a prior Init builds its buttons here.
  if (m_menuButton == nullptr) Init();
  PARTICLE::resetAll(true);
  const bool isHeld = m_kind == k_kindHeld;
  // A held save also counts as a save: both resume rather than start fresh.
  const bool isSaved = m_kind == k_kindSaved || isHeld;
  if (!isSaved && m_kind != k_kindChant && m_kind != k_kindPotion)
    GameLog("mini-game: shown with kind %d; the chapter's own game is played", m_kind);
  // A save holds its chapter's own kind, so the images are loaded before the save is read: a
  // damaged install ends the run here, the save neither read nor set aside. A save that cannot
  // be used gives way to a new game of that kind.
  if (m_kind != k_kindChant && m_kind != k_kindPotion) m_kind = kindOfLevel();
  if (!hasGame()) {
    // The chapter closes with no game of this screen: a save that claims one is refused and kept
    // aside, nothing is set up or saved, and the first update hands the chapter to its
    // introduction.
    if (isSaved && !isHeld) loadLevelData();
    Widget::AddedToManager(theManager);
    return;
  }
  const int aParts = loadImages();
  // A held save is read back from the run's bytes and a saved one from the file. A fresh game, or
  // a save that fails to load, leaves isRestored false and a new game is set up.
  const bool isRestored = isSaved && (isHeld ? resumeHeldSave() : loadLevelData());
  m_glowMode = 0;
  m_idleCounter = 0;
  m_bubbleAnims[0].clear();
  m_bubbleAnims[1].clear();
  if (m_kind == k_kindChant)
    setupChantGame(isRestored, aParts);
  else
    setupPotionGame(isRestored);

  Widget::AddedToManager(theManager);
  // The children are added after the screen itself. Clear, Cast and the part buttons are added
  // only for the chant.
  theManager->AddWidget(m_menuButton);
  if (m_kind == k_kindChant) {
    theManager->AddWidget(m_clearButton);
    theManager->AddWidget(m_castButton);
    for (OrvoButtonWidget* aButton : m_partButtons) theManager->AddWidget(aButton);
  }
  if (m_popup != nullptr) {
    theManager->AddWidget(m_popup);
    m_popup->setParent(this);
    // The popup joins the manager hidden and disabled, so setWidgetsVisible(true) below leaves the
    // board usable.
    m_popup->SetVisible(false);
    m_popup->SetDisabled(true);
  }
  setWidgetsVisible(true);

  if (!isRestored) {
    // A save point of its own: the new game with the profile that names it.
    std::string aSave;
    // holdSave reports whether bytes were produced. Without an app, the game is written straight
    // to the save file.
    const bool hasGame = holdSave(&aSave);
    if (m_app != nullptr)
      m_app->writeSavePoint(hasGame ? &aSave : nullptr, true, true);
    else if (hasGame)
      saveLevelData();
  }
}

void MiniGame::RemovedFromManager(WidgetManager* theManager) {
  Widget::RemovedFromManager(theManager);
  // Removal does not depend on m_kind, so a screen that ran the potion game still removes the
  // chant buttons it may never have added.
  theManager->RemoveWidget(m_menuButton);
  // Every chant button, whichever game ran: none may stay behind.
  theManager->RemoveWidget(m_clearButton);
  theManager->RemoveWidget(m_castButton);
  for (OrvoButtonWidget* aButton : m_partButtons) theManager->RemoveWidget(aButton);
  if (m_popup != nullptr) theManager->RemoveWidget(m_popup);
  setWidgetsVisible(false);
  // The tiles point into the image table that goes now.
  for (WordStruct& aTile : m_tiles) aTile.image = nullptr;
  deleteImages();
}

void MiniGame::Update() {
  // A screen with no game hands the chapter to its introduction on every update and runs no fade
  // or state work.
  if (!hasGame()) {
    if (m_app != nullptr) m_app->StartLevelIntro(this);
    return;
  }
  GameApp::updateFade();
  const float aFade = GameApp::getFadeColorFloat();
  for (OrvoButtonWidget* aButton : {m_menuButton, m_clearButton, m_castButton})
    if (aButton != nullptr) aButton->setFadeFloat(aFade);
  for (OrvoButtonWidget* aButton : m_partButtons)
    if (aButton != nullptr) aButton->setFadeFloat(aFade);
  // This runs before the state switch and in any state or kind, so grow speeds are drawn even
  // while paused or in the chant game.
  updatePotionGrowSpeeds();
  TeskPerf::StartTiming("Start_Of_Update");
  Widget::Update();
  switch (m_state) {
    case 0:
      // State 0 waits for the fade to reach its midpoint, then setGameState(1) picks the help
      // popup or the fade back in.
      if (GameApp::isFaded50()) setGameState(1);
      break;
    case 3:
      updatePlay();
      break;
    case 4:
      // State 4 lasts one update: the chapter-complete popup is shown and particles are reset for
      // the win.
      setGameState(5);
      PARTICLE::resetAll(true);
      break;
    case 5:
      PARTICLE::update();
      break;
    case 8:
      // States 6 and 10 fall to default and wait for the popup to change the state.
      if (!GameApp::isInFade()) m_state = 3;
      break;
    default:
      break;
  }
  finishScreenUpdate(*this, redraw, 0.45f, 6);
}

void MiniGame::updatePlay() {
  ProfileData* aProfile = profileOf(m_app);
  // Without a profile, neither the hints, the level clock nor either game advances.
  if (aProfile == nullptr) return;
  const bool isHelpOn = aProfile->getHelpBox();
  if (m_kind == k_kindChant) {
    // The idle counter is incremented only after the help and hint-block tests pass, because of
    // short-circuit evaluation. With help off it stays where it was.
    if (isHelpOn && !aProfile->getHintBlock(14) && ++m_idleCounter > k_chantIdleHint) {
      pauseWithPopup(POPUP_HINT_CHANT_HINT);
      aProfile->setHintBlock(14);
    }
  } else if (isHelpOn && !aProfile->getHintBlock(25) && ++m_idleCounter > k_potionIdleHint) {
    pauseWithPopup(POPUP_HINT_INGREDIENTS_DONT_MOVE);
    aProfile->setHintBlock(25);
  }

  aProfile->update();
  const int aTimer = aProfile->getLevelTimer();
  // A timer under 1 ends the level in state 10. The game's own update below still runs in this
  // same call.
  if (aTimer < 1) {
    setGameState(10);
  } else if (tickLastSeconds(m_app, aTimer) && isHelpOn && !aProfile->getHintBlock(8)) {
    pauseWithPopup(POPUP_HINT_SHORT_TIME);
    aProfile->setHintBlock(8);
  }

  if (m_kind == k_kindChant)
    updateChantGame();
  else
    updatePotionGame();
}

void MiniGame::Draw(Graphics* g) {
  float f = GameApp::getFadeColorFloat();
  const int c = GameApp::getFadeColor();
  Color aBase(c, c, c);
  g->SetColorizeImages(true);
  // The background is tinted by the fade: f 1.0 gives grey 100, and f 0.5 gives 50.
  const int aGrey = static_cast<int>(100.0f * f);
  g->SetColor(Color(aGrey, aGrey, aGrey));
  if (m_background != nullptr) g->DrawImage(m_background, k_sideBarWidth, 0);
  // The board is drawn in states 3 to 8, which includes the pause (6) and the win (4, 5). It is
  // not drawn during the opening states 0 to 2 or after the time-out in state 10.
  const bool isOnBoard = m_state >= 3 && m_state <= 8 && hasGame();
  if (isOnBoard) {
    if (m_kind == k_kindChant)
      drawChantBoard(g);
    else
      drawPotionBoard(g);
  }
  drawSideBarShared(g, m_sideBarImage, this, m_app, f, aBase, m_state == 6);
  if (isOnBoard) {
    g->SetFont(FONT_SMALL);
    if (m_kind == k_kindChant) {
      drawChantSideBar(g);
    } else {
      drawPotionSideBar(g);
      // Potion particles are drawn here except in state 5, although Update keeps updating them in
      // that state.
      if (m_state != 5) PARTICLE::draw(g, f, this);
    }
  }
}

void MiniGame::KeyDown(KeyCode theKey) {
  // Escape opens the options in any state, without the fade or state checks that mouse input
  // makes.
  if (theKey != k_escape) return;
  setGameState(6);
  playSampleOf(m_app, SFX_SELECT_PRESS);
}

void MiniGame::MouseMove(int, int) {}

void MiniGame::MouseDown(int x, int y, int theClickCount) {
  Widget::MouseDown(x, y, theClickCount);
  // The base class sees every press first. The game sees only a single click in play (state 3)
  // outside a fade.
  if (GameApp::isInFade() || theClickCount != 1 || m_state != 3) return;
  // This fixed box on the side bar opens the options the same way the menu button and Escape do.
  if (MATH::BBPointTest(x, y, 27, 437, 80, 30)) {
    setGameState(6);
    playSampleOf(m_app, SFX_SELECT_PRESS);
  } else if (m_kind == k_kindChant) {
    testForWordPress(x, y);
  } else {
    testForPiecePress(x, y);
  }
}

void MiniGame::MouseUp(int x, int y, int theClickCount) {
  Widget::MouseUp(x, y, theClickCount);
  if (GameApp::isInFade() || theClickCount != 1 || m_state != 3 || m_kind != k_kindPotion) return;
  // The drag's chain is ended before the release point is tested against the potion.
  finishTestForPiecePress();
  testForPotionPress(x, y);
}

void MiniGame::MouseDrag(int x, int y) {
  // Only a drag with the left button held can extend the potion chain. Unlike MouseDown, there is
  // no fade check here.
  if (mWidgetManager == nullptr || !mWidgetManager->IsLeftButtonDown()) return;
  if (m_state == 3 && m_kind == k_kindPotion) testForPiecePress(x, y);
}

void MiniGame::ButtonPress(int) {}

void MiniGame::ButtonDepress(int theId) {
  if (GameApp::isInFade()) return;
  // Ids are 2 for Clear, 3 for Cast and 1 for the menu. Any other id, meaning a part button 100 to
  // 111, removes that part, and only in the chant.
  if (theId == 2) {
    clearButtonPressed();
  } else if (theId == 3) {
    castButtonPressed();
  } else if (theId == 1) {
    setGameState(6);
    playSampleOf(m_app, SFX_SELECT_PRESS);
  } else if (m_kind == k_kindChant) {
    removeWordPart(theId);
  }
}

}  // namespace Tesk
