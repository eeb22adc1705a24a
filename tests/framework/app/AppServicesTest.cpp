// The application object's services: threads, shared images, dialogs, alerts, sound and
// preferences.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>

#include "AppTestDoubles.h"
#include "core/MacUtils.h"
#include "graphics/MemoryImage.h"
#include "platform/alerts/StandardAlert.h"
#include "platform/alerts/backend/ScriptedAlertBackend.h"
#include "platform/corefoundation/CFPreferences.h"
#include "platform/coreservices/LaunchServices.h"
#include "resources/ImageLib.h"
#include "sound/MusicInterface.h"
#include "support/ScriptedCarbon.h"
#include "support/TestTemp.h"
#include "widgets/Dialog.h"

namespace {

using Tesk::Dialog;

// Each test starts from the scripted environment with its queue drained. Alerts go to mAlerts,
// which records them instead of showing them.
class AppServices : public ::testing::Test {
 protected:
  void SetUp() override {
    Scripted();
    DrainQueue();
    SetAlertBackend(&mAlerts);
  }
  // Cleared before mAlerts is destroyed with the fixture, so no later alert reaches a backend that
  // is gone.
  void TearDown() override { SetAlertBackend(nullptr); }

  ScriptedAlertBackend mAlerts;
};

// Loading thread ---------------------------------------------------------------------------------

class LoadingApp : public RecordingApp {
 public:
  // Completes mTasksToRun tasks whatever mNumLoadingThreadTasks announced, so a test can make the
  // thread do more than it said.
  void LoadingThreadProc() override {
    for (int i = 0; i < mTasksToRun; ++i) ++mCompletedLoadingThreadTasks;
  }
  int mTasksToRun = 5;
};

TEST_F(AppServices, LoadingProgressReachesOneAndCompletionIsTakenUpOnTheNextTick) {
  struct Case {
    int announced, done;
  };
  // One run finishes exactly as announced, and one does two tasks more.
  for (const Case& c : {Case{5, 5}, Case{5, 7}}) {
    LoadingApp anApp;
    EXPECT_EQ(anApp.GetLoadingThreadProgress(), 0.0);
    anApp.mNumLoadingThreadTasks = c.announced;
    anApp.mTasksToRun = c.done;
    anApp.StartLoadingThread();
    anApp.WaitForLoadingThread();
    EXPECT_TRUE(anApp.mLoadingThreadCompleted);
    // More tasks than announced still reads as whole.
    EXPECT_EQ(anApp.GetLoadingThreadProgress(), 1.0);
    // The thread only marks completion. The app takes it up in its next update, which must call
    // LoadingThreadCompleted exactly once.
    EXPECT_FALSE(anApp.mLoaded);
    gCalls.clear();
    anApp.DoUpdateFrames();
    EXPECT_TRUE(anApp.mLoaded);
    EXPECT_EQ(gCalls, std::vector<std::string>{"LoadingThreadCompleted"});
    EXPECT_EQ(anApp.mUpdateCount, 1);
  }
}

TEST_F(AppServices, WaitingForALoadingThreadThatNeverStartedReturnsAtOnce) {
  RecordingApp anApp;
  // Sleeps move the scripted tick count, so an unchanged count shows that nothing waited.
  uint32_t aBefore = GetTickCount();
  anApp.WaitForLoadingThread();
  EXPECT_EQ(GetTickCount(), aBefore);
  anApp.mNumLoadingThreadTasks = 4;
  anApp.mCompletedLoadingThreadTasks = 1;
  EXPECT_EQ(anApp.GetLoadingThreadProgress(), 0.0);  // not started
}

TEST_F(AppServices, TheCursorThreadIsStoppedAndJoinedBeforeTheApplicationGoes) {
  auto anApp = std::make_unique<RecordingApp>();
  anApp->StartCursorThread();
  EXPECT_TRUE(anApp->mCursorThreadRunning);
  anApp->StopCursorThread();
  EXPECT_FALSE(anApp->mCursorThreadRunning);  // the thread has left its loop, not just been told
  // The thread id goes back to 0 once the thread stops.
  EXPECT_EQ(anApp->mCursorThreadId, 0u);
  // A second thread started and never stopped by hand is stopped by the destructor.
  auto aSecond = std::make_unique<RecordingApp>();
  aSecond->StartCursorThread();
  // Destroying an app whose cursor thread still runs must stop that thread by itself.
  aSecond.reset();
}

TEST_F(AppServices, AnIdleCursorThreadWaitsForThePointerInsteadOfSleepingInALoop) {
  // Every sleep moves the scripted clock, so a thread that looks every few milliseconds shows
  // as time passing while nothing happens.
  RecordingApp anApp;
  uint32_t aBefore = GetTickCount();
  anApp.StartCursorThread();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(GetTickCount(), aBefore);
  // A pointer move wakes it and it goes back to waiting.
  Tesk::NoteLastMousePos(0x00200010u);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The stored position is the one that was noted, and the clock still has not moved, so the woken
  // thread did not fall back to polling.
  EXPECT_EQ(Tesk::gLastMousePos.load(), 0x00200010u);
  EXPECT_EQ(GetTickCount(), aBefore);
  anApp.StopCursorThread();
  EXPECT_FALSE(anApp.mCursorThreadRunning);
  // Reset so that later tests start with no pointer position left over.
  Tesk::NoteLastMousePos(0);
}

// A resource error, or Xlib on a window gone, ends the program with std::exit while the cursor
// thread waits for the pointer: what it waits on outlives the static destructors (ThreadSanitizer
// reports the wait against their destruction, and ends the program with its own status).
TEST_F(AppServices, AProgramThatExitsWhileTheCursorThreadWaitsEndsWithItsOwnStatus) {
  // Runs the block in a child process, which must end with exit status 3 rather than a sanitizer's
  // status or a crash. The app is never deleted, so its thread is still waiting when the program
  // exits.
  EXPECT_EXIT(
      {
        // Held by a static, as a program's application object is reachable at its end.
        static RecordingApp* sApp = new RecordingApp;
        sApp->StartCursorThread();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::exit(3);
      },
      testing::ExitedWithCode(3), "");
}

TEST_F(AppServices, CursorSlotsOutsideTheThirteenAreIgnored) {
  RecordingApp anApp;
  Tesk::MemoryImage anImage;
  // There are thirteen slots, 0 to 12. Both 13 and -1 are out of range and must leave every slot
  // empty.
  anApp.SetCursorImage(13, &anImage);
  anApp.SetCursorImage(-1, &anImage);
  for (Tesk::Image* aSlot : anApp.mCursorImages) EXPECT_EQ(aSlot, nullptr);
  anApp.SetCursorImage(12, &anImage);
  EXPECT_EQ(anApp.mCursorImages[12], &anImage);
  // Cleared because anImage, declared after anApp, is destroyed before it.
  anApp.SetCursorImage(12, nullptr);
}

// Shared images ----------------------------------------------------------------------------------

TEST_F(AppServices, SharedImagesAreOnePerNameAndVariantWhateverTheCase) {
  RecordingApp anApp;
  // Set to true going in. GetSharedImage writes it, and for a '!' image it comes back false.
  bool is8Bit = true;
  bool isNew = false;
  {
    Tesk::SharedImageRef aFirst = anApp.GetSharedImage("!scratch", is8Bit, "v", &isNew);
    EXPECT_TRUE(isNew);
    EXPECT_FALSE(is8Bit);
    ASSERT_NE(static_cast<Tesk::MemoryImage*>(aFirst), nullptr);  // '!' names an empty image, no file
    // The same name and variant in another case finds the same entry; the map keys are upper case,
    // as the lookup below shows.
    Tesk::SharedImageRef aSecond = anApp.GetSharedImage("!SCRATCH", is8Bit, "V", &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(static_cast<Tesk::MemoryImage*>(aSecond), static_cast<Tesk::MemoryImage*>(aFirst));
    // A different variant of the same name is a separate entry.
    Tesk::SharedImageRef aThird = anApp.GetSharedImage("!scratch", is8Bit, "other", &isNew);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(anApp.mSharedImageMap.size(), 2u);
    // Both aFirst and aSecond hold the upper-cased entry, so its count is 2.
    EXPECT_EQ(anApp.mSharedImageMap.at({"!SCRATCH", "V"}).mRefCount, 2);
  }
  // Unused entries go at the next cleanup, not before.
  EXPECT_EQ(anApp.mSharedImageMap.size(), 2u);
  // The references went at the end of the block above. This update is the cleanup that drops both
  // unused entries.
  anApp.UpdateFrames();
  EXPECT_TRUE(anApp.mSharedImageMap.empty());
}

TEST_F(AppServices, AMissingFileGivesANullSharedImage) {
  RecordingApp anApp;
  bool is8Bit = false;
  // A name without '!' is loaded from a file, and with no file there the reference is null.
  Tesk::SharedImageRef aRef = anApp.GetSharedImage("no/such/image.png", is8Bit);
  EXPECT_EQ(static_cast<Tesk::MemoryImage*>(aRef), nullptr);
}

TEST_F(AppServices, SharedImagesFromFilesAreDecodedOnceAndHeldByFontSheets) {
  std::string aDir = TeskTest::MakeTempDir("shared_images");
  ImageLib::Image aDecoded;
  aDecoded.mWidth = 3;
  aDecoded.mHeight = 2;
  // Six pixels, row by row, for a 3 by 2 image.
  aDecoded.mBits =
      new uint32_t[6]{0xFF102030u, 0xFF405060u, 0xFF000000u, 0xFFFFFFFFu, 0x80FF0000u, 0xFF00FF00u};
  ASSERT_TRUE(ImageLib::WritePNGImage(aDir + "/sheet.png", &aDecoded));

  RecordingApp anApp;
  bool isNew = false;
  std::shared_ptr<Tesk::Image> aSheet = anApp.GetFontSheet(aDir + "/sheet.png", &isNew);
  ASSERT_NE(aSheet, nullptr);
  EXPECT_TRUE(isNew);
  EXPECT_EQ(aSheet->mWidth, 3);
  // The second pixel comes back as it was written, so the file was really decoded and not just
  // sized.
  EXPECT_EQ(static_cast<Tesk::MemoryImage*>(aSheet.get())->GetBits()[1], 0xFF405060u);
  // The font's handle keeps the image through cleanups.
  anApp.UpdateFrames();
  EXPECT_EQ(anApp.mSharedImageMap.size(), 1u);
  // The path in upper case finds the same entry without decoding the file again.
  std::shared_ptr<Tesk::Image> aSame = anApp.GetFontSheet(aDir + "/SHEET.PNG", &isNew);
  EXPECT_FALSE(isNew);
  EXPECT_EQ(aSame, aSheet);
  aSheet.reset();
  aSame.reset();
  // With both handles gone, the next cleanup removes the entry.
  anApp.UpdateFrames();
  EXPECT_TRUE(anApp.mSharedImageMap.empty());
}

TEST_F(AppServices, TwoThreadsAskingForOneNewImageBothGetTheLoadedImage) {
  RecordingApp anApp;
  for (int aRound = 0; aRound < 20; ++aRound) {
    // A fresh name each round, so both threads race to create the entry rather than find it.
    std::string aName = "!race" + std::to_string(aRound);
    Tesk::MemoryImage* aSeen[2] = {nullptr, nullptr};
    std::atomic<bool> aGo{false};
    auto aTake = [&](int i) {
      while (!aGo) std::this_thread::yield();
      bool is8Bit = false;
      Tesk::SharedImageRef aRef = anApp.GetSharedImage(aName, is8Bit);
      aSeen[i] = aRef;
    };
    std::thread aThread(aTake, 0);
    aGo = true;
    aTake(1);
    aThread.join();
    ASSERT_NE(aSeen[0], nullptr);
    // Both threads must end up with the same non-null image.
    EXPECT_EQ(aSeen[0], aSeen[1]);
  }
  // Drops the twenty entries the rounds left behind.
  anApp.UpdateFrames();
}

TEST_F(AppServices, TheImageSetIsWalkedUnderTheLockWhileAnotherThreadMakesImages) {
  RecordingApp anApp;
  std::atomic<bool> aStop{false};
  std::thread aLoader([&] {
    // Images come and go; their pixels are the loader's own business until it hands them over.
    while (!aStop) Tesk::MemoryImage anImage;
  });
  // Many rounds give the loader's constructions and destructions time to overlap with the walks.
  for (int i = 0; i < 2000; ++i) {
    anApp.ReInitImages();
    anApp.DeleteNativeImageData();
    anApp.DeleteExtraImageData();
  }
  aStop = true;
  aLoader.join();
  // Each of the loader's images lives for one pass of its loop, so once the loader is joined the
  // set must be empty.
  EXPECT_TRUE(anApp.mMemoryImageSet.empty());
}

TEST_F(AppServices, TheWorkingDirectoryToBeIsTheResourcesFolderItself) {
  std::string aResources = TeskTest::MakeTempDir("app_resources");
  // Set only around the constructor, which reads it, and unset at once so other tests do not see
  // it.
  setenv("TESK_RESOURCES_DIR", aResources.c_str(), 1);
  RecordingApp anApp;
  unsetenv("TESK_RESOURCES_DIR");
  // Its parent would undo the program entry's change into the resources folder.
  EXPECT_EQ(anApp.mChangeDirTo, aResources);
}

// Dialogs and alerts -----------------------------------------------------------------------------

class DialogApp : public RecordingApp {
 public:
  // Each override records its call in gCalls, so tests can check the order of calls and the ids.
  void ButtonPress(int theId) override { gCalls.push_back("ButtonPress(" + std::to_string(theId) + ")"); }
  void ButtonDepress(int theId) override { gCalls.push_back("ButtonDepress(" + std::to_string(theId) + ")"); }
  void ModalOpen() override { gCalls.push_back("ModalOpen"); }
  void ModalClose() override { gCalls.push_back("ModalClose"); }
};

TEST_F(AppServices, DialogsAreLaidOutRegisteredAndKilledById) {
  DialogApp anApp;
  anApp.mWidth = 640;
  anApp.mHeight = 480;
  // There is no dialog 3 yet, so there is nothing to kill.
  EXPECT_FALSE(anApp.KillDialog(3));
  gCalls.clear();
  Dialog* aFirst = anApp.DoDialog(3, true, L"Head", L"Lines", L"", Dialog::BUTTONS_OK_CANCEL);
  // Centred across the 640-pixel width: (640 - 320) / 2 = 160.
  EXPECT_EQ(aFirst->mX, 160);
  EXPECT_EQ(aFirst->mY, 96);
  EXPECT_EQ(aFirst->mWidth, 320);
  EXPECT_EQ(anApp.GetDialog(3), aFirst);
  EXPECT_EQ(anApp.mWidgetManager->mBaseModalWidget, aFirst);
  // The same id again replaces the first dialog. There is one entry, and only the first dialog,
  // the modal one, opened and closed the modal state.
  Dialog* aSecond = anApp.DoDialog(3, false, L"Again", L"", L"", Dialog::BUTTONS_NONE);
  EXPECT_EQ(anApp.GetDialogCount(), 1);
  EXPECT_EQ(anApp.GetDialog(3), aSecond);
  EXPECT_EQ(anApp.mDialogList.size(), 1u);
  std::vector<std::string> aModal;
  for (const std::string& aCall : gCalls)
    if (aCall.rfind("Modal", 0) == 0) aModal.push_back(aCall);
  EXPECT_EQ(aModal, (std::vector<std::string>{"ModalOpen", "ModalClose"}));
  // The first dialog waits for the end of the update to be deleted.
  ASSERT_EQ(anApp.mSafeDeleteList.size(), 1u);
  EXPECT_EQ(anApp.mSafeDeleteList.front().mWidget, aFirst);
  anApp.ProcessSafeDeleteList();
  // KillDialog also takes the dialog itself. After the next safe-delete pass, no dialog is left.
  EXPECT_TRUE(anApp.KillDialog(aSecond));
  anApp.ProcessSafeDeleteList();
  EXPECT_EQ(anApp.GetDialogCount(), 0);
}

TEST_F(AppServices, TheStandardDialogButtonsBecomeButtonEventsOfTheApplication) {
  DialogApp anApp;
  gCalls.clear();
  Tesk::DialogListener* aListener = &anApp;
  // Button 1000 of dialog 5 becomes app button 2005, and 1001 becomes 3005. Any other button id,
  // such as 7, raises nothing.
  aListener->DialogButtonPress(5, 1000);
  aListener->DialogButtonPress(5, 1001);
  aListener->DialogButtonPress(5, 7);
  aListener->DialogButtonDepress(5, 1000);
  EXPECT_EQ(gCalls,
            (std::vector<std::string>{"ButtonPress(2005)", "ButtonPress(3005)", "ButtonDepress(2005)"}));
}

TEST_F(AppServices, NamedTextsHaveDefaultsAndTheBuiltInOnes) {
  RecordingApp anApp;
  // An unknown name gives the default passed in, until SetString stores a text for it.
  EXPECT_EQ(anApp.GetString("NO_SUCH_TEXT", L"fallback"), L"fallback");
  anApp.SetString("NO_SUCH_TEXT", L"stored");
  EXPECT_EQ(anApp.GetString("NO_SUCH_TEXT", L"fallback"), L"stored");
  EXPECT_EQ(anApp.GetString("DIALOG_BUTTON_CANCEL"), L"CANCEL");
  EXPECT_EQ(anApp.GetString("NEW_VERSION_BODY"),
            L"There is an update available for this product.  Would you like to visit the web site to "
            L"download it?");
}

TEST_F(AppServices, PopupsShowAFatalErrorUnlessShuttingDownAndAlwaysReleaseInput) {
  RecordingApp anApp;
  // Both the narrow and the wide overload are used. Each shows a stop alert titled FATAL ERROR,
  // with the text as its explanation.
  anApp.Popup(std::string("The manifest is broken"));
  anApp.Popup(TeskString(L"Wide text"));
  ASSERT_EQ(mAlerts.Shown().size(), 2u);
  EXPECT_EQ(mAlerts.Shown()[0].mMessage, "FATAL ERROR");
  EXPECT_EQ(mAlerts.Shown()[0].mExplanation, "The manifest is broken");
  EXPECT_EQ(mAlerts.Shown()[0].mType, kAlertStopAlert);
  EXPECT_EQ(mAlerts.Shown()[1].mExplanation, "Wide text");  // the whole text, not one character

  // During shutdown no alert shows, but held keys and Ctrl are still released, here key 65 and
  // mCtrlDown.
  anApp.mShutdown = true;
  anApp.mWidgetManager->mKeyDown[65] = true;
  anApp.mCtrlDown = true;
  anApp.Popup(std::string("Not shown"));
  EXPECT_EQ(mAlerts.Shown().size(), 2u);
  EXPECT_FALSE(anApp.mWidgetManager->mKeyDown[65]);
  EXPECT_FALSE(anApp.mCtrlDown);
}

// A wide alert text goes to the system as UTF-8, whole: a path in any script, and the text after it.
TEST_F(AppServices, WideAlertTextsReachTheSystemWholeAsUtf8) {
  struct Case {
    TeskString text;
    std::string shown;
  };
  // 6 + 685 + 9 bytes, so a long path must not be cut short.
  const std::string aLongPath = "/home/" + std::string(685, 'p') + "/save.dat";  // 700 bytes
  // The cases are a Cyrillic path with text after it, mixed scripts with a character past U+FFFF,
  // and the 700-byte path.
  const Case kCases[] = {
      {L"Cannot save /home/Дмитрий/.local/share/save.dat: the disk is full.",
       "Cannot save /home/Дмитрий/.local/share/save.dat: the disk is full."},
      {L"/home/José/数据 🦉", "/home/José/数据 🦉"},
      {L"/home/" + TeskString(685, L'p') + L"/save.dat", aLongPath},
  };
  RecordingApp anApp;
  for (const Case& c : kCases) {
    anApp.MsgBox(c.text, L"Not saved: Дмитрий", MB_OK);
    anApp.Popup(c.text);
  }
  // Each case gives two alerts, MsgBox's then Popup's. Even indexes check MsgBox with its title,
  // and odd indexes check Popup.
  const std::vector<AlertRequest> aShown = mAlerts.Shown();
  ASSERT_EQ(aShown.size(), 2 * std::size(kCases));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].shown.substr(0, 60));
    EXPECT_EQ(aShown[2 * i].mMessage, "Not saved: Дмитрий");
    EXPECT_EQ(aShown[2 * i].mExplanation, kCases[i].shown);
    EXPECT_EQ(aShown[2 * i + 1].mExplanation, kCases[i].shown);
  }
}

