// Every button of every popup type, pressed in a table: the sound it plays, the type it lays
// out next or the screen it arms once the fade is black, the profile's changes and the scene
// state it hands back; and the same press while a fade runs, which changes nothing at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PopupRig.h"
#include "game/shell/GameStrings.h"
#include "game/shell/Story.h"
#include "platform/alerts/StandardAlert.h"
#include "platform/alerts/backend/ScriptedAlertBackend.h"
#include "support/UnwritableFile.h"
#include "widgets/EditWidget.h"

namespace {

using PopupTest::PopupRig;
using namespace Tesk;

// What a press leads to, beside the sounds and the checks of its row.
enum class Outcome {
  GoTo,     // the popup is laid out again as type `value` and stays open
  Close,    // hidden, the scene rises to full brightness (fade 0)
  Leave,    // hidden, the screen falls to black (fade 1) with sub-type `value` armed
  Scene,    // a scene state of its own closes the popup: only the check says what
  Nothing,  // the popup stays as it was
};

// One pressed button and all that is expected of it; the three test tables and the save-failure
// tests all build these and hand them to Press or PressDuringFade.
struct Row {
  // Text put into SCOPED_TRACE so a failing row can be found among the many pressed in one test.
  const char* name;
  // The popup type passed to Open; for Close, Leave, Scene and Nothing it is also the type the
  // popup must still have after the press.
  uint8_t type;
  // The button id handed to ButtonDepress; ids shift with the layout, so the same id can mean back
  // in one setup and a choice in another.
  int id;
  // Runs after the profiles and scene states are reset but before Open, so the popup is laid out
  // from what it makes; may be empty.
  std::function<void(PopupRig&)> setUp;
  // Pointers to the sound globals, read only when the row is pressed; compared in order against
  // all sounds played, so an empty list expects silence.
  std::vector<int*> sounds;
  // Picks which of the fixed checks in Press runs.
  Outcome outcome;
  // The popup type for GoTo, the sub-type armed for Leave; rows with other outcomes leave it 0 and
  // it is not read.
  int value;
  // Runs last in Press, after the outcome's checks; may be empty.
  std::function<void(PopupRig&)> check;
};

// Scene states and the story type are set to this before each press, and NoSceneTouched and
// PressDuringFade compare against it afterwards, so any write by the press shows up.
const uint8_t k_untouched = 0xEE;

// Drives a popup through the rig: Prepare sets the stage, Press checks a row's outcome and
// PressDuringFade checks that a fade blocks the same row.
class PopupActions : public PopupRig {
 protected:
  // The popup opened as type theRow.type over a screen dimmed to the popup level, no fade
  // running, the scenes in a state no action sets.
  void Prepare(const Row& r) {
    // Every row starts from the same profile state; rows that need profiles make them in setUp.
    ResetProfiles();
    GameApp::sm_gameState = 0;
    mMap->m_state = mInGame->m_state = mMiniGame->m_state = k_untouched;
    // The play scene stands in the level's first location; its open count of 3 is what
    // aLocationDone sets to 0 for the list-done case.
    mInGame->m_location = &mLevel->m_locations[0];
    mLevel->m_locations[0].m_numOpen = 3;
    Story::s_storyType = k_untouched;
    mPopup->m_chosenDifficulty = 0;
    mTyped.clear();
    // Direction 4 with the half fade is the resting state Press expects to still see for GoTo and
    // Nothing; Close must turn it to 0 and Leave to 1.
    GameApp::sm_currentFadeDirection = 4;
    GameApp::sm_colorFade = GameApp::k_FLOAT_50PERCENT_FADE;
    // setUp comes before Open so profiles, unlock flags and game state already shape the layout,
    // e.g. ExtraHard moves back from id 3 to id 4.
    if (r.setUp) r.setUp(*this);
    Open(r.type);
    // The typed name is fed to the opened popup's name field key by key, as a player would type
    // it.
    for (wchar_t c : mTyped) mPopup->m_nameEdit->KeyChar(c);
    // Whatever setUp wrote is removed, so a profile file found after the press was written by the
    // press; NothingSaved relies on this.
    std::remove(ProfileData::getProfilePath().c_str());
    // Sounds from setUp and Open are dropped so only the press's own sounds are compared.
    Played().clear();
  }

