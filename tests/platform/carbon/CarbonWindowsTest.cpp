/*
 * Tests the Carbon window layer over a scripted native side: property storage, content and
 * structure bounds, hit testing and window order, the closed event on disposal, native creation
 * failure, and which window owns an alert. Scripted() returns one shared object whose state (live
 * window count, title bar height, a failure flag, alert recording) lasts across tests, so counts
 * are compared with a baseline and switches are turned back off. MakeWindow calls Scripted()
 * before creating anything; windows start hidden and each test shows and disposes of its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/alerts/StandardAlert.h"
#include "platform/alerts/backend/ScriptedAlertBackend.h"
#include "platform/carbon/CarbonWindows.h"
#include "support/ScriptedCarbon.h"

namespace {

// Properties are keyed by creator and tag together; a lookup under another creator finds nothing.
constexpr PropertyCreator k_Creator = MakeOSType("KWMR");

// A Rect is top, left, bottom, right: MakeWindow(64, 80, 800, 600) gives {80, 64, 680, 864}.
WindowRef MakeWindow(int theLeft, int theTop, int theWidth, int theHeight) {
  Scripted();
  Rect aBounds = {static_cast<int16_t>(theTop), static_cast<int16_t>(theLeft),
                  static_cast<int16_t>(theTop + theHeight), static_cast<int16_t>(theLeft + theWidth)};
  WindowRef aWindow = nullptr;
  EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute, &aBounds, &aWindow), noErr);
  return aWindow;
}

TEST(CarbonWindows, PropertiesStoreBytesPerCreatorAndTag) {
  WindowRef aWindow = MakeWindow(10, 10, 100, 100);
  // Stores the address of the local aWindow, so the read-back can be compared as a whole pointer.
  void* anOwner = &aWindow;
  ASSERT_EQ(SetWindowProperty(aWindow, k_Creator, MakeOSType("USRD"), sizeof(anOwner), &anOwner), noErr);
  UInt32 aZero = 0;
  ASSERT_EQ(SetWindowProperty(aWindow, k_Creator, MakeOSType("TRNS"), sizeof(aZero), &aZero), noErr);

  void* aRead = nullptr;
  ByteCount aSize = 0;
  EXPECT_EQ(GetWindowProperty(aWindow, k_Creator, MakeOSType("USRD"), sizeof(aRead), &aSize, &aRead), noErr);
  EXPECT_EQ(aRead, anOwner);  // a whole pointer, not 4 bytes of it
  EXPECT_EQ(aSize, sizeof(void*));
  EXPECT_EQ(GetWindowProperty(aWindow, MakeOSType("OTHR"), MakeOSType("USRD"), sizeof(aRead), &aSize, &aRead),
            errWindowPropertyNotFound);
  EXPECT_EQ(RemoveWindowProperty(aWindow, k_Creator, MakeOSType("USRD")), noErr);
  EXPECT_EQ(GetWindowProperty(aWindow, k_Creator, MakeOSType("USRD"), sizeof(aRead), &aSize, &aRead),
            errWindowPropertyNotFound);
  DisposeWindow(aWindow);
  // After disposal the ref is rejected with errInvalidWindowRef.
  EXPECT_EQ(GetWindowProperty(aWindow, k_Creator, MakeOSType("TRNS"), 4, &aSize, &aZero),
            errInvalidWindowRef);
}

TEST(CarbonWindows, StructureAddsTheTitleBarAboveTheContent) {
  WindowRef aWindow = MakeWindow(64, 80, 800, 600);
  Rect aContent;
  Rect aStructure;
  GetWindowBounds(aWindow, kWindowContentRgn, &aContent);
  GetWindowBounds(aWindow, kWindowStructureRgn, &aStructure);
  EXPECT_EQ(aContent.left, 64);
  EXPECT_EQ(aContent.top, 80);
  EXPECT_EQ(aContent.right, 864);
  EXPECT_EQ(aContent.bottom, 680);
  // The structure adds only the title bar above the content; its bottom stays the content's
  // bottom.
  EXPECT_EQ(aStructure.top, 80 - Scripted().TitleBarHeight());
  EXPECT_EQ(aStructure.bottom, 680);

  // The move keeps the size, and the resize keeps the top-left corner: 5+640 = 645, 30+480 = 510.
  MoveWindow(aWindow, 5, 30, false);
  SizeWindow(aWindow, 640, 480, true);
  GetWindowBounds(aWindow, kWindowContentRgn, &aContent);
  EXPECT_EQ(aContent.left, 5);
  EXPECT_EQ(aContent.top, 30);
  EXPECT_EQ(aContent.right, 645);
  EXPECT_EQ(aContent.bottom, 510);
  DisposeWindow(aWindow);
}

TEST(CarbonWindows, FindWindowTellsContentFromTitleBar) {
  // Back spans h 0 to 200 and front 100 to 300, both with content from v 30, so they overlap at
  // 100 to 200.
  WindowRef aBack = MakeWindow(0, 30, 200, 200);
  WindowRef aFront = MakeWindow(100, 30, 200, 200);
  ShowWindow(aBack);
  ShowWindow(aFront);
  struct Case {
    int h, v;
    WindowRef window;
    WindowPartCode part;
  };
  const Case kCases[] = {
      {150, 100, aFront, inContent},                               // the overlap belongs to the front window
      {50, 100, aBack, inContent},     {150, 20, aFront, inDrag},  // title bar
      {150, 7, nullptr, inNoWindow},                               // above the title bar
      {350, 100, nullptr, inNoWindow},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.h << "," << c.v);
    WindowRef aFound = nullptr;
    // Point lists v before h.
    EXPECT_EQ(FindWindow(Point{static_cast<int16_t>(c.v), static_cast<int16_t>(c.h)}, &aFound), c.part);
    EXPECT_EQ(aFound, c.window);
  }
  // Selecting brings aBack to the front, so the overlap now hits it.
  SelectWindow(aBack);
  WindowRef aFound = nullptr;
  EXPECT_EQ(FindWindow(Point{100, 150}, &aFound), inContent);
  EXPECT_EQ(aFound, aBack);
  EXPECT_EQ(FrontWindow(), aBack);
  EXPECT_EQ(GetNextWindow(aBack), aFront);
  EXPECT_EQ(GetNextWindow(aFront), nullptr);

  CollapseWindow(aBack, true);
  EXPECT_TRUE(IsWindowCollapsed(aBack));
  // (50, 100) lies only in aBack, which is collapsed.
  EXPECT_EQ(FindWindow(Point{100, 50}, &aFound), inNoWindow);  // collapsed windows are not hit
  DisposeWindow(aBack);
  DisposeWindow(aFront);
}

// Filled by ClosedHandler with each window whose closed event it receives.
std::vector<WindowRef> gClosed;

// Takes the window from the event's direct-object parameter.
OSStatus ClosedHandler(EventHandlerCallRef, EventRef theEvent, void*) {
  WindowRef aWindow = nullptr;
  GetEventParameter(theEvent, kEventParamDirectObject, typeWindowRef, nullptr, sizeof(aWindow), nullptr,
                    &aWindow);
  gClosed.push_back(aWindow);
  return noErr;
}

TEST(CarbonWindows, DisposingSendsClosedAndReleasesTheNativeWindow) {
  // Other tests may leave native windows alive, so the count is checked relative to this baseline.
  int aLive = Scripted().LiveWindows();
  WindowRef aWindow = MakeWindow(0, 0, 10, 10);
  EXPECT_EQ(Scripted().LiveWindows(), aLive + 1);
  const EventTypeSpec aClosed = {kEventClassWindow, kEventWindowClosed};
  InstallEventHandler(GetWindowEventTarget(aWindow), ClosedHandler, 1, &aClosed, nullptr, nullptr);
  gClosed.clear();
  DisposeWindow(aWindow);
  EXPECT_EQ(gClosed, std::vector<WindowRef>{aWindow});
  EXPECT_EQ(Scripted().LiveWindows(), aLive);
  EXPECT_FALSE(IsWindowVisible(aWindow));
}

TEST(CarbonWindows, NativeFailureLeavesNoWindow) {
  Scripted().FailNextWindow();
  Rect aBounds = {0, 0, 10, 10};
  // Seeded non-null so the test sees that a failed create writes nullptr.
  WindowRef aWindow = reinterpret_cast<WindowRef>(1);
  EXPECT_NE(CreateNewWindow(kDocumentWindowClass, 0, &aBounds, &aWindow), noErr);
  EXPECT_EQ(aWindow, nullptr);
  EXPECT_EQ(FrontWindow(), nullptr);
}

// An alert belongs to the front window on the screen, whichever it is as windows are shown, brought
// forward, hidden, minimised and disposed of, and to none while no window is shown.
TEST(CarbonWindows, AnAlertBelongsToTheFrontWindowOnTheScreen) {
  // Turned back off at the end so later tests start without it.
  Scripted().SetRecordsOwnAlerts(true);
  ScriptedAlertBackend anAlerts;
  SetAlertBackend(&anAlerts);
  WindowRef a = MakeWindow(10, 10, 100, 100);
  WindowRef b = MakeWindow(20, 20, 100, 100);  // in front of a
  struct Step {
    const char* mWhat;
    std::function<void()> mDo;
    // Points at a or b and is read only after the step runs.
    WindowRef* mOwner;  // null: the alert belongs to no window
  };
  WindowRef* const kNone = nullptr;
  const Step kSteps[] = {
      {"both made, neither shown", [] {}, kNone},
      {"a shown", [&] { ShowWindow(a); }, &a},
      {"b shown, in front", [&] { ShowWindow(b); }, &b},
      {"a brought forward", [&] { SelectWindow(a); }, &a},
      {"a hidden", [&] { HideWindow(a); }, &b},
      {"b minimised: still its window", [&] { CollapseWindow(b, true); }, &b},
      {"b disposed of, a hidden", [&] { DisposeWindow(b); }, kNone},
      {"a shown again", [&] { ShowWindow(a); }, &a},
      {"a disposed of", [&] { DisposeWindow(a); }, kNone},
  };
  for (const Step& aStep : kSteps) {
    SCOPED_TRACE(aStep.mWhat);
    aStep.mDo();
    StandardAlert(kAlertNoteAlert, aStep.mWhat, "", nullptr, nullptr);
    ASSERT_FALSE(anAlerts.Shown().empty());
    // After a or b is disposed of, the variable still holds the old ref, but those steps expect no
    // owner anyway.
    EXPECT_EQ(anAlerts.Shown().back().mOwner, aStep.mOwner != nullptr ? *aStep.mOwner : nullptr);
  }
  SetAlertBackend(nullptr);
  Scripted().SetRecordsOwnAlerts(false);
}

}  // namespace
