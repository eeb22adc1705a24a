// Start-up and shutdown: the order of Init, where the window goes, and how display failures
// steer between full screen and a window. The display's own set-up is staged here (it needs a
// real display; the windowed tests run it for real).
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/TeskAppBase.h"
#include "core/MacUtils.h"
#include "core/UserFile.h"
#include "display/DDInterface.h"
#include "platform/alerts/StandardAlert.h"
#include "platform/alerts/backend/ScriptedAlertBackend.h"
#include "platform/carbon/CarbonWindows.h"
#include "platform/corefoundation/CFPreferences.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "sound/MusicInterface.h"
#include "support/ScriptedCarbon.h"
#include "support/TestTemp.h"

namespace {

using Calls = std::vector<std::string>;

// Records each start-up hook in mCalls, keeping the real behaviour only where the flags below ask
// for it. The logical screen is 800 x 600 and sound is not needed.
class StartupApp : public Tesk::TeskAppBase {
 public:
  StartupApp() {
    mNoSoundNeeded = true;
    mWidth = 800;
    mHeight = 600;
  }
  ~StartupApp() override { mCalls.clear(); }

  void InitPropertiesHook() override { Note("InitPropertiesHook"); }
  void ReadFromRegistry() override {
    Note("ReadFromRegistry");
    TeskAppBase::ReadFromRegistry();
  }
  // Unless mRealParse is set, parsing is only marked done, so the test runner's own command line
  // is not read as game options.
  void DoParseCmdLine() override {
    Note("DoParseCmdLine");
    if (mRealParse)
      TeskAppBase::DoParseCmdLine();
    else
      mCmdLineParsed = true;
  }
  // Returning true reports success without changing the working directory.
  bool ChangeDirHook(const char*) override {
    Note("ChangeDirHook");
    return true;  // the test keeps its working directory
  }
  void PreDisplayHook() override { Note("PreDisplayHook"); }
  void MakeWindow() override {
    Note(std::string("MakeWindow(") + (mIsWindowed ? "windowed" : "full screen") + ")");
    if (mRealMakeWindow) TeskAppBase::MakeWindow();
  }
  // Returns the staged results front first, then RESULT_OK once they run out. A staged failure is
  // therefore followed by a successful retry unless a second result is staged.
  int InitDDInterface() override {
    Note(std::string("InitDDInterface(") + (mIsPhysWindowed ? "windowed" : "full screen") + ")");
    if (mResults.empty()) return Tesk::RESULT_OK;
    int aResult = mResults.front();
    mResults.pop_front();
    return aResult;
  }
  // A plain interface. Init's check that mSoundManager is not null depends on this returning an
  // object.
  Tesk::MusicInterface* CreateMusicInterface(WindowRef) override {
    Note("CreateMusicInterface");
    return new Tesk::MusicInterface();
  }
  void InitHook() override { Note("InitHook"); }
  void Note(const std::string& theCall) { mCalls.push_back(theCall); }

  bool mRealMakeWindow = false;
  bool mRealParse = false;
  std::deque<int> mResults;
  Calls mCalls;
};

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    Scripted();
    DrainQueue();
    SetAlertBackend(&mAlerts);
    // Each test gets a fresh data folder under a temporary directory, so demo numbering and
    // preferences start empty.
    setenv("XDG_DATA_HOME", TeskTest::MakeTempDir("startup_data").c_str(), 1);
  }
  void TearDown() override {
    SetAlertBackend(nullptr);
    unsetenv("XDG_DATA_HOME");
    // Resets the display to 1024 x 768, the size other tests assume. The Rect is top, left,
    // bottom, right.
    CGTestSetDisplays({CGTestDisplay{Rect{0, 0, 768, 1024}, 60, true, true, {CGDefaultRenderer()}}});
  }
  // Height goes in bottom and width in right, matching the Rect field order.
  static void UseDisplay(int theWidth, int theHeight) {
    CGTestSetDisplays(
        {CGTestDisplay{Rect{0, 0, static_cast<int16_t>(theHeight), static_cast<int16_t>(theWidth)},
                       60,
                       true,
                       true,
                       {CGDefaultRenderer()}}});
  }
  // Zero-initialised, so a failed bounds query yields an all-zero rectangle rather than garbage.
  static ::Rect Content(WindowRef theWindow) {
    ::Rect aBounds{0, 0, 0, 0};
    GetWindowBounds(theWindow, kWindowContentRgn, &aBounds);
    return aBounds;
  }

  ScriptedAlertBackend mAlerts;
};

