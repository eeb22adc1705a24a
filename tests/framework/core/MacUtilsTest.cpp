#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "core/MacUtils.h"
#include "core/OsWindowBridge.h"
#include "platform/alerts/backend/ScriptedAlertBackend.h"
#include "platform/coreservices/backend/RecordingUrlLauncher.h"
#include "platform/coreservices/backend/ScriptedClock.h"
#include "platform/mp/Multiprocessing.h"
#include "support/TestTemp.h"

namespace {

class ScopedEnv {
 public:
  // getenv's pointer can be invalidated by setenv, so the old value is copied into mOld before the
  // variable is changed; a null theValue unsets the variable for the scope.
  ScopedEnv(const char* theName, const char* theValue) : mName(theName) {
    const char* anOld = std::getenv(theName);
    mHad = anOld != nullptr;
    if (mHad) mOld = anOld;
    if (theValue)
      setenv(theName, theValue, 1);
    else
      unsetenv(theName);
  }
  // A variable that was unset before is unset again, not set to an empty string, which is why mHad
  // is kept apart from mOld.
  ~ScopedEnv() {
    if (mHad)
      setenv(mName.c_str(), mOld.c_str(), 1);
    else
      unsetenv(mName.c_str());
  }

 private:
  std::string mName, mOld;
  bool mHad = false;
};

}  // namespace

// GetTickCount and timeGetTime both give the clock's nanoseconds divided by 1,000,000, cut to 32
// bits: 999,999 ns is still tick 0, and kMs * (2^32 + 5) wraps round to tick 5.
TEST(TickCount, StaysInMillisecondsForAnyUpTimeAndWraps) {
  struct Case {
    uint64_t nanos;
    uint32_t ticks;
  };
  // Nanoseconds in one millisecond.
  const uint64_t kMs = 1000000;
  const Case kCases[] = {
      {0, 0},
      {999999, 0},
      {kMs * 1234, 1234},
      {kMs * 2147483ull + 647000, 2147483},              // last span a Duration holds in microseconds
      {kMs * 35ull * 60 * 1000, 35u * 60 * 1000},        // past it: milliseconds
      {kMs * 30ull * 86400 * 1000, 30u * 86400 * 1000},  // 30 days
      {kMs * 0xFFFFFFFFull, 0xFFFFFFFFu},                // the last tick before the wrap
      {kMs * (0x100000000ull + 5), 5},                   // wrapped
  };
  // Once installed, the scripted clock is what GetTickCount reads, so each case sets the exact
  // time it checks.
  ScriptedClock aClock;
  SetCoreServicesClock(&aClock);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.nanos);
    aClock.Set(c.nanos);
    EXPECT_EQ(GetTickCount(), c.ticks);
    EXPECT_EQ(timeGetTime(), c.ticks);
  }
  SetCoreServicesClock(nullptr);
}

// On a scripted clock Sleep advances the clock by the milliseconds asked instead of waiting:
// starting at 7,000,000 ns (tick 7), Sleep(250) moves the count by exactly 250, and Sleep(0) moves
// it by nothing.
TEST(TickCount, SleepAdvancesTheScriptedClock) {
  ScriptedClock aClock(7000000);
  SetCoreServicesClock(&aClock);
  const uint32_t aStart = GetTickCount();
  Sleep(250);
  EXPECT_EQ(GetTickCount() - aStart, 250u);
  Sleep(0);
  EXPECT_EQ(GetTickCount() - aStart, 250u);
  SetCoreServicesClock(nullptr);
}

TEST(ThreadId, IsTheTaskIdOfTheCaller) {
  // Static so the lambda can use it without capturing; a lambda that captures nothing converts to
  // the plain function pointer MPCreateTask takes.
  static std::atomic<uint32_t> sOther{0};
  MPTaskID aTask = 0;
  ASSERT_EQ(MPCreateTask(
                [](void*) -> OSStatus {
                  sOther = GetCurrentThreadId();
                  return 0;
                },
                nullptr, &aTask),
            0);
  // Waiting for the task to exit makes sure sOther has been written before it is compared.
  MPWaitForTaskExit(aTask);
  EXPECT_EQ(sOther, aTask);
  EXPECT_NE(GetCurrentThreadId(), aTask);
  EXPECT_EQ(GetCurrentThreadId(), GetCurrentThreadId());
}

