// The SDL back end on SDL's dummy video driver: SDL events pushed in come out as Carbon events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/carbon/AppleEvents.h"
#include "platform/carbon/CarbonEventSource.h"
#include "platform/carbon/CarbonWindows.h"
#include "platform/carbon/OpaqueWindowPtr.h"
#include "platform/carbon/backend/SdlBackend.h"

namespace {

// One dequeued Carbon event, with its class and kind read at once. The fixture owns mEvent and
// releases it on the next call to Take.
struct Received {
  UInt32 mClass;
  UInt32 mKind;
  EventRef mEvent;
};

class SdlBackendTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so every test shares one back end. The driver variable is set
  // before the back end is made, so it is already in place whenever SDL's video starts.
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SetCarbonBackend(std::make_unique<SdlBackend>());
  }
  void SetUp() override {
    // The Rect is in QuickDraw order (top, left, bottom, right), so the window starts 800 wide and
    // 600 tall at left 40, top 50.
    Rect aBounds = {50, 40, 650, 840};
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, 0, &aBounds, &mWindow), noErr);
    ShowWindow(mWindow);
    // Drains what showing the window produced, so each test starts with an empty queue.
    Take();  // whatever showing the window produced
  }
  void TearDown() override {
    // Releases the last batch a test took and drains anything it left behind, before the window
    // goes.
    Take();
    DisposeWindow(mWindow);
  }
  // Every event now waiting, after SDL's queue has been turned into Carbon events.
  std::vector<Received> Take() {
    // The EventRefs returned by the previous call are released here, so they are valid only until
    // the next Take. The vector returned is a copy of mReceived.
    for (Received& r : mReceived) ReleaseEvent(r.mEvent);
    mReceived.clear();
    EventRef anEvent = nullptr;
    // With no wait and pull set to true, each event is removed as it is read. The loop ends on the
    // first status other than noErr, which happens once the queue is empty.
    while (ReceiveNextEvent(0, nullptr, kEventDurationNoWait, true, &anEvent) == noErr) {
      mReceived.push_back({GetEventClass(anEvent), GetEventKind(anEvent), anEvent});
    }
    return mReceived;
  }
  // Events pushed with this id are routed by the back end to mWindow.
  Uint32 WindowId() { return SDL_GetWindowID(SdlBackend::SdlWindowOf(mWindow)); }
  void PushWindowEvent(Uint8 theEvent, int theData1 = 0, int theData2 = 0) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    e.window.event = theEvent;
    e.window.data1 = theData1;
    e.window.data2 = theData2;
    SDL_PushEvent(&e);
  }
  void PushKey(Uint32 theType, SDL_Scancode theScancode, SDL_Keycode theKey, Uint16 theMod,
               const char* theText = nullptr) {
    SDL_Event e = {};
    e.type = theType;
    e.key.windowID = WindowId();
    e.key.state = theType == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = theScancode;
    e.key.keysym.sym = theKey;
    e.key.keysym.mod = theMod;
    SDL_PushEvent(&e);
    // The text event goes after its key down, in the order SDL sends a typed key, and the back end
    // folds it into that key down.
    if (theText != nullptr) {
      SDL_Event t = {};
      t.type = SDL_TEXTINPUT;
      t.text.windowID = WindowId();
      // Copying at most size less one leaves the last byte zero from the {} initializer, so the
      // text stays terminated.
      std::strncpy(t.text.text, theText, sizeof(t.text.text) - 1);
      SDL_PushEvent(&t);
    }
  }
  template <typename T>
  T Param(const Received& theEvent, OSType theName) {
    T aValue{};
    EXPECT_EQ(
        GetEventParameter(theEvent.mEvent, theName, typeWildCard, nullptr, sizeof(aValue), nullptr, &aValue),
        noErr);
    return aValue;
  }

  // The text a key event carries, as UTF-16 units; empty when it carries none.
  static std::u16string Text(const Received& theEvent) {
    char16_t aUnits[CarbonEventSource::kMaxTextUnits];
    ByteCount aSize = 0;
    if (GetEventParameter(theEvent.mEvent, kEventParamKeyUnicodes, typeUnicodeText, nullptr, sizeof(aUnits),
                          &aSize, aUnits) != noErr)
      return std::u16string();
    // aSize is a count of bytes, so it is halved to give UTF-16 units.
    return std::u16string(aUnits, aSize / sizeof(char16_t));
  }

  WindowRef mWindow = nullptr;
  std::vector<Received> mReceived;
};

