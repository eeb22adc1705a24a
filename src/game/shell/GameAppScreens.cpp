// Screen switches and the swap of the screens' resource groups.
#include "game/play/InGame.h"
#include "game/play/Map.h"
#include "game/play/MiniGame.h"
#include "game/shell/GameApp.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenCalls.h"
#include "game/shell/Story.h"
#include "game/shell/TitleScreen.h"
#include "resources/ResourceManager.h"
#include "widgets/WidgetManager.h"

namespace Tesk {

uint8_t GameApp::sm_gameState = 0;
// Holds the name of the group last passed to updateDatabaseUsing, which is the group the next
// screen switch deletes; it is null before the first switch and again after startInGame, which
// passes no group.
const char* GameApp::databaseCurrentlyLoaded = nullptr;

// The old group is released before the new one loads, so the two are never held together.
// Re-entering the same group (Story to Credits, say) deletes "Story" and then loads it again.
// Example, map to mini-game: DeleteResources("Map"), LoadResources("MiniGame"),
// ExtractMiniGameResources, then selectMusic("MiniGame").
void GameApp::updateDatabaseUsing(const char* theGroup, bool (*theBind)(ResourceManager*)) {
  if (databaseCurrentlyLoaded != nullptr) mResourceManager->DeleteResources(databaseCurrentlyLoaded);
  if (theGroup != nullptr) {
    // The short-circuit runs the bind only after LoadResources succeeds; a failed load or a bind
    // returning false both go to resourceFailure.
    if (!mResourceManager->LoadResources(theGroup) || (theBind != nullptr && !theBind(mResourceManager))) {
      resourceFailure();
    }
  }
  // Recorded even when loading or binding failed, so the next switch still deletes this group.
  databaseCurrentlyLoaded = theGroup;
  // The music follows the group name, and gets null when the in-game screen is entered.
  m_screenCalls->selectMusic(theGroup);
}

void GameApp::leaveScreen(Widget* theCaller, const char* theGroup, bool (*theBind)(ResourceManager*)) {
  // A null caller is simply not in the manager: rows that always remove it and rows that
  // remove it only when given end up alike.
  if (theCaller != nullptr) mWidgetManager->RemoveWidget(theCaller);
  // One screen at a time: a screen left shown beside the caller would go on drawing the images
  // of the group released below.
  for (Widget* aScreen :
       {static_cast<Widget*>(m_titleScreen), static_cast<Widget*>(m_story), static_cast<Widget*>(m_map),
        static_cast<Widget*>(m_miniGame), static_cast<Widget*>(m_inGame)})
    if (aScreen != nullptr && mWidgetManager->HasWidget(aScreen)) mWidgetManager->RemoveWidget(aScreen);
  // The group is swapped only after every screen is out of the manager, so nothing still shown
  // draws from the released group.
  updateDatabaseUsing(theGroup, theBind);
}

// Callers resize the screen before this, so it is added at full size and takes the keyboard at
// once.
void GameApp::showScreen(Widget* theScreen) {
  mWidgetManager->AddWidget(theScreen);
  mWidgetManager->SetFocus(theScreen);
}

// Every Start method keeps this order: leave (which swaps the groups), init the screen on the new
// group, size it to the app, show it, then set the fade where the method does so.
void GameApp::StartTitleScreen(Widget* theCaller) {
  leaveScreen(theCaller, "TitleScreen", ExtractTitleScreenResources);
  m_screenCalls->initTitleScreen(m_titleScreen);
  m_titleScreen->Resize(0, 0, mWidth, mHeight);
  showScreen(m_titleScreen);
  setFade(0);
}

// One Story widget serves every story-like screen; theGroup picks which group loads, and theMode
// is set after Resize and before the widget is shown.
void GameApp::startStoryMode(Widget* theCaller, const char* theGroup, bool (*theBind)(ResourceManager*),
                             uint8_t theMode) {
  leaveScreen(theCaller, theGroup, theBind);
  m_screenCalls->initStory(m_story);
  m_story->Resize(0, 0, mWidth, mHeight);
  m_screenCalls->setStoryMode(m_story, theMode);
  showScreen(m_story);
  setFade(0);
}

void GameApp::StartStory(Widget* theCaller) {
  // "Story" is shared with StartStoryFinally and StartCredits, which differ only in mode.
  startStoryMode(theCaller, "Story", ExtractStoryResources, Story::MODE_STORY_INTRO);
}

void GameApp::StartHowToPlay(Widget* theCaller) {
  startStoryMode(theCaller, "HowToPlay", ExtractHowToPlayResources, Story::MODE_HOW_TO_PLAY);
}

// Same group as StartHowToPlay; only the mode differs.
void GameApp::StartHowToPlayIngame(Widget* theCaller) {
  startStoryMode(theCaller, "HowToPlay", ExtractHowToPlayResources, Story::MODE_HOW_TO_PLAY_INGAME);
}

void GameApp::StartLevelIntro(Widget* theCaller) {
  startStoryMode(theCaller, "LevelIntro", ExtractLevelIntroResources, Story::MODE_LEVEL_INTRO);
}

void GameApp::StartStoryFinally(Widget* theCaller) {
  startStoryMode(theCaller, "Story", ExtractStoryResources, Story::MODE_END_RUNESTONES);
}

void GameApp::StartCredits(Widget* theCaller) {
  startStoryMode(theCaller, "Story", ExtractStoryResources, Story::MODE_CREDITS);
}

// Unlike the story screens, the map gets its state after showScreen. StartMap passes 0 and fades;
// ReturnToMap passes 2.
void GameApp::startMap(Widget* theCaller, uint8_t theState) {
  leaveScreen(theCaller, "Map", ExtractMapResources);
  // Set to 0 for the map, 2 for a mini-game and 1 for the in-game scene; the title and story
  // screens leave it as it was.
  sm_gameState = 0;
  m_screenCalls->initMap(m_map);
  m_map->Resize(0, 0, mWidth, mHeight);
  showScreen(m_map);
  m_screenCalls->setMapState(m_map, theState);
}

void GameApp::StartMap(Widget* theCaller) {
  startMap(theCaller, 0);
  setFade(0);
}

// The menu popup over a dimmed map sets the fade itself.
void GameApp::ReturnToMap(Widget* theCaller) { startMap(theCaller, 2); }

// The kind is set before initMiniGame, so the init sees the kind chosen for this run.
void GameApp::startMiniGame(Widget* theCaller, uint8_t theKind, uint8_t theState) {
  leaveScreen(theCaller, "MiniGame", ExtractMiniGameResources);
  sm_gameState = 2;
  m_screenCalls->setMiniGameType(m_miniGame, theKind);
  m_screenCalls->initMiniGame(m_miniGame);
  m_miniGame->Resize(0, 0, mWidth, mHeight);
  showScreen(m_miniGame);
  m_screenCalls->setMiniGameState(m_miniGame, theState);
}

// A new mini-game fades itself in.
void GameApp::StartMiniGame(Widget* theCaller, int theKind) {
  // Narrowed to uint8_t, so a kind above 255 wraps; the popup passes 1 and 2.
  startMiniGame(theCaller, static_cast<uint8_t>(theKind), 0);
}

void GameApp::StartMiniGameSaved(Widget* theCaller) {
  // Same state 3 as ReturnToMiniGame; only the kind differs.
  startMiniGame(theCaller, MiniGame::k_kindSaved, 3);
  setFade(0);
}

void GameApp::ReturnToMiniGame(Widget* theCaller) {
  startMiniGame(theCaller, MiniGame::k_kindHeld, 3);
  setFade(0);
}

void GameApp::startInGame(Widget* theCaller, uint8_t theState) {
  // A null group deletes the previous group and loads none, and the bind is skipped.
  leaveScreen(theCaller, nullptr, nullptr);
  sm_gameState = 1;
  m_screenCalls->initInGame(m_inGame);
  m_inGame->Resize(0, 0, mWidth, mHeight);
  showScreen(m_inGame);
  m_screenCalls->setInGameState(m_inGame, theState);
}

void GameApp::StartInGame(Widget* theCaller) {
  startInGame(theCaller, 0);
  setFade(0);
}

// Identical to StartInGame: same state 0 and same fade.
void GameApp::StartTutorial(Widget* theCaller) {
  startInGame(theCaller, 0);
  setFade(0);
}

// The menu popup over a dimmed scene sets the fade itself.
void GameApp::ReturnToInGame(Widget* theCaller) { startInGame(theCaller, 3); }

}  // namespace Tesk