  void Press(const Row& r) {
    Prepare(r);
    mPopup->ButtonDepress(r.id);

    // Sound ids are read through the row's pointers here, at press time.
    std::vector<int> aSounds;
    for (int* aSound : r.sounds) aSounds.push_back(*aSound);
    EXPECT_EQ(Played(), aSounds);
    switch (r.outcome) {
      case Outcome::GoTo:
        EXPECT_EQ(mPopup->m_type, r.value);
        EXPECT_EQ(mPopup->m_subType, 0);
        EXPECT_TRUE(mPopup->mVisible);
        EXPECT_EQ(GameApp::sm_currentFadeDirection, 4);
        break;
      case Outcome::Close:
        // Closing keeps the type the popup was opened as; only visibility and fade change.
        EXPECT_EQ(mPopup->m_type, r.type);
        EXPECT_EQ(mPopup->m_subType, 0);
        EXPECT_FALSE(mPopup->mVisible);
        EXPECT_EQ(GameApp::sm_currentFadeDirection, 0);
        break;
      case Outcome::Leave:
        EXPECT_EQ(mPopup->m_type, r.type);
        EXPECT_EQ(mPopup->m_subType, r.value);
        EXPECT_FALSE(mPopup->mVisible);
        EXPECT_EQ(GameApp::sm_currentFadeDirection, 1);
        break;
      // Visibility and fade are not checked here; the row's check states the scene state that
      // closed the popup.
      case Outcome::Scene:
        EXPECT_EQ(mPopup->m_type, r.type);
        EXPECT_EQ(mPopup->m_subType, 0);
        break;
      case Outcome::Nothing:
        EXPECT_EQ(mPopup->m_type, r.type);
        EXPECT_EQ(mPopup->m_subType, 0);
        EXPECT_TRUE(mPopup->mVisible);
        EXPECT_EQ(GameApp::sm_currentFadeDirection, 4);
        break;
    }
    // The row's own check sees the state after the outcome checks have passed or failed.
    if (r.check) r.check(*this);
  }

  // The same press while the scene is still dimming: nothing moves, nothing is heard.
  void PressDuringFade(const Row& r) {
    Prepare(r);
    // Fade direction 2 marks a fade running; the press must leave it as 2.
    GameApp::setFade(2);
    // Profile bytes and chosen difficulty are snapshotted after setUp and Open, so only the press
    // itself can make them differ.
    const std::string aProfile = mProfile->toFileBytes();
    const int aDifficulty = mPopup->m_chosenDifficulty;
    mPopup->ButtonDepress(r.id);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(mPopup->m_type, r.type);
    EXPECT_EQ(mPopup->m_subType, 0);
    EXPECT_TRUE(mPopup->mVisible);
    EXPECT_EQ(GameApp::sm_currentFadeDirection, 2);
    EXPECT_EQ(mProfile->toFileBytes(), aProfile);
    EXPECT_EQ(mPopup->m_chosenDifficulty, aDifficulty);
    EXPECT_EQ(mMap->m_state, k_untouched);
    EXPECT_EQ(mInGame->m_state, k_untouched);
    EXPECT_EQ(mMiniGame->m_state, k_untouched);
    EXPECT_EQ(Story::s_storyType, k_untouched);
    // Prepare removed the file, so an empty read means the blocked press wrote no save.
    EXPECT_EQ(TeskTest::ReadFile(ProfileData::getProfilePath()), "");
  }

 public:
  // What the player types into the name field once the popup is open.
  std::wstring mTyped;