TEST_F(SdlBackendTest, WindowEventsBecomeCarbonWindowEvents) {
  struct Case {
    Uint8 sdl;
    UInt32 carbonClass;
    UInt32 carbonKind;
  };
  const Case kCases[] = {
      {SDL_WINDOWEVENT_EXPOSED, kEventClassWindow, kEventWindowDrawContent},
      {SDL_WINDOWEVENT_HIDDEN, kEventClassWindow, kEventWindowHidden},
      {SDL_WINDOWEVENT_SHOWN, kEventClassWindow, kEventWindowShown},
      {SDL_WINDOWEVENT_CLOSE, kEventClassWindow, kEventWindowClose},
      {SDL_WINDOWEVENT_MAXIMIZED, kEventClassWindow, kEventWindowZoomed},
      {SDL_WINDOWEVENT_MINIMIZED, kEventClassWindow, kEventWindowCollapsed},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(int(c.sdl));
    PushWindowEvent(c.sdl);
    std::vector<Received> aGot = Take();
    // Each of these SDL window events yields exactly one Carbon event aimed at mWindow.
    ASSERT_EQ(aGot.size(), 1u);
    EXPECT_EQ(aGot[0].mClass, c.carbonClass);
    EXPECT_EQ(aGot[0].mKind, c.carbonKind);
    EXPECT_EQ(Param<WindowRef>(aGot[0], kEventParamDirectObject), mWindow);
  }
  // Minimizing changes the window's own state, not only the event stream.
  EXPECT_TRUE(IsWindowCollapsed(mWindow));

  // Focus is news for the application and the window alike.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  std::vector<Received> aGot = Take();
  // One SDL focus loss yields two Carbon events: the application's deactivation first, then the
  // window's.
  ASSERT_EQ(aGot.size(), 2u);
  EXPECT_EQ(aGot[0].mClass, kEventClassApplication);
  EXPECT_EQ(aGot[0].mKind, kEventAppDeactivated);
  EXPECT_EQ(aGot[1].mKind, kEventWindowDeactivated);
}

TEST_F(SdlBackendTest, MovesAndResizesUpdateTheBoundsOnce) {
  PushWindowEvent(SDL_WINDOWEVENT_MOVED, 100, 120);
  PushWindowEvent(SDL_WINDOWEVENT_MOVED, 100, 120);  // an echo: no second event
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
  std::vector<Received> aGot = Take();
  // The repeated move names bounds the window already has, so three SDL events give two Carbon
  // events.
  ASSERT_EQ(aGot.size(), 2u);
  EXPECT_EQ(aGot[0].mKind, kEventWindowBoundsChanged);
  EXPECT_EQ(Param<UInt32>(aGot[0], kEventParamAttributes), kWindowBoundsChangeOriginChanged);
  EXPECT_EQ(Param<UInt32>(aGot[1], kEventParamAttributes), kWindowBoundsChangeSizeChanged);
  // The content region moves to (100, 120) and takes a size of 640 by 480, so right is 100 + 640 =
  // 740 and bottom is 120 + 480 = 600.
  Rect aContent;
  GetWindowBounds(mWindow, kWindowContentRgn, &aContent);
  EXPECT_EQ(aContent.left, 100);
  EXPECT_EQ(aContent.top, 120);
  EXPECT_EQ(aContent.right, 740);
  EXPECT_EQ(aContent.bottom, 600);
}

