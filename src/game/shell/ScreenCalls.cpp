// The program's calls into its screens, the saves and the music selector.
#include "game/shell/ScreenCalls.h"

#include "game/play/InGame.h"
#include "game/play/LevelData.h"
#include "game/play/Map.h"
#include "game/play/MiniGame.h"
#include "game/shell/Story.h"
#include "game/shell/TitleScreen.h"
#include "game/shell/ZqMusic.h"

namespace Tesk {

// One default instance; each of its methods passes the call straight on to the screen, level or
// music selector it is given, with no checks beyond the two save calls.
ScreenCalls ScreenCalls::s_real;

void ScreenCalls::initTitleScreen(TitleScreen* theScreen) { theScreen->Init(); }

void ScreenCalls::initStory(Story* theScreen) { theScreen->Init(); }

void ScreenCalls::setStoryMode(Story* theScreen, uint8_t theMode) { theScreen->SetMode(theMode); }

void ScreenCalls::initMap(Map* theScreen) { theScreen->Init(); }

void ScreenCalls::setMapState(Map* theScreen, uint8_t theState) { theScreen->setGameState(theState); }

void ScreenCalls::setMiniGameType(MiniGame* theScreen, uint8_t theKind) { theScreen->setGameType(theKind); }

void ScreenCalls::initMiniGame(MiniGame* theScreen) { theScreen->Init(); }

void ScreenCalls::setMiniGameState(MiniGame* theScreen, uint8_t theState) {
  theScreen->setGameState(theState);
}

void ScreenCalls::initInGame(InGame* theScreen) { theScreen->Init(); }

void ScreenCalls::setInGameState(InGame* theScreen, uint8_t theState) { theScreen->setGameState(theState); }

// A null screen gives false without calling holdSave; otherwise the result and what lands in
// theBytes are whatever holdSave reports.
bool ScreenCalls::saveMiniGame(MiniGame* theScreen, std::string* theBytes) {
  return theScreen != nullptr && theScreen->holdSave(theBytes);
}

// Unlike saveMiniGame, a non-null level always counts as having something to save: theBytes is
// overwritten with levelSaveBytes and the result is true even when those bytes are empty.
bool ScreenCalls::saveLevel(LevelData* theLevel, std::string* theBytes) {
  if (theLevel == nullptr) return false;
  *theBytes = theLevel->levelSaveBytes();
  return true;
}

// theGroup reaches zqMusic.init unchanged, so null goes through as the play-scene group.
void ScreenCalls::selectMusic(const char* theGroup) { zqMusic.init(theGroup); }

}  // namespace Tesk