  // A byte of the record in use as the profile file on disk holds it; -1 when there is no file.
  static int SavedRecordByte(PopupRig& r, int theOffset) {
    // Reads the whole profile file; ReadFile returns an empty string when there is none, as
    // NothingSaved expects.
    const std::string aFile = TeskTest::ReadFile(ProfileData::getProfilePath());
    // Records follow an 8-byte start, 100 bytes each: slot 1, offset 81 gives 8 + 100 + 81 = 189.
    const size_t aPos = 8 + 100 * static_cast<size_t>(r.mProfile->getProfileIdxUsing()) + theOffset;
    // Indexes the file only when it has the full profile size, so a missing or short file gives -1
    // and fails any expected 0 or 1.
    return aFile.size() == ProfileData::k_fileSize ? static_cast<uint8_t>(aFile[aPos]) : -1;
  }
};

// Game states and profiles the rows start from.
void InMap(PopupRig&) { GameApp::sm_gameState = 0; }
// Game state 1 is the location; InMap uses 0 and InMiniGame 2, the values the scene rows switch
// on.
void InLocation(PopupRig&) { GameApp::sm_gameState = 1; }
// A potion game is being played: one the mini-game can save.
void InMiniGame(PopupRig& r) {
  GameApp::sm_gameState = 2;
  r.mMiniGame->setGameType(2);
}
// A named profile with a level started, which the continue, overwrite, exit and mini-game save
// rows need.
void GameInProgress(PopupRig& r) {
  r.MakeProfile(L"Wren");
  r.mProfile->startNewGame(1);
}
// A game in progress, played in a location or in a potion game.
void GameInLocation(PopupRig& r) {
  GameInProgress(r);
  InLocation(r);
}
void GameInMiniGame(PopupRig& r) {
  GameInProgress(r);
  InMiniGame(r);
}
// Advances the level until it reaches theChapter; a profile already at or past it is left as it
// is.
void OnChapter(PopupRig& r, int theChapter) {
  GameInProgress(r);
  while (r.mProfile->getLevelOn() < theChapter) r.mProfile->advanceLevelOn();
}
// With it, the difficulty popup shows a third choice at id 3 and moves back to id 4.
void ExtraHard(PopupRig& r) { r.mProfile->setExtraHardDiffUnlocked(); }
// Two profiles, so the profile list shows two names, an empty row and its buttons from id 4 on.
void TwoProfiles(PopupRig& r) {
  r.MakeProfile(L"Ada");
  r.MakeProfile(L"Bo");
}

// Checks.
std::function<void(PopupRig&)> MapState(int theState) {
  // Each check factory captures the expected value by copy, since the lambda runs only after the
  // row's press.
  return [theState](PopupRig& r) { EXPECT_EQ(r.mMap->m_state, theState); };
}
std::function<void(PopupRig&)> PlaySceneState(int theState) {
  return [theState](PopupRig& r) { EXPECT_EQ(r.mInGame->m_state, theState); };
}
std::function<void(PopupRig&)> MiniGameState(int theState) {
  return [theState](PopupRig& r) { EXPECT_EQ(r.mMiniGame->m_state, theState); };
}
std::function<void(PopupRig&)> Difficulty(int theDifficulty) {
  return [theDifficulty](PopupRig& r) { EXPECT_EQ(r.mPopup->m_chosenDifficulty, theDifficulty); };
}
// The game saved where it stands: the profile file says so.
std::function<void(PopupRig&)> SavedIn(bool inMiniGame) {
  return [inMiniGame](PopupRig& r) {
    // Offset 81 of the record in use is the has-a-save flag and offset 82 the
    // saved-in-the-mini-game flag, both read from disk.
    EXPECT_EQ(PopupActions::SavedRecordByte(r, 81), 1) << "has a save";
    EXPECT_EQ(PopupActions::SavedRecordByte(r, 82), inMiniGame ? 1 : 0) << "saved in the mini-game";
  };
}
void NothingSaved(PopupRig&) { EXPECT_EQ(TeskTest::ReadFile(ProfileData::getProfilePath()), ""); }
// For rows that leave by fading out: no scene's state may have been written.
void NoSceneTouched(PopupRig& r) {
  EXPECT_EQ(r.mMap->m_state, k_untouched);
  EXPECT_EQ(r.mInGame->m_state, k_untouched);
  EXPECT_EQ(r.mMiniGame->m_state, k_untouched);
}

// Rows hold these pointers, so a table names which sound plays and its id is read only when the
// row is pressed.
int* const Select = &SFX_SELECT_PRESS;
int* const Back = &SFX_BACK_PRESS;
int* const Start = &SFX_START_GAME;
int* const Error = &SFX_ERROR;
int* const Deleted = &SFX_PROFILE_DELETED;

// Popup types 0 to 27 that are menus, questions and messages, with every button each shows and
// some ids it does not.
std::vector<Row> MenuRows() {
  return {
      {"play menu: new game over a game in progress",
       0,
       1,
       GameInProgress,
       {Select},
       Outcome::GoTo,
       6,
       nullptr},
      {"play menu: new game, nothing in progress", 0, 1, nullptr, {Select}, Outcome::GoTo, 1, nullptr},
      {"play menu: continue a level",
       0,
       2,
       GameInProgress,
       {Start},
       Outcome::Leave,
       POPUP_TO_LEVEL_INTRO,
       NothingSaved},
      {"play menu: continue a mini-game",
       0,
       2,
       [](PopupRig& r) {
         // The save flag sends continue to the saved mini-game rather than the level intro.
         GameInProgress(r);
         r.mProfile->setSaveInMinigame(true);
       },
       {Start},
       Outcome::Leave,
       POPUP_TO_SAVED_MINI_GAME,
       nullptr},
      {"play menu: back", 0, 3, nullptr, {Back}, Outcome::Close, 0, nullptr},
      {"play menu: any other id is back", 0, 7, nullptr, {Back}, Outcome::Close, 0, nullptr},
      {"difficulty 1", 1, 1, nullptr, {Select}, Outcome::GoTo, 7, Difficulty(0)},
      {"difficulty 2", 1, 2, nullptr, {Select}, Outcome::GoTo, 7, Difficulty(1)},
      {"difficulty: id 3 is back while extra hard is locked",
       1,
       3,
       nullptr,
       {Select},
       Outcome::Close,
       0,
       Difficulty(0)},
      {"difficulty 3, unlocked", 1, 3, ExtraHard, {Select}, Outcome::GoTo, 7, Difficulty(2)},
      {"difficulty: back, extra hard unlocked", 1, 4, ExtraHard, {Select}, Outcome::Close, 0, Difficulty(0)},
      {"difficulty: id 4 without extra hard", 1, 4, nullptr, {}, Outcome::Nothing, 0, nullptr},
      {"help options: how to play from a mini-game saves it",
       2,
       7,
       GameInMiniGame,
       {Back},
       Outcome::Leave,
       POPUP_TO_HOW_TO_PLAY_INGAME,
       SavedIn(true)},
      {"help options: how to play from the map",
       2,
       7,
       InMap,
       {Back},
       Outcome::Leave,
       POPUP_TO_HOW_TO_PLAY_INGAME,
       NothingSaved},
      {"help options: 3D page", 2, 8, nullptr, {Select}, Outcome::GoTo, 3, nullptr},
      {"help options: back", 2, 9, nullptr, {Select}, Outcome::GoTo, 5, nullptr},
      {"help options: an id it does not show", 2, 1, nullptr, {}, Outcome::Nothing, 0, nullptr},
      {"3D page: back", 3, 2, nullptr, {Select}, Outcome::GoTo, 2, nullptr},
      {"3D page: any id", 3, 9, nullptr, {Select}, Outcome::GoTo, 2, nullptr},
      {"title options: credits", 4, 5, nullptr, {Back}, Outcome::Leave, POPUP_TO_CREDITS, nullptr},
      {"title options: high scores", 4, 6, nullptr, {Select}, Outcome::GoTo, 27, nullptr},
      {"title options: back", 4, 7, nullptr, {Back}, Outcome::Close, 0, nullptr},
      {"game options: help", 5, 6, nullptr, {Select}, Outcome::GoTo, 2, nullptr},
      {"game options: unlockables", 5, 7, nullptr, {Select}, Outcome::GoTo, 8, nullptr},
      {"game options: exit game", 5, 8, nullptr, {Select}, Outcome::GoTo, 15, nullptr},
      {"game options: return to the map", 5, 9, InMap, {Back}, Outcome::Scene, 0, MapState(3)},
      {"game options: return to the location",
       5,
       9,
       InLocation,
       {Back},
       Outcome::Scene,
       0,
       PlaySceneState(4)},
      {"game options: return to the mini-game",
       5,
       9,
       InMiniGame,
       {Back},
       Outcome::Scene,
       0,
       MiniGameState(8)},
      {"overwrite: yes drops the game in progress",
       6,
       5,
       GameInProgress,
       {Select},
       Outcome::GoTo,
       1,
       [](PopupRig& r) { EXPECT_FALSE(r.mProfile->doesLevelDataExist()); }},
      {"overwrite: no",
       6,
       6,
       GameInProgress,
       {Select},
       Outcome::GoTo,
       0,
       [](PopupRig& r) { EXPECT_TRUE(r.mProfile->doesLevelDataExist()); }},
      {"story length: long starts the game",
       7,
       5,
       [](PopupRig& r) {
         // Difficulty 2 chosen before the press; the check expects the new game to take it and
         // start on level 1.
         r.MakeProfile(L"Wren");
         r.mPopup->m_chosenDifficulty = 2;
       },
       {Start},
       Outcome::Leave,
       POPUP_TO_STORY,
       [](PopupRig& r) {
         // Story type 0 is the long story; the short row below expects 1.
         EXPECT_EQ(Story::s_storyType, 0);
         EXPECT_TRUE(r.mProfile->doesLevelDataExist());
         EXPECT_EQ(r.mProfile->getDifficultyLevel(), 2);
         EXPECT_EQ(r.mProfile->getLevelOn(), 1);
       }},
      {"story length: short",
       7,
       6,
       [](PopupRig& r) { r.MakeProfile(L"Wren"); },
       {Start},
       Outcome::Leave,
       POPUP_TO_STORY,
       [](PopupRig& r) {
         // No difficulty was chosen here, so the new game keeps the 0 Prepare set.
         EXPECT_EQ(Story::s_storyType, 1);
         EXPECT_EQ(r.mProfile->getDifficultyLevel(), 0);
       }},
      {"unlockables: the map toggle flips and relabels",
       8,
       2,
       [](PopupRig& r) { r.mProfile->setOtherMapUnlocked(); },
       {Select},
       Outcome::Nothing,
       0,
       [](PopupRig& r) {
         // The toggle is the popup's second button; its label follows the map now in use.
         EXPECT_EQ(r.mProfile->getMapUsing(), 1);
         EXPECT_EQ(r.mPopup->m_buttons[1]->mLabel, stringMapUsingToggle[1]);
       }},
      {"unlockables: and back again",
       8,
       2,
       [](PopupRig& r) {
         // Starts from the other map in use, so the press must flip back to map 0.
         r.mProfile->setOtherMapUnlocked();
         r.mProfile->setMapUsing(1);
       },
       {Select},
       Outcome::Nothing,
       0,
       [](PopupRig& r) {
         EXPECT_EQ(r.mProfile->getMapUsing(), 0);
         EXPECT_EQ(r.mPopup->m_buttons[1]->mLabel, stringMapUsingToggle[0]);
       }},
      {"unlockables: back", 8, 3, nullptr, {Select}, Outcome::GoTo, 5, nullptr},
      {"new profile: create",
       9,
       6,
       [](PopupRig& r) { static_cast<PopupActions&>(r).mTyped = L"Mira"; },
       {Select, Start},
       Outcome::Close,
       0,
       [](PopupRig& r) {
         // With the name typed in Prepare, the press makes the first profile and it becomes the
         // one in use.
         EXPECT_EQ(r.mProfile->getTotalProfilesLoaded(), 1);
         EXPECT_STREQ(r.mProfile->getProfileName(), L"Mira");
       }},
      {"new profile: create with no name", 9, 6, nullptr, {Select, Error}, Outcome::GoTo, 21, nullptr},
      {"exit: yes from a location saves the level",
       15,
       5,
       GameInLocation,
       {Back},
       Outcome::Leave,
       POPUP_TO_TITLE,
       SavedIn(false)},
      {"exit: yes from a mini-game saves it",
       15,
       5,
       GameInMiniGame,
       {Back},
       Outcome::Leave,
       POPUP_TO_TITLE,
       SavedIn(true)},
      {"exit: no", 15, 6, nullptr, {Select}, Outcome::GoTo, 5, NothingSaved},
      {"name exists: back", 20, 1, nullptr, {Select}, Outcome::GoTo, 9, nullptr},
      {"name empty: back", 21, 1, nullptr, {Select}, Outcome::GoTo, 9, nullptr},
      {"profile error: back", 22, 1, nullptr, {Select}, Outcome::GoTo, 10, nullptr},
      {"no window (title): back", 23, 1, nullptr, {Select}, Outcome::GoTo, 4, nullptr},
      {"no window (game): back", 24, 1, nullptr, {Select}, Outcome::GoTo, 5, nullptr},
      {"high scores: back", 27, 1, nullptr, {Select}, Outcome::GoTo, 4, nullptr},
  };
}

// The profile list (type 10), the delete list (11) and the delete question (14), with ids that
// move with the number of profiles.
std::vector<Row> ProfileRows() {
  // Makes a check that the profile in use is theSlot.
  auto aUsing = [](int theSlot) {
    return [theSlot](PopupRig& r) { EXPECT_EQ(r.mProfile->getProfileIdxUsing(), theSlot); };
  };
  return {
      {"profiles: choose the first", 10, 1, TwoProfiles, {Back}, Outcome::Close, 0, aUsing(0)},
      {"profiles: choose the second",
       10,
       2,
       [](PopupRig& r) {
         // Slot 0 is made the one in use, so choosing id 2 must change it to slot 1.
         TwoProfiles(r);
         r.mProfile->setProfileUsing(0);
       },
       {Back},
       Outcome::Close,
       0,
       aUsing(1)},
      {"profiles: the empty row", 10, 3, TwoProfiles, {}, Outcome::Nothing, 0, nullptr},
      {"profiles: create", 10, 4, TwoProfiles, {Select}, Outcome::GoTo, 9, nullptr},
      {"profiles: create with every slot taken",
       10,
       6,
       [](PopupRig& r) {
         // Four profiles fill every slot; the create button then sits at id 6 and leads to the
         // error type 22 with the error sound.
         TwoProfiles(r);
         r.MakeProfile(L"Cy");
         r.MakeProfile(L"Di");
       },
       {Error},
       Outcome::GoTo,
       22,
       nullptr},
      {"profiles: delete", 10, 5, TwoProfiles, {Select}, Outcome::GoTo, 11, nullptr},
      {"profiles: back", 10, 6, TwoProfiles, {Back}, Outcome::Close, 0, nullptr},
      {"delete list: pick the second",
       11,
       2,
       TwoProfiles,
       {Select},
       Outcome::GoTo,
       14,
       [](PopupRig& r) { EXPECT_EQ(r.mPopup->m_deleteProfileIndex, 1); }},
      {"delete list: back", 11, 3, TwoProfiles, {Select}, Outcome::GoTo, 10, nullptr},
      {"confirm delete: yes",
       14,
       5,
       [](PopupRig& r) {
         // Deleting slot 0 of Ada and Bo must leave Bo as the only profile, back on the delete
         // list.
         TwoProfiles(r);
         r.mPopup->m_deleteProfileIndex = 0;
       },
       {Deleted},
       Outcome::GoTo,
       11,
       [](PopupRig& r) {
         EXPECT_EQ(r.mProfile->getTotalProfilesLoaded(), 1);
         EXPECT_STREQ(r.mProfile->getProfileName(), L"Bo");
       }},
      {"confirm delete: yes to the last profile closes",
       14,
       5,
       [](PopupRig& r) { r.MakeProfile(L"Ada"); },
       {Deleted},
       Outcome::Close,
       0,
       [](PopupRig& r) { EXPECT_EQ(r.mProfile->getTotalProfilesLoaded(), 0); }},
      {"confirm delete: no",
       14,
       6,
       TwoProfiles,
       {Select},
       Outcome::GoTo,
       11,
       [](PopupRig& r) { EXPECT_EQ(r.mProfile->getTotalProfilesLoaded(), 2); }},
  };
}

// Types shown by the scenes: search results, level endings, unlocks, help boxes and hints, each
// closed back to the scene it came from.
std::vector<Row> SceneRows() {
  // With no objects left open in the location, continue searching leaves for the map instead of
  // closing.
  auto aLocationDone = [](PopupRig& r) {
    InLocation(r);
    r.mLevel->m_locations[0].m_numOpen = 0;
  };
  // Chapter 13 with game time recorded, so the hall of fame gets a record to rank under the
  // profile's name.
  auto aRanked = [](PopupRig& r) {
    OnChapter(r, 13);
    r.mProfile->updateGameTotalTime(60);
  };
  std::vector<Row> aRows = {
      {"all found: continue searching on the map", 12, 5, InMap, {Back}, Outcome::Close, 0, MapState(3)},
      {"all found: continue searching in a location",
       12,
       5,
       InLocation,
       {Back},
       Outcome::Close,
       0,
       PlaySceneState(4)},
      {"all found: continue searching, the location's list is done",
       12,
       5,
       aLocationDone,
       {Back},
       Outcome::Leave,
       POPUP_TO_MAP_2,
       NoSceneTouched},
      {"all found: to the mini-game after chapter 1",
       12,
       6,
       [](PopupRig& r) { OnChapter(r, 1); },
       {Back},
       Outcome::Leave,
       POPUP_TO_POTION_GAME,
       nullptr},
      {"all found: to the mini-game after chapter 2",
       12,
       6,
       [](PopupRig& r) { OnChapter(r, 2); },
       {Back},
       Outcome::Leave,
       POPUP_TO_CHANT_GAME,
       nullptr},
      {"location done", 13, 1, nullptr, {Back}, Outcome::Leave, POPUP_TO_MAP_2, nullptr},
      {"level failed: try again", 17, 5, nullptr, {Back}, Outcome::Leave, POPUP_TO_LEVEL_INTRO, nullptr},
      {"level failed: exit to the menu", 17, 6, nullptr, {Back}, Outcome::Leave, POPUP_TO_TITLE, nullptr},
      {"level failed: any other id", 17, 1, nullptr, {Back}, Outcome::Nothing, 0, nullptr},
      {"all runestones: into the hall of fame",
       18,
       1,
       aRanked,
       {Back},
       Outcome::Leave,
       POPUP_TO_STORY_FINALLY,
       [](PopupRig& r) { EXPECT_STREQ(r.mProfile->getRankRecord(0)->mName, L"Wren"); }},
      {"chapter's objects found, chapter 3",
       19,
       1,
       [](PopupRig& r) { OnChapter(r, 3); },
       {Back},
       Outcome::Leave,
       POPUP_TO_POTION_GAME,
       nullptr},
      {"chapter's objects found, chapter 4",
       19,
       1,
       [](PopupRig& r) { OnChapter(r, 4); },
       {Back},
       Outcome::Leave,
       POPUP_TO_CHANT_GAME,
       nullptr},
      {"map unlocked", 28, 1, InLocation, {}, Outcome::Close, 0, PlaySceneState(4)},
      {"wands unlocked", 29, 1, nullptr, {Back}, Outcome::Leave, POPUP_TO_TITLE, nullptr},
      {"extra hard unlocked", 30, 1, nullptr, {Back}, Outcome::Leave, POPUP_TO_TITLE, nullptr},
      {"wands unlocked in the play scene", 31, 1, InLocation, {Back}, Outcome::Close, 0, PlaySceneState(4)},
      {"short time on the map", POPUP_HINT_SHORT_TIME, 1, InMap, {Back}, Outcome::Close, 0, MapState(3)},
      {"short time in a mini-game",
       POPUP_HINT_SHORT_TIME,
       1,
       InMiniGame,
       {Back},
       Outcome::Close,
       0,
       MiniGameState(8)},
      {"short time in a location",
       POPUP_HINT_SHORT_TIME,
       1,
       InLocation,
       {Back},
       Outcome::Close,
       0,
       PlaySceneState(4)},
      {"results panel: no buttons", 16, 1, nullptr, {}, Outcome::Nothing, 0, nullptr},
      {"no layout: no buttons", 34, 1, nullptr, {}, Outcome::Nothing, 0, nullptr},
  };
  // The mini-game help boxes.
  for (uint8_t aType : {25, 26, 32, 33}) {
    // The help boxes 25, 26, 32 and 33 share these two rows; the how-to-play button plays no sound
    // of its own.
    aRows.push_back({"mini-game help: how to play saves the mini-game",
                     aType,
                     5,
                     GameInMiniGame,
                     {},
                     Outcome::Leave,
                     POPUP_TO_HOW_TO_PLAY_INGAME,
                     SavedIn(true)});
    // State 2 is the screen's "help closed": its entry action goes straight on to play (3).
    aRows.push_back(
        {"mini-game help: OK", aType, 1, InMiniGame, {Back}, Outcome::Close, 0, MiniGameState(3)});
  }
  // The hints: back to the map, the play scene or the mini-game.
  for (uint8_t aType : {50, 59, 66, 75})
    aRows.push_back({"a map hint", aType, 1, InMap, {Back}, Outcome::Close, 0, MapState(3)});
  // Play-scene hints close to play-scene state 4; map hints above close to map state 3.
  for (uint8_t aType : {51, 52, 53, 54, 55, 56, 57, 61, 62, 63, 67, 69, 70, 71, 72, 73})
    aRows.push_back(
        {"a play-scene hint", aType, 1, InLocation, {Back}, Outcome::Close, 0, PlaySceneState(4)});
  // Mini-game hints close silently to mini-game state 8.
  for (uint8_t aType : {60, 64, 65, 68, 74})
    aRows.push_back({"a mini-game hint", aType, 1, InMiniGame, {}, Outcome::Close, 0, MiniGameState(8)});
  return aRows;
}

TEST_F(PopupActions, EveryButtonOfTheMenus) {
  for (const Row& r : MenuRows()) {
    // The row's name, type and id go into every failure message, since one test presses many rows.
    SCOPED_TRACE(std::string(r.name) + ", type " + std::to_string(r.type) + ", id " + std::to_string(r.id));
    Press(r);
  }
}

TEST_F(PopupActions, EveryButtonOfTheProfileLists) {
  for (const Row& r : ProfileRows()) {
    // Profile rows all share a few types, so only name and id are traced.
    SCOPED_TRACE(std::string(r.name) + ", id " + std::to_string(r.id));
    Press(r);
  }
}

TEST_F(PopupActions, EveryButtonOfTheScenesMessagesAndHints) {
  for (const Row& r : SceneRows()) {
    SCOPED_TRACE(std::string(r.name) + ", type " + std::to_string(r.type) + ", id " + std::to_string(r.id));
    Press(r);
  }
}

TEST_F(PopupActions, NoButtonActsWhileAFadeRuns) {
  // Every row of all three tables is pressed again, this time with a fade running.
  for (const auto& aRows : {MenuRows(), ProfileRows(), SceneRows()}) {
    for (const Row& r : aRows) {
      SCOPED_TRACE(std::string(r.name) + ", type " + std::to_string(r.type) + ", id " + std::to_string(r.id));
      PressDuringFade(r);
    }
  }
}

// Leaving by the exit question into a data folder where the save cannot be written:
// the game still leaves, the profile written says what the disk holds (the flags as they
// were), and the player is told that the game was not saved.
TEST_F(PopupActions, AnExitWhoseSaveCannotBeWrittenKeepsTheSaveFlagsAndTellsThePlayer) {
  struct Case {
    // The trace name of the case.
    const char* mName;
    // Whether the exit is taken from the mini-game or from a location.
    bool inMiniGame;
    // The has-a-save flag the profile holds before the exit; it must survive the failed save.
    bool mHadSave;
  };
  const Case kCases[] = {{"from a location, nothing saved before", false, false},
                         {"from a mini-game, the level saved before", true, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mName);
    ScriptedAlertBackend anAlerts;
    SetAlertBackend(&anAlerts);
    // Made inside setUp, once the profile exists, and released before the alerts are checked.
    std::optional<TeskTest::UnwritableFile> aRefused;
    const Row aRow{"exit: yes",
                   POPUP_CONFIRM_EXIT,
                   5,
                   [&c, &aRefused](PopupRig& r) {
                     c.inMiniGame ? GameInMiniGame(r) : GameInLocation(r);
                     // Sets the flag the failed save must leave as it was: 0 in the first case, 1
                     // in the second.
                     r.mProfile->setHasSaveFile(c.mHadSave);
                     // The blocked file is named for slot 0, so the profile in use must be slot 0.
                     ASSERT_EQ(r.mProfile->getProfileIdxUsing(), 0);
                     aRefused.emplace(GetAppDataFolder() + "level.sav0");
                     // Without the block the save would succeed and the case would test nothing.
                     ASSERT_TRUE(aRefused->Holds());
                   },
                   {Back},
                   Outcome::Leave,
                   POPUP_TO_TITLE,
                   [&c](PopupRig& r) {
                     // Byte 81 keeps the flag from before; byte 82 stays 0 even when the exit was
                     // from the mini-game.
                     EXPECT_EQ(PopupActions::SavedRecordByte(r, 81), c.mHadSave ? 1 : 0) << "has a save";
                     EXPECT_EQ(PopupActions::SavedRecordByte(r, 82), 0) << "saved in the mini-game";
                   }};
    Press(aRow);
    // The alert backend is detached before the block is released and before its alerts are read.
    SetAlertBackend(nullptr);
    aRefused.reset();
    // One exit, one alert: exactly one notice of the failed save.
    ASSERT_EQ(anAlerts.Shown().size(), 1u);
    EXPECT_EQ(anAlerts.Shown()[0].mMessage, "Not saved");
    // The explanation names the data folder the save was meant for.
    EXPECT_NE(
        anAlerts.Shown()[0].mExplanation.find("Your progress could not be saved in\n" + GetAppDataFolder()),
        std::string::npos)
        << anAlerts.Shown()[0].mExplanation;
  }
}

// With no data folder at all nothing of the run can be saved: the first exit says so, without
// naming a folder, and the exits after it do not say it again.
TEST_F(PopupActions, WithNoDataFolderThePlayerIsToldOnceThatNothingCanBeSaved) {
  // The scripted backend records alerts for the checks after the loop.
  ScriptedAlertBackend anAlerts;
  SetAlertBackend(&anAlerts);
  const std::string aFolder = GetAppDataFolder();
  const Row aRow{"exit: yes",    POPUP_CONFIRM_EXIT, 5,      GameInLocation, {Back},
                 Outcome::Leave, POPUP_TO_TITLE,     nullptr};
  // Two exits in one run; the alert must appear only for the first.
  for (int anExit = 0; anExit < 2; ++anExit) {
    Prepare(aRow);
    // The folder is empty only for the press and restored straight after, so Prepare and TearDown
    // see the real one.
    SetAppDataFolder("");
    mPopup->ButtonDepress(aRow.id);
    SetAppDataFolder(aFolder);
    // The exit still arms the title sub-type though nothing could be saved.
    EXPECT_EQ(mPopup->m_subType, POPUP_TO_TITLE) << "the game still leaves";
  }
  SetAlertBackend(nullptr);
  // One alert over both exits.
  ASSERT_EQ(anAlerts.Shown().size(), 1u);
  EXPECT_EQ(anAlerts.Shown()[0].mMessage, "Not saved");
  EXPECT_NE(anAlerts.Shown()[0].mExplanation.find("no folder for the players' files"), std::string::npos)
      << anAlerts.Shown()[0].mExplanation;
}

}  // namespace