TEST_F(Startup, InitRunsItsStepsInOrder) {
  StartupApp anApp;
  anApp.Init();
  // The command line is parsed before the registry is read, and the directory hook runs before any
  // display work.
  EXPECT_EQ(anApp.mCalls,
            (Calls{"InitPropertiesHook", "DoParseCmdLine", "ReadFromRegistry", "ChangeDirHook",
                   "PreDisplayHook", "MakeWindow(windowed)", "CreateMusicInterface", "InitHook"}));
  EXPECT_TRUE(anApp.mInitialized);
  EXPECT_NE(anApp.mSoundManager, nullptr);
  // Init records the thread it ran on, which the off-thread shutdown test depends on.
  EXPECT_NE(anApp.mPrimaryThreadId, 0u);
  // The data folder is the company and product folders under the user's data folder.
  EXPECT_NE(Tesk::GetAppDataFolder().find("/Product/"), std::string::npos);
}

// Both random generators start from the run's seed, the one a recorded demo keeps and a played
// demo restores, so that a game drawing from the C library's generator replays too.
TEST_F(Startup, TheCLibraryGeneratorStartsFromTheRunsSeed) {
  const std::string aDemo = TeskTest::MakeTempDir("startup-seed") + "/seed.dmo";
  {
    StartupApp aRecorder;
    aRecorder.mRecordingDemoBuffer = true;
    aRecorder.mRandSeed = 12345;
    aRecorder.mDemoFileName = aDemo;
    aRecorder.DemoSyncRefreshRate();  // a demo holds at least one command
    // With one update counted and one command held, the recorder has something to write.
    aRecorder.mUpdateCount = 1;
    aRecorder.WriteDemoBuffer();
    // Cleared once the file is written.
    aRecorder.mRecordingDemoBuffer = false;
  }
  StartupApp anApp;
  anApp.mRealParse = true;
  // Init parses this line for real and restores the recorded seed from the demo.
  anApp.SetCommandLine("-play -demofile=\"" + aDemo + "\"");
  anApp.Init();
  ASSERT_TRUE(anApp.mPlayingDemoBuffer);
  EXPECT_EQ(anApp.mRandSeed, 12345u);
  // Nothing between Init's seeding and this draw takes from the C library generator, so this is
  // the first value after srand(12345).
  const int aFirst = std::rand();
  std::srand(12345);
  EXPECT_EQ(std::rand(), aFirst);
  anApp.mPlayingDemoBuffer = false;
}

// The line main hands over is parsed by Init, once the data folder is known: numbered demos are
// counted and written there, as -playnum later looks for them.
TEST_F(Startup, TheCommandLineIsParsedOnceTheDataFolderIsKnown) {
  StartupApp anApp;
  anApp.mRealParse = true;
  anApp.SetCommandLine("-recnum=3 -screensaver");
  anApp.Init();
  const std::string aFolder = Tesk::GetAppDataFolder();
  ASSERT_NE(aFolder.find("/Product/"), std::string::npos);
  // The numbered demo name lies inside the data folder found during Init.
  EXPECT_EQ(anApp.mDemoFileName, aFolder + "teskapp1.dmo");
  EXPECT_TRUE(anApp.mRecordingDemoBuffer);
  EXPECT_TRUE(anApp.mIsScreenSaver);
  // -screensaver does not turn on the single-copy rule.
  EXPECT_FALSE(anApp.mOnlyOneCopy);
  anApp.mRecordingDemoBuffer = false;  // nothing to keep
}