TEST_F(SdlBackendTest, MouseButtonsClicksAndWheel) {
  SDL_Event e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = WindowId();
  e.button.button = SDL_BUTTON_RIGHT;
  // The right button comes out as Carbon's secondary button, and SDL's click count of 2 carries
  // over unchanged.
  e.button.clicks = 2;
  e.button.x = 30;
  e.button.y = 40;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = WindowId();
  // Motion while the left button is held becomes a drag, not a plain move.
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = 31;
  e.motion.y = 41;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = WindowId();
  // The wheel's y is passed through as the delta, so -1 stays -1.
  e.wheel.y = -1;
  SDL_PushEvent(&e);

  std::vector<Received> aGot = Take();
  ASSERT_EQ(aGot.size(), 3u);
  EXPECT_EQ(aGot[0].mKind, kEventMouseDown);
  EXPECT_EQ(Param<EventMouseButton>(aGot[0], kEventParamMouseButton), kEventMouseButtonSecondary);
  EXPECT_EQ(Param<UInt32>(aGot[0], kEventParamClickCount), 2u);
  HIPoint aPoint = Param<HIPoint>(aGot[0], kEventParamWindowMouseLocation);
  EXPECT_EQ(aPoint.x, 30.0f);
  EXPECT_EQ(aPoint.y, 40.0f);
  EXPECT_EQ(Param<WindowRef>(aGot[0], kEventParamWindowRef), mWindow);
  EXPECT_EQ(aGot[1].mKind, kEventMouseDragged);
  EXPECT_EQ(aGot[2].mKind, kEventMouseWheelMoved);
  EXPECT_EQ(Param<SInt32>(aGot[2], kEventParamMouseWheelDelta), -1);
}

TEST_F(SdlBackendTest, KeysCarryTheirTextAndModifiersReportTheirState) {
  // A Shift press yields a modifiers-changed event rather than a key down, and its release in the
  // fourth push reports modifiers of 0.
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_LSHIFT, "Q");
  PushKey(SDL_KEYUP, SDL_SCANCODE_Q, SDLK_q, KMOD_LSHIFT);
  PushKey(SDL_KEYUP, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_E, SDLK_e, 0, "\xC3\xA9");  // é from a dead key
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, 0);

  std::vector<Received> aGot = Take();
  // Six key events give six Carbon events, because the text events add none of their own.
  ASSERT_EQ(aGot.size(), 6u);
  EXPECT_EQ(aGot[0].mKind, kEventRawKeyModifiersChanged);
  EXPECT_EQ(Param<UInt32>(aGot[0], kEventParamKeyModifiers), UInt32(shiftKey));
  EXPECT_EQ(aGot[1].mKind, kEventRawKeyDown);
  // 12 is the Mac key code the back end gives Q.
  EXPECT_EQ(Param<UInt32>(aGot[1], kEventParamKeyCode), 12u);
  EXPECT_EQ(Param<unsigned char>(aGot[1], kEventParamKeyMacCharCodes), 'Q');
  EXPECT_EQ(Text(aGot[1]), u"Q");
  EXPECT_EQ(aGot[2].mKind, kEventRawKeyUp);
  EXPECT_EQ(aGot[3].mKind, kEventRawKeyModifiersChanged);
  EXPECT_EQ(Param<UInt32>(aGot[3], kEventParamKeyModifiers), 0u);
  // The dead key's é carries 0x8E, the same byte the Mac Roman test expects for U+00E9.
  EXPECT_EQ(Param<unsigned char>(aGot[4], kEventParamKeyMacCharCodes), 0x8E);
  EXPECT_EQ(Text(aGot[4]), u"\u00E9");
  EXPECT_EQ(Param<UInt32>(aGot[5], kEventParamKeyCode), 36u);
  EXPECT_EQ(Param<unsigned char>(aGot[5], kEventParamKeyMacCharCodes), 13);
  // Return has the character code 13 but carries no text, because no text event followed it.
  EXPECT_EQ(Text(aGot[5]), u"");
}