TEST_F(AppServices, AlertsInFullScreenHoldBackInputWhileTheyShow) {
  struct Watching : RecordingApp {
    bool mSeenNoDefer = false;
    void LogScreenSaverError(const std::string&) override {}
  } anApp;
  // Full screen, where an alert holds back input: BeginPopup sets mNoDefer and EndPopup clears it.
  anApp.mIsPhysWindowed = false;
  anApp.BeginPopup();
  EXPECT_TRUE(anApp.mNoDefer);
  anApp.EndPopup();
  EXPECT_FALSE(anApp.mNoDefer);
  mAlerts.QueueAnswer(kAlertStdAlertOKButton);
  // With MB_YESNO, the scripted OK answer maps to IDYES.
  EXPECT_EQ(anApp.MsgBox(TeskString(L"Keep it?"), TeskString(L"Question"), MB_YESNO), IDYES);
}

// Sound and URLs ---------------------------------------------------------------------------------

class RecordingMusic : public Tesk::MusicInterface {
 public:
  void SetVolume(double theVolume) override { mVolume = theVolume; }
  void Update() override { ++mUpdates; }
  // -1 marks a volume that was never set.
  double mVolume = -1.0;
  int mUpdates = 0;
};

class SoundApp : public Tesk::TeskAppBase {};

