/*
 * Turns Carbon window, mouse, keyboard, application and command events into the window messages of
 * a TeskWindowProcPtr (WM_PAINT, WM_SIZE, WM_CHAR and the rest), so one window procedure serves
 * this platform too. MacCreateWindow builds the window and stores the procedure as the user data
 * of GameWndProc on that window, and of GameAppProc on the application the first time only.
 * GameWndProc drops events while the process is in the background, except window state changes,
 * and passes each event class to its handler. GameAppProc forwards activation, quit, and commands
 * whose ID is k_Creator. The modifier flags persist between keyboard events so that modifier
 * changes become key presses and releases, and the cursor flags are read by
 * EnforceCursorVisibility on each event while auto-enforcement is on.
 */
#include "app/MacWindowProc.h"

#include <algorithm>

#include "app/TeskAppBase.h"
#include "platform/carbon/CarbonCursor.h"
#include "platform/carbon/CarbonEventSource.h"
#include "platform/carbon/CarbonWindows.h"
#include "platform/coreservices/MacRoman.h"
#include "platform/coreservices/Utf16.h"

// Indexed by Mac key code; each entry is the key code the window procedure receives in WM_KEYDOWN
// and WM_KEYUP, with 0 where a key has no entry.
const uint32_t TranslatedCodes[128] = {
    65,  83,  68,  70,  72,  71,  90,  88,   // 0-7: A S D F H G Z X
    67,  86,  0,   66,  81,  87,  69,  82,   // 8-15: C V - B Q W E R
    89,  84,  49,  50,  51,  52,  54,  53,   // 16-23: Y T 1 2 3 4 6 5
    61,  57,  55,  189, 56,  48,  221, 79,   // 24-31: = 9 7 - 8 0 ] O
    85,  219, 73,  80,  13,  76,  74,  222,  // 32-39: U [ I P Return L J '
    75,  186, 220, 188, 191, 78,  77,  190,  // 40-47: K ; \ , / N M .
    9,   32,  192, 8,   0,   27,  0,   164,  // 48-55: Tab Space ` Backspace - Escape - Command
    160, 20,  0,   162, 161, 0,   163, 0,    // 56-63: Shift CapsLock - Control RShift - RControl -
    0,   0,   0,   0,   0,   107, 0,   0,    // 64-71: keypad +
    0,   0,   0,   111, 13,  0,   109, 0,    // 72-79: keypad / Enter -
    0,   0,   96,  97,  98,  99,  100, 101,  // 80-87: keypad 0-5
    102, 103, 0,   104, 105, 0,   0,   0,    // 88-95: keypad 6 7 - 8 9
    116, 117, 118, 114, 119, 120, 0,   122,  // 96-103: F5 F6 F7 F3 F8 F9 - F11
    0,   0,   0,   0,   0,   121, 0,   123,  // 104-111: F10 F12
    0,   0,   0,   36,  33,  46,  115, 35,   // 112-119: Home PageUp Delete F4 End
    113, 34,  112, 37,  39,  40,  38,  0,    // 120-127: F2 PageDown F1 Left Right Down Up
};

// While true, each event that reaches GameWndProc or GameAppProc reapplies g_CursorShouldBeVisible
// to the system cursor; set through SetAutoEnforceCursor.
bool g_AutoEnforceCursor = false;
// The wanted visibility, set by ShowCursor; it takes effect only through EnforceCursorVisibility,
// and only while the pointer is over the front window's content.
bool g_CursorShouldBeVisible = true;
// Nonzero makes MacCreateWindow build a window from the custom definition class; zero makes it use
// CreateNewWindow with g_UseWindowClass.
int g_UseCustomWindow = 1;
// Window class for the non-custom path; the plain class gets no close box and no collapse box.
int g_UseWindowClass = kDocumentWindowClass;

