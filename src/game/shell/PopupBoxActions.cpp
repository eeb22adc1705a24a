// What each button of each popup type does: a sound, then another type, a close that lets the
// scene underneath run again, or a fade to black with the next screen armed.
#include "game/play/InGame.h"
#include "game/play/LevelData.h"
#include "game/play/LocationData.h"
#include "game/play/Map.h"
#include "game/play/MiniGame.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameStrings.h"
#include "game/shell/PopupBox.h"
#include "game/shell/ProfileData.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/Story.h"
#include "game/shell/TitleScreen.h"
#include "widgets/OrvoButtonWidget.h"

namespace Tesk {

namespace {

// The scenes' own resume states; each closes the popup and brings the scene's widgets back.
void resumeMap(GameApp* theApp) { theApp->getMap()->setGameState(3); }
void resumePlayScene(GameApp* theApp) { theApp->getIngame()->setGameState(4); }
void handBackToMiniGame(GameApp* theApp) { theApp->getMiniGame()->setGameState(8); }

// The play scene's location has no open find-list entries left.
bool locationFinished(GameApp* theApp) {
  const LocationData* aLocation = theApp->getIngame()->getLocationData();
  return aLocation != nullptr && aLocation->m_numOpen == 0;
}

void resetTitle(Widget* theParent) {
  TitleScreen* aTitle = dynamic_cast<TitleScreen*>(theParent);
  if (aTitle != nullptr) aTitle->resetWelcomeText();
}

}  // namespace

void PopupBox::close() {
  SetVisible(false);
  GameApp::setFade(0);
}

// Unlike close, the popup is hidden over a fade to black, and setType receives a value of 100 or
// more, which arms that screen instead of laying out a page. Every switch to another screen in
// ButtonDepress goes through here or repeats these three steps.
void PopupBox::leaveTo(unsigned char theSubType) {
  SetVisible(false);
  GameApp::setFade(1);
  setType(theSubType);
}

// The level on decides which mini-game follows. Level 3 gives 3 % 2 == 1 and so the potion game;
// level 4 gives 0 and so the chant game.
unsigned char PopupBox::miniGameByLevelParity() {
  return m_app->getProfileData()->getLevelOn() % 2 == 1 ? POPUP_TO_POTION_GAME : POPUP_TO_CHANT_GAME;
}

// Passes true as the first argument, the value CONFIRM_EXIT passes when ingameInMinigame() holds.
// The in-game help and the mini-game help both call this before leaving for How to Play.
void PopupBox::saveMiniGame() { m_app->saveGame(true, true); }

// Button ids are the m_buttons index plus one, as setSize lays them out. In the play menu, index 0
// (New Game) is id 1, index 1 (Continue) is id 2, and the Back button at index 2 is id 3, so it
// reaches the else branch. An id that a type does not name does nothing, apart from the types that
// play a sound before they test it.
void PopupBox::ButtonDepress(int theId) {
  // A transition armed by one press must not be overridden by a second.
  if (GameApp::isInFade()) return;
  ProfileData* aProfile = m_app->getProfileData();

  switch (m_type) {
    case POPUP_PLAY_MENU:
      if (theId == 1) {
        playSample(SFX_SELECT_PRESS);
        // When level data already exists, a new game first asks whether to overwrite it. Otherwise
        // it goes straight to choosing a difficulty.
        setType(aProfile->doesLevelDataExist() ? POPUP_CONFIRM_OVERWRITE : POPUP_DIFFICULTY);
      } else if (theId == 2) {
        playSample(SFX_START_GAME);
        // Continue goes to a saved mini-game when the app says the run stopped in one. Otherwise
        // it goes to the level intro.
        leaveTo(m_app->continuesInMiniGame() ? POPUP_TO_SAVED_MINI_GAME : POPUP_TO_LEVEL_INTRO);
      } else {
        playSample(SFX_BACK_PRESS);
        close();
      }
      return;

    case POPUP_DIFFICULTY: {
      // With extra hard locked, id 3 is the Back button.
      const bool anExtraHard = aProfile->isExtraHardDiffUnlocked();
      // The id maps straight onto the difficulty: id 1 gives 0, id 2 gives 1, id 3 gives 2. Id 3
      // is a difficulty only when extra hard is laid out as a third row. When it is not, Back sits
      // at index 2, so id 3 closes the popup instead.
      if (theId == 1 || theId == 2 || (theId == 3 && anExtraHard)) {
        playSample(SFX_SELECT_PRESS);
        setType(POPUP_STORY_LENGTH);
        m_chosenDifficulty = theId - 1;
      } else if (theId == 3 || (theId == 4 && anExtraHard)) {
        playSample(SFX_SELECT_PRESS);
        close();
      }
      return;
    }

    case POPUP_HELP_OPTIONS:
      if (theId == 7) {
        // How to Play is id 7 (list index 6). A mini-game in progress is saved first, so the fade
        // does not drop it.
        if (m_app->ingameInMinigame()) saveMiniGame();
        playSample(SFX_BACK_PRESS);
        setType(POPUP_TO_HOW_TO_PLAY_INGAME);
        GameApp::setFade(1);
        SetVisible(false);
      } else if (theId == 8) {
        playSample(SFX_SELECT_PRESS);
        setType(POPUP_3D_OPTIONS);
      } else if (theId == 9) {
        playSample(SFX_SELECT_PRESS);
        setType(POPUP_GAME_OPTIONS);
      }
      return;

    case POPUP_3D_OPTIONS:
      // This page has only its Back button, so any id returns to the help options.
      playSample(SFX_SELECT_PRESS);
      setType(POPUP_HELP_OPTIONS);
      return;

    case POPUP_TITLE_OPTIONS:
      if (theId == 5) {
        playSample(SFX_BACK_PRESS);
        leaveTo(POPUP_TO_CREDITS);
      } else if (theId == 6) {
        playSample(SFX_SELECT_PRESS);
        setType(POPUP_HIGH_SCORES);
      } else if (theId == 7) {
        playSample(SFX_BACK_PRESS);
        close();
      }
      return;

    case POPUP_GAME_OPTIONS:
      // Id 6 opens Help, id 7 opens Unlockables and id 8 opens the exit question. Id 9 is Return
      // to Game, which resumes whichever scene is underneath: the map, else the play scene, else
      // the mini-game.
      if (theId == 6 || theId == 7 || theId == 8) {
        playSample(SFX_SELECT_PRESS);
        setType(theId == 6 ? POPUP_HELP_OPTIONS : theId == 7 ? POPUP_UNLOCKABLES : POPUP_CONFIRM_EXIT);
      } else if (theId == 9) {
        playSample(SFX_BACK_PRESS);
        if (m_app->ingameInMap()) {
          resumeMap(m_app);
        } else if (m_app->ingameInLocation()) {
          resumePlayScene(m_app);
        } else {
          handBackToMiniGame(m_app);
        }
      }
      return;

    case POPUP_CONFIRM_OVERWRITE:
      if (theId == 5) {
        playSample(SFX_SELECT_PRESS);
        // Overwriting wipes the save flags and the level data at once, before a difficulty is
        // picked. Backing out later from the difficulty page does not restore them.
        aProfile->setHasSaveFile(false);
        aProfile->setSaveInMinigame(false);  // no save is left to be in a mini-game
        aProfile->setNoLevelData();
        setType(POPUP_DIFFICULTY);
      } else if (theId == 6) {
        playSample(SFX_SELECT_PRESS);
        setType(POPUP_PLAY_MENU);
      }
      return;

    case POPUP_STORY_LENGTH:
      if (theId == 5 || theId == 6) {
        playSample(SFX_START_GAME);
        // Uses the difficulty stored by the POPUP_DIFFICULTY step. Id 5 (long story) sets story
        // type 0 and id 6 (short story) sets story type 1.
        aProfile->startNewGame(m_chosenDifficulty);
        leaveTo(POPUP_TO_STORY);
        Story::s_storyType = theId == 5 ? 0 : 1;
      }
      return;

    case POPUP_UNLOCKABLES:
      playSample(SFX_SELECT_PRESS);
      // The sound plays before the test, so both the map toggle and Back are heard. Id 2 flips the
      // map between 0 and 1 and relabels button 1 in place, without laying the page out again.
      if (theId == 2) {
        aProfile->setMapUsing(aProfile->getMapUsing() == 0 ? 1 : 0);
        m_buttons[1]->mLabel = stringMapUsingToggle[aProfile->getMapUsing()];
        m_buttons[1]->MarkDirty();
        m_app->getMap()->setMapType();
      } else {
        setType(POPUP_GAME_OPTIONS);
      }
      return;

    case POPUP_NEW_PROFILE:
      playSample(SFX_SELECT_PRESS);
      wordEnterPressed();
      return;

    case POPUP_PROFILES: {
      // With n = 3 loaded profiles, ids 1 to 3 pick a name, 5 creates a profile, 6 deletes one and
      // 7 goes back. Id 4 is the unused row between them and does nothing.
      const int n = aProfile->getTotalProfilesLoaded();
      if (theId >= 1 && theId <= n) {
        playSample(SFX_BACK_PRESS);
        // theId - 1 is the name's position among the loaded profiles, not its storage slot.
        // setSize lists the names in slot order and skips empty slots.
        aProfile->setAvailableProfileUsing(theId - 1);
        resetTitle(m_parent);
        changeProfile();
        GameApp::setFade(0);
        SetVisible(false);
      } else if (theId == n + 2) {
        // -1 means no free slot is left, so the error page is shown instead of the name entry.
        if (aProfile->getNextAvailableProfile() == -1) {
          playSample(SFX_ERROR);
          setType(POPUP_PROFILE_ERROR);
        } else {
          playSample(SFX_SELECT_PRESS);
          setType(POPUP_NEW_PROFILE);
        }
      } else if (theId == n + 3) {
        playSample(SFX_SELECT_PRESS);
        setType(POPUP_DELETE_PROFILE);
      } else if (theId == n + 4) {
        playSample(SFX_BACK_PRESS);
        close();
      }
      return;
    }

    case POPUP_DELETE_PROFILE:
      playSample(SFX_SELECT_PRESS);
      // Ids 1 to n pick the profile to delete. Back, at index n (id n + 1), falls to the else
      // branch.
      if (theId >= 1 && theId <= aProfile->getTotalProfilesLoaded()) {
        m_deleteProfileIndex = static_cast<uint8_t>(theId - 1);
        setType(POPUP_CONFIRM_DELETE);
      } else {
        setType(POPUP_PROFILES);
      }
      return;

    case POPUP_CONFIRM_DELETE:
      if (theId == 5) {
        // When the last profile is gone, the popup closes. Otherwise the delete list is laid out
        // again with one name fewer.
        aProfile->deleteAvailableProfile(m_deleteProfileIndex);
        resetTitle(m_parent);
        changeProfile();
        playSample(SFX_PROFILE_DELETED);
        if (aProfile->getTotalProfilesLoaded() == 0) {
          resetTitle(m_parent);
          changeProfile();
          close();
        } else {
          setType(POPUP_DELETE_PROFILE);
        }
      } else if (theId == 6) {
        playSample(SFX_SELECT_PRESS);
        setType(POPUP_DELETE_PROFILE);
      }
      return;

    case POPUP_CONFIRM_EXIT:
      if (theId == 5) {
        // The save happens before the fade to the title. Its first argument says whether a
        // mini-game is in progress.
        m_app->saveGame(m_app->ingameInMinigame(), true);
        playSample(SFX_BACK_PRESS);
        leaveTo(POPUP_TO_TITLE);
      } else if (theId == 6) {
        playSample(SFX_SELECT_PRESS);
        setType(POPUP_GAME_OPTIONS);
      }
      return;

    case POPUP_NAME_EXISTS:
    case POPUP_NAME_EMPTY:
      playSample(SFX_SELECT_PRESS);
      setType(POPUP_NEW_PROFILE);
      return;

    case POPUP_PROFILE_ERROR:
      playSample(SFX_SELECT_PRESS);
      setType(POPUP_PROFILES);
      return;

    case POPUP_NO_WINDOW_TITLE:
      playSample(SFX_SELECT_PRESS);
      setType(POPUP_TITLE_OPTIONS);
      return;

    case POPUP_NO_WINDOW_GAME:
      playSample(SFX_SELECT_PRESS);
      setType(POPUP_GAME_OPTIONS);
      return;

    case POPUP_HIGH_SCORES:
      playSample(SFX_SELECT_PRESS);
      setType(POPUP_TITLE_OPTIONS);
      return;

    case POPUP_ALL_OBJECTS_FOUND:
      // Id 5 is Continue Searching. On the map it resumes the map. In a location with no open
      // entries left it leaves for the map. In a location with open entries it resumes the play
      // scene.
      if (theId == 5) {
        if (m_app->ingameInMap()) {
          resumeMap(m_app);
          close();
        } else if (locationFinished(m_app)) {
          leaveTo(POPUP_TO_MAP_2);
        } else {
          resumePlayScene(m_app);
          close();
        }
        playSample(SFX_BACK_PRESS);
      } else if (theId == 6) {
        SetVisible(false);
        GameApp::setFade(1);
        setType(miniGameByLevelParity());
        playSample(SFX_BACK_PRESS);
      }
      return;

    case POPUP_LOCATION_DONE:
      playSample(SFX_BACK_PRESS);
      leaveTo(POPUP_TO_MAP_2);
      return;

    case POPUP_LEVEL_FAILED:
      playSample(SFX_BACK_PRESS);
      if (theId == 5) {
        leaveTo(POPUP_TO_LEVEL_INTRO);
      } else if (theId == 6) {
        leaveTo(POPUP_TO_TITLE);
      }
      return;

    case POPUP_ALL_RUNESTONES:
      // The rank record is written before the fade to the story's finale.
      aProfile->addRankRecord(aProfile->getProfileName(), aProfile->getGameAvgGrade(),
                              aProfile->getDifficultyLevel(), aProfile->getTotalGameTime());
      playSample(SFX_BACK_PRESS);
      leaveTo(POPUP_TO_STORY_FINALLY);
      return;

    case POPUP_CHAPTER_OBJECTS_FOUND:
      SetVisible(false);
      GameApp::setFade(1);
      setType(miniGameByLevelParity());
      playSample(SFX_BACK_PRESS);
      return;

    case POPUP_HELP_POTION:
    case POPUP_HELP_CHANT:
    case POPUP_FIRST_HELP_POTION:
    case POPUP_FIRST_HELP_CHANT:
      // Id 5 is How to Play (index 4). Any other id is the OK button at index 0; it closes the
      // help and sets the mini-game to state 2. In chapters 1 and 2 no OK is laid out, so only How
      // to Play can close the help.
      if (theId == 5) {
        saveMiniGame();
        leaveTo(POPUP_TO_HOW_TO_PLAY_INGAME);
      } else {
        playSample(SFX_BACK_PRESS);
        close();
        m_app->getMiniGame()->setGameState(2);
      }
      return;

    case POPUP_MAP_UNLOCKED:
      // This path plays no sound, unlike the other unlock pages.
      resumePlayScene(m_app);
      close();
      return;

    case POPUP_WANDS_UNLOCKED:
    case POPUP_EXTRA_HARD_UNLOCKED:
      playSample(SFX_BACK_PRESS);
      leaveTo(POPUP_TO_TITLE);
      return;

    case POPUP_WANDS_UNLOCKED_2:
      playSample(SFX_BACK_PRESS);
      resumePlayScene(m_app);
      close();
      return;

    // Hint popups: one OK button; every id acts the same.
    case POPUP_HINT_WELCOME:
    case POPUP_HINT_ENOUGH_OBJECTS_FOUND:
    case POPUP_HINT_RUNESTONES:
    case POPUP_HINT_CUSTOM_CURSOR:
      playSample(SFX_BACK_PRESS);
      resumeMap(m_app);
      close();
      return;

    // These mini-game hints close without a sound.
    case POPUP_HINT_REPEATED_MATCH3:
    case POPUP_HINT_CHANT_HINT:
    case POPUP_HINT_CHANT_FAILED:
    case POPUP_HINT_CHANT_CANNOT_ADD_MORE:
    case POPUP_HINT_INGREDIENTS_DONT_MOVE:
      handBackToMiniGame(m_app);
      close();
      return;

    // The short-time warning can appear over any of the three scenes, so the code resumes
    // whichever one is running.
    case POPUP_HINT_SHORT_TIME:
      playSample(SFX_BACK_PRESS);
      if (m_app->ingameInMap()) {
        resumeMap(m_app);
      } else if (m_app->ingameInMinigame()) {
        handBackToMiniGame(m_app);
      } else {
        resumePlayScene(m_app);
      }
      close();
      return;

    default:
      // The play scene's hints; types without buttons (16, 34 to 49) have nothing to press.
      if (m_type >= POPUP_HINT_FIND_OBJECTS && m_type <= POPUP_HINT_COIN_REMINDER) {
        playSample(SFX_BACK_PRESS);
        resumePlayScene(m_app);
        close();
      }
      return;
  }
}

}  // namespace Tesk