// No per-user folder can be made (the data home lies under a plain file): the run says so,
// keeps its preferences in memory and writes nothing anywhere, the filesystem root included.
TEST_F(Startup, WithoutAUserDataFolderTheRunSaysSoAndWritesNothing) {
  // The plain file "file" stands where a folder would have to be made. Every path below it fails,
  // for both the data home and HOME.
  const std::string aScratch = TeskTest::MakeTempDir("no_data_folder");
  ASSERT_TRUE(TeskTest::WriteFile(aScratch + "/file", "x"));
  const char* anOldHome = std::getenv("HOME");
  const std::string aHome = anOldHome != nullptr ? anOldHome : "";
  setenv("XDG_DATA_HOME", (aScratch + "/file/data").c_str(), 1);
  setenv("HOME", (aScratch + "/file").c_str(), 1);
  const std::string aCompany = "TeskNoDataFolderTest";
  const std::string aCwd = std::filesystem::current_path().string();
  // Moving into the scratch folder means any write by relative path would land there, where the
  // final count would find it.
  std::filesystem::current_path(aScratch);
  std::string aSaid;
  bool aWrote = true;
  bool aSavedUserFile = true;
  {
    StartupApp anApp;
    anApp.mCompanyName = aCompany;
    anApp.mRegKey = aCompany;
    // Captured so the run's message about the missing folder can be searched for.
    testing::internal::CaptureStderr();
    anApp.Init();
    aWrote = anApp.RegistryWriteInteger("Probe", 7);
    int aValue = 0;
    EXPECT_TRUE(anApp.RegistryReadInteger("Probe", &aValue));  // kept for the run
    EXPECT_EQ(aValue, 7);
    aSavedUserFile = Tesk::WriteUserFile(Tesk::GetAppDataFolder() + "profile.prof", "x");
    aSaid = testing::internal::GetCapturedStderr();
    // An empty data folder and an empty preferences path show that nothing was set up on disk. The
    // probe value above was held in memory only.
    EXPECT_EQ(Tesk::GetAppDataFolder(), "");
    EXPECT_EQ(CFPreferencesStorePath(), "");
  }
  std::filesystem::current_path(aCwd);
  if (anOldHome != nullptr) setenv("HOME", aHome.c_str(), 1);
  // A company folder at the filesystem root would mean an empty data folder had been treated as a
  // path. It is removed before the check so a failure leaves nothing behind.
  const bool aMadeAtRoot = std::filesystem::exists("/" + aCompany);
  std::filesystem::remove_all("/" + aCompany);
  EXPECT_FALSE(aMadeAtRoot);
  EXPECT_NE(aSaid.find("no per-user data folder"), std::string::npos) << aSaid;
  EXPECT_FALSE(aWrote);
  EXPECT_FALSE(aSavedUserFile);
  // Nothing in the working folder either.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(aScratch), std::filesystem::directory_iterator()), 1);
  // This run left the preferences store path empty, so it is pointed at a fresh temporary file for
  // later tests.
  CFPreferencesSetStorePath(TeskTest::MakeTempDir("startup_prefs") + "/Preferences.txt");
}

TEST_F(Startup, ALogicalScreenAsLargeAsTheDisplayForcesFullScreen) {
  struct Case {
    int displayWidth, displayHeight;
    bool windowedAfter;
  };
  // The logical screen is 800 x 600. If either display dimension equals it, as in 800 x 900 or
  // 1280 x 600, the game goes full screen. At 801 x 601 it stays in a window.
  const Case kCases[] = {{1024, 768, true}, {800, 900, false}, {1280, 600, false}, {801, 601, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.displayWidth) + "x" + std::to_string(c.displayHeight));
    UseDisplay(c.displayWidth, c.displayHeight);
    StartupApp anApp;
    anApp.Init();
    EXPECT_EQ(anApp.mIsWindowed, c.windowedAfter);
  }
}