TEST_F(AppServices, MutingCountsAndNeverChangesTheStoredVolumes) {
  SoundApp anApp;
  auto* aMusic = new RecordingMusic();
  anApp.mMusicInterface = aMusic;
  // Two mutes and one unmute leave the count at 1, so the app stays muted and the music stays at
  // 0.
  anApp.Mute(false);
  anApp.Mute(false);
  anApp.Unmute(false);
  EXPECT_TRUE(anApp.IsMuted());
  EXPECT_EQ(aMusic->mVolume, 0.0);
  anApp.SetMusicVolume(0.5);
  EXPECT_EQ(anApp.GetMusicVolume(), 0.5);
  // The new volume is stored but not sent to the music while muted.
  EXPECT_EQ(aMusic->mVolume, 0.0);
  anApp.Unmute(false);
  EXPECT_FALSE(anApp.IsMuted());
  // The last unmute sends the stored 0.5 on to the music.
  EXPECT_EQ(aMusic->mVolume, 0.5);
  anApp.Unmute(false);  // nothing to undo: the count stays at 0 and the volume is re-applied
  EXPECT_EQ(anApp.mMuteCount, 0);
  EXPECT_EQ(aMusic->mVolume, 0.5);
  anApp.PlaySample(42);  // no sound manager, no sound: nothing happens
  // The music interface hears every update tick.
  anApp.UpdateFrames();
  EXPECT_EQ(aMusic->mUpdates, 1);
}