// What a press types, whatever the layout: its text as it is, beyond the Mac character set too;
// a shortcut's press its key's character code alone, its text gone with it; and text that came
// without a press of a known key, as a press and release of no key.
TEST_F(SdlBackendTest, APressTypesTheTextOfItsLayout) {
  struct Case {
    const char* what;
    SDL_Scancode scancode;  // SDL_SCANCODE_UNKNOWN: the text alone
    SDL_Keycode key;
    Uint16 mod;
    const char* text;
    unsigned char macChar;
    std::u16string typed;
  };
  // 0xFC is a layout character with no named SDL keycode, and it still gets a Mac character code
  // of 0x9F. Where the text has no Mac byte, as with Ł, the character code is expected to be the
  // key's letter raised by Shift, 'L'.
  const Case kCases[] = {
      {"a German \u00FC key", SDL_SCANCODE_LEFTBRACKET, 0xFC, 0, "\xC3\xBC", 0x9F, u"\u00FC"},
      {"AltGr's @ on a German Q", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, "@", '@', u"@"},
      {"a Polish \u0141, which the Mac set lacks", SDL_SCANCODE_L, SDLK_l, KMOD_RALT | KMOD_LSHIFT,
       "\xC5\x81", 'L', u"\u0141"},
      {"Alt and V, the paste", SDL_SCANCODE_V, SDLK_v, KMOD_LALT, "v", 'v', u""},
      {"Alt, Shift and V", SDL_SCANCODE_V, SDLK_v, KMOD_LALT | KMOD_LSHIFT, "V", 'V', u""},
      {"text of no known key", SDL_SCANCODE_UNKNOWN, 0, 0, "\xC5\x91\xE6\x95\xB0\xF0\x9F\x98\x80", 0,
       u"\u0151\u6570\U0001F600"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    if (c.scancode == SDL_SCANCODE_UNKNOWN) {
      SDL_Event t = {};
      t.type = SDL_TEXTINPUT;
      std::strncpy(t.text.text, c.text, sizeof(t.text.text) - 1);
      SDL_PushEvent(&t);
    } else {
      PushKey(SDL_KEYDOWN, c.scancode, c.key, c.mod, c.text);
    }
    const std::vector<Received> aGot = Take();
    // Text with no key behind it comes out as a down and an up, both with kNoMacKey.
    ASSERT_EQ(aGot.size(), c.scancode == SDL_SCANCODE_UNKNOWN ? 2u : 1u);
    EXPECT_EQ(aGot[0].mKind, kEventRawKeyDown);
    EXPECT_EQ(Text(aGot[0]), c.typed);
    if (c.scancode == SDL_SCANCODE_UNKNOWN) {
      EXPECT_EQ(Param<UInt32>(aGot[0], kEventParamKeyCode), CarbonEventSource::kNoMacKey);
      EXPECT_EQ(aGot[1].mKind, kEventRawKeyUp);
      EXPECT_EQ(Param<UInt32>(aGot[1], kEventParamKeyCode), CarbonEventSource::kNoMacKey);
    } else {
      EXPECT_EQ(Param<unsigned char>(aGot[0], kEventParamKeyMacCharCodes), c.macChar);
    }
  }
}

TEST_F(SdlBackendTest, RepeatsAreDroppedWithTheirText) {
  SDL_Event e = {};
  e.type = SDL_KEYDOWN;
  e.key.windowID = WindowId();
  // A repeat is dropped, and so is the text event that follows it, leaving the queue empty.
  e.key.repeat = 1;
  e.key.keysym.scancode = SDL_SCANCODE_A;
  e.key.keysym.sym = SDLK_a;
  SDL_PushEvent(&e);
  SDL_Event t = {};
  t.type = SDL_TEXTINPUT;
  std::strcpy(t.text.text, "a");
  SDL_PushEvent(&t);
  EXPECT_TRUE(Take().empty());
}

TEST_F(SdlBackendTest, QuitBecomesTheQuitAppleEvent) {
  SDL_Event e = {};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  std::vector<Received> aGot = Take();
  ASSERT_EQ(aGot.size(), 1u);
  EventRecord aRecord;
  // SDL's quit becomes a high-level event whose message holds the Apple event class.
  ASSERT_TRUE(ConvertEventRefToEventRecord(aGot[0].mEvent, &aRecord));
  EXPECT_EQ(aRecord.message, kCoreEventClass);
}

}  // namespace
