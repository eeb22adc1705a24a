// Every screen switch against recording doubles of the screens and a logging resource manager
// over the game's own small resource folder: the caller leaving, the group released and the
// next one loaded and bound, the music of the group, the game state, the next screen's calls
// in order, the focus and the fade. A group that cannot be loaded or bound ends the process.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/shell/HeadlessGame.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ZqMusic.h"
#include "graphics/Image.h"

namespace {

using GameTest::CallLog;
using GameTest::Log;
using Tesk::GameApp;

// Any widget that asks for a switch.
class Caller : public Tesk::Widget {
 public:
  // Logs its own removal, so the call log shows that the caller leaves before the switch releases
  // any group.
  void RemovedFromManager(Tesk::WidgetManager* theManager) override {
    Widget::RemovedFromManager(theManager);
    Log("caller removed");
  }
};

// The real manager, with its group loads and releases logged.
class LoggingManager : public Tesk::ResourceManager {
 public:
  using ResourceManager::DeleteResources;
  using ResourceManager::ResourceManager;
  // Logs the group's name first, then defers to the real manager and passes its result back; a
  // load therefore shows in the log even when it fails.
  bool LoadResources(const std::string& theGroup) override {
    Log("load " + theGroup);
    return ResourceManager::LoadResources(theGroup);
  }
  // Logs before the real release, so "delete X" can be ordered against the screens' own "removed"
  // entries.
  void DeleteResources(const std::string& theGroup) override {
    Log("delete " + theGroup);
    ResourceManager::DeleteResources(theGroup);
  }
};

// Marks a row whose switch must leave GameApp::sm_gameState as RunRow set it (9); rows that do set
// a state use 0, 1 or 2.
const int kUnchanged = -1;

// One row per switch method: how to call it, the group it must leave as the only loaded one, and
// the screen double that must end up shown and focused.
struct SwitchRow {
  const char* mName;
  std::function<void(GameApp&, Tesk::Widget*)> mCall;
  bool mCallerOptional;  // "if given": may be called without a caller
  const char* mGroup;    // null: none
  int mGameState;        // kUnchanged or the state set
  const char* mTarget;   // the double's name
  // Entries the target double logs, in order, after the music line.
  std::vector<std::string> mTargetCalls;
  // True: the switch must leave the fade direction at 0; false: it must stay at the 4 that RunRow
  // set.
  bool mFades;
};

// Builds a screen double's log: theBefore calls, then its size set to the full 800x600, then
// "added", then theAfter. For example, Screen("map", {"map Init"}, {"map setGameState 0"}) gives
// "map Init", "map size 0,0,800,600", "map added", "map setGameState 0".
std::vector<std::string> Screen(const std::string& theName, const std::vector<std::string>& theBefore,
                                const std::vector<std::string>& theAfter) {
  std::vector<std::string> aCalls = theBefore;
  aCalls.push_back(theName + " size 0,0,800,600");
  aCalls.push_back(theName + " added");
  aCalls.insert(aCalls.end(), theAfter.begin(), theAfter.end());
  return aCalls;
}

// The story's mode is set after sizing but before "added", so the story joins the manager already
// in its mode; 8, for example, is the chapter intro.
std::vector<std::string> StoryCalls(int theMode) {
  return {"story Init", "story size 0,0,800,600", "story SetMode " + std::to_string(theMode), "story added"};
}

// The kind is set before Init and the game state only after "added"; the saved mini game, for
// example, expects MiniGameCalls(3, 3).
std::vector<std::string> MiniGameCalls(int theKind, int theState) {
  return Screen("minigame", {"minigame setGameType " + std::to_string(theKind), "minigame Init"},
                {"minigame setGameState " + std::to_string(theState)});
}

// Built once. The three in-game rows have no group: they load nothing, and their music line names
// the play scene.
const std::vector<SwitchRow>& Rows() {
  static const std::vector<SwitchRow> sRows = {
      {"StartTitleScreen", [](GameApp& g, Tesk::Widget* c) { g.StartTitleScreen(c); }, true, "TitleScreen",
       kUnchanged, "title", Screen("title", {"title Init"}, {}), true},
      {"StartStory", [](GameApp& g, Tesk::Widget* c) { g.StartStory(c); }, false, "Story", kUnchanged,
       "story", StoryCalls(0), true},
      {"StartHowToPlay", [](GameApp& g, Tesk::Widget* c) { g.StartHowToPlay(c); }, false, "HowToPlay",
       kUnchanged, "story", StoryCalls(5), true},
      {"StartHowToPlayIngame", [](GameApp& g, Tesk::Widget* c) { g.StartHowToPlayIngame(c); }, false,
       "HowToPlay", kUnchanged, "story", StoryCalls(7), true},
      {"StartLevelIntro", [](GameApp& g, Tesk::Widget* c) { g.StartLevelIntro(c); }, false, "LevelIntro",
       kUnchanged, "story", StoryCalls(8), true},
      {"StartStoryFinally", [](GameApp& g, Tesk::Widget* c) { g.StartStoryFinally(c); }, false, "Story",
       kUnchanged, "story", StoryCalls(1), true},
      {"StartCredits", [](GameApp& g, Tesk::Widget* c) { g.StartCredits(c); }, false, "Story", kUnchanged,
       "story", StoryCalls(4), true},
      {"StartMap", [](GameApp& g, Tesk::Widget* c) { g.StartMap(c); }, true, "Map", 0, "map",
       Screen("map", {"map Init"}, {"map setGameState 0"}), true},
      {"ReturnToMap", [](GameApp& g, Tesk::Widget* c) { g.ReturnToMap(c); }, false, "Map", 0, "map",
       Screen("map", {"map Init"}, {"map setGameState 2"}), false},
      {"StartMiniGame chant", [](GameApp& g, Tesk::Widget* c) { g.StartMiniGame(c, 1); }, true, "MiniGame", 2,
       "minigame", MiniGameCalls(1, 0), false},
      {"StartMiniGame potion", [](GameApp& g, Tesk::Widget* c) { g.StartMiniGame(c, 2); }, true, "MiniGame",
       2, "minigame", MiniGameCalls(2, 0), false},
      {"StartMiniGameSaved", [](GameApp& g, Tesk::Widget* c) { g.StartMiniGameSaved(c); }, true, "MiniGame",
       2, "minigame", MiniGameCalls(3, 3), true},
      {"StartInGame", [](GameApp& g, Tesk::Widget* c) { g.StartInGame(c); }, true, nullptr, 1, "ingame",
       Screen("ingame", {"ingame Init"}, {"ingame setGameState 0"}), true},
      {"StartTutorial", [](GameApp& g, Tesk::Widget* c) { g.StartTutorial(c); }, true, nullptr, 1, "ingame",
       Screen("ingame", {"ingame Init"}, {"ingame setGameState 0"}), true},
      {"ReturnToInGame", [](GameApp& g, Tesk::Widget* c) { g.ReturnToInGame(c); }, false, nullptr, 1,
       "ingame", Screen("ingame", {"ingame Init"}, {"ingame setGameState 3"}), false},
  };
  return sRows;
}

class GameAppScreens : public GameTest::HeadlessGame {
 protected:
  void SetUp() override {
    HeadlessGame::SetUp();
    UseLoggingManager("properties/resources.xml");
    MakeScreens();
  }