TEST_F(AppServices, TheSameURLIsLaunchedOnce) {
  struct Launches : UrlLauncher {
    std::vector<std::string> mUrls;
    bool Open(const std::string& theUrl) override {
      mUrls.push_back(theUrl);
      return true;
    }
  } aLauncher;
  SetUrlLauncher(&aLauncher);
  RecordingApp anApp;
  // The launcher only records, so no URL is really opened.
  EXPECT_TRUE(anApp.OpenURL("/nonexistent/first", false));
  uint32_t aFirstTime = anApp.mOpeningURLTime;
  TestClock().AdvanceMilliseconds(5);
  EXPECT_TRUE(anApp.OpenURL("/nonexistent/first", true));
  // The same URL 5 ms later is not launched again: its time stays as it was, and the shutdown
  // request is dropped.
  EXPECT_EQ(anApp.mOpeningURLTime, aFirstTime);
  EXPECT_FALSE(anApp.mShutdownOnURLOpen);
  EXPECT_TRUE(anApp.OpenURL("/nonexistent/second", true));
  EXPECT_EQ(anApp.mOpeningURL, "/nonexistent/second");
  EXPECT_TRUE(anApp.mShutdownOnURLOpen);
  // One launch for each distinct URL.
  EXPECT_EQ(aLauncher.mUrls.size(), 2u);
  // aLauncher is local, so it is removed before it goes.
  SetUrlLauncher(nullptr);
}