// MessageBox turns the type bits into an alert kind and button labels, and the 1-based index of
// the pressed button into an ID: type 0x24 shows a caution alert with Yes and No, where answer 1
// returns IDYES and answer 2 returns IDNO. The last case shows OK and Cancel, yet answer 2 returns
// 7.
TEST(MessageBox, KindsButtonsAndAnswers) {
  struct Case {
    uint32_t type;
    DialogItemIndex answer;
    AlertType kind;
    std::vector<std::string> buttons;
    int32_t result;
  };
  const Case kCases[] = {
      {0x24, 1, kAlertCautionAlert, {"Yes", "No"}, IDYES},
      {0x24, 2, kAlertCautionAlert, {"Yes", "No"}, IDNO},
      {0x10, 1, kAlertStopAlert, {"OK"}, IDOK},
      {0x01, 2, kAlertNoteAlert, {"OK", "Cancel"}, IDCANCEL},
      {0x30, 1, kAlertNoteAlert, {"OK"}, IDOK},
      {0x40, 1, kAlertPlainAlert, {"OK"}, IDOK},
      {0x00, 1, kAlertNoteAlert, {"OK"}, IDOK},
      {0x13, 2, kAlertStopAlert, {"OK", "Cancel"}, 7},  // Yes/No/Cancel shows OK/Cancel, answers 6/7
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type);
    // A fresh backend for each case, so Shown holds only this case's single alert.
    ScriptedAlertBackend aBackend;
    SetAlertBackend(&aBackend);
    // The scripted answer is the button index the backend reports as pressed.
    aBackend.QueueAnswer(c.answer);
    EXPECT_EQ(MessageBox(nullptr, "the text", "the caption", c.type), c.result);
    SetAlertBackend(nullptr);
    const std::vector<AlertRequest> aShownAll = aBackend.Shown();
    ASSERT_EQ(aShownAll.size(), 1u);
    const AlertRequest& aShown = aShownAll[0];
    EXPECT_EQ(aShown.mType, c.kind);
    EXPECT_EQ(aShown.mButtons, c.buttons);
    // The caption becomes the alert's message and the text its explanation; the default button is
    // item 1 in every case.
    EXPECT_EQ(aShown.mMessage, "the caption");
    EXPECT_EQ(aShown.mExplanation, "the text");
    EXPECT_EQ(aShown.mDefaultItem, 1);
  }
}

// A 5000-byte text reaches the backend whole, and the UTF-8 caption is passed through unchanged.
TEST(MessageBox, LongTextsAreShownWholeInUtf8) {
  ScriptedAlertBackend aBackend;
  SetAlertBackend(&aBackend);
  const std::string aLong(5000, 'e');
  // Nothing scripted: the default.
  EXPECT_EQ(MessageBoxW(nullptr, aLong.c_str(), "Caf\xC3\xA9", MB_OK), IDOK);
  SetAlertBackend(nullptr);
  ASSERT_EQ(aBackend.Shown().size(), 1u);
  EXPECT_EQ(aBackend.Shown()[0].mExplanation, aLong);
  EXPECT_EQ(aBackend.Shown()[0].mMessage, "Caf\xC3\xA9");
}

// With TESK_ALERTS set to stderr, no backend is asked: the alert is printed and the first button
// is taken, so an OK box returns IDOK and a Yes/No box returns IDYES.
TEST(MessageBox, UnattendedRunsPrintAndTakeTheDefault) {
  ScopedEnv anAlerts("TESK_ALERTS", "stderr");
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox(nullptr, "Can't find bass.dll.", "Error", MB_ICONHAND), IDOK);
  EXPECT_EQ(MessageBox(nullptr, "Really?", "Question", MB_YESNO | MB_ICONQUESTION), IDYES);
  const std::string anOutput = testing::internal::GetCapturedStderr();
  EXPECT_NE(anOutput.find("Error"), std::string::npos);
  EXPECT_NE(anOutput.find("Can't find bass.dll."), std::string::npos);
  EXPECT_NE(anOutput.find("Really?"), std::string::npos);
}

// The console prints what a terminal can show: each byte that is not UTF-8 as U+FFFD, the rest kept.
TEST(MessageBox, UnattendedRunsPrintValidUtf8) {
  ScopedEnv anAlerts("TESK_ALERTS", "stderr");
  const std::string aReplaced = "\xEF\xBF\xBD";
  testing::internal::CaptureStderr();
  // The Cyrillic folder name is valid multi-byte UTF-8 and is kept, while each lone \xE9 byte is
  // invalid and becomes one replacement character; the output is "alert: " with the caption, a
  // newline, then the text and a newline.
  MessageBox(nullptr, "/home/Дмитрий/r\xE9sum\xE9/save.dat: the disk is full", "Not saved", MB_OK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "alert: Not saved\n/home/Дмитрий/r" + aReplaced + "sum" +
                                                        aReplaced + "/save.dat: the disk is full\n");
}