TEST_F(Startup, ASmallMainDisplayRefusesWindowedMode) {
  UseDisplay(800, 600);
  StartupApp aSmall;
  // The flag is set in the constructor from the main display, before Init runs. 800 x 600 forces
  // full screen and 1024 x 768 does not.
  EXPECT_TRUE(aSmall.mForceFullscreen);
  UseDisplay(1024, 768);
  StartupApp aLarge;
  EXPECT_FALSE(aLarge.mForceFullscreen);
}

TEST_F(Startup, TheWindowIsCentredOrKeptInsideTheDisplay) {
  struct Case {
    int preferredX, preferredY;
    int left, top;
  };
  // 1024 x 768 display, 800 x 600 window: centred is (112, trunc(0.382 x 168) = 64).
  const Case kCases[] = {
      {-1, -1, 112, 64},        {2, 30, 4, 30},         {300, 200, 220, 164},
      {100, 100, 100, 100},     {-32768, -32768, 4, 4},  // the ends of the range the preferences give
      {32767, 32767, 220, 164},
  };
  // The centred case -1, -1 is worked out in the comment above. Other positions are kept 4 pixels
  // inside the display: right-most left is 1024 - 800 - 4 = 220, and bottom-most top is 768 - 600
  // - 4 = 164.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.preferredX);
    StartupApp anApp;
    anApp.mRealMakeWindow = true;
    anApp.mPreferredX = c.preferredX;
    anApp.mPreferredY = c.preferredY;
    // Calls the base version directly, so the override's call record is skipped and the real
    // window is made.
    anApp.TeskAppBase::MakeWindow();
    ASSERT_NE(anApp.mWindow, nullptr);
    EXPECT_TRUE(anApp.mIsPhysWindowed);
    EXPECT_EQ(Content(anApp.mWindow).left, c.left);
    EXPECT_EQ(Content(anApp.mWindow).top, c.top);
    // The window names its application.
    Tesk::TeskAppBase* anOwner = nullptr;
    // The window stores its owning application under the "USRD" property, so handlers can reach
    // the application from the window.
    GetWindowProperty(anApp.mWindow, MakeOSType("KWMR"), MakeOSType("USRD"), sizeof(anOwner), nullptr,
                      &anOwner);
    EXPECT_EQ(anOwner, &anApp);
  }
}

