// The game as a player runs it when the disk says no, on a real (virtual) X display with the
// generated asset set, in a process of a player who is not root:
// - on a full disk, the chant game left for the how-to pages comes back as it was left, though
//   its save found no room and the file still holds the chapter's level save, which is neither
//   read for it nor kept aside; once there is room again, Continue finds every saved find;
// - on a folder the player cannot write, the chant game they continued and played on comes back
//   from the how-to pages as they left it, not as the disk holds it, and the quit box does not
//   promise a save;
// - a profile, a level save or a preferences file that the player cannot read is not taken for
//   missing: the player is told once, naming it, and the run never writes over it, moves it or
//   removes it;
// - a save point whose profile cannot move leaves the save and the profile as they last landed
//   together, and a damaged profile is kept aside with the saves it named.
// The full disk is also played in this process, on a full tmpfs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "LocationFixtures.h"
#include "ProgramRig.h"
#include "core/UserFile.h"
#include "framework/appdisplay/ChildProgram.h"
#include "game/play/LevelData.h"
#include "game/play/MiniGame.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameStrings.h"
#include "game/shell/ProfileData.h"
#include "platform/corefoundation/PreferencesFile.h"
#include "support/FileThatCannotBeReplaced.h"
#include "support/FullDisk.h"
#include "support/ReadOnlyFolder.h"
#include "support/StderrPipe.h"
#include "support/UnprivilegedUser.h"

namespace {

namespace fs = std::filesystem;
using ProgramTest::CountOf;
using ProgramTest::FilesIn;
using Tesk::GameApp;
using Tesk::MiniGame;

// What the player's process is given: the case it plays, its data folder, what the test made
// there before, and the status file in which it says that it played.
constexpr const char* k_caseVariable = "TESK_PLAYERS_FILES_CASE";
constexpr const char* k_dataVariable = "TESK_PLAYERS_FILES_DATA";
constexpr const char* k_toFindVariable = "TESK_PLAYERS_FILES_TO_FIND";
constexpr const char* k_statusVariable = "TESK_PLAYERS_FILES_STATUS";

// Nothing refused and kept aside in theFolder.
void ExpectNothingKeptAside(const std::string& theFolder) {
  for (const fs::directory_entry& anEntry : fs::directory_iterator(theFolder))
    EXPECT_EQ(anEntry.path().filename().string().find(".corrupt"), std::string::npos) << anEntry.path();
}

// The old saves that a save point keeps while it moves a pair into place, left in theFolder.
std::set<std::string> KeptWhileMoving(const std::string& theFolder) {
  std::set<std::string> aNames;
  for (const fs::directory_entry& anEntry : fs::directory_iterator(theFolder)) {
    const std::string aName = anEntry.path().filename().string();
    if (std::regex_search(aName, std::regex("\\.old[0-9]+$"))) aNames.insert(aName);
  }
  return aNames;
}

// The files in theFolder kept aside as refused.
std::set<std::string> KeptAside(const std::string& theFolder) {
  std::set<std::string> aNames;
  for (const fs::directory_entry& anEntry : fs::directory_iterator(theFolder)) {
    const std::string aName = anEntry.path().filename().string();
    if (aName.find(".corrupt") != std::string::npos) aNames.insert(aName);
  }
  return aNames;
}

// The id of a process that has ended, as one killed mid-save leaves in its files' names.
pid_t EndedProcess() {
  const pid_t aChild = fork();
  if (aChild == 0) _exit(0);
  int aStatus = 0;
  waitpid(aChild, &aStatus, 0);
  return aChild;
}

class PlayersFilesProgram : public ProgramTest::ProgramRig {
 protected:
  PlayersFilesProgram()
      : ProgramRig("/builddata/minigameblock2.tgab", "players-files-program", ProgramTest::Needs::kWindow) {}

  std::string Folder() const { return mData + "/Orvo Soft Games/GloamHollow"; }
  // The profiles and the saved game.
  std::map<std::string, std::string> SavedFiles() const {
    std::map<std::string, std::string> aFiles = FilesIn(Folder());
    for (auto it = aFiles.begin(); it != aFiles.end();)
      it = it->first == "profile.prof" || it->first == "level.sav0" ? std::next(it) : aFiles.erase(it);
    return aFiles;
  }

  // The chant game shown and playing, once its fade is over.
  bool UntilChantPlays(GameApp* theApp) {
    MiniGame* aGame = theApp->getMiniGame();
    return StepUntil(
        theApp, [&] { return Shown(theApp, aGame) && aGame->getGameState() == 3 && !GameApp::isInFade(); });
  }
  // One more part chosen with a click on a tile still on the field.
  void ChooseAPart(GameApp* theApp) {
    MiniGame* aGame = theApp->getMiniGame();
    const int aChosen = aGame->getSelectedCount();
    for (int i = 0; i < MiniGame::k_chantTiles; ++i) {
      int x, y;
      if (!PointOnTile(aGame, i, &x, &y)) continue;
      ClickAt(theApp, x, y);
      ASSERT_EQ(aGame->getSelectedCount(), aChosen + 1);
      return;
    }
    FAIL() << "no tile to choose";
  }
  // The chant game as its save holds it, but for the countdown to the next swap, which runs on.
  static std::string Board(MiniGame* theGame) {
    const std::string aBytes = theGame->saveBytes();
    return aBytes.substr(0, aBytes.size() - 4);
  }
  // From the chant game, the menu's help and its How to Play, and back from the pages: the game
  // the player comes back to.
  std::string ThroughTheHowToPages(GameApp* theApp) {
    MiniGame* aGame = theApp->getMiniGame();
    Tesk::PopupBox* aPopup = theApp->getTitleScreen()->getPopupWidget();
    Click(theApp, aGame->m_menuButton);
    EXPECT_TRUE(StepUntil(
        theApp, [&] { return aPopup->m_type == Tesk::POPUP_GAME_OPTIONS && !GameApp::isInFade(); }));
    PopupButton(theApp, 6);
    EXPECT_EQ(aPopup->m_type, Tesk::POPUP_HELP_OPTIONS);
    PopupButton(theApp, 7);
    Tesk::Story* aStory = theApp->m_story;
    EXPECT_TRUE(StepUntil(theApp, [&] {
      return Shown(theApp, aStory) && aStory->m_mode == Tesk::Story::MODE_HOW_TO_PLAY_INGAME &&
             !GameApp::isInFade();
    }));
    Click(theApp, aStory->m_exitButton);
    EXPECT_TRUE(UntilChantPlays(theApp));
    return Board(aGame);
  }