// When a path does not open as given, Mac_fopen changes backslashes to slashes and tries again
// under the folder named by TESK_RESOURCES_DIR.
TEST(MacFopen, RetriesUnderTheResourcesFolderWithSlashes) {
  const std::string aResources = TeskTest::MakeTempDir("resources");
  std::filesystem::create_directories(aResources + "/images");
  ASSERT_TRUE(TeskTest::WriteFile(aResources + "/images/a.png", "png!"));
  // Far longer than the old fixed buffers (128 bytes of name, 512 of path).
  const std::string aPart(200, 'n');
  // Three 200-character folders make a resource path of more than 600 bytes.
  std::filesystem::create_directories(aResources + "/" + aPart + "/" + aPart + "/" + aPart);
  ASSERT_TRUE(TeskTest::WriteFile(aResources + "/" + aPart + "/" + aPart + "/" + aPart + "/f.txt", "long"));
  const std::string aLongName = aPart + "\\" + aPart + "\\" + aPart + "\\f.txt";
  ScopedEnv anEnv("TESK_RESOURCES_DIR", aResources.c_str());

  FILE* aFile = Mac_fopen("images\\a.png", "rb");
  ASSERT_NE(aFile, nullptr);
  char aBytes[8] = {};
  EXPECT_EQ(std::fread(aBytes, 1, 4, aFile), 4u);
  EXPECT_STREQ(aBytes, "png!");
  std::fclose(aFile);

  aFile = Mac_fopen(aLongName.c_str(), "rb");
  EXPECT_NE(aFile, nullptr);
  if (aFile) std::fclose(aFile);
  // A name that is missing under the resources folder too still gives nullptr.
  EXPECT_EQ(Mac_fopen("images\\missing.png", "rb"), nullptr);

  char aPath[1024];
  // GetResourcePath writes the resources folder, a slash and the name; a null name gives the
  // folder alone. It returns false when the file is missing or the result does not fit the buffer,
  // as with the 8-byte one.
  EXPECT_TRUE(GetResourcePath("images/a.png", aPath, sizeof(aPath)));
  EXPECT_EQ(std::string(aPath), aResources + "/images/a.png");
  EXPECT_TRUE(GetResourcePath(nullptr, aPath, sizeof(aPath)));
  EXPECT_EQ(std::string(aPath), aResources);
  EXPECT_FALSE(GetResourcePath("images/missing.png", aPath, sizeof(aPath)));
  char aSmall[8];
  EXPECT_FALSE(GetResourcePath("images/a.png", aSmall, sizeof(aSmall)));  // would not fit

  // A second ScopedEnv on the same variable: it is destroyed first and puts back aResources, then
  // anEnv puts back the value from before the test. With a folder that does not exist, both
  // lookups fail.
  ScopedEnv aGone("TESK_RESOURCES_DIR", (aResources + "/nowhere").c_str());
  EXPECT_EQ(Mac_fopen("images\\a.png", "rb"), nullptr);
  EXPECT_FALSE(GetResourcePath(nullptr, aPath, sizeof(aPath)));
}

TEST(LaunchURL, WebAddressesAndFilePathsAreRecorded) {
  RecordingUrlLauncher aLauncher;
  SetUrlLauncher(&aLauncher);
  LaunchURL("http://example.com/page?x=1");
  LaunchURL("https://example.com/");
  LaunchURL("docs/read me.txt");
  LaunchURL("/tmp/a.html");
  LaunchURL("http://not a url");  // makes no URL: opens nothing
  LaunchURL("");
  SetUrlLauncher(nullptr);
  const std::string aCwd = std::filesystem::current_path().string();
  EXPECT_EQ(aLauncher.Opened(),
            (std::vector<std::string>{"http://example.com/page?x=1", "https://example.com/",
                                      "file://" + aCwd + "/docs/read%20me.txt", "file:///tmp/a.html"}));
}