namespace {

// Serves as the creator of the window property and as the command ID that GameAppProc turns back
// into a message.
constexpr OSType k_Creator = MakeOSType("KWMR");
constexpr const char* k_CustomWindowClassID = "com.vesperscodex.gloamhollow.gamewindow";

// The count 20 passed to InstallEventHandler in MacCreateWindow must match this array's length.
const EventTypeSpec sMainWndEvents[20] = {
    {kEventClassWindow, kEventWindowBoundsChanged},
    {kEventClassWindow, kEventWindowDrawContent},
    {kEventClassWindow, kEventWindowClose},
    {kEventClassWindow, kEventWindowClosed},
    {kEventClassWindow, kEventWindowZoomed},
    {kEventClassWindow, kEventWindowShown},
    {kEventClassWindow, kEventWindowHidden},
    {kEventClassWindow, kEventWindowActivated},
    {kEventClassWindow, kEventWindowDeactivated},
    {kEventClassWindow, kEventWindowCollapsed},
    {kEventClassWindow, kEventWindowExpanded},
    {kEventClassMouse, kEventMouseDown},
    {kEventClassMouse, kEventMouseUp},
    {kEventClassMouse, kEventMouseMoved},
    {kEventClassMouse, kEventMouseDragged},
    {kEventClassMouse, kEventMouseWheelMoved},
    {kEventClassKeyboard, kEventRawKeyDown},
    {kEventClassKeyboard, kEventRawKeyUp},
    {kEventClassKeyboard, kEventRawKeyModifiersChanged},
    {kEventClassCommand, kEventCommandProcess},
};

// The count 5 passed to InstallEventHandler must match; an application-level mouse move is handled
// nowhere and only gives the cursor check a chance to run.
const EventTypeSpec sAppEvents[5] = {
    {kEventClassApplication, kEventAppActivated}, {kEventClassApplication, kEventAppDeactivated},
    {kEventClassApplication, kEventAppQuit},      {kEventClassMouse, kEventMouseMoved},
    {kEventClassCommand, kEventCommandProcess},
};

// Keeps RegisterAppearanceClient to a single call per process, however many windows are made.
bool sAppearanceRegistered = false;
// The application handler is installed with the first window's procedure; windows made later do
// not replace it.
bool sAppHandlerInstalled = false;

// The modifier state at the last modifier event.
bool wascmdKey = false;
bool wasshiftKey = false;
bool wasalphaLock = false;
bool wasoptionKey = false;
bool wascontrolKey = false;

// The user data is the window procedure pointer that MacCreateWindow stored, cast back.
TeskWindowProcPtr ProcOf(void* theUserData) { return reinterpret_cast<TeskWindowProcPtr>(theUserData); }

// Serial numbers are structures, so SameProcess compares them instead of ==.
bool IsFrontProcess() {
  ProcessSerialNumber aCurrent;
  ProcessSerialNumber aFront;
  Boolean aSame = false;
  GetCurrentProcess(&aCurrent);
  GetFrontProcess(&aFront);
  SameProcess(&aCurrent, &aFront, &aSame);
  return aSame != 0;
}

// Hides the system cursor over the front window's content while the framework wants it hidden.
void EnforceCursorVisibility() {
  // Starts from the wanted state, but the cursor is forced visible when there is no front window,
  // its bounds cannot be read, or the pointer lies outside its content (right and bottom edges
  // excluded).
  bool aShow = g_CursorShouldBeVisible;
  Point aMouse;
  GetGlobalMouse(&aMouse);
  WindowRef aFront = FrontNonFloatingWindow();
  Rect aContent;
  if (aFront == nullptr || GetWindowBounds(aFront, kWindowContentRgn, &aContent) != noErr ||
      aMouse.h < aContent.left || aMouse.h >= aContent.right || aMouse.v < aContent.top ||
      aMouse.v >= aContent.bottom) {
    aShow = true;
  }
  // Calls to hide or show happen only when the actual state differs from the one wanted, so each
  // call matches a real change.
  bool aVisible = CGCursorIsVisible() != 0;
  if (!aShow && aVisible) CGDisplayHideCursor(kCGDirectMainDisplay);
  if (aShow && !aVisible) CGDisplayShowCursor(kCGDirectMainDisplay);
}

// Window events name their window as the direct object; mouse events and command events name it
// under kEventParamWindowRef.
WindowRef WindowParameter(EventRef theEvent, OSType theName) {
  WindowRef aWindow = nullptr;
  GetEventParameter(theEvent, theName, typeWindowRef, nullptr, sizeof(aWindow), nullptr, &aWindow);
  return aWindow;
}

// Width goes in the low 16 bits and height in the high 16 bits: a content area of 800 by 600 gives
// 0x320 | 0x258 << 16 = 0x02580320.
int32_t SizeLParam(WindowRef theWindow) {
  Rect aBounds = {0, 0, 0, 0};
  GetWindowBounds(theWindow, kWindowContentRgn, &aBounds);
  return static_cast<int32_t>((static_cast<uint32_t>(aBounds.right - aBounds.left) & 0xFFFF) |
                              (static_cast<uint32_t>(aBounds.bottom - aBounds.top) << 16));
}

// Changes of the window's state reach the program when it is not the front one too: a window is
// minimised, hidden, shown and restored while another has the keyboard, and closed (from a task
// bar, or while an alert that has just gone still had the keyboard): a way out is never lost.
bool IsWindowStateEvent(UInt32 theKind) {
  return theKind == kEventWindowDeactivated || theKind == kEventWindowCollapsed ||
         theKind == kEventWindowExpanded || theKind == kEventWindowShown || theKind == kEventWindowHidden ||
         theKind == kEventWindowClose;
}

// Kinds not listed here, and bounds changes that neither move nor resize, return
// eventNotHandledErr so the standard handler deals with them.
OSStatus HandleWindowEvent(TeskWindowProcPtr theProc, EventRef theEvent) {
  WindowRef aWindow = WindowParameter(theEvent, kEventParamDirectObject);
  switch (GetEventKind(theEvent)) {
    case kEventWindowDrawContent:
      return theProc(aWindow, WM_PAINT, 0, 0);
    case kEventWindowActivated:
      return theProc(aWindow, WM_ACTIVATE, 1, 0);
    case kEventWindowDeactivated:
      return theProc(aWindow, WM_ACTIVATE, 0, 0);
    case kEventWindowCollapsed:
      // Minimising first reports deactivation and then the minimised size, so the procedure stops
      // treating the window as active before it learns of the new state.
      theProc(aWindow, WM_ACTIVATE, 0, 0);
      return theProc(aWindow, WM_SIZE, SIZE_MINIMIZED, SizeLParam(aWindow));
    case kEventWindowExpanded:
      return theProc(aWindow, WM_SIZE, SIZE_RESTORED, SizeLParam(aWindow));
    case kEventWindowShown:
      return theProc(aWindow, WM_SHOWWINDOW, 1, 0);
    case kEventWindowHidden:
      return theProc(aWindow, WM_SHOWWINDOW, 0, 0);
    case kEventWindowClose:
      return theProc(aWindow, WM_CLOSE, 0, 0);
    case kEventWindowClosed:
      return theProc(aWindow, WM_DESTROY, 0, 0);
    case kEventWindowZoomed:
      return theProc(aWindow, WM_SIZE, SIZE_MAXIMIZED, SizeLParam(aWindow));
    case kEventWindowBoundsChanged: {
      UInt32 anAttributes = 0;
      GetEventParameter(theEvent, kEventParamAttributes, typeUInt32, nullptr, sizeof(anAttributes), nullptr,
                        &anAttributes);
      // A change that both moves and resizes is reported only as WM_MOVE, because the origin test
      // comes first.
      if (anAttributes & kWindowBoundsChangeOriginChanged) {
        Rect aBounds = {0, 0, 0, 0};
        if (GetEventParameter(theEvent, kEventParamCurrentBounds, typeQDRectangle, nullptr, sizeof(aBounds),
                              nullptr, &aBounds) != noErr) {
          // When the event carries no current bounds, the content bounds are read instead.
          GetWindowBounds(aWindow, kWindowContentRgn, &aBounds);
        }
        // The rectangle's first two fields; the receiver reads the bounds itself.
        int32_t aLParam =
            static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(aBounds.top))) |
                                 (static_cast<uint32_t>(static_cast<uint16_t>(aBounds.left)) << 16));
        return theProc(aWindow, WM_MOVE, 0, aLParam);
      }
      if (anAttributes & kWindowBoundsChangeSizeChanged)
        return theProc(aWindow, WM_SIZE, 0, SizeLParam(aWindow));
      return eventNotHandledErr;
    }
    default:
      return eventNotHandledErr;
  }
}

