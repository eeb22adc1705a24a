// Carbon events through the handlers of the game window become Win32-numbered messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "AppTestDoubles.h"
#include "app/MacWindowProc.h"
#include "app/TeskAppBase.h"
#include "platform/carbon/CarbonCursor.h"
#include "platform/carbon/CarbonEventSource.h"
#include "platform/carbon/CarbonWindows.h"
#include "support/ScriptedCarbon.h"
#include "support/TestTemp.h"

namespace {

// One dispatched call to the window procedure, compared field by field so a whole expected
// sequence can be checked with a single EXPECT_EQ.
struct Msg {
  WindowRef window;
  uint32_t message;
  uint32_t wParam;
  int32_t lParam;
  bool operator==(const Msg& o) const {
    return window == o.window && message == o.message && wParam == o.wParam && lParam == o.lParam;
  }
};

// Lets gtest print a failing Msg as {window, message, wParam, lParam}, so mismatched sequences can
// be read in the failure output.
std::ostream& operator<<(std::ostream& os, const Msg& m) {
  return os << "{" << m.window << ", " << m.message << ", " << m.wParam << ", " << m.lParam << "}";
}

// Shared between RecordingProc and Pump and cleared by every Pump. Tests that send an event
// directly, without Pump, read it straight after the call.
std::vector<Msg> gMessages;

// The application handler is installed once per program, with the first window's procedure,
// so every window of this binary uses this one.
int32_t RecordingProc(WindowRef theWindow, uint32_t theMessage, uint32_t theWParam, int32_t theLParam) {
  // Appends every call in arrival order and returns 0 whatever the message, so a test sees exactly
  // what reached the procedure and in what order.
  gMessages.push_back({theWindow, theMessage, theWParam, theLParam});
  return 0;
}

// Dispatches everything waiting and hands back the messages it made.
std::vector<Msg> Pump() {
  // Cleared first so the result holds only the messages made by this pump, not those from window
  // creation or an earlier step.
  gMessages.clear();
  EventRef anEvent = nullptr;
  // With no wait, ReceiveNextEvent fails as soon as the queue is empty, which ends the loop. Each
  // event is pulled from the queue (the true argument) and released after dispatch.
  while (ReceiveNextEvent(0, nullptr, kEventDurationNoWait, true, &anEvent) == noErr) {
    SendEventToEventTarget(anEvent, GetEventDispatcherTarget());
    ReleaseEvent(anEvent);
  }
  return gMessages;
}

class MacWindowProcTest : public ::testing::Test {
 protected:
  // The window is made at content origin (100, 80) with size 800 x 600. The cursor and
  // loading-thread tests rely on these figures.
  void SetUp() override {
    Scripted();
    // Drops events an earlier test left queued so they cannot turn into messages here.
    DrainQueue();
    gMessages.clear();
    ASSERT_TRUE(MacCreateWindow(100, 80, 800, 600, "Gloam Hollow", RecordingProc, nullptr, &mWindow));
    ShowWindow(mWindow);
    SelectWindow(mWindow);
    // Creation, showing and selecting all run the procedure; clearing now leaves each test with an
    // empty record.
    gMessages.clear();
  }
  void TearDown() override {
    // Queued events that name mWindow are drained before it is disposed, so none is dispatched to
    // a window that no longer exists.
    DrainQueue();
    DisposeWindow(mWindow);
    gMessages.clear();
  }
  WindowRef mWindow = nullptr;
};

TEST_F(MacWindowProcTest, CreationSendsCreateAndSetsTheTransparencyProperty) {
  WindowRef aWindow = nullptr;
  // The second window uses the same procedure. Exactly one message, WM_CREATE, is expected during
  // its creation.
  ASSERT_TRUE(MacCreateWindow(10, 20, 320, 200, "Second", RecordingProc, nullptr, &aWindow));
  ASSERT_EQ(gMessages.size(), 1u);
  EXPECT_EQ(gMessages[0], (Msg{aWindow, WM_CREATE, 0, 0}));
  // Starts at 99, not 0, so the check fails if the property read never writes the value.
  UInt32 aTransparent = 99;
  EXPECT_EQ(GetWindowProperty(aWindow, MakeOSType("KWMR"), MakeOSType("TRNS"), 4, nullptr, &aTransparent),
            noErr);
  EXPECT_EQ(aTransparent, 0u);
  Rect aContent;
  GetWindowBounds(aWindow, kWindowContentRgn, &aContent);
  // The arguments give the content rectangle, not the frame: left 10 + width 320 = right 330, and
  // top 20 + height 200 = bottom 220.
  EXPECT_EQ(aContent.left, 10);
  EXPECT_EQ(aContent.top, 20);
  EXPECT_EQ(aContent.right, 330);
  EXPECT_EQ(aContent.bottom, 220);

  // One application handler for the program: an application event reaches the procedure once.
  CarbonEventSource::PostApplicationEvent(kEventAppActivated);
  // Two windows exist, yet the activation arrives once and with a null window. Application
  // messages are not tied to any window.
  EXPECT_EQ(Pump(), (std::vector<Msg>{{nullptr, WM_ACTIVATEAPP, 1, 0}}));
  gMessages.clear();
  DisposeWindow(aWindow);
  // DisposeWindow sends WM_DESTROY synchronously, so the record is read without a Pump.
  EXPECT_EQ(gMessages, (std::vector<Msg>{{aWindow, WM_DESTROY, 0, 0}}));
}

TEST_F(MacWindowProcTest, FailureToMakeTheWindowIsReported) {
  // Scripts the next window creation to fail.
  Scripted().FailNextWindow();
  // Preset to a non-null value, so the next check shows that a failure clears the output rather
  // than leaving it unchanged.
  WindowRef aWindow = reinterpret_cast<WindowRef>(1);
  EXPECT_FALSE(MacCreateWindow(0, 0, 10, 10, "x", RecordingProc, nullptr, &aWindow));
  EXPECT_EQ(aWindow, nullptr);
  EXPECT_TRUE(gMessages.empty());
}

TEST_F(MacWindowProcTest, MouseEventsBecomeMouseMessages) {
  struct Case {
    const char* what;
    UInt32 kind;
    int x, y;
    EventMouseButton button;
    UInt32 clicks;
    UInt32 modifiers;
    uint32_t message;
    uint32_t wParam;
  };
  // The table covers several rules. Two or more clicks give the double-click message. Control
  // turns a left press into a right one, and button 3 counts as right. Release and move messages
  // carry modifier flags but no button flag. Points at or left of the content edge still arrive.
  const Case kCases[] = {
      {"left down", kEventMouseDown, 10, 20, 1, 1, 0, WM_LBUTTONDOWN, MK_LBUTTON},
      {"left double", kEventMouseDown, 10, 20, 1, 2, 0, WM_LBUTTONDBLCLK, MK_LBUTTON},
      {"left triple", kEventMouseDown, 10, 20, 1, 3, 0, WM_LBUTTONDBLCLK, MK_LBUTTON},
      {"shift left", kEventMouseDown, 10, 20, 1, 1, shiftKey, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT},
      {"control click is right", kEventMouseDown, 10, 20, 1, 1, controlKey, WM_RBUTTONDOWN,
       MK_RBUTTON | MK_CONTROL},
      {"right down", kEventMouseDown, 10, 20, 2, 1, 0, WM_RBUTTONDOWN, MK_RBUTTON},
      {"right double", kEventMouseDown, 10, 20, 2, 2, 0, WM_RBUTTONDBLCLK, MK_RBUTTON},
      {"middle counts as right", kEventMouseDown, 10, 20, 3, 1, 0, WM_RBUTTONDOWN, MK_RBUTTON},
      {"left up", kEventMouseUp, 10, 20, 1, 1, 0, WM_LBUTTONUP, 0},
      {"right up", kEventMouseUp, 10, 20, 2, 1, 0, WM_RBUTTONUP, 0},
      {"control up is right", kEventMouseUp, 10, 20, 1, 1, controlKey, WM_RBUTTONUP, MK_CONTROL},
      {"moved", kEventMouseMoved, 799, 599, 0, 0, 0, WM_MOUSEMOVE, 0},
      {"dragged", kEventMouseDragged, 5, 6, 1, 0, shiftKey, WM_MOUSEMOVE, MK_SHIFT},
      {"content corner", kEventMouseDown, 0, 0, 1, 1, 0, WM_LBUTTONDOWN, MK_LBUTTON},
      {"left of content", kEventMouseMoved, -3, 7, 0, 0, 0, WM_MOUSEMOVE, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CarbonEventSource::PostMouse(mWindow, c.kind, c.x, c.y, c.button, c.clicks, c.modifiers);
    EXPECT_EQ(Pump(), (std::vector<Msg>{{mWindow, c.message, c.wParam, MakeMouseLParam(c.x, c.y)}}));
  }
  // The content corner (0, 0) packs to lParam 0.
  EXPECT_EQ(MakeMouseLParam(0, 0), 0);
  // The x coordinate survives as a signed value: -3 packs into the low half and unpacks as -3, not
  // as 65533.
  EXPECT_EQ(LParamX(MakeMouseLParam(-3, 7)), -3);
}

TEST_F(MacWindowProcTest, ClicksInTheTitleBarStayWithTheSystem) {
  // A y of -1, or of minus the title-bar height, lies above the content. A press there is left to
  // the system and makes no message.
  CarbonEventSource::PostMouse(mWindow, kEventMouseDown, 10, -1, 1, 1, 0);
  CarbonEventSource::PostMouse(mWindow, kEventMouseDown, 10, -Scripted().TitleBarHeight(), 1, 1, 0);
  EXPECT_TRUE(Pump().empty());
}

TEST_F(MacWindowProcTest, FractionalPositionsAreTruncated) {
  EventRef anEvent = nullptr;
  CreateEvent(nullptr, kEventClassMouse, kEventMouseMoved, 0, 0, &anEvent);
  HIPoint aWhere = {12.9f, 22.0f + 5.7f};  // 22: the title bar
  SetEventParameter(anEvent, kEventParamWindowRef, typeWindowRef, sizeof(mWindow), &mWindow);
  SetEventParameter(anEvent, kEventParamWindowMouseLocation, typeHIPoint, sizeof(aWhere), &aWhere);
  // The event's point is in window coordinates, so the title bar's 22 must be removed. The
  // expected 5 depends on that height: 27.7 - 22 = 5.7.
  ASSERT_EQ(Scripted().TitleBarHeight(), 22);
  // Sent straight to the dispatcher rather than queued, so the procedure has run before the next
  // line. SetUp left gMessages empty.
  SendEventToEventTarget(anEvent, GetEventDispatcherTarget());
  ReleaseEvent(anEvent);
  // Both coordinates are truncated, not rounded: 12.9 becomes 12 and 5.7 becomes 5.
  EXPECT_EQ(gMessages, (std::vector<Msg>{{mWindow, WM_MOUSEMOVE, 0, MakeMouseLParam(12, 5)}}));
}

TEST_F(MacWindowProcTest, WheelStepsAreWorth120InTheHighHalf) {
  struct Case {
    SInt32 delta;
    uint32_t high;
  };
  // The high half is the delta times 120 as a 16-bit value. For -1 that is -120, and 0x10000 - 120
  // = 0xFF88. For 3 it is 360.
  const Case kCases[] = {{1, 120}, {-1, 0xFF88}, {3, 360}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.delta);
    CarbonEventSource::PostWheel(mWindow, 40, 50, c.delta, controlKey);
    std::vector<Msg> aGot = Pump();
    ASSERT_EQ(aGot.size(), 1u);
    EXPECT_EQ(aGot[0].message, WM_MOUSEWHEEL);
    // The low half holds the modifier flags: Control held during the scroll appears as MK_CONTROL.
    EXPECT_EQ(aGot[0].wParam, (c.high << 16) | MK_CONTROL);
    // WheelDelta sign-extends the high half, turning 0xFF88 back into -120.
    EXPECT_EQ(WheelDelta(aGot[0].wParam), c.delta * 120);
    EXPECT_EQ(aGot[0].lParam, MakeMouseLParam(40, 50));
  }
}

// The key table as the framework documents it, entry by entry.
struct KeyEntry {
  uint32_t mac;
  uint32_t key;
};
// The expected mapping from Mac key codes to key values. Codes missing from it are expected to
// give key 0.
const KeyEntry k_KeyTable[] = {
    // letters
    {0, 65},
    {1, 83},
    {2, 68},
    {3, 70},
    {4, 72},
    {5, 71},
    {6, 90},
    {7, 88},
    {8, 67},
    {9, 86},
    {11, 66},
    {12, 81},
    {13, 87},
    {14, 69},
    {15, 82},
    {16, 89},
    {17, 84},
    {31, 79},
    {32, 85},
    {34, 73},
    {35, 80},
    {37, 76},
    {38, 74},
    {40, 75},
    {45, 78},
    {46, 77},
    // digits
    {18, 49},
    {19, 50},
    {20, 51},
    {21, 52},
    {22, 54},
    {23, 53},
    {25, 57},
    {26, 55},
    {28, 56},
    {29, 48},
    // punctuation
    {24, 61},
    {27, 189},
    {30, 221},
    {33, 219},
    {39, 222},
    {41, 186},
    {42, 220},
    {43, 188},
    {44, 191},
    {47, 190},
    {50, 192},
    // editing and modifiers
    {36, 13},
    {48, 9},
    {49, 32},
    {51, 8},
    {53, 27},
    {55, 164},
    {56, 160},
    {57, 20},
    {59, 162},
    {60, 161},
    {62, 163},
    {117, 46},
    // keypad
    {69, 107},
    {75, 111},
    {76, 13},
    {78, 109},
    {82, 96},
    {83, 97},
    {84, 98},
    {85, 99},
    {86, 100},
    {87, 101},
    {88, 102},
    {89, 103},
    {91, 104},
    {92, 105},
    // function keys
    {122, 112},
    {120, 113},
    {99, 114},
    {118, 115},
    {96, 116},
    {97, 117},
    {98, 118},
    {100, 119},
    {101, 120},
    {109, 121},
    {103, 122},
    {111, 123},
    // navigation
    {115, 36},
    {116, 33},
    {119, 35},
    {121, 34},
    {123, 37},
    {124, 39},
    {125, 40},
    {126, 38},
};

// Linear search of k_KeyTable. Returns 0 for any code the table lacks, which is also what the
// procedure is expected to send.
uint32_t ExpectedKey(uint32_t theMac) {
  for (const KeyEntry& e : k_KeyTable) {
    if (e.mac == theMac) return e.key;
  }
  return 0;
}

TEST_F(MacWindowProcTest, EveryMacKeyCodeGivesItsKeyThenItsCharacter) {
  // Codes past the table (128 and up) have no key either.
  for (uint32_t aMac = 0; aMac < 140; ++aMac) {
    SCOPED_TRACE(aMac);
    // Codes below 128 type letters cycling a to z, for example code 27 gives 'b'. Codes 128 and up
    // type the byte 0xE9.
    unsigned char aChar = static_cast<unsigned char>(aMac < 128 ? 'a' + aMac % 26 : 0xE9);
    CarbonEventSource::PostRawKey(kEventRawKeyDown, aMac, aChar, 0);
    CarbonEventSource::PostRawKey(kEventRawKeyUp, aMac, aChar, 0);
    // Each code is posted as a press and then a release. The expected result is key-down, one
    // character, then key-up, all with a null window. Only the press types a character.
    uint32_t aKey = ExpectedKey(aMac);
    // The Mac character code is in the Mac's own set: 0xE9 is \u00C8.
    const uint32_t aTyped = aMac < 128 ? aChar : 0xC8;
    EXPECT_EQ(Pump(), (std::vector<Msg>{{nullptr, WM_KEYDOWN, aKey, 0},
                                        {nullptr, WM_CHAR, aTyped, 0},
                                        {nullptr, WM_KEYUP, aKey, 0}}));
  }
  // Code 24's table entry is 61, and TranslateMacKeyCode agrees with it.
  EXPECT_EQ(TranslateMacKeyCode(24), 61u);  // '=' is its character code, not 187
  // A code far past the table gives 0, not an out-of-range read.
  EXPECT_EQ(TranslateMacKeyCode(1000), 0u);
}

// A press's text gives a character message for each character it holds, as it is; text beyond
// what one event holds, and text of no key, come as presses of no key (key 0).
TEST_F(MacWindowProcTest, APressTypesEveryCharacterOfItsText) {
  const std::string aLong(40, 'a');
  struct Case {
    const char* what;
    std::string text;
    bool isKeyless;
    std::vector<Msg> expected;
  };
  // A long text is split across events. At index kMaxTextUnits a keyless key-down starts the rest.
  // Only a key-down is posted, so the single key-up that closes the list comes from that keyless
  // press and carries key 0.
  std::vector<Msg> aLongTyped = {{nullptr, WM_KEYDOWN, 65, 0}};
  for (int i = 0; i < 40; ++i) {
    if (i == static_cast<int>(CarbonEventSource::kMaxTextUnits))
      aLongTyped.push_back({nullptr, WM_KEYDOWN, 0, 0});
    aLongTyped.push_back({nullptr, WM_CHAR, 'a', 0});
  }
  aLongTyped.push_back({nullptr, WM_KEYUP, 0, 0});
  // Each character of the text gives one WM_CHAR carrying its code point. That includes a code
  // point above 0xFFFF and the two characters of a compose sequence. Cases posted as a key press
  // end with no key-up.
  const Case kCases[] = {
      {"\u00FC", "\xC3\xBC", false, {{nullptr, WM_KEYDOWN, 65, 0}, {nullptr, WM_CHAR, 0xFC, 0}}},
      {"past U+FFFF",
       "\xF0\x9F\x98\x80",
       false,
       {{nullptr, WM_KEYDOWN, 65, 0}, {nullptr, WM_CHAR, 0x1F600, 0}}},
      {"a compose sequence's two characters",
       "\xC2\xB4x",
       false,
       {{nullptr, WM_KEYDOWN, 65, 0}, {nullptr, WM_CHAR, 0xB4, 0}, {nullptr, WM_CHAR, 'x', 0}}},
      {"text of no key",
       "\xE6\x95\xB0",
       true,
       {{nullptr, WM_KEYDOWN, 0, 0}, {nullptr, WM_CHAR, 0x6570, 0}, {nullptr, WM_KEYUP, 0, 0}}},
      {"more than an event holds", aLong, false, aLongTyped},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // PostText posts text with no key. The procedure surrounds it with a key-down and a key-up of
    // key 0.
    if (c.isKeyless) {
      CarbonEventSource::PostText(c.text, 0);
    } else {
      CarbonEventSource::PostRawKey(kEventRawKeyDown, 0, 'a', 0, c.text);
    }
    EXPECT_EQ(Pump(), c.expected);
  }
}

TEST_F(MacWindowProcTest, ModifierChangesBecomeKeyDownsAndUps) {
  struct Step {
    const char* what;
    UInt32 modifiers;
    std::vector<Msg> expected;
  };
  // Each step is compared with the modifiers of the step before, so the steps must run in this
  // order. Command and Option both map to key 18, so adding Option while Command is held sends a
  // second key-down 18, and releasing it sends key-up 18 while Command stays down. Releases are
  // checked as 16, 20, 17 and presses as 16 then 17. A step with no change sends nothing.
  const Step kSteps[] = {
      {"command", cmdKey, {{nullptr, WM_KEYDOWN, 18, 0}}},
      {"then option", cmdKey | optionKey, {{nullptr, WM_KEYDOWN, 18, 0}}},
      {"option released", cmdKey, {{nullptr, WM_KEYUP, 18, 0}}},
      {"command released, shift and control",
       shiftKey | controlKey,
       {{nullptr, WM_KEYUP, 18, 0}, {nullptr, WM_KEYDOWN, 16, 0}, {nullptr, WM_KEYDOWN, 17, 0}}},
      {"caps lock", shiftKey | controlKey | alphaLock, {{nullptr, WM_KEYDOWN, 20, 0}}},
      {"no change", shiftKey | controlKey | alphaLock, {}},
      {"all released",
       0,
       {{nullptr, WM_KEYUP, 16, 0}, {nullptr, WM_KEYUP, 20, 0}, {nullptr, WM_KEYUP, 17, 0}}},
  };
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.what);
    CarbonEventSource::PostModifiersChanged(s.modifiers);
    EXPECT_EQ(Pump(), s.expected);
  }
}

