#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <map>

#include "DemoTestApp.h"
#include "app/DemoCommands.h"
#include "app/MacWindowProc.h"
#include "core/MTRand.h"
#include "core/Registry.h"
#include "platform/carbon/AppleEvents.h"
#include "platform/carbon/CarbonEventSource.h"
#include "platform/carbon/CarbonWindows.h"
#include "platform/corefoundation/CFPreferences.h"
#include "support/DemoReport.h"
#include "support/ScriptedCarbon.h"
#include "support/TestTemp.h"
#include "support/Waits.h"

using namespace Tesk;
using DemoTest::Calls;
using DemoTest::DemoRecorder;
using DemoTest::DemoTestApp;

namespace {

std::string Bytes(std::initializer_list<int> theBytes) {
  std::string aBytes;
  for (int aByte : theBytes) aBytes += static_cast<char>(aByte);
  return aBytes;
}

// What the widgets saw. A button at an unchanged spot carries no move in a demo, so a move or
// drag to where the pointer already is shows only in the live run; cursor updates are the app's.
Calls WidgetCalls(const Calls& theCalls) {
  Calls aResult;
  std::string aLastSpot;
  for (const std::string& aCall : theCalls) {
    const std::string aName = aCall.substr(aCall.find(':') + 1);
    if (aName == "EnforceCursor") continue;
    if (aName.rfind("MouseMove", 0) == 0 || aName.rfind("MouseDrag", 0) == 0) {
      const std::string aSpot = aName.substr(aName.find('('));
      if (aSpot == aLastSpot) continue;
      aLastSpot = aSpot;
    }
    aResult.push_back(aCall);
  }
  return aResult;
}

class DemoFileTest : public testing::Test {
 protected:
  void SetUp() override {
    mFolder = TeskTest::MakeTempDir("demo");
    mDemoFile = mFolder + "/session.dmo";
    CFPreferencesSetStorePath(mFolder + "/recorded/Preferences.txt");
  }
  void TearDown() override { CFPreferencesSetStorePath(""); }

  void PrepareRecording(DemoTestApp& theApp) {
    theApp.mRecordingDemoBuffer = true;
    theApp.mProductVersion = "1.0";
    theApp.mRandSeed = 7;
    theApp.mDemoFileName = mDemoFile;
    theApp.mSyncRefreshRate = 60;
  }
  void PreparePlayback(DemoTestApp& theApp) {
    theApp.mPlayingDemoBuffer = true;
    theApp.mProductVersion = "1.0";
    theApp.mDemoFileName = mDemoFile;
  }

  // Stores the player's own preferences, other than any recording's, in the current store; its
  // file as written.
  std::string WritePlayersPreferences() {
    DemoTestApp anApp;
    anApp.mRegKey = "DemoTest";
    EXPECT_TRUE(anApp.RegistryWriteInteger("MusicVolume", 55));
    EXPECT_TRUE(anApp.RegistryWriteInteger("SfxVolume", 66));
    EXPECT_TRUE(anApp.RegistryWriteInteger("PreferredX", 120));
    return TeskTest::ReadFile(CFPreferencesStorePath());
  }

  std::string mFolder;
  std::string mDemoFile;
};

// The framework's own shutdown, which stores the framework's preferences as a program's does.
class ShuttingDownApp : public DemoTestApp {
 public:
  ShuttingDownApp() {
    mRegKey = "DemoTest";
    mReadFromRegistry = true;
  }
  void Shutdown() override {
    Note("Shutdown");
    if (mShutdownKeepsTheRecording) {
      TeskAppBase::Shutdown();
      return;
    }
    // As the program shut down before it kept its recording there: the close, the preferences
    // after it, and the file written when the application object goes.
    DemoShutdown();
    mShutdown = true;
    WriteToRegistry();
  }
  // What Start does once the main loop has ended.
  void EndAsStartDoes() {
    PreTerminate();
    WriteToRegistry();
  }