OSStatus HandleMouseEvent(TeskWindowProcPtr theProc, EventRef theEvent) {
  WindowRef aWindow = WindowParameter(theEvent, kEventParamWindowRef);
  HIPoint aWhere = {0, 0};
  GetEventParameter(theEvent, kEventParamWindowMouseLocation, typeHIPoint, nullptr, sizeof(aWhere), nullptr,
                    &aWhere);
  Rect aContent = {0, 0, 0, 0};
  Rect aStructure = {0, 0, 0, 0};
  GetWindowBounds(aWindow, kWindowContentRgn, &aContent);
  GetWindowBounds(aWindow, kWindowStructureRgn, &aStructure);
  // The location counts from the window's structure, title bar included; subtracting the title
  // bar's height gives content coordinates: with a title bar 22 high, y 30 becomes 8.
  float aY = aWhere.y - static_cast<float>(aContent.top - aStructure.top);
  // The title bar belongs to the system.
  if (aY < 0.0f) return eventNotHandledErr;
  // The float coordinates are truncated to int before they are packed.
  const int32_t aLParam = MakeMouseLParam(static_cast<int>(aWhere.x), static_cast<int>(aY));

  UInt32 aModifiers = 0;
  GetEventParameter(theEvent, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof(aModifiers), nullptr,
                    &aModifiers);
  uint32_t aWParam = 0;
  if (aModifiers & controlKey) aWParam |= MK_CONTROL;
  if (aModifiers & shiftKey) aWParam |= MK_SHIFT;

  const UInt32 aKind = GetEventKind(theEvent);
  bool aRight = false;
  // Wheel events carry no button parameter, so the read is skipped and the wheel is never a right
  // press.
  if (aKind != kEventMouseWheelMoved) {
    EventMouseButton aButton = 0;
    GetEventParameter(theEvent, kEventParamMouseButton, typeMouseButton, nullptr, sizeof(aButton), nullptr,
                      &aButton);
    // A control-click counts as a right press, and MK_CONTROL stays set in its wParam.
    aRight = aButton == kEventMouseButtonSecondary || aButton == kEventMouseButtonTertiary ||
             (aButton == kEventMouseButtonPrimary && (aModifiers & controlKey) != 0);
  }
  switch (aKind) {
    case kEventMouseDown: {
      UInt32 aClicks = 0;
      GetEventParameter(theEvent, kEventParamClickCount, typeUInt32, nullptr, sizeof(aClicks), nullptr,
                        &aClicks);
      // Any count of two or more gives a double-click message, so a triple click is reported as a
      // second double click.
      bool aDouble = aClicks >= 2;
      if (aRight)
        return theProc(aWindow, aDouble ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN, aWParam | MK_RBUTTON, aLParam);
      return theProc(aWindow, aDouble ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, aWParam | MK_LBUTTON, aLParam);
    }
    case kEventMouseUp:
      return theProc(aWindow, aRight ? WM_RBUTTONUP : WM_LBUTTONUP, aWParam, aLParam);
    case kEventMouseMoved:
    case kEventMouseDragged:
      return theProc(aWindow, WM_MOUSEMOVE, aWParam, aLParam);
    case kEventMouseWheelMoved: {
      SInt32 aDelta = 0;
      GetEventParameter(theEvent, kEventParamMouseWheelDelta, typeSInt32, nullptr, sizeof(aDelta), nullptr,
                        &aDelta);
      // Each wheel step is worth 120 in the high word: a delta of -1 gives -120, which becomes
      // 0xFF88, while the low word keeps the MK_ flags.
      aWParam |= static_cast<uint32_t>(static_cast<uint16_t>(aDelta * 120)) << 16;
      return theProc(aWindow, WM_MOUSEWHEEL, aWParam, aLParam);
    }
    default:
      return eventNotHandledErr;
  }
}