TEST_F(MacWindowProcTest, WindowEventsBecomeWindowMessages) {
  // The content size packed width-low, height-high: 800 | (600 << 16).
  const int32_t aSize = 800 | (600 << 16);
  struct Case {
    UInt32 kind;
    std::vector<Msg> expected;
  };
  // Collapsing gives two messages, deactivation before the minimised size. Every size message
  // carries the current 800 x 600 content.
  const Case kCases[] = {
      {kEventWindowDrawContent, {{mWindow, WM_PAINT, 0, 0}}},
      {kEventWindowActivated, {{mWindow, WM_ACTIVATE, 1, 0}}},
      {kEventWindowDeactivated, {{mWindow, WM_ACTIVATE, 0, 0}}},
      // Minimised: the window loses the keyboard and is sized down to nothing.
      {kEventWindowCollapsed, {{mWindow, WM_ACTIVATE, 0, 0}, {mWindow, WM_SIZE, SIZE_MINIMIZED, aSize}}},
      {kEventWindowExpanded, {{mWindow, WM_SIZE, SIZE_RESTORED, aSize}}},
      {kEventWindowShown, {{mWindow, WM_SHOWWINDOW, 1, 0}}},
      {kEventWindowHidden, {{mWindow, WM_SHOWWINDOW, 0, 0}}},
      {kEventWindowClose, {{mWindow, WM_CLOSE, 0, 0}}},
      {kEventWindowZoomed, {{mWindow, WM_SIZE, SIZE_MAXIMIZED, aSize}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    CarbonEventSource::PostWindowEvent(mWindow, c.kind);
    EXPECT_EQ(Pump(), c.expected);
  }

  MoveWindow(mWindow, 30, 40, false);
  CarbonEventSource::PostBoundsChanged(mWindow, kWindowBoundsChangeOriginChanged);
  // Top in the low half, left in the high half: the rectangle's first two fields.
  EXPECT_EQ(Pump(), (std::vector<Msg>{{mWindow, WM_MOVE, 0, 40 | (30 << 16)}}));
  SizeWindow(mWindow, 640, 480, true);
  CarbonEventSource::PostBoundsChanged(mWindow, kWindowBoundsChangeSizeChanged);
  EXPECT_EQ(Pump(), (std::vector<Msg>{{mWindow, WM_SIZE, 0, 640 | (480 << 16)}}));
  // Flags naming neither a move nor a resize are not handled, so no message is made.
  CarbonEventSource::PostBoundsChanged(mWindow, 0);  // neither: passed on
  EXPECT_TRUE(Pump().empty());
}

TEST_F(MacWindowProcTest, ApplicationEventsAndMessageCommands) {
  // Three application events queued together come back as three messages in posting order, each
  // with a null window.
  CarbonEventSource::PostApplicationEvent(kEventAppDeactivated);
  CarbonEventSource::PostApplicationEvent(kEventAppActivated);
  CarbonEventSource::PostApplicationEvent(kEventAppQuit);
  EXPECT_EQ(Pump(),
            (std::vector<Msg>{
                {nullptr, WM_ACTIVATEAPP, 0, 0}, {nullptr, WM_ACTIVATEAPP, 1, 0}, {nullptr, WM_QUIT, 0, 0}}));

  // The frame timer's command: attributes carry the message.
  EventRef anEvent = nullptr;
  CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, 0, 0, &anEvent);
  // The command ID is the message number. The attributes field must hold the tag
  // MakeOSType("KWMR") for the command to count as a message.
  HICommand aCommand = {WM_TIMER, MakeOSType("KWMR"), {0, 0}};
  SetEventParameter(anEvent, kEventParamDirectObject, typeHICommand, sizeof(aCommand), &aCommand);
  SetEventParameter(anEvent, kEventParamWindowRef, typeWindowRef, sizeof(mWindow), &mWindow);
  // noErr means the handler took the command rather than passing it on.
  EXPECT_EQ(SendEventToEventTarget(anEvent, GetWindowEventTarget(mWindow)), noErr);
  // Only the last record is checked, since the send can record other messages before the timer.
  EXPECT_EQ(gMessages.back(), (Msg{mWindow, WM_TIMER, 0, 0}));
  ReleaseEvent(anEvent);

  // Other commands are not messages.
  gMessages.clear();
  CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, 0, 0, &anEvent);
  aCommand.commandID = MakeOSType("KWMS");
  SetEventParameter(anEvent, kEventParamDirectObject, typeHICommand, sizeof(aCommand), &aCommand);
  // A command ID other than a message number is left unhandled. eventNotHandledErr lets other
  // handlers see it.
  EXPECT_EQ(SendEventToEventTarget(anEvent, GetWindowEventTarget(mWindow)), eventNotHandledErr);
  ReleaseEvent(anEvent);
  EXPECT_TRUE(gMessages.empty());
}