  bool mShutdownKeepsTheRecording = true;
};

// One run of a scripted session: what the game asked of the preferences, the clipboard and
// the random generator, tick by tick.
struct SessionResults {
  Calls mCalls;
  std::vector<std::string> mAnswers;
};

const int k_SessionEnd = 60;

// The game's own work in the update that reaches theTick; the same in both runs.
void GameUpdate(DemoTestApp& theApp, Registry& theRegistry, int theTick, const std::string& theLiveClipboard,
                SessionResults* theResults) {
  auto Answer = [&](const std::string& theText) {
    theResults->mAnswers.push_back(std::to_string(theTick) + ":" + theText);
  };
  if (theTick == 1 || theTick == 47) {
    int aValue = -1;
    const bool isRead = theRegistry.RegistryReadInteger(theTick == 1 ? "MusicVolume" : "Missing", &aValue);
    Answer("read " + std::to_string(isRead) + " " + std::to_string(aValue));
    Answer("rand " + std::to_string(Rand()) + " " + std::to_string(Rand()));
  }
  if (theTick == 20) {
    std::string aText = theLiveClipboard;
    theApp.DemoSyncString(&aText);
    Answer("clipboard " + aText);
  }
  if (theTick == 55) Answer("write " + std::to_string(theRegistry.RegistryWriteInteger("SfxVolume", 25)));
}

// The input of the session, as window messages at their ticks.
void SessionInput(DemoRecorder& theRecorder, int theTick) {
  switch (theTick) {
    case 2:
      theRecorder.Send(WM_MOUSEMOVE, 0, MakeMouseLParam(100, 100));
      break;
    case 3:
      theRecorder.Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeMouseLParam(105, 98));
      break;
    case 4:
      theRecorder.Send(WM_LBUTTONUP, 0, MakeMouseLParam(105, 98));
      break;
    case 5:
      theRecorder.Send(WM_KEYDOWN, 65, 0);
      theRecorder.Send(WM_CHAR, 'a', 0);
      theRecorder.Send(WM_KEYUP, 65, 0);
      break;
    case 8:
      theRecorder.Send(WM_MOUSEWHEEL, 240u << 16, 0);
      theRecorder.Send(WM_MOUSEWHEEL, static_cast<uint32_t>(-120) << 16, 0);
      break;
    case 10:
      theRecorder.Send(WM_ACTIVATEAPP, 0, 0);
      break;
    case 12:
      theRecorder.Send(WM_ACTIVATEAPP, 1, 0);
      break;
    case 30:
      theRecorder.Send(WM_RBUTTONDOWN, MK_RBUTTON, MakeMouseLParam(700, 500));
      theRecorder.Send(WM_RBUTTONUP, 0, MakeMouseLParam(700, 500));
      break;
    case 50:
      theRecorder.Send(WM_SIZE, SIZE_MINIMIZED, 0);
      break;
    case 51:
      theRecorder.Send(WM_SIZE, SIZE_RESTORED, 0);
      break;
    case k_SessionEnd:
      theRecorder.Send(WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
}

// Replays the demo file tick by tick as the main loop does: the update first, then the
// commands due at the new count. A tick never passes a command that is due.
SessionResults Replay(DemoTestApp& theApp, int theLastTick, const std::string& theLiveClipboard) {
  SessionResults aResults;
  std::string aRegKey = "DemoTest";
  Registry aRegistry(&aRegKey, &theApp);
  for (int aTick = 0; aTick <= theLastTick && !theApp.mShutdown; ++aTick) {
    theApp.mUpdateCount = aTick;
    GameUpdate(theApp, aRegistry, aTick, theLiveClipboard, &aResults);
    theApp.ProcessDemo();
    EXPECT_FALSE(theApp.PrepareDemoCommand(false)) << "a command due at " << aTick << " was left";
  }
  aResults.mCalls = WidgetCalls(theApp.mCalls);
  return aResults;
}

}  // namespace

TEST_F(DemoFileTest, GoldenFileOfASmallSession) {
  {
    DemoTestApp anApp;
    PrepareRecording(anApp);
    DemoRecorder aRecorder(&anApp);
    anApp.DemoSyncRefreshRate();
    anApp.mUpdateCount = 3;
    aRecorder.Send(WM_KEYDOWN, 65, 0);
    // 40 ticks later: two fillers of 15 ticks carry the gap.
    anApp.mUpdateCount = 43;
    aRecorder.Send(WM_KEYUP, 65, 0);
    anApp.mDemoMarkerList.emplace_back("m1", 43);
    // The run ends at 50: the application object shuts down and writes the file.
    anApp.mUpdateCount = 50;
  }
  const std::string kGolden = Bytes({
      0x78,
      0xEF,
      0xBE,
      0x42,  // identifier
      0x02,
      0x00,
      0x00,
      0x00,  // file version
      0x07,
      0x00,
      0x00,
      0x00,  // random seed
      0x03,
      0x00,
      '1',
      '.',
      '0',  // product version
      0x0C,
      0x00,
      0x00,
      0x00,  // marker block length
      0x01,
      0x00,
      0x00,
      0x00,
      0x02,
      0x00,
      'm',
      '1',
      0x2B,
      0x00,
      0x00,
      0x00,  // one marker "m1" at 43
      0x32,
      0x00,
      0x00,
      0x00,  // demo length 50
      // Bits, lowest first: [0 ticks, long 23, windowed byte 1, rate byte 60]
      // [3 ticks, long 3, key 65] [15 ticks, long 31] [15 ticks, long 31] [10 ticks, long 4, key 65]
      // [7 ticks, long 6]: the end of the run, recorded as a close
      0xE0,
      0x06,
      0xF0,
      0x8C,
      0x11,
      0xF4,
      0xFE,
      0xFB,
      0x8A,
      0x04,
      0x1D,
      0x03,
  });
  EXPECT_EQ(DemoTest::ReadBytes(mDemoFile), kGolden);

  DemoTestApp aPlayer;
  PreparePlayback(aPlayer);
  aPlayer.mIsWindowed = false;
  std::string anError;
  ASSERT_TRUE(aPlayer.ReadDemoBuffer(anError)) << anError;
  EXPECT_EQ(aPlayer.mRandSeed, 7u);
  EXPECT_EQ(aPlayer.mDemoLength, 50);
  ASSERT_EQ(aPlayer.mDemoMarkerList.size(), 1u);
  EXPECT_EQ(aPlayer.mDemoMarkerList.front(), std::make_pair(std::string("m1"), 43));
  for (int aTick = 0; aTick <= 50; ++aTick) {
    aPlayer.mUpdateCount = aTick;
    aPlayer.ProcessDemo();
  }
  EXPECT_TRUE(aPlayer.mIsWindowed);
  EXPECT_EQ(aPlayer.mSyncRefreshRate, 60);
  EXPECT_EQ(aPlayer.mCalls, (Calls{"3:KeyDown(65)", "43:KeyUp(65)", "50:Shutdown"}));
}

TEST_F(DemoFileTest, ReplayRepeatsInputPreferencesClipboardAndRandomNumbers) {
  std::string aRegKey = "DemoTest";
  SessionResults aRecorded;
  {
    DemoTestApp anApp;
    PrepareRecording(anApp);
    Registry aRegistry(&aRegKey, &anApp);
    // Stored without recording, as an earlier run would have left it.
    anApp.mRecordingDemoBuffer = false;
    ASSERT_TRUE(aRegistry.RegistryWriteInteger("MusicVolume", 50));
    anApp.mRecordingDemoBuffer = true;
    SRand(anApp.mRandSeed);
    DemoRecorder aRecorder(&anApp);
    for (int aTick = 0; aTick <= k_SessionEnd; ++aTick) {
      anApp.mUpdateCount = aTick;
      if (aTick == 0) anApp.DemoSyncRefreshRate();
      GameUpdate(anApp, aRegistry, aTick, "recorded text", &aRecorded);
      SessionInput(aRecorder, aTick);
    }
    anApp.WriteDemoBuffer();
    aRecorded.mCalls = WidgetCalls(anApp.mCalls);
  }
  ASSERT_EQ(aRecorded.mAnswers.front(), "1:read 1 50");

  // The replay has other preferences, another clipboard and another random state.
  CFPreferencesSetStorePath(mFolder + "/other/Preferences.txt");
  SRand(99);
  DemoTestApp aPlayer;
  PreparePlayback(aPlayer);
  std::string anError;
  ASSERT_TRUE(aPlayer.ReadDemoBuffer(anError)) << anError;
  SessionResults aReplayed = Replay(aPlayer, k_SessionEnd, "live text");

  EXPECT_EQ(aReplayed.mCalls, aRecorded.mCalls);
  EXPECT_EQ(aReplayed.mAnswers, aRecorded.mAnswers);
  EXPECT_TRUE(aPlayer.mShutdown);
  EXPECT_EQ(aRecorded.mCalls.back(), "60:Shutdown");
  // Nothing of the replay reached the real store.
  int aValue = 0;
  aPlayer.mPlayingDemoBuffer = false;
  EXPECT_FALSE(Registry(&aRegKey, &aPlayer).RegistryReadInteger("SfxVolume", &aValue));
}

TEST_F(DemoFileTest, SmallMovesAreShortCommandsAndLargeOnesPositions) {
  struct Case {
    int dx, dy;
    bool isShort;
  };
  const Case kCases[] = {{31, -31, true}, {-31, 31, true}, {32, 0, false}, {0, -32, false}, {1, 0, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    DemoTestApp anApp;
    PrepareRecording(anApp);
    anApp.mLastDemoMousePos = Tesk::TPoint<int>(200, 200);
    anApp.mMouseIn = true;
    DemoRecorder(&anApp).Send(WM_MOUSEMOVE, 0, MakeMouseLParam(200 + c.dx, 200 + c.dy));
    const Buffer& aBuffer = anApp.mDemoBuffer;
    aBuffer.SeekFront();
    EXPECT_EQ(aBuffer.ReadNumBits(4, false), 0);
    EXPECT_EQ(aBuffer.ReadNumBits(1, false), c.isShort ? 1 : 0);
    EXPECT_EQ(aBuffer.ReadNumBits(c.isShort ? 1 : 5, false),
              c.isShort ? int{DEMO_MOUSE_SHORTMOVE} : int{DEMO_MOUSE_POSITION});

    // And each replays to the same spot.
    DemoTestApp aPlayer;
    aPlayer.mPlayingDemoBuffer = true;
    aPlayer.mLastDemoMousePos = Tesk::TPoint<int>(200, 200);
    aPlayer.mDemoBuffer = anApp.mDemoBuffer;
    aPlayer.mDemoBuffer.SeekFront();
    aPlayer.ProcessDemo();
    EXPECT_EQ(aPlayer.mCalls,
              Calls{"0:MouseMove(" + std::to_string(200 + c.dx) + "," + std::to_string(200 + c.dy) + ")"});
  }
}

// A stretched window maps the pointer before the widgets see it; the demo keeps the mapped spot,
// which is what its replay hands to the widgets.
TEST_F(DemoFileTest, AMappedPointerReplaysWhereTheWidgetsSawIt) {
  DemoTestApp anApp;
  PrepareRecording(anApp);
  anApp.mMouseIn = true;
  anApp.mWidgetManager->mMouseSourceRect = TRect<int>(0, 0, 1600, 1200);
  anApp.mWidgetManager->mMouseDestRect = TRect<int>(0, 0, 800, 600);
  DemoRecorder(&anApp).Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeMouseLParam(400, 300));
  DemoRecorder(&anApp).Send(WM_LBUTTONUP, 0, MakeMouseLParam(410, 300));
  const Calls aLive = WidgetCalls(anApp.mCalls);
  ASSERT_FALSE(aLive.empty());

  DemoTestApp aPlayer;
  aPlayer.mPlayingDemoBuffer = true;
  aPlayer.mDemoBuffer = anApp.mDemoBuffer;
  aPlayer.mDemoBuffer.SeekFront();
  aPlayer.ProcessDemo();
  EXPECT_EQ(WidgetCalls(aPlayer.mCalls), aLive);
}

// Characters as typed, Latin-1 and ASCII in the narrow field as every recorder wrote them, the rest
// wide, a character past U+FFFF as its UTF-16 pair: the replay types each as it was.
TEST_F(DemoFileTest, TypedCharactersReplayAsTheyWereTyped) {
  const uint32_t kTyped[] = {'J', 0xFC, 0xE9, 0x141, 0x6570, 0x1F600, 0xFFFF, 0x10FFFF};
  DemoTestApp anApp;
  PrepareRecording(anApp);
  for (uint32_t c : kTyped) DemoRecorder(&anApp).Send(WM_CHAR, c, 0);
  const Calls aLive = WidgetCalls(anApp.mCalls);
  ASSERT_EQ(aLive.size(), std::size(kTyped));

  // The narrow form for the first three, as before.
  Buffer& aStream = anApp.mDemoBuffer;
  aStream.SeekFront();
  for (int i = 0; i < 3; ++i) {
    aStream.ReadNumBits(10, false);
    EXPECT_EQ(aStream.ReadNumBits(1, false), 0);
    EXPECT_EQ(static_cast<uint32_t>(aStream.ReadNumBits(8, false)), kTyped[i]);
  }
  DemoTestApp aPlayer;
  aPlayer.mPlayingDemoBuffer = true;
  aPlayer.mDemoBuffer = anApp.mDemoBuffer;
  aPlayer.mDemoBuffer.SeekFront();
  aPlayer.ProcessDemo();
  EXPECT_EQ(WidgetCalls(aPlayer.mCalls), aLive);
}

TEST_F(DemoFileTest, EveryCommandReplays) {
  struct Case {
    const char* name;
    std::function<void(Buffer&)> write;
    Calls calls;
  };
  auto Long = [](Buffer& theBuffer, int theNumber) {
    theBuffer.WriteNumBits(0, 4);
    theBuffer.WriteNumBits(0, 1);
    theBuffer.WriteNumBits(theNumber, 5);
  };
  const Case kCases[] = {
      {"button",
       [](Buffer& b) {
         b.WriteNumBits(0, 4);
         b.WriteNumBits(1, 1);
         b.WriteNumBits(1, 1);
         b.WriteNumBits(1, 1);
         b.WriteNumBits(-2, 3);
       },
       {"0:MouseMove(10,20)", "0:MouseDown(10,20,-2)"}},
      {"activate off",
       [&](Buffer& b) {
         Long(b, DEMO_ACTIVATE_APP);
         b.WriteNumBits(0, 1);
       },
       {"0:Mute", "0:LostFocus", "0:App.LostFocus", "0:URLOpenSucceeded"}},
      {"minimise",
       [&](Buffer& b) {
         Long(b, DEMO_SIZE);
         b.WriteBoolean(true);
       },
       {"0:Mute", "0:Mute", "0:LostFocus", "0:App.LostFocus"}},
      {"wide character",
       [&](Buffer& b) {
         Long(b, DEMO_KEY_CHAR);
         b.WriteNumBits(1, 1);
         b.WriteNumBits(0x263A, 16);
       },
       {"0:KeyChar(9786)"}},
      {"enter", [&](Buffer& b) { Long(b, DEMO_MOUSE_ENTER); }, {"0:EnforceCursor"}},
      {"exit", [&](Buffer& b) { Long(b, DEMO_MOUSE_EXIT); }, {"0:EnforceCursor"}},
      {"wheel",
       [&](Buffer& b) {
         Long(b, DEMO_MOUSE_WHEEL);
         b.WriteNumBits(-3, 8);
       },
       {"0:MouseWheel(-3)"}},
      {"close",
       [&](Buffer& b) {
         Long(b, DEMO_CLOSE);
         Long(b, DEMO_KEY_DOWN);
         b.WriteNumBits(9, 8);
       },
       {"0:Shutdown"}},
      {"filler", [&](Buffer& b) { Long(b, DEMO_IDLE); }, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DemoTestApp aPlayer;
    aPlayer.mPlayingDemoBuffer = true;
    aPlayer.mIsOpeningURL = true;
    aPlayer.mLastDemoMousePos = Tesk::TPoint<int>(10, 20);
    c.write(aPlayer.mDemoBuffer);
    // A filler due later: the replay goes on, rather than ending and handing the run over here.
    aPlayer.mDemoBuffer.WriteNumBits(15, 4);
    aPlayer.mDemoBuffer.WriteNumBits(0, 1);
    aPlayer.mDemoBuffer.WriteNumBits(DEMO_IDLE, 5);
    aPlayer.ProcessDemo();
    EXPECT_EQ(aPlayer.mCalls, c.calls);
  }

  DemoTestApp aPlayer;
  aPlayer.mPlayingDemoBuffer = true;
  Long(aPlayer.mDemoBuffer, DEMO_LOADING_COMPLETE);
  aPlayer.ProcessDemo();
  EXPECT_TRUE(aPlayer.mDemoLoadingComplete);
}

// However a recorded run ends (its window closed, a quit request that shuts it down, the
// program's own way out), its replay ends at the same update with every command taken: the
// recording ends with a close, which ends the replay or which a replay that leaves by itself
// takes. The file is written as the shutdown has kept the run's work, before it stores the
// preferences: the replay's shutdown finds no command for them and stores nothing. A file written
// at the run's end, as the program did before, holds the preferences stored after the close, and
// its replay takes them.
TEST_F(DemoFileTest, EveryEndOfARecordedRunEndsItsReplayAtTheSameUpdate) {
  enum class End { kWindowClosed, kQuitRequest, kOwnWayOut };
  struct Case {
    const char* name;
    End end;
    bool isWrittenAtTheRunsEnd;
  };
  const Case kCases[] = {
      {"window closed", End::kWindowClosed, false},
      {"quit request", End::kQuitRequest, false},
      {"the program's own way out", End::kOwnWayOut, false},
      {"window closed, written at the run's end", End::kWindowClosed, true},
      {"quit request, written at the run's end", End::kQuitRequest, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CFPreferencesSetStorePath(mFolder + "/recorded/Preferences.txt");
    testing::internal::CaptureStderr();
    {
      ShuttingDownApp anApp;
      PrepareRecording(anApp);
      anApp.mUpdateCount = 5;
      DemoRecorder(&anApp).Send(WM_KEYDOWN, 27, 0);
      anApp.mUpdateCount = 20;
      if (c.isWrittenAtTheRunsEnd) {
        // The shutdown as it was: the close, the preferences, and the file only once the
        // application object goes.
        anApp.mShutdownKeepsTheRecording = false;
      }
      if (c.end == End::kWindowClosed) {
        DemoRecorder(&anApp).Send(WM_CLOSE, 0, 0);
      } else if (c.end == End::kQuitRequest) {
        HandleQuitApplication(nullptr, nullptr, reinterpret_cast<SRefCon>(&anApp));
      } else {
        anApp.Shutdown();
      }
      anApp.EndAsStartDoes();
    }
    const std::string aRecorded = testing::internal::GetCapturedStderr();

    CFPreferencesSetStorePath(mFolder + "/player/Preferences.txt");
    testing::internal::CaptureStderr();
    {
      ShuttingDownApp aPlayer;
      PreparePlayback(aPlayer);
      std::string anError;
      ASSERT_TRUE(aPlayer.ReadDemoBuffer(anError)) << anError;
      for (int aTick = 0; aTick < 200 && !aPlayer.mShutdown; ++aTick) {
        aPlayer.mUpdateCount = aTick;
        if (c.end == End::kOwnWayOut && aTick == 20) aPlayer.Shutdown();
        aPlayer.ProcessDemo();
      }
      aPlayer.EndAsStartDoes();
      EXPECT_TRUE(aPlayer.mShutdown);
      EXPECT_EQ(aPlayer.mUpdateCount, 20);
      EXPECT_EQ(aPlayer.mCalls, (Calls{"5:KeyDown(27)", "20:Shutdown"}));
      // Every recorded command taken: the preferences stored after the close in a file written at
      // the run's end; in the other, the shutdown's first preference found the commands' end.
      EXPECT_FALSE(aPlayer.mDemoReplayLeft);
      EXPECT_EQ(aPlayer.mDemoStopUpdate, c.isWrittenAtTheRunsEnd ? -1 : 20);
      EXPECT_LT(aPlayer.mDemoBuffer.mDataBitSize - aPlayer.mDemoBuffer.mReadBitPos, 8);
    }
    TeskTest::ExpectPlayedToItsEnd(aRecorded, testing::internal::GetCapturedStderr(), mDemoFile);
    // Nothing of the replay reached the player's store.
    EXPECT_FALSE(std::filesystem::exists(mFolder + "/player/Preferences.txt"));
  }
}

// Two quit requests in quick succession (Control+C pressed twice), both waiting when the loop
// looks at its events: the first shuts the run down, and the second, in the same look, forces
// the way out as soon as the run's work is kept. The recording is kept with it, and plays back to
// its end without storing anything in the player's preferences.
TEST_F(DemoFileTest, ARecordingLeftByTwoQuitRequestsIsKeptAndPlaysBackToItsEnd) {
  const std::string aRecordedReport = mFolder + "/recorded.txt";
  EXPECT_EXIT(
      {
        const int aReport = open(aRecordedReport.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (aReport < 0 || dup2(aReport, 2) < 0) std::_Exit(3);
        DrainQueue();
        ShuttingDownApp anApp;
        PrepareRecording(anApp);
        // The program's own handler, as Init installs it.
        AEInstallEventHandler(kCoreEventClass, kAEQuitApplication,
                              NewAEEventHandlerUPP(HandleQuitApplication), reinterpret_cast<SRefCon>(&anApp),
                              false);
        anApp.DemoSyncRefreshRate();
        anApp.ReadFromRegistry();
        anApp.mUpdateCount = 5;
        DemoRecorder(&anApp).Send(WM_KEYDOWN, 27, 0);
        anApp.mUpdateCount = 20;
        CarbonEventSource::PostAppleEvent(kCoreEventClass, kAEQuitApplication);
        CarbonEventSource::PostAppleEvent(kCoreEventClass, kAEQuitApplication);
        anApp.UpdateAppStep(nullptr);
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(0), "");
  const std::string aRecorded = TeskTest::ReadFile(aRecordedReport);
  ASSERT_TRUE(std::filesystem::exists(mDemoFile)) << aRecorded;

  CFPreferencesSetStorePath(mFolder + "/player/Preferences.txt");
  const std::string aPlayersOwn = WritePlayersPreferences();
  testing::internal::CaptureStderr();
  {
    ShuttingDownApp aPlayer;
    PreparePlayback(aPlayer);
    std::string anError;
    ASSERT_TRUE(aPlayer.ReadDemoBuffer(anError)) << anError;
    aPlayer.DemoSyncRefreshRate();
    aPlayer.ReadFromRegistry();
    for (int aTick = 0; aTick < 200 && !aPlayer.mShutdown; ++aTick) {
      aPlayer.mUpdateCount = aTick;
      aPlayer.ProcessDemo();
    }
    aPlayer.EndAsStartDoes();
    EXPECT_EQ(aPlayer.mCalls, (Calls{"5:KeyDown(27)", "20:Shutdown"}));
  }
  TeskTest::ExpectPlayedToItsEnd(aRecorded, testing::internal::GetCapturedStderr(), mDemoFile);
  EXPECT_EQ(TeskTest::ReadFile(mFolder + "/player/Preferences.txt"), aPlayersOwn);
}

// However a replay ends, played to its end or by a quit request before it, under fast-forward
// with the playback's sound off or not, its shutdown stores nothing in the player's preferences:
// what it would store (the volumes the recording read, silenced) is the recording's.
TEST_F(DemoFileTest, NoEndOfAReplayStoresItsPreferencesOverThePlayers) {
  {
    // The recorded run's player had silenced the music and the sounds.
    ShuttingDownApp anApp;
    ASSERT_TRUE(anApp.RegistryWriteInteger("MusicVolume", 0));
    ASSERT_TRUE(anApp.RegistryWriteInteger("SfxVolume", 0));
    PrepareRecording(anApp);
    anApp.DemoSyncRefreshRate();
    anApp.ReadFromRegistry();
    ASSERT_EQ(anApp.GetMusicVolume(), 0.0);
    anApp.mUpdateCount = 5;
    DemoRecorder(&anApp).Send(WM_KEYDOWN, 27, 0);
    anApp.mUpdateCount = 40;
    HandleQuitApplication(nullptr, nullptr, reinterpret_cast<SRefCon>(&anApp));
    anApp.EndAsStartDoes();
  }
  enum class End { kItsEnd, kQuitRequest, kQuitRequestFastForward };
  struct Case {
    const char* name;
    End end;
  };
  const Case kCases[] = {
      {"played to its end", End::kItsEnd},
      {"a quit request", End::kQuitRequest},
      {"a quit request under fast-forward, the sound off", End::kQuitRequestFastForward},
  };
  // Fast-forward runs the updates back to back and ends the loop's pass (to show a frame) once a
  // second has passed: here at update 20, where the quit request comes with more to run.
  class FastForwardedApp : public ShuttingDownApp {
    void UpdateFrames() override {
      ShuttingDownApp::UpdateFrames();
      if (mUpdateCount == 20) TestClock().AdvanceMilliseconds(1000);
    }
  };
  CFPreferencesSetStorePath(mFolder + "/player/Preferences.txt");
  const std::string aPlayersOwn = WritePlayersPreferences();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    {
      FastForwardedApp aPlayer;
      PreparePlayback(aPlayer);
      std::string anError;
      ASSERT_TRUE(aPlayer.ReadDemoBuffer(anError)) << anError;
      aPlayer.DemoSyncRefreshRate();
      aPlayer.ReadFromRegistry();
      if (c.end == End::kQuitRequestFastForward) {
        aPlayer.mLoaded = true;
        aPlayer.mDemoLoadingComplete = true;
        aPlayer.mFastForwardToUpdateNum = aPlayer.mDemoLength;
        aPlayer.ToggleDemoSoundVolume();
        for (int aPass = 0; aPass < 200 && aPlayer.mUpdateCount < 20; ++aPass) aPlayer.Process(false);
        ASSERT_EQ(aPlayer.mUpdateCount, 20);
        ASSERT_TRUE(aPlayer.mFastForwardMuted);
      } else {
        const int aLast = c.end == End::kItsEnd ? 200 : 20;
        for (int aTick = 0; aTick <= aLast && !aPlayer.mShutdown; ++aTick) {
          aPlayer.mUpdateCount = aTick;
          aPlayer.ProcessDemo();
        }
      }
      if (c.end != End::kItsEnd) HandleQuitApplication(nullptr, nullptr, reinterpret_cast<SRefCon>(&aPlayer));
      EXPECT_TRUE(aPlayer.mShutdown);
      aPlayer.EndAsStartDoes();
    }
    EXPECT_EQ(TeskTest::ReadFile(mFolder + "/player/Preferences.txt"), aPlayersOwn);
  }
}

// The stream ends on its last byte's zero padding, 0 to 7 bits wide: a command asked for after
// the last one (a preference the shutdown stores, or the update after a crash's demo ended) finds
// the end there, and the replay has not left its recording.
TEST_F(DemoFileTest, TheLastBytesPaddingEndsTheCommandsWhateverItsWidth) {
  const std::string kHead = Bytes({0x78, 0xEF, 0xBE, 0x42, 0x02, 0, 0, 0, 0x07, 0, 0, 0, 0x03, 0x00}) +
                            "1.0" + Bytes({0x04, 0, 0, 0, 0, 0, 0, 0, 0x05, 0, 0, 0});
  // theChars narrow characters (19 bits each) and a close (10) at update 5: 19 * theChars + 10
  // bits, which leaves every width of padding once for 0 to 7 characters.
  for (int aChars = 0; aChars < 8; ++aChars) {
    const int aPadding = (8 - (19 * aChars + 10) % 8) % 8;
    SCOPED_TRACE(std::to_string(aPadding) + " bits of padding");
    Buffer aStream;
    for (int i = 0; i < aChars; ++i) {
      aStream.WriteNumBits(0, 4);
      aStream.WriteNumBits(0, 1);
      aStream.WriteNumBits(DEMO_KEY_CHAR, 5);
      aStream.WriteNumBits(0, 1);
      aStream.WriteNumBits('a' + i, 8);
    }
    aStream.WriteNumBits(5, 4);
    aStream.WriteNumBits(0, 1);
    aStream.WriteNumBits(DEMO_CLOSE, 5);
    ASSERT_TRUE(TeskTest::WriteFile(
        mDemoFile,
        kHead + std::string(reinterpret_cast<const char*>(aStream.GetDataPtr()), aStream.GetDataLen())));
    DemoTestApp aPlayer;
    PreparePlayback(aPlayer);
    std::string anError;
    ASSERT_TRUE(aPlayer.ReadDemoBuffer(anError)) << anError;
    for (int aTick = 0; aTick <= 5 && !aPlayer.mShutdown; ++aTick) {
      aPlayer.mUpdateCount = aTick;
      aPlayer.ProcessDemo();
    }
    ASSERT_TRUE(aPlayer.mShutdown);
    EXPECT_FALSE(aPlayer.PrepareDemoCommand(true));
    EXPECT_FALSE(aPlayer.mDemoReplayLeft);
    EXPECT_EQ(aPlayer.mDemoStopUpdate, 5);
  }
}

// A replay that leaves its recording stops playing back there and hands the run to the player:
// their input acts from then on, and what only the playback keys undo ends with the playback.
TEST_F(DemoFileTest, ADivergedReplayStopsAndThePlayerHasTheRun) {
  struct Case {
    const char* name;
    int number;
  };
  // A preference read met by the replay itself, a number nothing makes, and a sync.
  const Case kCases[] = {{"registry read", DEMO_REGISTRY_READ}, {"unassigned", 13}, {"sync", DEMO_SYNC}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DemoTestApp aPlayer;
    aPlayer.mPlayingDemoBuffer = true;
    Buffer& aBuffer = aPlayer.mDemoBuffer;
    aBuffer.WriteNumBits(1, 4);
    aBuffer.WriteNumBits(0, 1);
    aBuffer.WriteNumBits(c.number, 5);
    aBuffer.WriteNumBits(0, 4);
    aBuffer.WriteNumBits(0, 1);
    aBuffer.WriteNumBits(DEMO_KEY_DOWN, 5);
    aBuffer.WriteNumBits(65, 8);
    for (int aTick = 0; aTick < 5; ++aTick) {
      aPlayer.mUpdateCount = aTick;
      aPlayer.ProcessDemo();
    }
    EXPECT_FALSE(aPlayer.mShutdown);
    EXPECT_TRUE(aBuffer.AtEnd());
    EXPECT_FALSE(aPlayer.mPlayingDemoBuffer);
    EXPECT_TRUE(aPlayer.mDemoReplayLeft);
    EXPECT_EQ(aPlayer.mDemoStopUpdate, 1);
    // The recorded key never came; the player's does.
    DemoRecorder(&aPlayer).Send(WM_KEYDOWN, 66, 0);
    EXPECT_EQ(aPlayer.mCalls, Calls{"4:KeyDown(66)"});
  }

  // A sync that meets a key command instead leaves the text alone and stops the replay.
  DemoTestApp aPlayer;
  aPlayer.mPlayingDemoBuffer = true;
  Buffer& aBuffer = aPlayer.mDemoBuffer;
  aBuffer.WriteNumBits(0, 4);
  aBuffer.WriteNumBits(0, 1);
  aBuffer.WriteNumBits(DEMO_KEY_DOWN, 5);
  aBuffer.WriteNumBits(65, 8);
  std::string aText = "live";
  aPlayer.DemoSyncString(&aText);
  EXPECT_EQ(aText, "live");
  aPlayer.ProcessDemo();
  EXPECT_TRUE(aPlayer.mCalls.empty());
  EXPECT_FALSE(aPlayer.mPlayingDemoBuffer);
}

// Left under a fast-forward at three times the speed (the playback keys '0' and '+'): the loop
// runs on at the normal speed with the sound back, as the player's.
TEST_F(DemoFileTest, ALeftReplayEndsTheFastForwardItsSilenceAndItsSpeed) {
  DemoTestApp aPlayer;
  aPlayer.mPlayingDemoBuffer = true;
  aPlayer.mLoaded = true;
  aPlayer.mDemoLoadingComplete = true;
  aPlayer.mDemoLength = 1000;
  aPlayer.mFastForwardToUpdateNum = aPlayer.mDemoLength;
  aPlayer.mUpdateMultiplier = 3.0;
  Buffer& aBuffer = aPlayer.mDemoBuffer;
  aBuffer.WriteNumBits(5, 4);
  aBuffer.WriteNumBits(0, 1);
  aBuffer.WriteNumBits(DEMO_REGISTRY_WRITE, 5);
  aBuffer.WriteNumBits(1, 1);
  for (int aPass = 0; aPass < 50 && aPlayer.mUpdateCount < 20; ++aPass) aPlayer.Process(false);
  EXPECT_FALSE(aPlayer.mPlayingDemoBuffer);
  EXPECT_EQ(aPlayer.mDemoStopUpdate, 5);
  EXPECT_EQ(aPlayer.mFastForwardToUpdateNum, 0);
  EXPECT_FALSE(aPlayer.mFastForwardMuted);
  EXPECT_EQ(aPlayer.mUpdateMultiplier, 1.0);
  Calls aSound;
  for (const std::string& aCall : aPlayer.mCalls)
    if (aCall.find("mute") != std::string::npos || aCall.find("Mute") != std::string::npos)
      aSound.push_back(aCall);
  EXPECT_EQ(aSound, (Calls{"0:Mute", "5:Unmute"}));
}

// A recording that minimised its window and never restored it, or deactivated it, handed to the
// player when its replay leaves it or its commands end: the player's window is taken as it really
// is. Shown and active, the run wakes (its sound back, its focus, its updates at their full rate)
// and the widgets have the player's pointer where it is; really minimised, it stays asleep until
// the window is shown; really inactive, it runs on without the focus, its sound off.
TEST_F(DemoFileTest, AReplayHandsThePlayerTheWindowAsItReallyIsNotAsItsRecordingLeftIt) {
  struct Case {
    const char* name;
    bool isLeaving;  // a command the run never makes; otherwise the commands end
    int recorded;    // what the recording did to its window at update 2
    bool isReallyMinimized;
    bool isReallyActive;
    bool isPointerIn;
  };
  const Case kCases[] = {
      {"left the recording", true, DEMO_SIZE, false, true, true},
      {"its commands ended", false, DEMO_SIZE, false, true, true},
      {"its commands ended, the pointer beside the window", false, DEMO_SIZE, false, true, false},
      {"its commands ended, the window really minimised", false, DEMO_SIZE, true, true, true},
      {"its commands ended after deactivating the window", false, DEMO_ACTIVATE_APP, false, true, true},
      {"its commands ended, the window really inactive", false, DEMO_SIZE, false, false, true},
  };
  Scripted();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DrainQueue();
    DemoTestApp aPlayer;
    // Its content at (100, 80) of the screen; the window system's messages come through DemoRecorder.
    const ::Rect aContent = {80, 100, 680, 900};
    ASSERT_EQ(
        CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &aContent, &aPlayer.mWindow),
        noErr);
    ShowWindow(aPlayer.mWindow);
    aPlayer.mPlayingDemoBuffer = true;
    aPlayer.mDemoLength = 5;
    Buffer& aBuffer = aPlayer.mDemoBuffer;
    // Minimised or deactivated at update 2; at 5 a preference write the replay never makes, or the
    // last filler.
    aBuffer.WriteNumBits(2, 4);
    aBuffer.WriteNumBits(0, 1);
    aBuffer.WriteNumBits(c.recorded, 5);
    if (c.recorded == DEMO_SIZE)
      aBuffer.WriteBoolean(true);
    else
      aBuffer.WriteNumBits(0, 1);
    aBuffer.WriteNumBits(3, 4);
    aBuffer.WriteNumBits(0, 1);
    aBuffer.WriteNumBits(c.isLeaving ? int{DEMO_REGISTRY_WRITE} : int{DEMO_IDLE}, 5);
    if (c.isLeaving) aBuffer.WriteNumBits(1, 1);
    Scripted().SetGlobalMouse(c.isPointerIn ? 300 : 50, 250);
    DemoRecorder aWindowSystem(&aPlayer);
    for (int aTick = 0; aTick <= 5; ++aTick) {
      aPlayer.mUpdateCount = aTick;
      if (aTick == 3 && c.isReallyMinimized) {
        CollapseWindow(aPlayer.mWindow, true);
        aWindowSystem.Send(WM_SIZE, SIZE_MINIMIZED, 0);
      }
      if (aTick == 3 && !c.isReallyActive) aWindowSystem.Send(WM_ACTIVATEAPP, 0, 0);
      aPlayer.ProcessDemo();
    }
    // The loop's next look at the window's messages, where the window is taken as it is.
    aPlayer.ProcessDeferredMessages(false);
    ASSERT_FALSE(aPlayer.mPlayingDemoBuffer);
    EXPECT_EQ(aPlayer.mDemoReplayLeft, c.isLeaving);
    EXPECT_EQ(aPlayer.mMinimized, c.isReallyMinimized);
    EXPECT_EQ(aPlayer.mActive, c.isReallyActive);
    const bool hasFocus = c.isReallyActive && !c.isReallyMinimized;
    EXPECT_EQ(aPlayer.mHasFocus, hasFocus);
    // A collapsed window is under no pointer.
    EXPECT_EQ(aPlayer.mMouseIn, c.isPointerIn && !c.isReallyMinimized);
    int aMuted = 0;
    for (const std::string& aCall : aPlayer.mCalls) aMuted += aCall == "2:Mute" || aCall == "5:Mute";
    for (const std::string& aCall : aPlayer.mCalls) aMuted -= aCall == "5:Unmute";
    // Off once for a window without the focus, and once more for a minimised one.
    EXPECT_EQ(aMuted, (hasFocus ? 0 : 1) + (c.isReallyMinimized ? 1 : 0)) << "the sound";
    const bool isMovedThere = std::find(aPlayer.mCalls.begin(), aPlayer.mCalls.end(),
                                        "5:MouseMove(200,170)") != aPlayer.mCalls.end();
    EXPECT_EQ(isMovedThere, c.isPointerIn && !c.isReallyMinimized);

    // A second of the player's run on the loop's clock: a hundred updates, or ten asleep.
    aPlayer.mLoaded = true;
    aPlayer.mRunning = true;
    aPlayer.ClearUpdateBacklog(false);
    const int anUpdates = aPlayer.mUpdateCount;
    const uint32_t anEnd = GetTickCount() + 1000;
    while (static_cast<int32_t>(GetTickCount() - anEnd) < 0) aPlayer.UpdateAppStep(nullptr);
    EXPECT_NEAR(aPlayer.mUpdateCount - anUpdates, c.isReallyMinimized ? 10 : 100, 3);
    // And the player's click reaches the widgets.
    aWindowSystem.Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeMouseLParam(300, 200));
    EXPECT_EQ(aPlayer.mCalls.back(), std::to_string(aPlayer.mUpdateCount) + ":MouseDown(300,200,1)");
  }
}

// A recording whose run ended without a recorded close (a crash's demo ends with a filler) plays
// to its end, and the run goes on as the player's.
TEST_F(DemoFileTest, PlayingPastTheEndHandsTheRunToThePlayer) {
  {
    DemoTestApp anApp;
    PrepareRecording(anApp);
    anApp.mUpdateCount = 2;
    DemoRecorder(&anApp).Send(WM_KEYDOWN, 40, 0);
    anApp.mUpdateCount = 3;
    anApp.WriteDemoBuffer();
    anApp.mRecordingDemoBuffer = false;
  }
  DemoTestApp aPlayer;
  PreparePlayback(aPlayer);
  std::string anError;
  ASSERT_TRUE(aPlayer.ReadDemoBuffer(anError)) << anError;
  EXPECT_EQ(aPlayer.mDemoLength, 3);
  std::string aRegKey = "DemoTest";
  Registry aRegistry(&aRegKey, &aPlayer);
  for (int aTick = 0; aTick < 500; ++aTick) {
    aPlayer.mUpdateCount = aTick;
    aPlayer.ProcessDemo();
  }
  EXPECT_EQ(aPlayer.mCalls, Calls{"2:KeyDown(40)"});
  EXPECT_FALSE(aPlayer.mShutdown);
  EXPECT_FALSE(aPlayer.mPlayingDemoBuffer);
  EXPECT_FALSE(aPlayer.mDemoReplayLeft);
  EXPECT_EQ(aPlayer.mDemoStopUpdate, 3);
  std::string aText = "live";
  aPlayer.DemoSyncString(&aText);
  EXPECT_EQ(aText, "live");
  DemoRecorder(&aPlayer).Send(WM_KEYDOWN, 41, 0);
  EXPECT_EQ(aPlayer.mCalls.back(), "499:KeyDown(41)");
}

// Fast-forward (the playback key '0', or a replay that wants no real-time waits) runs the updates
// back to back through the loop; a command due where it starts is replayed before the first one.
TEST_F(DemoFileTest, FastForwardReplaysACommandDueWhereItStarts) {
  {
    DemoTestApp anApp;
    PrepareRecording(anApp);
    anApp.mUpdateCount = 0;
    DemoRecorder(&anApp).Send(WM_KEYDOWN, 65, 0);
    anApp.mUpdateCount = 5;
    DemoRecorder(&anApp).Send(WM_KEYUP, 65, 0);
    anApp.mUpdateCount = 40;
    anApp.WriteDemoBuffer();
  }
  DemoTestApp aPlayer;
  PreparePlayback(aPlayer);
  std::string anError;
  ASSERT_TRUE(aPlayer.ReadDemoBuffer(anError)) << anError;
  aPlayer.mLoaded = true;
  aPlayer.mDemoLoadingComplete = true;
  aPlayer.mFastForwardToUpdateNum = aPlayer.mDemoLength;
  for (int aPass = 0; aPass < 200 && aPlayer.mUpdateCount < aPlayer.mDemoLength; ++aPass)
    aPlayer.Process(false);
  EXPECT_EQ(aPlayer.mUpdateCount, 40);
  Calls aKeys;
  for (const std::string& aCall : aPlayer.mCalls)
    if (aCall.find("Key") != std::string::npos) aKeys.push_back(aCall);
  EXPECT_EQ(aKeys, (Calls{"0:KeyDown(65)", "5:KeyUp(65)"}));
}

// The recording is written to a new file of its own and moved over the demo, never into what
// stands at a temporary name: a FIFO there would take it and be moved over the demo, a link lead
// it into another file. Both the name the writer once used and its own name with the process's
// number are tried; the run keeps its recording, reports it, and what stood there is left alone
// (at the writer's own name it is removed, a link and not its target).
TEST_F(DemoFileTest, ARecordingIsKeptWhateverStandsAtATemporaryName) {
  namespace fs = std::filesystem;
  const std::string anElsewhere = mFolder + "/elsewhere.txt";
  const std::string aFixedName = mDemoFile + ".tmp";
  const std::string aWritersName = mDemoFile + ".tmp" + std::to_string(getpid());
  enum class Kind { kFifo, kLink };
  struct Case {
    const char* name;
    Kind atFixedName;
    Kind atWritersName;
  };
  const Case kCases[] = {
      {"a FIFO at the fixed name, a link at the writer's", Kind::kFifo, Kind::kLink},
      {"a link at the fixed name, a FIFO at the writer's", Kind::kLink, Kind::kFifo},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const std::string& aName : {mDemoFile, aFixedName, aWritersName}) fs::remove(aName);
    ASSERT_TRUE(TeskTest::WriteFile(anElsewhere, "elsewhere"));
    auto aPlant = [&](Kind theKind, const std::string& theName) {
      return theKind == Kind::kFifo ? mkfifo(theName.c_str(), 0600)
                                    : symlink(anElsewhere.c_str(), theName.c_str());
    };
    ASSERT_EQ(aPlant(c.atFixedName, aFixedName), 0);
    ASSERT_EQ(aPlant(c.atWritersName, aWritersName), 0);

    std::string aRecorded;
    {
      DemoTestApp anApp;
      PrepareRecording(anApp);
      anApp.mUpdateCount = 5;
      DemoRecorder(&anApp).Send(WM_KEYDOWN, 27, 0);
      anApp.mUpdateCount = 20;
      DemoRecorder(&anApp).Send(WM_CLOSE, 0, 0);
      testing::internal::CaptureStderr();
      std::future<void> aWrite = std::async(std::launch::async, [&anApp] { anApp.WriteDemoBuffer(); });
      if (aWrite.wait_until(TeskTest::WaitDeadline()) != std::future_status::ready) {
        ADD_FAILURE() << "the writer waits on a FIFO";
        // A reader lets a writer that waits for one go on; it stays until the writer is done.
        const int aReader =
            open((c.atFixedName == Kind::kFifo ? aFixedName : aWritersName).c_str(), O_RDONLY | O_NONBLOCK);
        aWrite.wait();
        close(aReader);
      }
      aRecorded = testing::internal::GetCapturedStderr();
      anApp.mRecordingDemoBuffer = false;
    }
    EXPECT_NE(aRecorded.find("demo: recorded " + mDemoFile + ": 20 updates, 2 commands\n"), std::string::npos)
        << aRecorded;
    // Looked at without opening: a FIFO moved over the demo would hold a reader.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(mDemoFile)));
    EXPECT_EQ(c.atFixedName == Kind::kFifo, fs::is_fifo(fs::symlink_status(aFixedName)));
    EXPECT_EQ(c.atFixedName == Kind::kLink, fs::is_symlink(fs::symlink_status(aFixedName)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(aWritersName)));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(anElsewhere)));
    EXPECT_EQ(TeskTest::ReadFile(anElsewhere), "elsewhere");

    testing::internal::CaptureStderr();
    {
      DemoTestApp aPlayer;
      PreparePlayback(aPlayer);
      std::string anError;
      EXPECT_TRUE(aPlayer.ReadDemoBuffer(anError)) << anError;
      for (int aTick = 0; aTick < 200 && !aPlayer.mShutdown && anError.empty(); ++aTick) {
        aPlayer.mUpdateCount = aTick;
        aPlayer.ProcessDemo();
      }
      EXPECT_EQ(aPlayer.mCalls, (Calls{"5:KeyDown(27)", "20:Shutdown"}));
    }
    TeskTest::ExpectPlayedToItsEnd(aRecorded, testing::internal::GetCapturedStderr(), mDemoFile);
  }
}