// Sends a press or a release only when the bit differs from the remembered state and then records
// the new state, so a repeated event with unchanged modifiers sends nothing.
void DiffModifier(TeskWindowProcPtr theProc, UInt32 theModifiers, UInt32 theBit, bool& wasDown,
                  uint32_t theKey) {
  bool aDown = (theModifiers & theBit) != 0;
  if (aDown && !wasDown) theProc(nullptr, WM_KEYDOWN, theKey, 0);
  if (!aDown && wasDown) theProc(nullptr, WM_KEYUP, theKey, 0);
  wasDown = aDown;
}

OSStatus HandleKeyboardEvent(TeskWindowProcPtr theProc, EventRef theEvent) {
  char aChar = 0;
  UInt32 aCode = 0;
  // The single Mac character byte is used only when the event carries no Unicode text.
  GetEventParameter(theEvent, kEventParamKeyMacCharCodes, typeChar, nullptr, sizeof(aChar), nullptr, &aChar);
  GetEventParameter(theEvent, kEventParamKeyCode, typeUInt32, nullptr, sizeof(aCode), nullptr, &aCode);
  switch (GetEventKind(theEvent)) {
    case kEventRawKeyDown: {
      // The key press is sent before the characters it typed.
      theProc(nullptr, WM_KEYDOWN, TranslateMacKeyCode(aCode), 0);
      // The characters the press typed, as they are; a press with no text has its Mac code's.
      UniChar aText[CarbonEventSource::kMaxTextUnits];
      ByteCount aSize = 0;
      if (GetEventParameter(theEvent, kEventParamKeyUnicodes, typeUnicodeText, nullptr, sizeof(aText), &aSize,
                            aText) == noErr &&
          aSize >= sizeof(UniChar)) {
        // aSize is in bytes; it is capped at the buffer size and halved into units, and
        // NextUtf16Char advances aPos by one or two units, so a surrogate pair becomes one
        // WM_CHAR.
        const size_t aCount = std::min<size_t>(aSize, sizeof(aText)) / sizeof(UniChar);
        for (size_t aPos = 0; aPos < aCount;)
          theProc(nullptr, WM_CHAR, NextUtf16Char(aText, aCount, &aPos), 0);
      } else {
        theProc(nullptr, WM_CHAR, MacRomanToUnicode(static_cast<unsigned char>(aChar)), 0);
      }
      break;
    }
    case kEventRawKeyUp:
      theProc(nullptr, WM_KEYUP, TranslateMacKeyCode(aCode), 0);
      break;
    case kEventRawKeyModifiersChanged: {
      UInt32 aModifiers = 0;
      GetEventParameter(theEvent, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof(aModifiers), nullptr,
                        &aModifiers);
      // Each modifier is compared on its own, so when several change at once the procedure gets
      // one message for each, in this order.
      DiffModifier(theProc, aModifiers, cmdKey, wascmdKey, 18);
      DiffModifier(theProc, aModifiers, shiftKey, wasshiftKey, 16);
      DiffModifier(theProc, aModifiers, alphaLock, wasalphaLock, 20);
      DiffModifier(theProc, aModifiers, optionKey, wasoptionKey, 18);
      DiffModifier(theProc, aModifiers, controlKey, wascontrolKey, 17);
      break;
    }
    default:
      break;
  }
  // Menu shortcuts still need the key.
  return eventNotHandledErr;
}