  // Chapter 2 with one location's first entry found, saved while the disk has room; the objects
  // left to find.
  int SaveAChapter(GameApp* theApp) {
    TeskTools::FindWholeEntry(*theApp->getLevelData()->getLocationData(6), 0);
    EXPECT_TRUE(theApp->saveGame(false, false));
    return theApp->getLevelData()->numberOfObjectsToFind();
  }

  // Every object the chapter's locations list found, as the play scene leaves them.
  static void FindEverything(GameApp* theApp) {
    for (LocationData& aLocation : theApp->getLevelData()->m_locations) {
      if (aLocation.m_id == 0) continue;
      for (int i = 0; i < LocationData::k_findListSize; ++i)
        if (aLocation.m_findInfo[i].isActive()) TeskTools::FindWholeEntry(aLocation, i);
    }
  }
  // The chant game won as a player wins it, its results counted and clicked, and the next
  // chapter's intro and its start: its map.
  void WinTheChantIntoTheNextChapter(GameApp* theApp) {
    MiniGame* aGame = theApp->getMiniGame();
    for (int aPart : ChantParts(aGame)) ChooseTileOfPart(theApp, aGame, aPart);
    Click(theApp, aGame->m_castButton);
    ASSERT_TRUE(aGame->isInWinState());
    Tesk::PopupBox* aPopup = theApp->getTitleScreen()->getPopupWidget();
    ASSERT_TRUE(StepUntil(
        theApp, [&] { return aGame->getGameState() == 5 && aPopup->m_resultState == 5; }, 6000));
    ClickAt(theApp, 400, 300);
    Tesk::Story* aStory = theApp->m_story;
    ASSERT_TRUE(StepUntil(
        theApp, [&] { return Shown(theApp, aStory) && aStory->m_mode == 8 && !GameApp::isInFade(); }, 6000));
    Click(theApp, aStory->m_nextButton);
    ASSERT_TRUE(StepUntil(
        theApp, [&] { return Shown(theApp, theApp->getMap()) && !GameApp::isInFade(); }, 6000));
  }

  // Chapter 2 saved, then the disk full: every object found, the chant game starts and a part is
  // chosen, the how-to pages and back, and the game left. With room again, Continue. What the full
  // disk was.
  std::string HowToPagesOnAFullDisk() {
    TeskTest::FullDisk aDisk(mData);
    GameApp* anApp = StartGameOnChapter(2, 21);
    const int aToFind = SaveAChapter(anApp);
    const std::map<std::string, std::string> aSaved = SavedFiles();
    EXPECT_TRUE(aDisk.Fill()) << aDisk.Way() << ": a byte can still be written in " << mData;
    std::string anErrors;
    {
      TeskTest::StderrPipe aStderr;
      PopupOverMap(anApp, Tesk::POPUP_CHAPTER_OBJECTS_FOUND)->ButtonDepress(1);
      EXPECT_TRUE(UntilChantPlays(anApp));
      ChooseAPart(anApp);
      const std::string aLeft = Board(anApp->getMiniGame());
      EXPECT_EQ(ThroughTheHowToPages(anApp), aLeft) << aDisk.Way();
      EXPECT_EQ(anApp->getMiniGame()->getSelectedCount(), 1);
      EndGame(anApp);
      anErrors = aStderr.Text();
    }
    EXPECT_NE(anErrors.find("Your progress could not be saved in\n" + Folder()), std::string::npos)
        << aDisk.Way() << ": " << anErrors;
    EXPECT_EQ(anErrors.find("cannot be resumed"), std::string::npos) << aDisk.Way() << ": " << anErrors;
    // The chapter's save as it was: nothing written over it, nothing kept aside.
    EXPECT_EQ(SavedFiles(), aSaved) << aDisk.Way();
    ExpectNothingKeptAside(Folder());

    aDisk.Free();
    anApp = StartGame();
    ContinueToMap(anApp);
    EXPECT_EQ(anApp->getLevelData()->numberOfObjectsToFind(), aToFind) << aDisk.Way();
    EndGame(anApp);
    return aDisk.Way();
  }

  // The first chapter of a new game played to its mini-game: its map left through the menu's
  // exit, which saves, then the map again and every object found, the potion game started
  // (saved as it starts), a chain brewed, and the game left.
  void NewGameIntoItsMiniGame(GameApp* theApp) {
    Tesk::ProfileData* aProfile = theApp->getProfileData();
    aProfile->setHelpBox(false);
    aProfile->startNewGame(1);
    ASSERT_TRUE(theApp->getLevelData()->load(1, false)) << theApp->getLevelData()->getLoadError();
    theApp->StartMap(theApp->getTitleScreen());
    ASSERT_TRUE(StepUntil(theApp, [&] { return Shown(theApp, theApp->getMap()) && !GameApp::isInFade(); }));
    MenuExit(theApp, theApp->getMap()->m_menuButton);
    PopupOverMap(theApp, Tesk::POPUP_CHAPTER_OBJECTS_FOUND)->ButtonDepress(1);
    MiniGame* aGame = theApp->getMiniGame();
    ASSERT_TRUE(StepUntil(
        theApp, [&] { return Shown(theApp, aGame) && aGame->getGameState() == 3 && !GameApp::isInFade(); }));
    ASSERT_EQ(aGame->getGameType(), int{MiniGame::k_kindPotion});
  }