namespace {

// Stands in for an OS window: AsRef casts its address to a WindowRef, and FakeBridge::Window casts
// it back.
struct FakeWindow {
  bool mVisible = true, mCollapsed = false;
  int mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
};

// Records each posted or sent message and returns 0 for a post and -1 for a send, so a test can
// tell which call answered; the geometry calls read and change the FakeWindow behind the
// WindowRef.
class FakeBridge : public Tesk::OsWindowBridge {
 public:
  int32_t PostMessage(HWND theWindow, uint32_t theMessage, WPARAM theWParam, LPARAM theLParam) override {
    mCalls.push_back({"post", theWindow, theMessage, theWParam, theLParam});
    return 0;
  }
  int32_t SendMessage(HWND theWindow, uint32_t theMessage, WPARAM theWParam, LPARAM theLParam) override {
    mCalls.push_back({"send", theWindow, theMessage, theWParam, theLParam});
    return -1;
  }
  bool IsWindowVisible(WindowRef theWindow) override { return Window(theWindow).mVisible; }
  bool IsWindowCollapsed(WindowRef theWindow) override { return Window(theWindow).mCollapsed; }
  bool GetWindowContentBounds(WindowRef theWindow, int* l, int* t, int* r, int* b) override {
    FakeWindow& w = Window(theWindow);
    *l = w.mLeft, *t = w.mTop, *r = w.mRight, *b = w.mBottom;
    return true;
  }
  void MoveWindow(WindowRef theWindow, int theLeft, int theTop) override {
    FakeWindow& w = Window(theWindow);
    // Moving keeps the size: right and bottom shift by as much as left and top, so moving left
    // from 0 to 100 with right at 640 gives right 740.
    w.mRight += theLeft - w.mLeft, w.mBottom += theTop - w.mTop;
    w.mLeft = theLeft, w.mTop = theTop;
  }
  void SizeWindow(WindowRef theWindow, int theWidth, int theHeight) override {
    FakeWindow& w = Window(theWindow);
    // Sizing keeps the top-left corner and sets right and bottom from it.
    w.mRight = w.mLeft + theWidth, w.mBottom = w.mTop + theHeight;
  }
  // Valid only for a WindowRef made by AsRef from a live FakeWindow.
  static FakeWindow& Window(WindowRef theWindow) { return *reinterpret_cast<FakeWindow*>(theWindow); }

  struct Call {
    std::string kind;
    HWND window;
    uint32_t message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Call> mCalls;
};

WindowRef AsRef(FakeWindow& theWindow) { return reinterpret_cast<WindowRef>(&theWindow); }

}  // namespace

// With no bridge installed, both calls return nonzero; once one is installed, each call reaches it
// with its arguments unchanged, and its return value is what the caller gets.
TEST(WindowMessages, FailWithoutTheWindowLayerAndGoThroughItOnceInstalled) {
  EXPECT_NE(PostMessage(nullptr, 273, 1, 275), 0);
  EXPECT_NE(SendMessage(nullptr, 16, 0, 0), 0);
  FakeBridge aBridge;
  Tesk::SetOsWindowBridge(&aBridge);
  EXPECT_EQ(PostMessage(reinterpret_cast<HWND>(0x10), 256, 'a', 0), 0);
  EXPECT_EQ(SendMessage(nullptr, 273, 0x4B574D52, 275), -1);
  Tesk::SetOsWindowBridge(nullptr);
  ASSERT_EQ(aBridge.mCalls.size(), 2u);
  EXPECT_EQ(aBridge.mCalls[0].kind, "post");
  EXPECT_EQ(aBridge.mCalls[0].message, 256u);
  EXPECT_EQ(aBridge.mCalls[1].kind, "send");
  EXPECT_EQ(aBridge.mCalls[1].wParam, 0x4B574D52u);
  EXPECT_EQ(aBridge.mCalls[1].lParam, 275);
}

// Called with false, ChangeDisplayWindowEnumProc records a window's bounds; called with true, it
// puts them back, but only for windows that are visible and not collapsed. The main window is
// recorded at 100, 50, 900, 650, reset to 640 by 480, and restored, while the collapsed and hidden
// windows keep a right edge of 640.
TEST(WindowMessages, DisplayChangeRestoresVisibleWindowsOnly) {
  FakeBridge aBridge;
  Tesk::SetOsWindowBridge(&aBridge);
  FakeWindow aMain{true, false, 100, 50, 900, 650};
  FakeWindow aCollapsed{true, true, 10, 10, 20, 20};
  FakeWindow aHidden{false, false, 30, 30, 40, 40};
  for (FakeWindow* w : {&aMain, &aCollapsed, &aHidden})
    EXPECT_TRUE(ChangeDisplayWindowEnumProc(AsRef(*w), false));
  // The mode change moves and resizes everything.
  for (FakeWindow* w : {&aMain, &aCollapsed, &aHidden})
    *w = FakeWindow{w->mVisible, w->mCollapsed, 0, 0, 640, 480};
  // A second "before" does not replace what was recorded first.
  EXPECT_TRUE(ChangeDisplayWindowEnumProc(AsRef(aMain), false));
  for (FakeWindow* w : {&aMain, &aCollapsed, &aHidden})
    EXPECT_TRUE(ChangeDisplayWindowEnumProc(AsRef(*w), true));
  Tesk::SetOsWindowBridge(nullptr);
  EXPECT_EQ(aMain.mLeft, 100);
  EXPECT_EQ(aMain.mTop, 50);
  EXPECT_EQ(aMain.mRight, 900);
  EXPECT_EQ(aMain.mBottom, 650);
  EXPECT_EQ(aCollapsed.mRight, 640);
  EXPECT_EQ(aHidden.mRight, 640);
}