HICommand CommandOf(EventRef theEvent) {
  // Starts zeroed so that the ID GameAppProc compares always has a defined value.
  HICommand aCommand = {0, 0, {0, 0}};
  GetEventParameter(theEvent, kEventParamDirectObject, typeHICommand, nullptr, sizeof(aCommand), nullptr,
                    &aCommand);
  return aCommand;
}

}  // namespace

// Codes of 128 and above fall outside the table and map to 0, like keys that have no entry in it.
uint32_t TranslateMacKeyCode(uint32_t theMacKeyCode) {
  return theMacKeyCode < 128 ? TranslatedCodes[theMacKeyCode] : 0;
}

// Turning enforcement off also sets the wanted state back to visible.
void SetAutoEnforceCursor(bool on) {
  g_AutoEnforceCursor = on;
  if (!on) ShowCursor(true);
}

// Only records the wish; the cursor changes on a later event, and only while auto-enforcement is
// on.
void ShowCursor(bool visible) { g_CursorShouldBeVisible = visible; }

OSStatus GameWndProc(EventHandlerCallRef, EventRef theEvent, void* theUserData) {
  const UInt32 aClass = GetEventClass(theEvent);
  // In the background only the window state changes named by IsWindowStateEvent get through; every
  // other event goes on unhandled.
  if (!IsFrontProcess() && !(aClass == kEventClassWindow && IsWindowStateEvent(GetEventKind(theEvent)))) {
    return eventNotHandledErr;
  }
  // The cursor check runs before dispatch, even for events that then go unhandled.
  if (g_AutoEnforceCursor) EnforceCursorVisibility();
  TeskWindowProcPtr aProc = ProcOf(theUserData);
  if (aClass == kEventClassWindow) return HandleWindowEvent(aProc, theEvent);
  if (aClass == kEventClassMouse) return HandleMouseEvent(aProc, theEvent);
  if (aClass == kEventClassKeyboard) return HandleKeyboardEvent(aProc, theEvent);
  // Commands (the developer command 'KWMS' included: with no debugger there is nothing to stop) go on.
  return eventNotHandledErr;
}