// A recording that cannot be written is not reported as recorded: the end-of-run line says it
// could not be written, and what stands in its way is left as it was.
TEST_F(DemoFileTest, ARecordingThatCannotBeWrittenIsNotReportedAsRecorded) {
  namespace fs = std::filesystem;
  const std::string aFile = mFolder + "/afile", aFolder = mFolder + "/folder.dmo";
  ASSERT_TRUE(TeskTest::WriteFile(aFile, "a file, not a folder"));
  ASSERT_TRUE(fs::create_directory(aFolder));
  struct Case {
    const char* mWhat;
    std::string mDemoFile;
    int mWhy;  // as the system says it
  };
  // Root is refused both as well.
  const Case kCases[] = {
      {"in a folder that cannot be made: a file has its name", aFile + "/x.dmo", ENOTDIR},
      {"a folder has the demo's name", aFolder, EISDIR},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mWhat);
    std::string aSaid;
    {
      DemoTestApp anApp;
      PrepareRecording(anApp);
      anApp.mDemoFileName = c.mDemoFile;
      anApp.mUpdateCount = 5;
      DemoRecorder(&anApp).Send(WM_KEYDOWN, 27, 0);
      anApp.mUpdateCount = 20;
      DemoRecorder(&anApp).Send(WM_CLOSE, 0, 0);
      testing::internal::CaptureStderr();
      anApp.WriteDemoBuffer();
      aSaid = testing::internal::GetCapturedStderr();
      anApp.mRecordingDemoBuffer = false;
    }
    EXPECT_EQ(aSaid.find("demo: recorded"), std::string::npos) << aSaid;
    EXPECT_NE(aSaid.find("demo: could not write " + c.mDemoFile + " (" + std::strerror(c.mWhy) + ")\n"),
              std::string::npos)
        << aSaid;
  }
  EXPECT_EQ(TeskTest::ReadFile(aFile), "a file, not a folder");
  EXPECT_TRUE(fs::is_directory(aFolder));
  EXPECT_TRUE(fs::is_empty(aFolder));
  // No temporary file of the failed write is left beside it either.
  for (const fs::directory_entry& anEntry : fs::directory_iterator(mFolder))
    EXPECT_EQ(anEntry.path().filename().string().find(".tmp"), std::string::npos) << anEntry.path();
}