// Preferences ------------------------------------------------------------------------------------

class PrefsApp : public Tesk::TeskAppBase {
 public:
  // mRegKey names where the app's values go in the store that each test sets.
  PrefsApp() { mRegKey = "PrefsTest"; }
};

TEST_F(AppServices, AFirstStartKeepsTheDefaultsAndMarksTheRunInProgress) {
  // A new empty folder, so there is no file yet.
  CFPreferencesSetStorePath(TeskTest::MakeTempDir("prefs_first") + "/Preferences.txt");
  PrefsApp anApp;
  anApp.ReadFromRegistry();
  EXPECT_EQ(anApp.mMusicVolume, 0.85);
  EXPECT_TRUE(anApp.mIsWindowed);
  // With nothing stored, the last run counts as graceful. The read marks this run as in progress
  // until Shutdown.
  EXPECT_TRUE(anApp.mLastShutdownWasGraceful);
  int anInProgress = 0;
  EXPECT_TRUE(anApp.RegistryReadInteger("InProgress", &anInProgress));
  EXPECT_EQ(anInProgress, 1);
}

// A stored volume comes back as it was, run after run: 29 read is 0.29, whose hundredfold is
// 28.999..., which a truncating write would store as 28.
TEST_F(AppServices, EveryStoredVolumeIsWrittenBackAsItWasRead) {
  CFPreferencesSetStorePath(TeskTest::MakeTempDir("prefs_volumes") + "/Preferences.txt");
  for (int aStored = 0; aStored <= 100; ++aStored) {
    SCOPED_TRACE(aStored);
    {
      // A writer app of its own stores the value before the reader starts.
      PrefsApp anApp;
      ASSERT_TRUE(anApp.RegistryWriteInteger("MusicVolume", aStored));
      ASSERT_TRUE(anApp.RegistryWriteInteger("SfxVolume", aStored));
    }
    PrefsApp anApp;
    anApp.ReadFromRegistry();
    // Shutdown writes the volumes back, and the reads below check that they come back unchanged.
    anApp.Shutdown();
    int aMusic = -1, aSfx = -1;
    EXPECT_TRUE(anApp.RegistryReadInteger("MusicVolume", &aMusic));
    EXPECT_TRUE(anApp.RegistryReadInteger("SfxVolume", &aSfx));
    EXPECT_EQ(aMusic, aStored);
    EXPECT_EQ(aSfx, aStored);
  }
}