  // The player's run of theCase, in a process that has become them; theEnvironment adds to what it
  // is given. Whether it ran to its end, as the player on the X display.
  void RunAsThePlayer(TeskTest::UnprivilegedUser& thePlayer, const std::string& theCase,
                      std::vector<std::pair<std::string, std::string>> theEnvironment) {
    const std::string aSet = thePlayer.Readable(TESK_DEFAULT_RESOURCES_DIR);
    ASSERT_EQ(thePlayer.Error(), "");
    const std::string aStatus = thePlayer.Home() + "/status-" + theCase;
    theEnvironment.insert(
        theEnvironment.end(),
        {{k_caseVariable, theCase}, {k_statusVariable, aStatus}, {ProgramTest::k_playersSetVariable, aSet}});
    ChildProgram::Run aRun;
    aRun.Start("PlayersFilesChild.*", theEnvironment, &thePlayer);
    EXPECT_TRUE(aRun.Ended()) << "the player's run of " << theCase << " failed (its output is above)";
    EXPECT_EQ(ChildProgram::FindLine(aStatus, "played as", 0),
              "played as uid " + std::to_string(thePlayer.Uid()) + " on x11")
        << "the player's run did not play on the X display " << std::getenv("DISPLAY");
  }
  // Chapter 2 saved in a folder of the player's own (the music at 0.55 in the preferences), with
  // the objects left to find; the player's run of theCase then plays on it.
  void PlayOnASavedChapter(const std::string& theCase) {
    TeskTest::UnprivilegedUser aPlayer;
    ASSERT_EQ(aPlayer.Error(), "");
    if (!aPlayer.IsOther()) GTEST_SKIP() << "the player's files are this user's, who owns them";
    DataOf(aPlayer);
    int aToFind = 0;
    {
      GameApp* anApp = StartGameOnChapter(2, 21);
      aToFind = SaveAChapter(anApp);
      anApp->mMusicVolume = 0.55;
      EndGame(anApp);
    }
    for (const fs::directory_entry& anEntry : fs::recursive_directory_iterator(mData))
      ASSERT_TRUE(aPlayer.Give(anEntry.path().string())) << anEntry.path();
    RunAsThePlayer(aPlayer, theCase, {{k_dataVariable, mData}, {k_toFindVariable, std::to_string(aToFind)}});
  }
  // A data folder of the player's own.
  void DataOf(const TeskTest::UnprivilegedUser& thePlayer) {
    mData = thePlayer.Home() + "/data";
    ASSERT_EQ(mkdir(mData.c_str(), 0755), 0);
    ASSERT_TRUE(thePlayer.Give(mData));
    setenv("XDG_DATA_HOME", mData.c_str(), 1);
  }
};

TEST_F(PlayersFilesProgram, OnAFullDiskTheHowToPagesLeadBackToTheGameLeftAndEveryFindIsKept) {
  HowToPagesOnAFullDisk();
}

TEST_F(PlayersFilesProgram, SoItIsForAPlayerWhoIsNotRoot) {
  TeskTest::UnprivilegedUser aPlayer;
  ASSERT_EQ(aPlayer.Error(), "");
  DataOf(aPlayer);
  RunAsThePlayer(aPlayer, "full disk", {{k_dataVariable, mData}});
}

// A chant game saved with one part chosen, continued by a player who cannot write the folder (it
// is root's, as an installer run by the administrator leaves it): a second part chosen, the
// how-to pages and back, where the game has both parts, not the one the disk holds; the quit box
// says that nothing can be saved. Every file is as it was.
TEST_F(PlayersFilesProgram, InAFolderThePlayerCannotWriteTheHowToPagesLeadBackToTheGameLeft) {
  TeskTest::UnprivilegedUser aPlayer;
  ASSERT_EQ(aPlayer.Error(), "");
  DataOf(aPlayer);
  {
    GameApp* anApp = StartGameOnChapter(2, 21);
    anApp->StartMiniGame(anApp->getTitleScreen(), 1);
    ASSERT_TRUE(UntilChantPlays(anApp));
    ChooseAPart(anApp);
    ASSERT_TRUE(anApp->saveGame(true, false));
    EndGame(anApp);
  }
  for (const fs::directory_entry& anEntry : fs::recursive_directory_iterator(mData))
    fs::permissions(anEntry.path(), static_cast<fs::perms>(anEntry.is_directory() ? 0555 : 0444),
                    fs::perm_options::add);
  // A test run by a user who is not root has that user for the player, who owns the folder: it
  // loses its write bits instead.
  std::optional<TeskTest::ReadOnlyFolder> aReadOnly;
  if (!aPlayer.IsOther()) aReadOnly.emplace(Folder());
  ASSERT_FALSE(aPlayer.May(Folder(), W_OK)) << "uid " << aPlayer.Uid() << " may write in " << Folder();
  const std::map<std::string, std::string> aBefore = FilesIn(Folder());
  RunAsThePlayer(aPlayer, "read-only folder", {{k_dataVariable, mData}});
  EXPECT_EQ(FilesIn(Folder()), aBefore);
}

// The player's run finds one of the files of a saved chapter there but unreadable.
TEST_F(PlayersFilesProgram, AFileThePlayerCannotReadIsToldOnceAndLeftAsItIs) {
  PlayOnASavedChapter("unreadable files");
}

// Chapter 2 saved by a first player; the player's run then cannot read the profiles, with the
// first player's save readable and not. A new player plays into the first chapter's mini-game in
// memory: no save, no profile is written over the first player's. Once the profiles read again,
// Continue brings back the first player's chapter as it was saved.
TEST_F(PlayersFilesProgram, AnUnreadableProfileFileCostsNoSave) { PlayOnASavedChapter("unreadable profile"); }

// Chapter 2 saved, the pair landing; then no profile can move into place for the rest of the run:
// every object found, the chant game (saved as it starts) won, its results, chapter 3's intro and
// map, and the game left. Each save was put back as its profile failed: on disk the pair as it
// last landed, no old save left from a move, nothing kept aside, and the player was told.
// Continue: chapter 2, the objects left as that pair saved them.
TEST_F(PlayersFilesProgram, WhenTheProfileCannotMoveThePairOnDiskStaysTheLastThatLanded) {
  // Before the game's threads: the mount namespace is had only while this process has one.
  TeskTest::FileThatCannotBeReplaced aProfile(Folder() + "/profile.prof");
  GameApp* anApp = StartGameOnChapter(2, 21);
  const int aToFind = SaveAChapter(anApp);
  const std::map<std::string, std::string> aSaved = SavedFiles();
  ASSERT_EQ(aSaved.size(), 2u);
  if (!aProfile.Hold()) {
    EndGame(anApp);
    GTEST_SKIP() << aProfile.Why();
  }
  std::string anErrors;
  {
    TeskTest::StderrPipe aStderr;
    FindEverything(anApp);
    EXPECT_LE(anApp->getLevelData()->numberOfObjectsToFind(), 0);
    PopupOverMap(anApp, Tesk::POPUP_CHAPTER_OBJECTS_FOUND)->ButtonDepress(1);
    ASSERT_TRUE(UntilChantPlays(anApp));
    WinTheChantIntoTheNextChapter(anApp);
    EXPECT_EQ(anApp->getProfileData()->getLevelOn(), 3);
    EndGame(anApp);
    anErrors = aStderr.Text();
  }
  aProfile.Release();
  EXPECT_NE(anErrors.find("Your progress could not be saved in\n" + Folder()), std::string::npos) << anErrors;
  EXPECT_EQ(SavedFiles(), aSaved);
  EXPECT_EQ(KeptWhileMoving(Folder()), std::set<std::string>());
  ExpectNothingKeptAside(Folder());

  anApp = StartGame();
  ContinueToMap(anApp);
  EXPECT_EQ(anApp->getProfileData()->getLevelOn(), 2);
  EXPECT_EQ(anApp->getLevelData()->numberOfObjectsToFind(), aToFind);
  EndGame(anApp);
}

// A process killed between a save point's two moves leaves the new save (the chant game, a part
// chosen) beside the profile from before, which names the level save, and that level save under
// the dead process's id. The next start goes back to the pair that last landed: the level save is
// put back in its place, and Continue gives chapter 2 with the objects it left to find.
TEST_F(PlayersFilesProgram, AfterAKillBetweenTheMovesTheStartGoesBackToThePairThatLanded) {
  const std::string aProfilePath = Folder() + "/profile.prof", aSavePath = Folder() + "/level.sav0";
  GameApp* anApp = StartGameOnChapter(2, 21);
  const int aToFind = SaveAChapter(anApp);
  const std::string aProfileBefore = TeskTest::ReadFile(aProfilePath);
  const std::string aSaveBefore = TeskTest::ReadFile(aSavePath);
  ASSERT_EQ(aProfileBefore.size(), 800u);
  ASSERT_EQ(aProfileBefore[8 + 81], 1) << "the profile names a save";
  ASSERT_EQ(aProfileBefore[8 + 82], 0) << "the profile names the level save";
  PopupOverMap(anApp, Tesk::POPUP_CHAPTER_OBJECTS_FOUND)->ButtonDepress(1);
  ASSERT_TRUE(UntilChantPlays(anApp));
  ChooseAPart(anApp);
  EndGame(anApp);
  ASSERT_TRUE(MiniGame::isSaveOf(TeskTest::ReadFile(aSavePath), 2, 1));
  // What the kill leaves: the profile that did not move, and the save before kept aside.
  ASSERT_TRUE(TeskTest::WriteFile(aProfilePath, aProfileBefore));
  const std::string anOldSave = aSavePath + ".old" + std::to_string(EndedProcess());
  ASSERT_TRUE(TeskTest::WriteFile(anOldSave, aSaveBefore));

  testing::internal::CaptureStderr();
  anApp = StartGame();
  const std::string aLog = testing::internal::GetCapturedStderr();
  EXPECT_NE(aLog.find("a save point did not finish; the save the profile file names, " + anOldSave +
                      ", is put back in its place"),
            std::string::npos)
      << aLog;
  EXPECT_EQ(KeptWhileMoving(Folder()), std::set<std::string>());
  EXPECT_TRUE(TeskTest::ReadFile(aSavePath) == aSaveBefore) << "the level save, byte for byte";
  ContinueToMap(anApp);
  EXPECT_EQ(anApp->getProfileData()->getLevelOn(), 2);
  EXPECT_EQ(anApp->getLevelData()->numberOfObjectsToFind(), aToFind);
  EndGame(anApp);
  ExpectNothingKeptAside(Folder());
}

// A first player's chapter 2 saved, then the profiles damaged. The start tells the player once,
// naming the file and where it is kept, and the title asks for a name as on a first start; the
// new player's game writes over nothing of the first player's: the damaged file is kept aside,
// the first player's save beside it under its name.
TEST_F(PlayersFilesProgram, ADamagedProfileIsToldOnceAndKeptAsideWithTheSavesItNamed) {
  struct Case {
    const char* mDamage;
    size_t mBytesLeft;  // of the first player's profile
    bool mHasSave;      // the first player's save is there
  };
  const Case kCases[] = {
      // Neither a profile file nor the older layout's.
      {"emptied", 0, true},
      {"cut short", 400, true},
      {"emptied, no save beside it", 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mDamage);
    mData = TeskTest::MakeTempDir(mDataName);
    setenv("XDG_DATA_HOME", mData.c_str(), 1);
    const std::string aProfiles = Folder() + "/profile.prof", aSave = Folder() + "/level.sav0";
    GameApp* anApp = StartGameOnChapter(2, 21);
    SaveAChapter(anApp);
    EndGame(anApp);
    if (!c.mHasSave) fs::remove(aSave);
    const std::string aFirstSave = c.mHasSave ? TeskTest::ReadFile(aSave) : "";
    ASSERT_EQ(aFirstSave.empty(), !c.mHasSave);
    const std::string aDamaged = TeskTest::ReadFile(aProfiles).substr(0, c.mBytesLeft);
    ASSERT_TRUE(TeskTest::WriteFile(aProfiles, aDamaged));

    std::string anErrors;
    {
      TeskTest::StderrPipe aStderr;
      anApp = StartGame();
      EXPECT_EQ(anApp->getProfileData()->getTotalProfilesLoaded(), 0);
      CreatePlayer(anApp, L"Newcomer");
      NewGameIntoItsMiniGame(anApp);
      EndGame(anApp);
      anErrors = aStderr.Text();
    }
    EXPECT_EQ(CountOf(anErrors, "alert: "), 1u) << anErrors;
    const std::string aSavesLine = c.mHasSave ? "with its saves beside it, each named after it.\n" : "";
    EXPECT_EQ(CountOf(anErrors, "alert: Players kept aside\nThe players' file\n" + aProfiles +
                                    "\nis damaged and cannot be read. It is kept aside as\n" + aProfiles +
                                    ".corrupt1\n" + aSavesLine + "The game starts with no players.\n"),
              1u)
        << anErrors;
    std::set<std::string> aKept = {"profile.prof.corrupt1"};
    if (c.mHasSave) aKept.insert("profile.prof.corrupt1.level.sav0");
    EXPECT_EQ(KeptAside(Folder()), aKept);
    EXPECT_TRUE(fs::is_regular_file(aProfiles + ".corrupt1"));
    EXPECT_EQ(TeskTest::ReadFile(aProfiles + ".corrupt1"), aDamaged);
    if (c.mHasSave) {
      EXPECT_TRUE(TeskTest::ReadFile(aProfiles + ".corrupt1.level.sav0") == aFirstSave)
          << "the first player's save, byte for byte";
    }
    // The new player's pair: their profile, and the first chapter's potion game they left.
    Tesk::ProfileData aNew;
    std::string aWhy;
    ASSERT_TRUE(aNew.fromFileBytes(TeskTest::ReadFile(aProfiles), &aWhy)) << aWhy;
    EXPECT_EQ(std::wstring(aNew.getProfileName(0)), L"Newcomer");
    EXPECT_TRUE(MiniGame::isSaveOf(TeskTest::ReadFile(aSave), 1, 1));
  }
}

// The profile refused from a chapter's end on (no profile can move into place any more): the
// results' click that ends the chapter says at once that the progress could not be saved, the
// quit box of the next chapter no longer promises a save, and the disk holds the pair that last
// landed, the chant game saved as it started, which Continue resumes.
TEST_F(PlayersFilesProgram, AProfileRefusedFromAChaptersEndIsToldThereAndTheQuitBoxPromisesNoSave) {
  TeskTest::FileThatCannotBeReplaced aProfile(Folder() + "/profile.prof");
  GameApp* anApp = StartGameOnChapter(2, 21);
  SaveAChapter(anApp);
  FindEverything(anApp);
  PopupOverMap(anApp, Tesk::POPUP_CHAPTER_OBJECTS_FOUND)->ButtonDepress(1);
  ASSERT_TRUE(UntilChantPlays(anApp));
  const std::map<std::string, std::string> aSaved = SavedFiles();
  ASSERT_TRUE(MiniGame::isSaveOf(TeskTest::ReadFile(Folder() + "/level.sav0"), 2, 1));
  if (!aProfile.Hold()) {
    EndGame(anApp);
    GTEST_SKIP() << aProfile.Why();
  }
  MiniGame* aGame = anApp->getMiniGame();
  for (int aPart : ChantParts(aGame)) ChooseTileOfPart(anApp, aGame, aPart);
  Click(anApp, aGame->m_castButton);
  ASSERT_TRUE(aGame->isInWinState());
  Tesk::PopupBox* aPopup = anApp->getTitleScreen()->getPopupWidget();
  ASSERT_TRUE(StepUntil(
      anApp, [&] { return aGame->getGameState() == 5 && aPopup->m_resultState == 5; }, 6000));
  std::string atTheEnd;
  {
    TeskTest::StderrPipe aStderr;
    ClickAt(anApp, 400, 300);
    atTheEnd = aStderr.Text();
  }
  EXPECT_EQ(anApp->getProfileData()->getLevelOn(), 3);
  EXPECT_EQ(CountOf(atTheEnd, "alert: "), 1u) << atTheEnd;
  EXPECT_EQ(CountOf(atTheEnd, "alert: Not saved\nYour progress could not be saved in\n" + Folder() +
                                  "/\nWhat was saved before is kept.\n"),
            1u)
      << atTheEnd;
  EXPECT_TRUE(anApp->lastSaveFailed());

  Tesk::Story* aStory = anApp->m_story;
  ASSERT_TRUE(StepUntil(
      anApp, [&] { return Shown(anApp, aStory) && aStory->m_mode == 8 && !GameApp::isInFade(); }, 6000));
  Click(anApp, aStory->m_nextButton);
  ASSERT_TRUE(StepUntil(
      anApp, [&] { return Shown(anApp, anApp->getMap()) && !GameApp::isInFade(); }, 6000));
  Click(anApp, anApp->getMap()->m_menuButton);
  ASSERT_TRUE(
      StepUntil(anApp, [&] { return aPopup->m_type == Tesk::POPUP_GAME_OPTIONS && !GameApp::isInFade(); }));
  PopupButton(anApp, 8);
  ASSERT_EQ(aPopup->m_type, Tesk::POPUP_CONFIRM_EXIT);
  EXPECT_EQ(std::wstring(aPopup->m_bodyText),
            L"Leave the game now? Your progress could not be saved last time, and may not be now.");
  PopupButton(anApp, 6);
  EndGame(anApp);
  aProfile.Release();
  EXPECT_EQ(SavedFiles(), aSaved);
  EXPECT_EQ(KeptWhileMoving(Folder()), std::set<std::string>());

  anApp = StartGame();
  Click(anApp, anApp->getTitleScreen()->m_mainButtons[0]);
  PopupButton(anApp, 2);
  EXPECT_TRUE(UntilChantPlays(anApp));
  EXPECT_EQ(anApp->getProfileData()->getLevelOn(), 2);
  EndGame(anApp);
}

// A save point whose two renames both fail once its save has moved in: the profile cannot move into
// place, and the save before cannot be put back (as on a disk that fails them). The save the profile
// on disk names is then only under the save point's previous name: the player hears where it is at
// that save point, nothing more of the run is written, and nothing removes it; the next start, in a
// process with the same number, puts it back in its place. Played from chapter 2 saved, into the
// chant game (whose start is the save point that fails), through its win into chapter 3.
struct PutBackRefused {
  std::string mFolder;
  TeskTest::FileThatCannotBeReplaced* mSave = nullptr;
  ~PutBackRefused() { PreferencesFile::SetBeforeRenameHook(nullptr); }
};
PutBackRefused* sPutBackRefused = nullptr;

// Between a pair's two moves (its save in place, the old one kept, the profile about to move), the
// save's name held as well.
void HoldTheSaveBetweenThePairsMoves() {
  const std::string aPid = std::to_string(getpid());
  const std::string aSave = sPutBackRefused->mFolder + "/level.sav0";
  if (fs::exists(aSave + ".old" + aPid) && !fs::exists(aSave + ".tmp" + aPid) &&
      fs::exists(sPutBackRefused->mFolder + "/profile.prof.tmp" + aPid))
    sPutBackRefused->mSave->Hold();
}

TEST_F(PlayersFilesProgram, WhenNeitherTheProfileNorTheSaveBeforeCanMoveTheNamedSaveIsKeptAndTakenUpAgain) {
  TeskTest::FileThatCannotBeReplaced aProfile(Folder() + "/profile.prof");
  TeskTest::FileThatCannotBeReplaced aSave(Folder() + "/level.sav0");
  GameApp* anApp = StartGameOnChapter(2, 21);
  const int aToFind = SaveAChapter(anApp);
  const std::map<std::string, std::string> aSaved = SavedFiles();
  const std::string aSaveBefore = TeskTest::ReadFile(Folder() + "/level.sav0");
  const std::string aProfileBefore = TeskTest::ReadFile(Folder() + "/profile.prof");
  if (!aProfile.Hold()) {
    EndGame(anApp);
    GTEST_SKIP() << aProfile.Why();
  }
  std::string atTheSavePoint, anErrors;
  {
    PutBackRefused aRefused{Folder(), &aSave};
    sPutBackRefused = &aRefused;
    PreferencesFile::SetBeforeRenameHook(HoldTheSaveBetweenThePairsMoves);
    {
      TeskTest::StderrPipe aStderr;
      FindEverything(anApp);
      PopupOverMap(anApp, Tesk::POPUP_CHAPTER_OBJECTS_FOUND)->ButtonDepress(1);
      EXPECT_TRUE(UntilChantPlays(anApp));
      atTheSavePoint = aStderr.Text();
    }
    EXPECT_TRUE(anApp->lastSaveFailed());
    EXPECT_FALSE(anApp->canSaveProgress());
    TeskTest::StderrPipe aStderr;
    WinTheChantIntoTheNextChapter(anApp);
    EXPECT_EQ(anApp->getProfileData()->getLevelOn(), 3);
    EndGame(anApp);
    anErrors = atTheSavePoint + aStderr.Text();
  }
  aSave.Release();
  aProfile.Release();
  const std::string aKept = Folder() + "/level.sav0.old" + std::to_string(getpid());
  const std::string aNotPutBack =
      "alert: Not saved\nYour progress could not be saved in\n" + Folder() +
      "/\nand the save it was to replace could not be put back. That save is kept as\n" + aKept +
      "\nNothing more of this run is saved.\n";
  EXPECT_EQ(CountOf(anErrors, "alert: "), 1u) << anErrors;
  EXPECT_EQ(CountOf(anErrors, aNotPutBack), 1u) << anErrors;
  // Told there, not left for the chapter's end to tell.
  EXPECT_EQ(CountOf(atTheSavePoint, aNotPutBack), 1u) << atTheSavePoint;
  // The profile as it last landed; the save it names whole under the kept name; the chant game's
  // save, which it does not name, in the save's place.
  EXPECT_TRUE(TeskTest::ReadFile(Folder() + "/profile.prof") == aProfileBefore);
  EXPECT_TRUE(TeskTest::ReadFile(aKept) == aSaveBefore) << "the named save, byte for byte";
  EXPECT_TRUE(MiniGame::isSaveOf(TeskTest::ReadFile(Folder() + "/level.sav0"), 2, 1));

  anApp = StartGame();
  EXPECT_EQ(KeptWhileMoving(Folder()), std::set<std::string>());
  EXPECT_EQ(SavedFiles(), aSaved);
  ContinueToMap(anApp);
  EXPECT_EQ(anApp->getProfileData()->getLevelOn(), 2);
  EXPECT_EQ(anApp->getLevelData()->numberOfObjectsToFind(), aToFind);
  EndGame(anApp);
  ExpectNothingKeptAside(Folder());
}

// A damaged profile beside two players' saves, one of the set on a disk that refuses to move it
// (the second save, or the profile itself): the set stays whole where it is, byte for byte, the
// player hears once which file stopped the keeping, and the new player's run writes nothing over
// the set.
TEST_F(PlayersFilesProgram, ADamagedProfileWhoseSetCannotAllMoveStaysWholeAndTheFileThatStoppedItIsNamed) {
  struct Case {
    const char* mWhat;
    const char* mHeld;
  };
  const Case kCases[] = {
      {"the second save cannot be moved", "level.sav1"},
      {"the profile cannot be removed", "profile.prof"},
  };
  const char* const kSet[] = {"profile.prof", "level.sav0", "level.sav1"};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mWhat);
    mData = TeskTest::MakeTempDir(mDataName);
    setenv("XDG_DATA_HOME", mData.c_str(), 1);
    fs::create_directories(Folder());
    ASSERT_TRUE(TeskTest::WriteFile(Folder() + "/profile.prof", ""));
    ASSERT_TRUE(TeskTest::WriteFile(Folder() + "/level.sav0", "the first player's save"));
    ASSERT_TRUE(TeskTest::WriteFile(Folder() + "/level.sav1", "the second player's save"));
    std::map<std::string, std::string> aBefore;
    for (const char* aName : kSet) aBefore[aName] = TeskTest::ReadFile(Folder() + "/" + aName);
    const std::string aHeldPath = Folder() + "/" + c.mHeld;
    TeskTest::FileThatCannotBeReplaced aHeld(aHeldPath);
    if (!aHeld.Hold()) GTEST_SKIP() << aHeld.Why();
    std::string anErrors;
    {
      TeskTest::StderrPipe aStderr;
      GameApp* anApp = StartGame();
      EXPECT_FALSE(anApp->canSaveProgress());
      CreatePlayer(anApp, L"Newcomer");
      EndGame(anApp);
      anErrors = aStderr.Text();
    }
    aHeld.Release();
    std::map<std::string, std::string> anAfter;
    for (const char* aName : kSet) anAfter[aName] = TeskTest::ReadFile(Folder() + "/" + aName);
    EXPECT_EQ(anAfter, aBefore);
    ExpectNothingKeptAside(Folder());
    EXPECT_EQ(CountOf(anErrors, "alert: "), 1u) << anErrors;
    EXPECT_EQ(
        CountOf(anErrors, "alert: Players left as they are\nThe players' file\n" + Folder() +
                              "/profile.prof\nis damaged and cannot be read. It could not be kept aside "
                              "with its saves:\n" +
                              aHeldPath +
                              "\nit cannot be moved (Device or resource busy).\nIt is left as it is with its "
                              "saves, and nothing of this run is saved.\nThe game starts with no players.\n"),
        1u)
        << anErrors;
  }
}