TEST_F(DemoFileTest, BadFilesAreRefused) {
  const std::string kHeader = Bytes({0x78, 0xEF, 0xBE, 0x42, 0x02, 0, 0, 0, 0x07, 0, 0, 0});
  const std::string kVersion = Bytes({0x03, 0x00}) + "1.0";
  const std::string kNoMarkers = Bytes({0x04, 0, 0, 0, 0, 0, 0, 0});
  const std::string kLength = Bytes({0x05, 0, 0, 0});
  // [5 ticks, long 6]: a close at update 5, the length above.
  const std::string kStream = Bytes({0xC5, 0x00});
  const std::string kInvalid = "Invalid demo file: " + mDemoFile;
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;  // empty: read
  };
  const Case kCases[] = {
      {"good", kHeader + kVersion + kNoMarkers + kLength + kStream, ""},
      {"version 1 has no marker block",
       Bytes({0x78, 0xEF, 0xBE, 0x42, 1, 0, 0, 0, 7, 0, 0, 0}) + kVersion + kLength + kStream, ""},
      {"bad identifier",
       Bytes({0x79, 0xEF, 0xBE, 0x42, 2, 0, 0, 0, 7, 0, 0, 0}) + kVersion + kNoMarkers + kLength + kStream,
       kInvalid},
      {"other product version", kHeader + Bytes({0x03, 0x00}) + "0.9" + kNoMarkers + kLength + kStream,
       "This demo file appears to be for '0.9'"},
      // What an alert cannot show is written out, never shown as raw bytes.
      {"damaged product version",
       kHeader + Bytes({0x04, 0x00, 0xFF, '0', 0x01, '\\'}) + kNoMarkers + kLength + kStream,
       "This demo file appears to be for '\\xFF0\\x01\\'"},
      {"empty file", "", kInvalid},
      {"cut in the header", kHeader.substr(0, 10), kInvalid},
      {"marker block reaches the end", kHeader + kVersion + Bytes({0x09, 0, 0, 0}) + kLength + kStream,
       kInvalid},
      {"fewer markers than counted",
       kHeader + kVersion + Bytes({0x04, 0, 0, 0, 0x02, 0, 0, 0}) + kLength + kStream, kInvalid},
      {"marker name past the block",
       kHeader + kVersion + Bytes({0x08, 0, 0, 0, 1, 0, 0, 0, 0x40, 0, 'a', 'b'}) + kLength + kStream,
       kInvalid},
      {"no command stream", kHeader + kVersion + kNoMarkers + kLength, kInvalid},
      {"no demo length", kHeader + kVersion + kNoMarkers, kInvalid},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(TeskTest::WriteFile(mDemoFile, c.bytes));
    DemoTestApp aPlayer;
    PreparePlayback(aPlayer);
    std::string anError;
    EXPECT_EQ(aPlayer.ReadDemoBuffer(anError), c.error.empty());
    EXPECT_EQ(anError, c.error);
  }

  DemoTestApp aPlayer;
  PreparePlayback(aPlayer);
  aPlayer.mDemoFileName = mFolder + "/absent.dmo";
  std::string anError;
  EXPECT_FALSE(aPlayer.ReadDemoBuffer(anError));
  EXPECT_EQ(anError, "Demo file not found: " + mFolder + "/absent.dmo");
}