TEST_F(AppServices, WhatShutdownWritesTheNextStartReads) {
  CFPreferencesSetStorePath(TeskTest::MakeTempDir("prefs_round") + "/Preferences.txt");
  {
    PrefsApp anApp;
    anApp.ReadFromRegistry();
    anApp.mMusicVolume = 0.5;
    anApp.mSfxVolume = 0.25;
    anApp.mIsWindowed = false;
    anApp.mPreferredX = 120;
    anApp.mPreferredY = 80;
    anApp.mWaitForVSync = true;
    // The ordinary mute is written at shutdown and returns as a count of 1.
    anApp.Mute(false);
    anApp.Mute(true);  // a focus mute is not remembered
    anApp.Shutdown();
  }
  PrefsApp aNext;
  // aNext never calls Shutdown, so the run it marked as in progress stays marked.
  aNext.ReadFromRegistry();
  EXPECT_EQ(aNext.mMusicVolume, 0.5);
  EXPECT_EQ(aNext.mSfxVolume, 0.25);
  EXPECT_FALSE(aNext.mIsWindowed);
  EXPECT_EQ(aNext.mPreferredX, 120);
  EXPECT_EQ(aNext.mPreferredY, 80);
  EXPECT_TRUE(aNext.mWaitForVSync);
  EXPECT_EQ(aNext.mMuteCount, 1);
  EXPECT_TRUE(aNext.mLastShutdownWasGraceful);

  // A run that never wrote its preferences back is seen by the next start.
  PrefsApp aThird;
  aThird.ReadFromRegistry();
  EXPECT_FALSE(aThird.mLastShutdownWasGraceful);
}