// The data folder under a home named in letters other than ASCII, or far down a long path: the
// title's alert about a damaged profile names each file as the file system spells it, read as
// UTF-8, and reads whole to its last line, in the box as on standard error.
TEST_F(PlayersFilesProgram, AnAlertNamesTheFilesOfAFolderOfAnyNameWhole) {
  std::string aLong;
  for (int i = 0; i < 6; ++i)
    aLong += "/a folder of a long name, as some players keep their games, number " + std::to_string(i);
  const std::string kHomes[] = {"José", "Jürgen", "Дмитрий", "数据", "Дмитрий" + aLong};
  for (const std::string& aHome : kHomes) {
    SCOPED_TRACE(aHome);
    mData = TeskTest::MakeTempDir(mDataName) + "/" + aHome + "/.local/share";
    fs::create_directories(mData);
    setenv("XDG_DATA_HOME", mData.c_str(), 1);
    fs::create_directories(Folder());
    const std::string aProfiles = Folder() + "/profile.prof";
    ASSERT_TRUE(TeskTest::WriteFile(aProfiles, ""));
    ASSERT_TRUE(TeskTest::WriteFile(Folder() + "/level.sav0", "a first player's save"));
    std::string anErrors;
    {
      TeskTest::StderrPipe aStderr;
      EndGame(StartGame());
      anErrors = aStderr.Text();
    }
    EXPECT_EQ(CountOf(anErrors, "alert: Players kept aside\nThe players' file\n" + aProfiles +
                                    "\nis damaged and cannot be read. It is kept aside as\n" + aProfiles +
                                    ".corrupt1\nwith its saves beside it, each named after it.\n"
                                    "The game starts with no players.\n"),
              1u)
        << anErrors;
    EXPECT_EQ(TeskTest::ReadFile(aProfiles + ".corrupt1.level.sav0"), "a first player's save");
  }
}