TEST_F(MacWindowProcTest,
       WhileAnotherApplicationIsInFrontOnlyDeactivationTheWindowsStateAndACloseRequestPass) {
  // Same packed 800 x 600 content size as in the window-events test.
  const int32_t aSize = 800 | (600 << 16);
  // From here until the activation, the mouse press, the key press and the draw request are
  // dropped. The window's deactivation, its hiding, restoring and showing, and the close request
  // still pass. The mouse release after activation passes again.
  CarbonEventSource::PostApplicationEvent(kEventAppDeactivated);
  CarbonEventSource::PostMouse(mWindow, kEventMouseDown, 5, 5, 1, 1, 0);
  CarbonEventSource::PostRawKey(kEventRawKeyDown, 0, 'a', 0);
  CarbonEventSource::PostWindowEvent(mWindow, kEventWindowDrawContent);
  CarbonEventSource::PostWindowEvent(mWindow, kEventWindowDeactivated);
  // A window minimised, hidden, shown and restored while another has the keyboard.
  CarbonEventSource::PostWindowEvent(mWindow, kEventWindowHidden);
  CarbonEventSource::PostWindowEvent(mWindow, kEventWindowExpanded);
  CarbonEventSource::PostWindowEvent(mWindow, kEventWindowShown);
  // Closed from a task bar, or before the window has the keyboard back from an alert.
  CarbonEventSource::PostWindowEvent(mWindow, kEventWindowClose);
  CarbonEventSource::PostApplicationEvent(kEventAppActivated);
  CarbonEventSource::PostMouse(mWindow, kEventMouseUp, 5, 5, 1, 1, 0);
  EXPECT_EQ(Pump(), (std::vector<Msg>{{nullptr, WM_ACTIVATEAPP, 0, 0},
                                      {mWindow, WM_ACTIVATE, 0, 0},
                                      {mWindow, WM_SHOWWINDOW, 0, 0},
                                      {mWindow, WM_SIZE, SIZE_RESTORED, aSize},
                                      {mWindow, WM_SHOWWINDOW, 1, 0},
                                      {mWindow, WM_CLOSE, 0, 0},
                                      {nullptr, WM_ACTIVATEAPP, 1, 0},
                                      {mWindow, WM_LBUTTONUP, 0, MakeMouseLParam(5, 5)}}));
}

