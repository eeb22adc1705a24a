/*
 * Turns SDL input and window events into Carbon events posted through CarbonEventSource, and
 * carries a window record's title, visibility, bounds and stacking over to its SDL window.
 * PumpEvents drains SDL's queue into Translate, which hands window and keyboard events to
 * TranslateWindowEvent and TranslateKey. Every event is matched to a record through its SDL window
 * ID, and events for windows without a record are dropped. Moves and resizes reported by SDL are
 * written into the record before the bounds-changed event is posted. The class also supplies the
 * pointer position, cursors created lazily per slot, and clipboard text, and PumpEvents and
 * CreateNativeWindow do nothing when the video subsystem failed to start.
 */
#include "platform/carbon/backend/SdlBackend.h"

#include <cstdio>
#include <string>

#include "platform/alerts/StandardAlert.h"
#include "platform/carbon/CarbonEventSource.h"
#include "platform/carbon/OpaqueWindowPtr.h"
#include "platform/carbon/backend/SdlKeyMap.h"
#include "platform/coreservices/MacRoman.h"
#include "platform/coreservices/Utf8.h"

namespace {

// Goes from ID to SDL window to record; null when SDL knows no such ID or no record holds that
// window.
WindowRef WindowOfId(Uint32 theId) { return FindWindowByNative(SDL_GetWindowFromID(theId)); }

// The first character of UTF-8 text as a Unicode value; 0 for no text.
uint32_t FirstCodePoint(const char* theText) {
  const std::string aText = theText;
  size_t aPos = 0;
  // Only the first character of the text is decoded; aPos is not used afterwards.
  return aText.empty() ? 0 : NextUtf8Char(aText, &aPos);
}

// The text a key press typed: SDL queues it right behind the press, from the same key event of
// the window system (dead keys and compose sequences included). Takes it into *outText.
bool TakeTextOfPress(SDL_Event* outText) {
  // The queue is peeked across all types first, so text is taken only when it is the very next
  // event. A text event further back stays for a later press. False on an empty queue.
  return SDL_PeepEvents(outText, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
         outText->type == SDL_TEXTINPUT &&
         SDL_PeepEvents(outText, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1;
}

}  // namespace

SdlBackend::SdlBackend() {
  // The program decides what closing its last window means.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A failed start is only reported, and the object is still built, with mVideoReady false.
  mVideoReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!mVideoReady) std::fprintf(stderr, "could not start video: %s\n", SDL_GetError());
}

SdlBackend::~SdlBackend() {
  // Its windows go with the video: no alert may name one of them any more.
  SetAlertOwner(nullptr);
  // Cursors are freed while video is still running, and empty slots are skipped.
  for (SDL_Cursor* aCursor : mCursors) {
    if (aCursor != nullptr) SDL_FreeCursor(aCursor);
  }
  // Quits only what was started, keeping the init and quit calls paired.
  if (mVideoReady) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlBackend::PumpEvents() {
  if (!mVideoReady) return;
  SDL_Event anEvent;
  while (SDL_PollEvent(&anEvent)) Translate(anEvent);
}

void SdlBackend::Translate(const SDL_Event& theEvent) {
  switch (theEvent.type) {
    case SDL_QUIT:
      // The window system's quit request becomes a quit Apple event rather than ending the program
      // here.
      CarbonEventSource::PostAppleEvent(kCoreEventClass, kAEQuitApplication);
      break;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(theEvent.window);
      break;
    case SDL_MOUSEMOTION: {
      WindowRef aWindow = WindowOfId(theEvent.motion.windowID);
      if (aWindow == nullptr) break;
      Uint32 aState = theEvent.motion.state;
      // Any held button makes this a drag. With several held, left wins over right and right over
      // middle; a drag with only other buttons carries button 0.
      UInt32 aKind = aState != 0 ? kEventMouseDragged : kEventMouseMoved;
      EventMouseButton aButton = (aState & SDL_BUTTON_LMASK)   ? kEventMouseButtonPrimary
                                 : (aState & SDL_BUTTON_RMASK) ? kEventMouseButtonSecondary
                                 : (aState & SDL_BUTTON_MMASK) ? kEventMouseButtonTertiary
                                                               : 0;
      // Motion carries click count 0, and modifiers come from SDL's current state rather than from
      // the event.
      CarbonEventSource::PostMouse(aWindow, aKind, theEvent.motion.x, theEvent.motion.y, aButton, 0,
                                   SdlModToMacModifiers(SDL_GetModState()));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      WindowRef aWindow = WindowOfId(theEvent.button.windowID);
      if (aWindow == nullptr) break;
      // Every button other than right and middle, side buttons included, is reported as primary.
      EventMouseButton aButton = theEvent.button.button == SDL_BUTTON_RIGHT    ? kEventMouseButtonSecondary
                                 : theEvent.button.button == SDL_BUTTON_MIDDLE ? kEventMouseButtonTertiary
                                                                               : kEventMouseButtonPrimary;
      CarbonEventSource::PostMouse(
          aWindow, theEvent.type == SDL_MOUSEBUTTONDOWN ? kEventMouseDown : kEventMouseUp, theEvent.button.x,
          theEvent.button.y, aButton, theEvent.button.clicks, SdlModToMacModifiers(SDL_GetModState()));
      break;
    }
    case SDL_MOUSEWHEEL: {
      WindowRef aWindow = WindowOfId(theEvent.wheel.windowID);
      // Wheel motion with y 0, which is horizontal only, is dropped, so only vertical scrolling is
      // forwarded.
      if (aWindow == nullptr || theEvent.wheel.y == 0) break;
      int x = 0;
      int y = 0;
      // The position is SDL's current mouse state at translation time.
      SDL_GetMouseState(&x, &y);
      // A flipped wheel is negated so that a sign keeps one meaning: flipped y 3 is posted as -3.
      SInt32 aDelta =
          theEvent.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -theEvent.wheel.y : theEvent.wheel.y;
      CarbonEventSource::PostWheel(aWindow, x, y, aDelta, SdlModToMacModifiers(SDL_GetModState()));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(theEvent.key);
      break;
    case SDL_TEXTINPUT:
      // Text without a press of a key SDL knows: an input method's, or a key the window system
      // maps for a moment (as a virtual keyboard types a character the layout lacks).
      CarbonEventSource::PostText(theEvent.text.text, SdlModToMacModifiers(SDL_GetModState()));
      break;
    default:
      break;
  }
}

void SdlBackend::TranslateWindowEvent(const SDL_WindowEvent& theEvent) {
  WindowRef aWindow = WindowOfId(theEvent.windowID);
  if (aWindow == nullptr) return;
  // A reference, so the cases below update the record itself.
  Rect& aContent = aWindow->mContent;
  switch (theEvent.event) {
    case SDL_WINDOWEVENT_SHOWN:
      CarbonEventSource::PostWindowEvent(aWindow, kEventWindowShown);
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      CarbonEventSource::PostWindowEvent(aWindow, kEventWindowHidden);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      CarbonEventSource::PostWindowEvent(aWindow, kEventWindowDrawContent);
      break;
    case SDL_WINDOWEVENT_MOVED:
      // Our own moves come back here too; only a real change is news.
      if (theEvent.data1 != aContent.left || theEvent.data2 != aContent.top) {
        // Size is kept by using the old left and top before they are replaced: left 10, right 310
        // moved to 100 gives right 400.
        aContent.right = static_cast<int16_t>(theEvent.data1 + (aContent.right - aContent.left));
        aContent.bottom = static_cast<int16_t>(theEvent.data2 + (aContent.bottom - aContent.top));
        aContent.left = static_cast<int16_t>(theEvent.data1);
        aContent.top = static_cast<int16_t>(theEvent.data2);
        CarbonEventSource::PostBoundsChanged(aWindow, kWindowBoundsChangeOriginChanged);
      }
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // Compared with the record's width and height: for left 10 and right 310, width 300 against
      // data1 300 posts nothing.
      if (theEvent.data1 != aContent.right - aContent.left ||
          theEvent.data2 != aContent.bottom - aContent.top) {
        // The top-left corner stays: left 10 with a new width of 400 gives right 410.
        aContent.right = static_cast<int16_t>(aContent.left + theEvent.data1);
        aContent.bottom = static_cast<int16_t>(aContent.top + theEvent.data2);
        CarbonEventSource::PostBoundsChanged(aWindow, kWindowBoundsChangeSizeChanged);
      }
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // The record changes at translation, before the posted event reaches any handler.
      aWindow->mCollapsed = true;
      CarbonEventSource::PostWindowEvent(aWindow, kEventWindowCollapsed);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      // SDL also reports a restore when a window leaves maximized; only a window marked collapsed
      // posts expanded.
      if (aWindow->mCollapsed) {
        aWindow->mCollapsed = false;
        CarbonEventSource::PostWindowEvent(aWindow, kEventWindowExpanded);
      }
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      CarbonEventSource::PostWindowEvent(aWindow, kEventWindowZoomed);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      // Only a request is posted; the window stays until the program disposes of it.
      CarbonEventSource::PostWindowEvent(aWindow, kEventWindowClose);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // Every focus change posts an application event as well as a window event, the application
      // one first.
      CarbonEventSource::PostApplicationEvent(kEventAppActivated);
      CarbonEventSource::PostWindowEvent(aWindow, kEventWindowActivated);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      CarbonEventSource::PostApplicationEvent(kEventAppDeactivated);
      CarbonEventSource::PostWindowEvent(aWindow, kEventWindowDeactivated);
      break;
    default:
      break;
  }
}

void SdlBackend::TranslateKey(const SDL_KeyboardEvent& theEvent) {
  const SDL_Keysym& aKey = theEvent.keysym;
  if (IsSdlModifierKey(aKey.scancode)) {
    // A modifier reports the whole new state, as the Mac does, and never as a raw key.
    if (SdlModToMacModifiers(aKey.mod) != SdlModToMacModifiers(mLastMod)) {
      CarbonEventSource::PostModifiersChanged(SdlModToMacModifiers(aKey.mod));
    }
    // Updated even when nothing was posted, so the next compare starts from the latest state.
    mLastMod = aKey.mod;
    return;
  }
  // Ordinary keys refresh it too, since they carry the current modifier state.
  mLastMod = aKey.mod;
  SDL_Event aText;
  // Only a press takes its text. Taking it here, ahead of the repeat check, keeps Translate from
  // posting the same text again as standalone input.
  const bool hasText = theEvent.type == SDL_KEYDOWN && TakeTextOfPress(&aText);
  // Held keys are not repeated (the framework listens for raw presses only); their text goes too.
  if (theEvent.repeat != 0) return;
  // The code derived from the key stands unless typed text replaces it below.
  unsigned char aChar = SdlKeyToMacCharCode(aKey.sym, aKey.scancode, aKey.mod);
  std::string aTyped;
  // The typed string is filled in only when SdlKeyTypesText accepts the key, its modifiers and the
  // first character; otherwise it stays empty.
  if (hasText && SdlKeyTypesText(aKey.sym, aKey.mod, FirstCodePoint(aText.text.text))) {
    // The text knows the layout, Shift and AltGr; the Mac code keeps what the Mac set has of it.
    aTyped = aText.text.text;
    const unsigned char aMacChar = UnicodeToMacRoman(FirstCodePoint(aText.text.text));
    // A result of 0 leaves the key's own code in place.
    if (aMacChar != 0) aChar = aMacChar;
  }
  CarbonEventSource::PostRawKey(theEvent.type == SDL_KEYDOWN ? kEventRawKeyDown : kEventRawKeyUp,
                                SdlScancodeToMacKeyCode(aKey.scancode), aChar, SdlModToMacModifiers(aKey.mod),
                                aTyped);
}

bool SdlBackend::CreateNativeWindow(WindowRef theWindow) {
  // Without video this returns false, which CreateNewWindow reports as memFullErr.
  if (!mVideoReady) return false;
  const Rect& aContent = theWindow->mContent;
  int aWidth = aContent.right - aContent.left;
  int aHeight = aContent.bottom - aContent.top;
  // Created hidden at the content's position and size with the current title; showing happens
  // later through ApplyVisibility.
  SDL_Window* aWindow = SDL_CreateWindow(theWindow->mTitle.c_str(), aContent.left, aContent.top, aWidth,
                                         aHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (aWindow == nullptr) {
    // Without OpenGL the display reports the failure itself; the window still carries input.
    aWindow = SDL_CreateWindow(theWindow->mTitle.c_str(), aContent.left, aContent.top, aWidth, aHeight,
                               SDL_WINDOW_HIDDEN);
  }
  if (aWindow == nullptr) return false;
  // This link is what FindWindowByNative and WindowOfId match against.
  theWindow->mNative = aWindow;
  return true;
}

void SdlBackend::DestroyNativeWindow(WindowRef theWindow) {
  // Cleared afterwards, so no SDL window ID can lead back to this record.
  if (theWindow->mNative != nullptr) SDL_DestroyWindow(static_cast<SDL_Window*>(theWindow->mNative));
  theWindow->mNative = nullptr;
}

SDL_Window* SdlBackend::SdlWindowOf(WindowRef theWindow) {
  return theWindow != nullptr ? static_cast<SDL_Window*>(theWindow->mNative) : nullptr;
}

void SdlBackend::ApplyTitle(WindowRef theWindow) {
  SDL_SetWindowTitle(SdlWindowOf(theWindow), theWindow->mTitle.c_str());
}

void SdlBackend::ApplyVisibility(WindowRef theWindow) {
  SDL_Window* aWindow = SdlWindowOf(theWindow);
  // Hidden takes precedence over collapsed, and a visible collapsed window is minimized.
  if (!theWindow->mVisible) {
    SDL_HideWindow(aWindow);
  } else if (theWindow->mCollapsed) {
    SDL_MinimizeWindow(aWindow);
  } else {
    SDL_ShowWindow(aWindow);
    // Restores only a minimized window, so a maximized one is not brought back to normal size.
    if (SDL_GetWindowFlags(aWindow) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(aWindow);
  }
}

void SdlBackend::ApplyBounds(WindowRef theWindow) {
  SDL_Window* aWindow = SdlWindowOf(theWindow);
  const Rect& aContent = theWindow->mContent;
  // Position and size both come from the content rectangle, so the title bar lies outside it.
  SDL_SetWindowPosition(aWindow, aContent.left, aContent.top);
  SDL_SetWindowSize(aWindow, aContent.right - aContent.left, aContent.bottom - aContent.top);
}

void SdlBackend::Raise(WindowRef theWindow) { SDL_RaiseWindow(SdlWindowOf(theWindow)); }

Point SdlBackend::GlobalMouse() {
  int x = 0;
  int y = 0;
  // SDL's global position follows the input extension's raw motion, which stops coming after a
  // window under the pointer is replaced (switching between full screen and a window): over one
  // of our windows its own motion events know where the pointer is.
  if (SDL_Window* aWindow = SDL_GetMouseFocus()) {
    int aLeft = 0;
    int aTop = 0;
    SDL_GetWindowPosition(aWindow, &aLeft, &aTop);
    SDL_GetMouseState(&x, &y);
    // Window-relative coordinates plus the window position give global ones. A window at left 100,
    // top 50 with the pointer at 20, 30 gives v 80, h 120.
    return Point{static_cast<int16_t>(aTop + y), static_cast<int16_t>(aLeft + x)};
  }
  // Used only when the pointer is over none of SDL's windows.
  SDL_GetGlobalMouseState(&x, &y);
  return Point{static_cast<int16_t>(y), static_cast<int16_t>(x)};
}

void SdlBackend::SetCursorVisible(bool isVisible) { SDL_ShowCursor(isVisible ? SDL_ENABLE : SDL_DISABLE); }

bool SdlBackend::IsCursorVisible() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

void SdlBackend::SetCursorShape(ThemeCursor theCursor) {
  // Slot 0, the arrow, serves every theme cursor without a case below. Each slot's cursor is
  // created once and reused.
  int aSlot = 0;
  SDL_SystemCursor aShape = SDL_SYSTEM_CURSOR_ARROW;
  switch (theCursor) {
    case kThemeIBeamCursor:
      aSlot = 1;
      aShape = SDL_SYSTEM_CURSOR_IBEAM;
      break;
    case kThemeClosedHandCursor:
      aSlot = 2;
      // The closed hand is shown with SDL's size-all shape.
      aShape = SDL_SYSTEM_CURSOR_SIZEALL;
      break;
    case kThemePointingHandCursor:
      aSlot = 3;
      aShape = SDL_SYSTEM_CURSOR_HAND;
      break;
    case kThemeNotAllowedCursor:
      aSlot = 4;
      aShape = SDL_SYSTEM_CURSOR_NO;
      break;
    default:
      break;
  }
  if (mCursors[aSlot] == nullptr) mCursors[aSlot] = SDL_CreateSystemCursor(aShape);
  // If creation failed, the current cursor stays, and creation is tried again on the next call.
  if (mCursors[aSlot] != nullptr) SDL_SetCursor(mCursors[aSlot]);
}

bool SdlBackend::GetClipboardText(std::string* outText) {
  if (!SDL_HasClipboardText()) return false;
  char* aText = SDL_GetClipboardText();
  if (aText == nullptr) return false;
  // An empty string counts as no text. outText may be null to only ask, and SDL's copy is freed on
  // both paths.
  bool aHasText = aText[0] != '\0';
  if (aHasText && outText != nullptr) *outText = aText;
  SDL_free(aText);
  return aHasText;
}

void SdlBackend::SetClipboardText(const std::string& theText) { SDL_SetClipboardText(theText.c_str()); }

// Empty text is what GetClipboardText then reports as no text.
void SdlBackend::ClearClipboard() { SDL_SetClipboardText(""); }