class PlayersFilesChild : public PlayersFilesProgram {
 protected:
  // The game played by thePlay on theFile made unreadable (mode 0): the player is told once,
  // naming it, unless it is the preferences, which hold no progress; the file stays as it was,
  // and nothing is kept aside.
  void Unreadable(const std::string& theFile, const std::function<void(GameApp*)>& thePlay) {
    SCOPED_TRACE(theFile);
    const std::string aPath = Folder() + "/" + theFile;
    const std::string aBytes = TeskTest::ReadFile(aPath);
    ASSERT_FALSE(aBytes.empty());
    ASSERT_EQ(chmod(aPath.c_str(), 0), 0);
    testing::internal::CaptureStderr();
    GameApp* anApp = StartGame();
    thePlay(anApp);
    EndGame(anApp);
    const std::string anErrors = testing::internal::GetCapturedStderr();
    struct stat anInfo;
    ASSERT_EQ(stat(aPath.c_str(), &anInfo), 0);
    EXPECT_EQ(anInfo.st_mode & 07777, 0u);
    ASSERT_EQ(chmod(aPath.c_str(), 0644), 0);
    EXPECT_EQ(TeskTest::ReadFile(aPath), aBytes);
    // As the next run would, this process reads it again: it is the run's to write from here.
    std::string aRead;
    EXPECT_EQ(Tesk::ReadUserFile(aPath, aBytes.size(), &aRead), Tesk::UserFileRead::Ok);
    ExpectNothingKeptAside(Folder());
    EXPECT_NE(anErrors.find(aPath), std::string::npos) << anErrors;
    EXPECT_NE(anErrors.find("Permission denied"), std::string::npos) << anErrors;
    const bool isProgress = theFile != "Preferences.txt";
    EXPECT_EQ(CountOf(anErrors, "alert: "), isProgress ? 1u : 0u) << anErrors;
    EXPECT_EQ(
        CountOf(anErrors, "Your progress cannot be saved: the players' file\n" + aPath + "\ncannot be read"),
        isProgress ? 1u : 0u)
        << anErrors;
  }
};