// Only a regular file of a size a recording reaches is read, and what is not is refused at once,
// named: a pipe with no writer would hold the start for ever, a device be read without end, and
// a huge file for minutes. A file of 64 MiB exactly is still read.
TEST_F(DemoFileTest, WhatNoRecordingWritesIsRefusedAtOnceNamingTheFile) {
  const std::string kHeader = Bytes({0x78, 0xEF, 0xBE, 0x42, 0x02, 0, 0, 0, 0x07, 0, 0, 0, 0x03, 0x00}) +
                              "1.0" + Bytes({0x04, 0, 0, 0, 0, 0, 0, 0, 0x05, 0, 0, 0, 0xC5, 0x00});
  const std::string aPipe = mFolder + "/pipe.dmo";
  ASSERT_EQ(mkfifo(aPipe.c_str(), 0600), 0);
  const std::string aFolder = mFolder + "/folder.dmo";
  ASSERT_EQ(mkdir(aFolder.c_str(), 0700), 0);
  // Whole up to its valid header and stream; the rest a hole that reads as zeros.
  const std::string aHuge = mFolder + "/huge.dmo";
  ASSERT_TRUE(TeskTest::WriteFile(aHuge, kHeader));
  ASSERT_EQ(truncate(aHuge.c_str(), off_t{300} << 20), 0);
  const std::string aJustOver = mFolder + "/just-over.dmo";
  ASSERT_TRUE(TeskTest::WriteFile(aJustOver, kHeader));
  ASSERT_EQ(truncate(aJustOver.c_str(), (off_t{64} << 20) + 1), 0);
  // A whole demo of 64 MiB: its marker block (no markers) the hole, the length and stream after it.
  const std::string aLimit = mFolder + "/limit.dmo";
  const off_t kLimit = off_t{64} << 20;
  const std::string kBeforeBlock =
      Bytes({0x78, 0xEF, 0xBE, 0x42, 0x02, 0, 0, 0, 0x07, 0, 0, 0, 0x03, 0x00}) + "1.0";
  const std::string kAfterBlock = Bytes({0x05, 0, 0, 0, 0xC5, 0x00});
  const uint32_t aBlock = static_cast<uint32_t>(kLimit - kBeforeBlock.size() - 4 - kAfterBlock.size());
  const int kByteShifts[] = {0, 8, 16, 24};
  std::string aHead = kBeforeBlock;
  for (int aShift : kByteShifts) aHead += static_cast<char>((aBlock >> aShift) & 0xFF);
  ASSERT_TRUE(TeskTest::WriteFile(aLimit, aHead + Bytes({0, 0, 0, 0})));
  {
    const int aFile = open(aLimit.c_str(), O_WRONLY);
    ASSERT_GE(aFile, 0);
    const off_t anAt = kLimit - static_cast<off_t>(kAfterBlock.size());
    const bool isWritten = pwrite(aFile, kAfterBlock.data(), kAfterBlock.size(), anAt) ==
                           static_cast<ssize_t>(kAfterBlock.size());
    close(aFile);
    ASSERT_TRUE(isWritten);
  }
  struct Case {
    std::string file;
    const char* why;  // null: read
  };
  const Case kCases[] = {
      {aPipe, "it is a pipe, not a regular file"},
      {"/dev/zero", "it is a device, not a regular file"},
      {aFolder, "it is a folder, not a regular file"},
      {aHuge, "it is larger than 64 MiB, which no recording reaches"},
      {aJustOver, "it is larger than 64 MiB, which no recording reaches"},
      {aLimit, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    DemoTestApp aPlayer;
    PreparePlayback(aPlayer);
    aPlayer.mDemoFileName = c.file;
    std::string anError;
    std::future<bool> aRead = std::async(std::launch::async, [&] { return aPlayer.ReadDemoBuffer(anError); });
    if (aRead.wait_until(TeskTest::WaitDeadline()) != std::future_status::ready) {
      ADD_FAILURE() << "the reader still waits";
      // A writer lets a reader that waits for one go on.
      if (c.file == aPipe) close(open(aPipe.c_str(), O_WRONLY | O_NONBLOCK));
    }
    EXPECT_EQ(aRead.get(), c.why == nullptr);
    if (c.why != nullptr) {
      EXPECT_EQ(anError, "Invalid demo file: " + c.file + ": " + c.why);
      EXPECT_EQ(aPlayer.mDemoBuffer.GetDataLen(), 0);
    } else {
      EXPECT_EQ(anError, "");
      EXPECT_EQ(aPlayer.mDemoLength, 5);
    }
  }
}

// The reader walks the whole command stream before a run starts on it: a stream cut short, a
// command the program never writes or ticks that do not reach the recorded length refuse the
// file, named in the error with the command at fault.
TEST_F(DemoFileTest, DamagedCommandStreamsAreRefusedNamingTheFile) {
  const std::string kHead = Bytes({0x78, 0xEF, 0xBE, 0x42, 0x02, 0, 0, 0, 0x07, 0, 0, 0, 0x03, 0x00}) +
                            "1.0" + Bytes({0x04, 0, 0, 0, 0, 0, 0, 0});
  auto Long = [](Buffer& b, int theTicks, int theNumber) {
    b.WriteNumBits(theTicks, 4);
    b.WriteNumBits(0, 1);
    b.WriteNumBits(theNumber, 5);
  };
  auto Short = [](Buffer& b, int theTicks, int theNumber) {
    b.WriteNumBits(theTicks, 4);
    b.WriteNumBits(1, 1);
    b.WriteNumBits(theNumber, 1);
  };
  struct Case {
    const char* name;
    int length;
    std::function<void(Buffer&)> write;
    const char* why;  // null: read
  };
  // A press of theButton at update 5.
  auto ButtonAtFive = [&](int theButton) {
    return [=](Buffer& b) {
      Short(b, 5, DEMO_MOUSE_BUTTON);
      b.WriteNumBits(1, 1);
      b.WriteNumBits(theButton, 3);
    };
  };
  const char* const kButtonNeverWritten =
      "command 1 (due at update 5), short number 1, holds what the program never writes";
  const Case kCases[] = {
      {"every command once", 40,
       [&](Buffer& b) {
         Long(b, 0, DEMO_VIDEO_DATA);
         b.WriteBoolean(true);
         b.WriteByte(60);
         Short(b, 1, DEMO_MOUSE_SHORTMOVE);
         b.WriteNumBits(-31, 6);
         b.WriteNumBits(31, 6);
         for (int aButton : {1, 2, -1, -2, 3}) {
           Short(b, 0, DEMO_MOUSE_BUTTON);
           b.WriteNumBits(1, 1);
           b.WriteNumBits(aButton, 3);
         }
         Long(b, 1, DEMO_MOUSE_POSITION);
         b.WriteNumBits(4095, 12);
         b.WriteNumBits(0, 12);
         Long(b, 1, DEMO_ACTIVATE_APP);
         b.WriteNumBits(1, 1);
         Long(b, 1, DEMO_SIZE);
         b.WriteBoolean(false);
         Long(b, 1, DEMO_KEY_DOWN);
         b.WriteNumBits(255, 8);
         Long(b, 1, DEMO_KEY_UP);
         b.WriteNumBits(255, 8);
         Long(b, 1, DEMO_KEY_CHAR);
         b.WriteNumBits(0, 1);
         b.WriteNumBits('a', 8);
         Long(b, 1, DEMO_KEY_CHAR);
         b.WriteNumBits(1, 1);
         b.WriteNumBits(0x263A, 16);
         Long(b, 0, DEMO_KEY_CHAR);
         b.WriteNumBits(1, 1);
         b.WriteNumBits(0xD83D, 16);
         b.WriteNumBits(0xDE00, 16);
         Long(b, 1, DEMO_MOUSE_ENTER);
         Long(b, 1, DEMO_MOUSE_EXIT);
         Long(b, 1, DEMO_LOADING_COMPLETE);
         Long(b, 1, DEMO_REGISTRY_READ);
         b.WriteNumBits(0, 1);
         Long(b, 0, DEMO_REGISTRY_READ);
         b.WriteNumBits(1, 1);
         b.WriteNumBits(REG_DWORD, 32);
         b.WriteNumBits(4, 32);
         b.WriteLong(50);
         Long(b, 1, DEMO_REGISTRY_WRITE);
         b.WriteNumBits(1, 1);
         Long(b, 1, DEMO_SYNC);
         b.WriteLong(3);
         b.WriteByte(1);
         b.WriteByte(2);
         b.WriteByte(3);
         Long(b, 1, DEMO_MOUSE_WHEEL);
         b.WriteNumBits(-2, 8);
         Long(b, 15, DEMO_IDLE);
         Long(b, 10, DEMO_CLOSE);
       },
       nullptr},
      {"cut inside a command's number", 5,
       [&](Buffer& b) {
         b.WriteNumBits(5, 4);
         b.WriteNumBits(0, 1);
         b.WriteNumBits(1, 2);
         b.WriteNumBits(1, 1);
       },
       "it is cut short inside command 1 (due at update 5)"},
      {"cut inside a key's code", 5,
       [&](Buffer& b) {
         Long(b, 5, DEMO_KEY_DOWN);
         b.WriteNumBits(1, 4);
       },
       "it is cut short inside command 1 (due at update 5)"},
      {"cut inside a character's pair", 5,
       [&](Buffer& b) {
         Long(b, 5, DEMO_KEY_CHAR);
         b.WriteNumBits(1, 1);
         b.WriteNumBits(0xD83D, 16);
         b.WriteNumBits(0xDE, 8);
       },
       "it is cut short inside command 1 (due at update 5)"},
      {"the second half of a pair alone", 5,
       [&](Buffer& b) {
         Long(b, 5, DEMO_KEY_CHAR);
         b.WriteNumBits(1, 1);
         b.WriteNumBits(0xDE00, 16);
       },
       "command 1 (due at update 5), long number 5, holds what the program never writes"},
      {"a pair's first half with no second", 5,
       [&](Buffer& b) {
         Long(b, 5, DEMO_KEY_CHAR);
         b.WriteNumBits(1, 1);
         b.WriteNumBits(0xD83D, 16);
         b.WriteNumBits(0x0041, 16);
       },
       "command 1 (due at update 5), long number 5, holds what the program never writes"},
      {"a sync longer than the rest", 5,
       [&](Buffer& b) {
         Long(b, 5, DEMO_SYNC);
         b.WriteLong(2);
         b.WriteByte(1);
       },
       "it is cut short inside command 1 (due at update 5)"},
      {"a byte more than its commands", 5,
       [&](Buffer& b) {
         Long(b, 5, DEMO_CLOSE);
         b.WriteByte(0);
       },
       "it is cut short inside command 2 (due at update 5)"},
      {"padding bits set", 5,
       [&](Buffer& b) {
         Long(b, 5, DEMO_CLOSE);
         b.WriteNumBits(0x20, 6);
       },
       "it is cut short inside command 2 (due at update 5)"},
      {"an unassigned number", 5,
       [&](Buffer& b) {
         Long(b, 2, 13);
         Long(b, 3, DEMO_CLOSE);
       },
       "command 1 (due at update 2), long number 13, holds what the program never writes"},
      // The recorder writes buttons 1, 2, 3, -1 and -2 only: the field's other values, -3, 0 and -4,
      // are each refused.
      {"button -3", 5, ButtonAtFive(-3), kButtonNeverWritten},
      {"button 0", 5, ButtonAtFive(0), kButtonNeverWritten},
      {"button -4", 5, ButtonAtFive(-4), kButtonNeverWritten},
      {"a windowed byte that is no boolean", 5,
       [&](Buffer& b) {
         Long(b, 0, DEMO_VIDEO_DATA);
         b.WriteByte(2);
         b.WriteByte(60);
         Long(b, 5, DEMO_CLOSE);
       },
       "command 1 (due at update 0), long number 23, holds what the program never writes"},
      {"a preference of no known type", 5,
       [&](Buffer& b) {
         Long(b, 5, DEMO_REGISTRY_READ);
         b.WriteNumBits(1, 1);
         b.WriteNumBits(7, 32);
         b.WriteNumBits(0, 32);
       },
       "command 1 (due at update 5), long number 11, holds what the program never writes"},
      {"ticks short of the length", 9, [&](Buffer& b) { Long(b, 5, DEMO_CLOSE); },
       "its commands reach update 5, its length says 9"},
      {"ticks past the length", 4, [&](Buffer& b) { Long(b, 5, DEMO_CLOSE); },
       "its commands reach update 5, its length says 4"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Buffer aStream;
    c.write(aStream);
    Buffer aLength;
    aLength.WriteLong(c.length);
    ASSERT_TRUE(TeskTest::WriteFile(
        mDemoFile,
        kHead + std::string(reinterpret_cast<const char*>(aLength.GetDataPtr()), 4) +
            std::string(reinterpret_cast<const char*>(aStream.GetDataPtr()), aStream.GetDataLen())));
    DemoTestApp aPlayer;
    PreparePlayback(aPlayer);
    std::string anError;
    EXPECT_EQ(aPlayer.ReadDemoBuffer(anError), c.why == nullptr);
    EXPECT_EQ(anError, c.why == nullptr ? "" : "Invalid demo file: " + mDemoFile + ": " + c.why);
  }
}

// Cut anywhere, a recorded session is refused before its replay starts; with a byte damaged it
// is refused, or it replays and its run ends: by the recorded close, or as the player's.
TEST_F(DemoFileTest, EveryCutOfARecordingIsRefusedAndADamagedOneIsRefusedOrEnds) {
  std::string aRegKey = "DemoTest";
  SessionResults aRecorded;
  {
    DemoTestApp anApp;
    PrepareRecording(anApp);
    Registry aRegistry(&aRegKey, &anApp);
    DemoRecorder aRecorder(&anApp);
    for (int aTick = 0; aTick <= k_SessionEnd; ++aTick) {
      anApp.mUpdateCount = aTick;
      if (aTick == 0) anApp.DemoSyncRefreshRate();
      GameUpdate(anApp, aRegistry, aTick, "text", &aRecorded);
      SessionInput(aRecorder, aTick);
    }
    anApp.WriteDemoBuffer();
  }
  const std::string aWhole = DemoTest::ReadBytes(mDemoFile);
  const size_t kStreamStart = 12 + 2 + 3 + 8 + 4;
  ASSERT_GT(aWhole.size(), kStreamStart + 10);

  for (size_t aLength = 0; aLength < aWhole.size(); ++aLength) {
    SCOPED_TRACE("length " + std::to_string(aLength));
    ASSERT_TRUE(TeskTest::WriteFile(mDemoFile, aWhole.substr(0, aLength)));
    DemoTestApp aPlayer;
    PreparePlayback(aPlayer);
    std::string anError;
    EXPECT_FALSE(aPlayer.ReadDemoBuffer(anError));
    EXPECT_EQ(anError.rfind("Invalid demo file: " + mDemoFile, 0), 0u) << anError;
  }

  int aRefused = 0;
  for (size_t aByte = kStreamStart; aByte < aWhole.size(); ++aByte) {
    SCOPED_TRACE("byte " + std::to_string(aByte));
    std::string aDamaged = aWhole;
    aDamaged[aByte] = static_cast<char>(aDamaged[aByte] ^ 0x5A);
    ASSERT_TRUE(TeskTest::WriteFile(mDemoFile, aDamaged));
    DemoTestApp aPlayer;
    PreparePlayback(aPlayer);
    std::string anError;
    if (!aPlayer.ReadDemoBuffer(anError)) {
      ++aRefused;
      continue;
    }
    Registry aRegistry(&aRegKey, &aPlayer);
    int aTick = 0;
    for (; aTick < 2000 && !aPlayer.mShutdown && aPlayer.mPlayingDemoBuffer; ++aTick) {
      aPlayer.mUpdateCount = aTick;
      int aValue = 0;
      if (aTick % 7 == 0) aRegistry.RegistryReadInteger("MusicVolume", &aValue);
      aPlayer.ProcessDemo();
    }
    EXPECT_LT(aTick, 2000);
  }
  // Most damage shows in the commands' own bits.
  EXPECT_GT(aRefused, static_cast<int>(aWhole.size() - kStreamStart) / 2);
}

TEST_F(DemoFileTest, LongClipboardTextsReplayAsRecorded) {
  const std::string aLong(40000, 'x');
  std::string aRecordedText = aLong;
  {
    DemoTestApp anApp;
    PrepareRecording(anApp);
    anApp.DemoSyncString(&aRecordedText);
    DemoRecorder(&anApp).Send(WM_KEYDOWN, 70, 0);
    anApp.WriteDemoBuffer();
  }
  // Cut to what a 16-bit length carries, so the recorded run saw what the replay will see.
  EXPECT_EQ(aRecordedText, aLong.substr(0, 32767));

  DemoTestApp aPlayer;
  PreparePlayback(aPlayer);
  std::string anError;
  ASSERT_TRUE(aPlayer.ReadDemoBuffer(anError));
  std::string aText = "live";
  aPlayer.DemoSyncString(&aText);
  EXPECT_EQ(aText, aRecordedText);
  aPlayer.ProcessDemo();
  EXPECT_EQ(aPlayer.mCalls, (Calls{"0:KeyDown(70)", "0:Shutdown"}));
}

TEST_F(DemoFileTest, MaxDemoFileNumCountsAndDeletesTheOldest) {
  // A number past an int is none.
  for (const char* aName : {"teskapp3.dmo", "teskapp7.dmo", "teskapp.dmo", "teskappX.dmo", "other9.dmo",
                            "teskapp99999999999.dmo"}) {
    ASSERT_TRUE(TeskTest::WriteFile(mFolder + "/" + aName, "x"));
  }
  DemoTestApp anApp;
  const std::string aPrefix = mFolder + "/teskapp";
  EXPECT_EQ(anApp.GetMaxDemoFileNum(aPrefix, 5, true), 7);
  EXPECT_FALSE(DemoTest::ReadBytes(aPrefix + "3.dmo").empty());
  EXPECT_EQ(anApp.GetMaxDemoFileNum(aPrefix, 2, false), 7);
  EXPECT_FALSE(DemoTest::ReadBytes(aPrefix + "3.dmo").empty());
  EXPECT_EQ(anApp.GetMaxDemoFileNum(aPrefix, 2, true), 7);
  EXPECT_TRUE(DemoTest::ReadBytes(aPrefix + "3.dmo").empty());
  EXPECT_FALSE(DemoTest::ReadBytes(aPrefix + "7.dmo").empty());
  EXPECT_EQ(anApp.GetMaxDemoFileNum(mFolder + "/none", 2, true), 0);
}

TEST(DemoSound, ToggleSilencesAndRestoresBothVolumes) {
  DemoTestApp anApp;
  anApp.SetMusicVolume(0.6);
  anApp.SetSfxVolume(0.4);
  anApp.ToggleDemoSoundVolume();
  EXPECT_EQ(anApp.GetMusicVolume(), 0.0);
  EXPECT_EQ(anApp.GetSfxVolume(), 0.0);
  EXPECT_EQ(anApp.mDemoMusicVolume, 0.6);
  EXPECT_EQ(anApp.mDemoSfxVolume, 0.4);
  anApp.ToggleDemoSoundVolume();
  EXPECT_EQ(anApp.GetMusicVolume(), 0.6);
  EXPECT_EQ(anApp.GetSfxVolume(), 0.4);
}