OSStatus GameAppProc(EventHandlerCallRef, EventRef theEvent, void* theUserData) {
  if (g_AutoEnforceCursor && IsFrontProcess()) EnforceCursorVisibility();
  TeskWindowProcPtr aProc = ProcOf(theUserData);
  const UInt32 aClass = GetEventClass(theEvent);
  const UInt32 aKind = GetEventKind(theEvent);
  if (aClass == kEventClassApplication) {
    if (aKind == kEventAppActivated) return aProc(nullptr, WM_ACTIVATEAPP, 1, 0);
    if (aKind == kEventAppDeactivated) return aProc(nullptr, WM_ACTIVATEAPP, 0, 0);
    // WM_QUIT is forwarded, but the event is still returned unhandled, so the quit passes on to
    // the next handler.
    if (aKind == kEventAppQuit) aProc(nullptr, WM_QUIT, 0, 0);
    return eventNotHandledErr;
  }
  if (aClass == kEventClassCommand && aKind == kEventCommandProcess) {
    HICommand aCommand = CommandOf(theEvent);
    // The command's fields carry a message: attributes is the message, menuRef the wParam and the
    // item index the lParam; commands with other IDs go on unhandled.
    if (aCommand.commandID == k_Creator) {
      // A message in a command: the frame timer and SendMessage travel this way.
      return aProc(WindowParameter(theEvent, kEventParamWindowRef), aCommand.attributes,
                   aCommand.menu.menuRef, static_cast<int32_t>(aCommand.menu.menuItemIndex));
    }
  }
  return eventNotHandledErr;
}

bool MacCreateWindow(int x, int y, int width, int height, const char* title, TeskWindowProcPtr windowProc,
                     void*, WindowRef* outWindow) {
  // The menu bar would come from the bundle's nib; this platform has none, so it is skipped.
  *outWindow = nullptr;
  // A Rect is top, left, bottom, right; each coordinate is narrowed to 16 bits.
  Rect aBounds = {static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(y + height),
                  static_cast<int16_t>(x + width)};
  WindowRef aWindow = nullptr;
  OSStatus aStatus;
  if (g_UseCustomWindow) {
    if (!sAppearanceRegistered) {
      RegisterAppearanceClient();
      sAppearanceRegistered = true;
    }
    const WindowDefSpec aSpec = {kWindowDefObjectClass, k_CustomWindowClassID};
    aStatus = CreateCustomWindow(
        &aSpec, kDocumentWindowClass,
        kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute | kWindowStandardHandlerAttribute, &aBounds,
        &aWindow);
  } else {
    // The plain class gets only the standard handler; every other class also gets close and
    // collapse boxes.
    WindowAttributes anAttributes =
        static_cast<WindowClass>(g_UseWindowClass) == kPlainWindowClass
            ? kWindowStandardHandlerAttribute
            : kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute | kWindowStandardHandlerAttribute;
    aStatus = CreateNewWindow(static_cast<WindowClass>(g_UseWindowClass), anAttributes, &aBounds, &aWindow);
  }
  // No window is a failure the caller must hear about.
  if (aStatus != noErr || aWindow == nullptr) return false;

  UInt32 aTransparent = 0;
  // Each window gets a property of value 0 under the creator code.
  SetWindowProperty(aWindow, k_Creator, MakeOSType("TRNS"), sizeof(aTransparent), &aTransparent);
  void* aData = reinterpret_cast<void*>(windowProc);
  // The procedure pointer becomes the handler's user data, and ProcOf recovers it for every event.
  InstallEventHandler(GetWindowEventTarget(aWindow), GameWndProc, 20, sMainWndEvents, aData, nullptr);
  if (!sAppHandlerInstalled) {
    InstallEventHandler(GetApplicationEventTarget(), GameAppProc, 5, sAppEvents, aData, nullptr);
    sAppHandlerInstalled = true;
  }
  // A null title becomes an empty one.
  SetWindowTitleWithCString(aWindow, title != nullptr ? title : "");
  *outWindow = aWindow;
  // The creation record's address would not fit the 32-bit lParam, and nothing reads it.
  windowProc(aWindow, WM_CREATE, 0, 0);
  return true;
}

OSErr HandleQuitApplication(const AppleEvent*, AppleEvent*, SRefCon theRefcon) {
  auto* anApp = reinterpret_cast<Tesk::TeskAppBase*>(theRefcon);
  // A second request while this run is already ending forces the way out of a shutdown that
  // hangs, but only once the application has kept its user's work: a request that comes while it
  // does so (an alert it shows pumps events) leaves the shutdown to go on. An application made
  // after an earlier one has ended starts afresh.
  if (anApp->mShutdown) {
    if (anApp->mShutdownHookDone) ExitToShell();
    return noErr;
  }
  // A first request starts Shutdown; every path returns noErr, and ExitToShell is the only place
  // here that ends the process directly.
  anApp->Shutdown();
  return noErr;
}