// Not a test of its own: the player's runs of the tests above, in the process that became them.
TEST_F(PlayersFilesChild, PlaysTheCaseOfTheTestThatStartedIt) {
  const char* aCase = std::getenv(k_caseVariable);
  if (aCase == nullptr) GTEST_SKIP() << "started by the tests of a player who is not root";
  mData = std::getenv(k_dataVariable);
  setenv("XDG_DATA_HOME", mData.c_str(), 1);
  const std::string aWhich = aCase;
  if (aWhich == "full disk") {
    EXPECT_EQ(HowToPagesOnAFullDisk(), TeskTest::FullDisk::k_fileSizeLimit);
  } else if (aWhich == "read-only folder") {
    testing::internal::CaptureStderr();
    GameApp* anApp = StartGame();
    // Play, Continue: the saved chant game, one part chosen.
    Click(anApp, anApp->getTitleScreen()->m_mainButtons[0]);
    PopupButton(anApp, 2);
    ASSERT_TRUE(UntilChantPlays(anApp));
    MiniGame* aGame = anApp->getMiniGame();
    EXPECT_EQ(aGame->getSelectedCount(), 1);
    ChooseAPart(anApp);
    const std::string aLeft = Board(aGame);
    EXPECT_EQ(ThroughTheHowToPages(anApp), aLeft);
    EXPECT_EQ(aGame->getSelectedCount(), 2);
    // The quit box: no promise of a save.
    Tesk::PopupBox* aPopup = anApp->getTitleScreen()->getPopupWidget();
    Click(anApp, aGame->m_menuButton);
    ASSERT_TRUE(
        StepUntil(anApp, [&] { return aPopup->m_type == Tesk::POPUP_GAME_OPTIONS && !GameApp::isInFade(); }));
    PopupButton(anApp, 8);
    ASSERT_EQ(aPopup->m_type, Tesk::POPUP_CONFIRM_EXIT);
    EXPECT_EQ(std::wstring(aPopup->m_bodyText), L"Leave the game now? Your progress cannot be saved.");
    PopupButton(anApp, 5);
    EXPECT_TRUE(
        StepUntil(anApp, [&] { return Shown(anApp, anApp->getTitleScreen()) && !GameApp::isInFade(); }));
    EndGame(anApp);
    const std::string anErrors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(anErrors.find("cannot be resumed"), std::string::npos) << anErrors;
    EXPECT_EQ(CountOf(anErrors, "alert: "), 1u) << anErrors;
  } else if (aWhich == "unreadable profile") {
    const int aToFind = std::atoi(std::getenv(k_toFindVariable));
    const std::string aProfiles = Folder() + "/profile.prof", aSave = Folder() + "/level.sav0";
    const std::map<std::string, std::string> aSaved = SavedFiles();
    const std::string aProfilesBytes = TeskTest::ReadFile(aProfiles), aSaveBytes = TeskTest::ReadFile(aSave);
    for (const bool isSaveReadable : {true, false}) {
      SCOPED_TRACE(isSaveReadable ? "the first player's save readable" : "both files unreadable");
      ASSERT_EQ(chmod(aProfiles.c_str(), 0), 0);
      ASSERT_EQ(chmod(aSave.c_str(), isSaveReadable ? 0644 : 0), 0);
      std::string anErrors;
      {
        TeskTest::StderrPipe aStderr;
        GameApp* anApp = StartGame();
        EXPECT_EQ(anApp->getProfileData()->getTotalProfilesLoaded(), 0);
        CreatePlayer(anApp, L"Newcomer");
        NewGameIntoItsMiniGame(anApp);
        EXPECT_FALSE(anApp->canSaveProgress());
        EndGame(anApp);
        anErrors = aStderr.Text();
      }
      EXPECT_EQ(CountOf(anErrors, "alert: "), 1u) << anErrors;
      EXPECT_EQ(CountOf(anErrors, "Your progress cannot be saved: the players' file\n" + aProfiles +
                                      "\ncannot be read"),
                1u)
          << anErrors;
      struct stat anInfo;
      ASSERT_EQ(stat(aProfiles.c_str(), &anInfo), 0);
      EXPECT_EQ(anInfo.st_mode & 07777, 0u);
      ASSERT_EQ(chmod(aProfiles.c_str(), 0644), 0);
      ASSERT_EQ(chmod(aSave.c_str(), 0644), 0);
      EXPECT_EQ(SavedFiles(), aSaved);
      ExpectNothingKeptAside(Folder());

      // The profiles read again: the first player's chapter as it was saved.
      GameApp* anApp = StartGame();
      ASSERT_EQ(std::wstring(anApp->getProfileData()->getProfileName()), L"Player");
      ContinueToMap(anApp);
      EXPECT_EQ(anApp->getProfileData()->getLevelOn(), 2);
      EXPECT_EQ(anApp->getLevelData()->numberOfObjectsToFind(), aToFind);
      EndGame(anApp);
      // As the first player saved them, for the next case.
      ASSERT_TRUE(TeskTest::WriteFile(aProfiles, aProfilesBytes));
      ASSERT_TRUE(TeskTest::WriteFile(aSave, aSaveBytes));
    }
  } else if (aWhich == "unreadable files") {
    const int aToFind = std::atoi(std::getenv(k_toFindVariable));
    // The profiles cannot be read: the title asks for a name, and the player leaves.
    Unreadable("profile.prof", [&](GameApp* theApp) {
      EXPECT_EQ(theApp->getProfileData()->getTotalProfilesLoaded(), 0);
      EXPECT_FALSE(theApp->canSaveProgress());
    });
    // The chapter's save cannot be read: Continue goes on with new find lists, and the menu's
    // way out saves nothing over it; nor does it when the player continues again and leaves, the
    // save read a second time.
    Unreadable("level.sav0", [&](GameApp* theApp) {
      for (int aTime = 0; aTime < 2; ++aTime) {
        ContinueToMap(theApp);
        EXPECT_EQ(theApp->getLevelData()->numberOfObjectsToFind(), theApp->getLevelData()->m_maxObjects);
        EXPECT_NE(theApp->getLevelData()->numberOfObjectsToFind(), aToFind);
        MenuExit(theApp, theApp->getMap()->m_menuButton);
      }
    });
    // The preferences cannot be read: the run has the defaults and keeps its own in memory.
    Unreadable("Preferences.txt", [&](GameApp* theApp) { EXPECT_NE(theApp->mMusicVolume, 0.55); });
  }
  ChildProgram::Note(std::getenv(k_statusVariable), "played as " + ProgramTest::UserAndDisplay());
}

}  // namespace