TEST_F(MacWindowProcTest, CursorHidesOverTheContentOnlyWhenAsked) {
  // With enforcement on and the cursor asked hidden, each mouse move decides visibility from the
  // global pointer against the window.
  SetAutoEnforceCursor(true);
  ShowCursor(false);
  struct Case {
    const char* what;
    int h, v;
    bool visible;
  };
  // The content spans 100..900 across and 80..680 down, so (150, 100) is inside it. At (150, 70)
  // the pointer is above the content top of 80, over the title bar. At (50, 100) it is left of the
  // window.
  const Case kCases[] = {
      {"over the content", 150, 100, false},
      {"over the title bar", 150, 70, true},
      {"beside the window", 50, 100, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Scripted().SetGlobalMouse(c.h, c.v);
    CarbonEventSource::PostMouse(mWindow, kEventMouseMoved, 1, 1, 0, 0, 0);
    Pump();
    // The move's own coordinates (1, 1) are the same every time. Only the scripted global pointer
    // differs between cases.
    EXPECT_EQ(CGCursorIsVisible() != 0, c.visible);
  }
  // Once the cursor is asked shown, it stays visible even over the content.
  ShowCursor(true);
  Scripted().SetGlobalMouse(150, 100);
  CarbonEventSource::PostMouse(mWindow, kEventMouseMoved, 1, 1, 0, 0, 0);
  Pump();
  EXPECT_TRUE(CGCursorIsVisible());
  ShowCursor(false);
  SetAutoEnforceCursor(false);  // turning it off shows the cursor again
  EXPECT_TRUE(g_CursorShouldBeVisible);
}

TEST_F(MacWindowProcTest, TheLoadingThreadsMadeUpMoveReachesTheWindowWhereItWasMade) {
  // It is made with the screen position alone, 10 pixels below the pointer; the window's content
  // starts at (100, 80) of the screen.
  Scripted().SetGlobalMouse(300, 250);
  // RecordingApp comes from the test doubles. Its window is pointed at the test window so the
  // made-up move is addressed there.
  RecordingApp anApp;
  anApp.mWindow = mWindow;
  // The thread is joined before pumping, so its move is already queued when Pump runs.
  anApp.StartLoadingThread();
  anApp.WaitForLoadingThread();
  // The window-relative point is the screen point less the content origin: x = 300 - 100 = 200,
  // and y = 250 + 10 - 80 = 180.
  EXPECT_EQ(Pump(), (std::vector<Msg>{{mWindow, WM_MOUSEMOVE, 0, MakeMouseLParam(200, 180)}}));
}

// An application whose shutdown keeps its user's work as the game does, writing theLog: a quit
// request may come while it does so (an alert it shows pumps events).
class KeepingApp : public Tesk::TeskAppBase {
 public:
  KeepingApp(std::string theLog, std::string theName) : mLog(std::move(theLog)), mName(std::move(theName)) {}
  // Runs a quit request in the middle of shutdown. The log shows whether control came back to
  // write "kept".
  void ShutdownHook() override {
    Write(mName + ": begin");
    // The application is passed as the handler's reference constant, as an installed handler would
    // receive it.
    HandleQuitApplication(nullptr, nullptr, reinterpret_cast<SRefCon>(this));
    Write(mName + ": kept");
  }
  void Write(const std::string& theLine) {
    // Each line is opened for append and closed again, so it is on disk before any forced exit.
    // Exit status 5 marks a log that could not be opened, distinct from the 0 the test expects.
    FILE* f = std::fopen(mLog.c_str(), "a");
    if (f == nullptr) std::_Exit(5);
    std::fprintf(f, "%s\n", theLine.c_str());
    std::fclose(f);
  }
  std::string mLog;
  std::string mName;
};

// What the child wrote before it ended tells where the forced exit came: the exit status alone
// would be 0 whether it came before the work was kept or after.
TEST(HandleQuitApplicationDeathTest, ASecondQuitEndsTheProcessOnlyOnceTheWorkIsKept) {
  // The log lives in its own temporary folder, so it is empty before the child writes.
  const std::string aLog = TeskTest::MakeTempDir("second-quit") + "/log.txt";
  // Runs in a child process. The expected log shows three things. A quit arriving during shutdown
  // returns, so "kept" is written. The first quit after shutdown returns, so "shut down" is
  // written. The next quit ends the process with status 0 before "not ended". Reaching _Exit(4)
  // would fail the status check.
  EXPECT_EXIT(
      {
        // An application that an earlier quit ended does not make the next one's first quit a
        // second.
        {
          KeepingApp anEnded(aLog, "ended");
          HandleQuitApplication(nullptr, nullptr, reinterpret_cast<SRefCon>(&anEnded));
        }
        KeepingApp anApp(aLog, "app");
        HandleQuitApplication(nullptr, nullptr, reinterpret_cast<SRefCon>(&anApp));
        anApp.Write("shut down");
        HandleQuitApplication(nullptr, nullptr, reinterpret_cast<SRefCon>(&anApp));
        anApp.Write("not ended");
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(0), "");
  // The ended application's own shutdown ran fully, and "not ended" is missing, so the second quit
  // of anApp ended the process.
  EXPECT_EQ(TeskTest::ReadFile(aLog), "ended: begin\nended: kept\napp: begin\napp: kept\nshut down\n");
}

}  // namespace