// Every number the framework keeps, just inside and just outside its range and at the ends of
// the integers: one inside is taken, one outside leaves the field at its default, and shutdown
// writes the run's value in its place.
TEST_F(AppServices, AStoredNumberOutsideItsRangeLeavesTheFieldAtItsDefaultAndIsNotWrittenBack) {
  struct Field {
    const char* mName;
    int mMin, mMax;
    int (*mValue)(const PrefsApp&);  // the field as the file stores it
  };
  // For example, 101 is outside the range for MusicVolume, so the volume keeps its default of
  // 0.85, and shutdown writes lround(85.0) = 85.
  const Field kFields[] = {
      {"MusicVolume", 0, 100,
       [](const PrefsApp& a) { return static_cast<int>(std::lround(a.mMusicVolume * 100)); }},
      {"SfxVolume", 0, 100,
       [](const PrefsApp& a) { return static_cast<int>(std::lround(a.mSfxVolume * 100)); }},
      {"Muted", 0, 1, [](const PrefsApp& a) { return static_cast<int>(a.mMuteCount); }},
      {"ScreenMode", 0, 1, [](const PrefsApp& a) { return a.mIsWindowed ? 0 : 1; }},
      {"PreferredX", -32768, 32767, [](const PrefsApp& a) { return static_cast<int>(a.mPreferredX); }},
      {"PreferredY", -32768, 32767, [](const PrefsApp& a) { return static_cast<int>(a.mPreferredY); }},
      {"CustomCursors", 0, 1, [](const PrefsApp& a) { return a.mCustomCursorsEnabled ? 1 : 0; }},
      {"WaitForVSync", 0, 1, [](const PrefsApp& a) { return a.mWaitForVSync ? 1 : 0; }},
      {"InProgress", 0, 1, [](const PrefsApp& a) { return a.mLastShutdownWasGraceful ? 0 : 1; }},
  };
  for (const Field& f : kFields) {
    // Six values per field: both integer extremes and each side of each bound. No bound is near
    // the integer limits, so mMin - 1 and mMax + 1 do not overflow.
    for (const int32_t aStored : {INT32_MIN, f.mMin - 1, f.mMin, f.mMax, f.mMax + 1, INT32_MAX}) {
      SCOPED_TRACE(std::string(f.mName) + " " + std::to_string(aStored));
      // A fresh store for each value, so no earlier value is read.
      CFPreferencesSetStorePath(TeskTest::MakeTempDir("prefs_range") + "/Preferences.txt");
      const bool isInside = aStored >= f.mMin && aStored <= f.mMax;
      int aRunsValue = 0;
      {
        PrefsApp anApp;
        // The field's default, read before anything is stored.
        const int aDefault = f.mValue(anApp);
        ASSERT_TRUE(anApp.RegistryWriteInteger(f.mName, aStored));
        anApp.ReadFromRegistry();
        EXPECT_EQ(f.mValue(anApp), isInside ? aStored : aDefault);
        // A run that ends as it should says so.
        aRunsValue = std::string(f.mName) == "InProgress" ? 0 : f.mValue(anApp);
        anApp.Shutdown();
      }
      PrefsApp aReader;
      int aWritten = 0;
      // A new app reads the store without calling ReadFromRegistry, so it sees exactly what
      // Shutdown wrote.
      EXPECT_TRUE(aReader.RegistryReadInteger(f.mName, &aWritten));
      EXPECT_EQ(aWritten, aRunsValue);
    }
  }
}

}  // namespace