TEST_F(Startup, DisplayFailuresChooseBetweenWindowAndFullScreen) {
  struct Case {
    const char* name;
    bool windowed;
    std::deque<int> results;
    Calls calls;
    bool windowedAfter, forceFullscreen, forceWindowed, is3D;
  };
  // A full-screen or mode-change refusal falls back to a window and forbids full screen from then
  // on. A colour-depth failure in a window switches to full screen. A 3D failure, or any other
  // failure with 3D on, retries in the same window with 3D off and makes no new window.
  const Case kCases[] = {
      {"full screen refused",
       false,
       {Tesk::RESULT_EXCLUSIVE_FAIL},
       {"InitDDInterface(full screen)", "MakeWindow(windowed)", "InitDDInterface(windowed)"},
       true,
       false,
       true,
       true},
      {"mode change refused",
       false,
       {Tesk::RESULT_DISPCHANGE_FAIL},
       {"InitDDInterface(full screen)", "MakeWindow(windowed)", "InitDDInterface(windowed)"},
       true,
       false,
       true,
       true},
      {"colour depth in a window",
       true,
       {Tesk::RESULT_INVALID_COLORDEPTH},
       {"InitDDInterface(windowed)", "MakeWindow(full screen)", "InitDDInterface(full screen)"},
       false,
       true,
       false,
       true},
      {"3D set-up",
       true,
       {Tesk::RESULT_3D_FAIL},
       {"InitDDInterface(windowed)", "InitDDInterface(windowed)"},
       true,
       false,
       false,
       false},
      {"other failure with 3D on",
       true,
       {Tesk::RESULT_SURFACE_FAIL},
       {"InitDDInterface(windowed)", "InitDDInterface(windowed)"},
       true,
       false,
       false,
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    StartupApp anApp;
    anApp.mRealMakeWindow = true;
    anApp.mIsWindowed = c.windowed;
    anApp.mResults = c.results;
    // The base MakeWindow runs the display set-up, so the staged results steer it.
    anApp.TeskAppBase::MakeWindow();
    EXPECT_EQ(anApp.mCalls, c.calls);
    EXPECT_EQ(anApp.mIsWindowed, c.windowedAfter);
    EXPECT_EQ(anApp.mForceFullscreen, c.forceFullscreen);
    EXPECT_EQ(anApp.mForceWindowed, c.forceWindowed);
    EXPECT_EQ(anApp.Is3DAccelerated(), c.is3D);
    // None of these recoveries shows an alert.
    EXPECT_TRUE(mAlerts.Shown().empty());
  }
}

// Makes the window with the staged display results, in a process of its own.
void MakeWindowWith(bool isWindowed, std::deque<int> theResults) {
  // The backend is set inside the child, since a death test's child does not run the fixture's
  // alert set-up.
  ScriptedAlertBackend anAlerts;
  SetAlertBackend(&anAlerts);
  StartupApp anApp;
  anApp.mRealMakeWindow = true;
  anApp.mIsWindowed = isWindowed;
  anApp.mResults = std::move(theResults);
  anApp.TeskAppBase::MakeWindow();
  // Status 5 tells a return apart from the program ending itself with status 1.
  std::exit(5);  // not reached when the program ends itself
}

TEST_F(Startup, AColourDepthFailureAfterFullScreenFailedEndsTheProgram) {
  // The window fallback is already spent when the colour depth fails, so there is nowhere left to
  // go and the program ends.
  EXPECT_EXIT(MakeWindowWith(false, {Tesk::RESULT_EXCLUSIVE_FAIL, Tesk::RESULT_INVALID_COLORDEPTH}),
              ::testing::ExitedWithCode(1), "");
}

TEST_F(Startup, AFailureIn2DEndsTheProgram) {
  // The retry with 3D off also fails, so the program ends.
  EXPECT_EXIT(MakeWindowWith(true, {Tesk::RESULT_SURFACE_FAIL, Tesk::RESULT_SURFACE_FAIL}),
              ::testing::ExitedWithCode(1), "");
}

TEST_F(Startup, ShutdownRunsOnceAndStartAfterShutdownReturnsAtOnce) {
  StartupApp anApp;
  anApp.Shutdown();
  EXPECT_TRUE(anApp.mShutdown);
  EXPECT_TRUE(anApp.mExitToTop);
  // Reset so the next check can tell whether the shutdown body ran a second time.
  anApp.mExitToTop = false;
  anApp.Shutdown();
  EXPECT_FALSE(anApp.mExitToTop);  // the body did not run again
  // After shutdown, Start returns without running the loop or starting the cursor thread.
  anApp.Start();
  EXPECT_FALSE(anApp.mRunning);
  EXPECT_FALSE(anApp.mCursorThreadRunning);
}

TEST_F(Startup, AShutdownAskedForOffTheMainThreadOnlyFlagsTheLoop) {
  StartupApp anApp;
  anApp.Init();
  // Shutdown on a thread other than the one Init recorded only marks loading as failed. The real
  // shutdown is left to the main loop.
  std::thread aThread([&] { anApp.Shutdown(); });
  aThread.join();
  EXPECT_FALSE(anApp.mShutdown);
  EXPECT_TRUE(anApp.mLoadingFailed);
  // The next pass of the main loop, on the Init thread, sees the flag and carries out the
  // shutdown.
  anApp.Process(true);  // the main loop's next pass does the real shutdown
  EXPECT_TRUE(anApp.mShutdown);
}

}  // namespace