  // Deletes the game's manager and puts a logging one in its place, reading theManifest; a
  // manifest that cannot be parsed fails the test with the manager's error text.
  void UseLoggingManager(const std::string& theManifest) {
    delete mGame->mResourceManager;
    mGame->mResourceManager = new LoggingManager(mGame.get());
    ASSERT_TRUE(mGame->mResourceManager->ParseResourcesFile(theManifest))
        << mGame->mResourceManager->GetErrorText();
  }

  // Any name not matched here, "ingame" included, gives the in-game screen.
  Tesk::Widget* Target(const std::string& theName) {
    GameApp& g = *mGame;
    if (theName == "title") return g.m_titleScreen;
    if (theName == "story") return g.m_story;
    if (theName == "map") return g.m_map;
    if (theName == "minigame") return g.m_miniGame;
    return g.m_inGame;
  }

  // Runs the row from a state where theBefore (a swappable group, or null) is loaded and a
  // caller is shown when theWithCaller; checks everything the row promises.
  void RunRow(const SwitchRow& r, const char* theBefore, bool theWithCaller) {
    SCOPED_TRACE(std::string(r.mName) + (theWithCaller ? " with a caller" : " without a caller") + " after " +
                 (theBefore != nullptr ? theBefore : "the play scene"));
    GameApp& g = *mGame;
    // All five screens are taken away first, so the caller, when given, is the only widget shown
    // before the switch.
    for (Tesk::Widget* aScreen :
         {static_cast<Tesk::Widget*>(g.m_titleScreen), static_cast<Tesk::Widget*>(g.m_story),
          static_cast<Tesk::Widget*>(g.m_map), static_cast<Tesk::Widget*>(g.m_miniGame),
          static_cast<Tesk::Widget*>(g.m_inGame)}) {
      g.mWidgetManager->RemoveWidget(aScreen);
    }
    // Starts from theBefore as the loaded group, or from none when it is null.
    g.updateDatabaseUsing(theBefore, nullptr);
    Caller aCaller;
    if (theWithCaller) g.mWidgetManager->AddWidget(&aCaller);
    // Neither 9 nor 4 is a value any row expects a switch to set, so a leftover 9 or 4 can only
    // mean the switch left the value alone.
    GameApp::sm_gameState = 9;
    GameApp::sm_currentFadeDirection = 4;
    // Cleared here so that only the switch's own calls are compared.
    CallLog().clear();

    r.mCall(g, theWithCaller ? &aCaller : nullptr);

    // The expected order: caller removed, old group deleted, new group loaded, music, then the
    // target's calls. StartMap after TitleScreen with a caller gives "caller removed", "delete
    // TitleScreen", "load Map", "music Map", then the map's four calls.
    std::vector<std::string> anExpected;
    if (theWithCaller) anExpected.push_back("caller removed");
    if (theBefore != nullptr) anExpected.push_back(std::string("delete ") + theBefore);
    if (r.mGroup != nullptr) anExpected.push_back(std::string("load ") + r.mGroup);
    anExpected.push_back(std::string("music ") + (r.mGroup != nullptr ? r.mGroup : "(play scene)"));
    anExpected.insert(anExpected.end(), r.mTargetCalls.begin(), r.mTargetCalls.end());
    EXPECT_EQ(CallLog(), anExpected);

    EXPECT_FALSE(g.mWidgetManager->HasWidget(&aCaller));
    Tesk::Widget* aTarget = Target(r.mTarget);
    EXPECT_TRUE(g.mWidgetManager->HasWidget(aTarget));
    EXPECT_EQ(g.mWidgetManager->mFocusWidget, aTarget);
    EXPECT_EQ(GameApp::sm_gameState, r.mGameState == kUnchanged ? 9 : r.mGameState);
    EXPECT_EQ(GameApp::sm_currentFadeDirection, r.mFades ? 0 : 4);
    // A switch into the play scene leaves no swappable group loaded at all.
    if (r.mGroup == nullptr) {
      EXPECT_EQ(GameApp::databaseCurrentlyLoaded, nullptr);
      EXPECT_TRUE(LoadedGroups().empty());
    } else {
      ASSERT_NE(GameApp::databaseCurrentlyLoaded, nullptr);
      EXPECT_STREQ(GameApp::databaseCurrentlyLoaded, r.mGroup);
      // Exactly the row's group stays loaded, whatever was loaded before.
      EXPECT_EQ(LoadedGroups(), std::set<std::string>{r.mGroup});
    }
    // Taken away again in case the switch left it shown, because aCaller is destroyed when RunRow
    // returns.
    g.mWidgetManager->RemoveWidget(&aCaller);
  }
};

TEST_F(GameAppScreens, EveryRowOfTheSwitchTable) {
  for (const SwitchRow& r : Rows()) {
    // From another group, and from within the same one (it is released and loaded again).
    RunRow(r, r.mGroup != nullptr && std::string(r.mGroup) == "TitleScreen" ? "Map" : "TitleScreen", true);
    // From its own group, the log must show that group deleted and then loaded again.
    if (r.mGroup != nullptr) RunRow(r, r.mGroup, true);
    // From the play scene, with nothing loaded, the log has no "delete" line.
    RunRow(r, nullptr, true);
    // Only the rows that accept a missing caller are run without one, starting from the Story
    // group.
    if (r.mCallerOptional) RunRow(r, "Story", false);
  }
}

TEST_F(GameAppScreens, SwappedGroupsBindTheirGlobalsAndTheResidentGroupsStay) {
  GameApp& g = *mGame;
  // Constants is loaded by hand, as the game keeps it resident; the switches below must never
  // release it.
  ASSERT_TRUE(g.mResourceManager->LoadResources("Constants"));
  // Cleared so that a non-null value afterwards shows StartMap itself bound the Map group's image;
  // width 8 is that image's width in the game's resource folder.
  Tesk::MAP_LOC12_HOVER = nullptr;
  g.StartMap(nullptr);
  EXPECT_NE(Tesk::MAP_LOC12_HOVER, nullptr);
  EXPECT_EQ(Tesk::MAP_LOC12_HOVER->GetWidth(), 8);
  // -1 stands for not bound; StartMiniGame must set it to a valid id, 0 or more.
  Tesk::SFX_CHANT_WORD_SWAP = -1;
  g.StartMiniGame(g.m_map, 2);
  EXPECT_GE(Tesk::SFX_CHANT_WORD_SWAP, 0);
  // The in-game screen has no group, so MiniGame is released and Constants alone remains.
  g.StartInGame(g.m_miniGame);
  EXPECT_EQ(LoadedGroups(), std::set<std::string>{"Constants"});
  // In-game help and back: "HowToPlay" comes and goes, the scene takes the focus again.
  g.StartHowToPlayIngame(g.m_inGame);
  EXPECT_EQ(LoadedGroups(), (std::set<std::string>{"Constants", "HowToPlay"}));
  // Leaving the in-game help releases HowToPlay and gives the focus back to the scene, with the
  // story gone.
  g.ReturnToInGame(g.m_story);
  EXPECT_EQ(LoadedGroups(), std::set<std::string>{"Constants"});
  EXPECT_EQ(g.mWidgetManager->mFocusWidget, g.m_inGame);
  EXPECT_FALSE(g.mWidgetManager->HasWidget(g.m_story));
}

// A start whose caller is not the screen shown (a screen that has already left, say) takes the
// shown one away too, before its group is released: left shown, it would go on drawing the
// group's freed images.
TEST_F(GameAppScreens, AScreenStillShownBesideTheCallerLeavesBeforeItsGroupIsReleased) {
  // One case: a screen shown through mShow, then a start whose caller is a different, unshown
  // screen.
  struct Overlap {
    const char* mShown;  // the double's name
    const char* mGroup;  // its group
    std::function<void(GameApp&)> mShow;
    std::function<void(GameApp&)> mStart;  // with a caller that is not shown
    const char* mTarget;
  };
  const Overlap kOverlaps[] = {
      {"title", "TitleScreen", [](GameApp& g) { g.StartTitleScreen(nullptr); },
       [](GameApp& g) { g.StartHowToPlay(g.m_story); }, "story"},
      {"map", "Map", [](GameApp& g) { g.StartMap(nullptr); },
       [](GameApp& g) { g.StartTitleScreen(g.m_story); }, "title"},
      {"story", "Story", [](GameApp& g) { g.StartCredits(nullptr); },
       [](GameApp& g) { g.StartMiniGame(g.m_titleScreen, 2); }, "minigame"},
  };
  GameApp& g = *mGame;
  for (const Overlap& o : kOverlaps) {
    SCOPED_TRACE(std::string(o.mShown) + " shown");
    o.mShow(g);
    ASSERT_TRUE(g.mWidgetManager->HasWidget(Target(o.mShown)));
    CallLog().clear();
    o.mStart(g);
    const std::vector<std::string>& aLog = CallLog();
    const auto aRemoved = std::find(aLog.begin(), aLog.end(), std::string(o.mShown) + " removed");
    const auto aReleased = std::find(aLog.begin(), aLog.end(), std::string("delete ") + o.mGroup);
    // The shown screen's "removed" entry must come before its group's "delete" entry in the log.
    EXPECT_TRUE(aRemoved < aReleased) << testing::PrintToString(aLog);
    // Afterwards, the target must be the only one of the five screens still shown.
    for (const char* aName : {"title", "story", "map", "minigame", "ingame"})
      EXPECT_EQ(g.mWidgetManager->HasWidget(Target(aName)), std::string(aName) == o.mTarget) << aName;
    // Removed so that the next case starts with no screen shown.
    g.mWidgetManager->RemoveWidget(Target(o.mTarget));
  }
}

// The real screen calls replace the doubles, so the real screens' Init, kind and mode setters run.
// The music selector is pointed at the game only for this test.
TEST_F(GameAppScreens, TheProgramsOwnCallsReachTheScreensAndTheMusicSelector) {
  GameApp& g = *mGame;
  // The screens' own Init reads the resident groups, loaded by the game before any screen.
  for (const char* aGroup : {"Constants", "Main"}) ASSERT_TRUE(g.mResourceManager->LoadResources(aGroup));
  // Binds the resident groups' globals, which the real screens read in Init.
  ASSERT_TRUE(Tesk::ExtractConstantsResources(g.mResourceManager));
  ASSERT_TRUE(Tesk::ExtractMainResources(g.mResourceManager));
  g.m_screenCalls = &Tesk::ScreenCalls::s_real;
  zqMusic.setGameAppPtr(&g);
  g.StartMiniGame(nullptr, 2);
  EXPECT_EQ(g.m_miniGame->m_kind, 2);
  g.StartStoryFinally(nullptr);
  EXPECT_EQ(g.m_story->m_mode, Tesk::Story::MODE_END_RUNESTONES);
  g.StartMap(g.m_story);
  EXPECT_EQ(g.mWidgetManager->mFocusWidget, g.m_map);
  zqMusic.setGameAppPtr(nullptr);
}

struct FailureCase {
  const char* mName;
  TeskTools::ResourceSetSpec mSet;
  const char* mText;
};

TEST_F(GameAppScreens, AGroupThatCannotBeLoadedOrBoundEndsTheProcessWithItsError) {
  // The threadsafe style runs each death test in a freshly started copy of the test binary, so the
  // child begins from a clean state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // EXPECT_EXIT matches c.mText against the child's standard error. The variable is set before the
  // cases and unset at the end.
  setenv("TESK_ALERTS", "stderr", 1);
  // A copy of the game's set in which only MAP_LOC03_HOVER points at a file that does not exist.
  TeskTools::ResourceSetSpec aMissingFile = GameTest::GameResourceSet();
  for (TeskTools::GroupSpec& aGroup : aMissingFile.mGroups) {
    for (TeskTools::ResourceSpec& aRes : aGroup.mResources) {
      if (aRes.mId == "MAP_LOC03_HOVER") aRes.mPath = "no_such_picture.png";
    }
  }
  // Each mText is a regular expression; ".*" takes any folder before the missing file's name.
  const FailureCase kCases[] = {
      {"unbound", GameTest::GameResourceSet({"MAP_LOC03_HOVER"}),
       "Image resource not found: MAP_LOC03_HOVER"},
      {"unloadable", aMissingFile, "Failed to load image: .*no_such_picture.png"},
  };
  for (const FailureCase& c : kCases) {
    // Each manifest is written into the game's own resources folder under its case name, so the
    // paths in it resolve as they do in the real manifest.
    const std::string aManifest = std::string("properties/") + c.mName + ".xml";
    ASSERT_TRUE(TeskTools::WriteBytes(GameTest::GameResourcesDir() + "/" + aManifest,
                                      TeskTools::ResourceManifestText(c.mSet)));
    UseLoggingManager(aManifest);
    // StartMap must end the child with exit code 1, having written the group's error.
    EXPECT_EXIT(mGame->StartMap(nullptr), testing::ExitedWithCode(1), c.mText) << c.mName;
  }
  // The map itself loads when nothing is missing: the failure was the group's.
  UseLoggingManager("properties/resources.xml");
  mGame->StartMap(nullptr);
  EXPECT_STREQ(GameApp::databaseCurrentlyLoaded, "Map");
  unsetenv("TESK_ALERTS");
}

}  // namespace
