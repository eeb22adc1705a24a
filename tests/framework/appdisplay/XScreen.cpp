/*
 * Loads libX11 with dlopen on first use and reaches it only through a table of function pointers.
 * Each public function opens a connection of its own, does one job and closes it before returning:
 * reading a pixel, the screen or a window, finding a window by name, checking whether one is
 * viewable, reading its transient-for owner, or sending it a close request or a key. Functions
 * that look at other clients' windows go through OwnDisplay. Its error handler, installed once per
 * process, drops errors on the calling thread's own connection and passes every other connection's
 * errors to the handler that was there before.
 */
#include "XScreen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "support/Waits.h"

namespace XScreen {

namespace {

// Entry points are looked up by name one at a time, so any of them may be null on its own; callers
// check Ok or HasWindows before using the ones those cover.
struct Api {
  void* mLib = nullptr;
  Display* (*mOpenDisplay)(const char*) = nullptr;
  int (*mCloseDisplay)(Display*) = nullptr;
  Window (*mDefaultRootWindow)(Display*) = nullptr;
  XImage* (*mGetImage)(Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long,
                       int) = nullptr;
  Atom (*mInternAtom)(Display*, const char*, Bool) = nullptr;
  Status (*mSendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
  int (*mFlush)(Display*) = nullptr;
  Status (*mGetGeometry)(Display*, Drawable, Window*, int*, int*, unsigned int*, unsigned int*, unsigned int*,
                         unsigned int*) = nullptr;
  Status (*mQueryTree)(Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
  int (*mGetWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                            unsigned long*, unsigned char**) = nullptr;
  Status (*mGetTransientForHint)(Display*, Window, Window*) = nullptr;
  KeySym (*mStringToKeysym)(const char*) = nullptr;
  KeyCode (*mKeysymToKeycode)(Display*, KeySym) = nullptr;
  int (*mFree)(void*) = nullptr;
  Status (*mGetWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
  XErrorHandler (*mSetErrorHandler)(XErrorHandler) = nullptr;

  Api() {
    // RTLD_LOCAL keeps these symbols out of the global namespace; when the library cannot be
    // loaded every pointer stays null and Ok is false.
    mLib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (mLib == nullptr) return;
    mOpenDisplay = reinterpret_cast<decltype(mOpenDisplay)>(dlsym(mLib, "XOpenDisplay"));
    mCloseDisplay = reinterpret_cast<decltype(mCloseDisplay)>(dlsym(mLib, "XCloseDisplay"));
    mDefaultRootWindow = reinterpret_cast<decltype(mDefaultRootWindow)>(dlsym(mLib, "XDefaultRootWindow"));
    mGetImage = reinterpret_cast<decltype(mGetImage)>(dlsym(mLib, "XGetImage"));
    mInternAtom = reinterpret_cast<decltype(mInternAtom)>(dlsym(mLib, "XInternAtom"));
    mSendEvent = reinterpret_cast<decltype(mSendEvent)>(dlsym(mLib, "XSendEvent"));
    mFlush = reinterpret_cast<decltype(mFlush)>(dlsym(mLib, "XFlush"));
    mGetGeometry = reinterpret_cast<decltype(mGetGeometry)>(dlsym(mLib, "XGetGeometry"));
    mQueryTree = reinterpret_cast<decltype(mQueryTree)>(dlsym(mLib, "XQueryTree"));
    mGetWindowProperty = reinterpret_cast<decltype(mGetWindowProperty)>(dlsym(mLib, "XGetWindowProperty"));
    mGetTransientForHint =
        reinterpret_cast<decltype(mGetTransientForHint)>(dlsym(mLib, "XGetTransientForHint"));
    mStringToKeysym = reinterpret_cast<decltype(mStringToKeysym)>(dlsym(mLib, "XStringToKeysym"));
    mKeysymToKeycode = reinterpret_cast<decltype(mKeysymToKeycode)>(dlsym(mLib, "XKeysymToKeycode"));
    mFree = reinterpret_cast<decltype(mFree)>(dlsym(mLib, "XFree"));
    mGetWindowAttributes =
        reinterpret_cast<decltype(mGetWindowAttributes)>(dlsym(mLib, "XGetWindowAttributes"));
    mSetErrorHandler = reinterpret_cast<decltype(mSetErrorHandler)>(dlsym(mLib, "XSetErrorHandler"));
  }
  // Needs everything Ok needs, plus the tree, property, key and attribute calls and the
  // error-handler setter that OwnDisplay installs through.
  bool HasWindows() const {
    return Ok() && mQueryTree != nullptr && mGetWindowProperty != nullptr &&
           mGetTransientForHint != nullptr && mStringToKeysym != nullptr && mKeysymToKeycode != nullptr &&
           mFree != nullptr && mSetErrorHandler != nullptr && mGetWindowAttributes != nullptr;
  }
  // The minimum checked before reading a pixel or the screen, or before sending a close request.
  bool Ok() const { return mOpenDisplay != nullptr && mGetImage != nullptr && mSendEvent != nullptr; }
};

Api& X() {
  // A function-local static, so the library is loaded once, on the first call from any thread, and
  // the language makes that first construction race-free.
  static Api sApi;
  return sApi;
}

// Each thread records only its own open OwnDisplay connection, so two threads reading windows at
// once do not overwrite each other's entry.
thread_local Display* tOwnDisplay = nullptr;
XErrorHandler sOthersHandler = nullptr;

int IgnoreOwnErrors(Display* theDisplay, XErrorEvent* theError) {
  // Returning 0 drops the error, so Xlib's default handler, which would end the process, is never
  // reached for this connection.
  if (theDisplay == tOwnDisplay) return 0;
  // Errors on any other connection go to the saved handler, or are dropped when there was none.
  return sOthersHandler != nullptr ? sOthersHandler(theDisplay, theError) : 0;
}

// A connection of the caller's own for looking at other clients' windows: one that goes while it is
// looked at (a box closing) is no error of the program's, and Xlib's default handler would end it.
// Errors on every other connection (SDL's) go to the handler that was there before.
class OwnDisplay {
 public:
  OwnDisplay() {
    static std::once_flag sInstalled;
    // call_once keeps a second OwnDisplay from saving IgnoreOwnErrors itself as the previous
    // handler, which would make it forward to itself.
    std::call_once(sInstalled, [] {
      if (X().mSetErrorHandler != nullptr) sOthersHandler = X().mSetErrorHandler(IgnoreOwnErrors);
    });
    // A null name makes Xlib use the DISPLAY variable; a failed open leaves mDisplay and
    // tOwnDisplay null, which callers check through Get.
    mDisplay = X().mOpenDisplay(nullptr);
    tOwnDisplay = mDisplay;
  }
  ~OwnDisplay() {
    // Closing waits for the server's last replies, errors among them.
    if (mDisplay != nullptr) X().mCloseDisplay(mDisplay);
    // Cleared only after closing, so errors that arrive while the connection closes are still
    // recognised as its own.
    tOwnDisplay = nullptr;
  }
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;
  Display* Get() const { return mDisplay; }

 private:
  Display* mDisplay = nullptr;
};

// theWindow's name as its WM_NAME holds it, whatever its encoding (a message box's is UTF-8).
std::string NameOf(Display* theDisplay, Window theWindow) {
  Atom aType = 0;
  int aFormat = 0;
  unsigned long aCount = 0, aLeft = 0;
  unsigned char* aValue = nullptr;
  std::string aName;
  // The length 1024 is counted in 32-bit units, so at most 4096 bytes of the name are read; a
  // property of any type is accepted.
  if (X().mGetWindowProperty(theDisplay, theWindow, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &aType,
                             &aFormat, &aCount, &aLeft, &aValue) == Success &&
      aValue != nullptr) {
    // Only 8-bit data is kept, as raw bytes; for that format aCount is the number of bytes, and
    // any other format leaves the name empty.
    if (aFormat == 8) aName.assign(reinterpret_cast<const char*>(aValue), aCount);
    X().mFree(aValue);
  }
  return aName;
}

// The first window under theTop (theTop included) named theName; 0 when there is none.
Window FindNamed(Display* theDisplay, Window theTop, const std::string& theName) {
  // Depth-first, the window itself before its children, and the search stops at the first match.
  if (NameOf(theDisplay, theTop) == theName) return theTop;
  Window aRoot = 0, aParent = 0;
  Window* aChildren = nullptr;
  unsigned int aCount = 0;
  // A failed tree query ends that branch with 0, and its error is dropped because the query goes
  // over the caller's OwnDisplay.
  if (X().mQueryTree(theDisplay, theTop, &aRoot, &aParent, &aChildren, &aCount) == 0) return 0;
  Window aFound = 0;
  for (unsigned int i = 0; i < aCount && aFound == 0; ++i)
    aFound = FindNamed(theDisplay, aChildren[i], theName);
  // The children list is freed after the loop, also when the loop stopped early at a match.
  if (aChildren != nullptr) X().mFree(aChildren);
  return aFound;
}

}  // namespace

uint32_t ReadScreenPixel(int x, int y) {
  if (!X().Ok()) return 0xFFFFFFFFu;
  Display* aDisplay = X().mOpenDisplay(nullptr);
  if (aDisplay == nullptr) return 0xFFFFFFFFu;
  uint32_t aPixel = 0xFFFFFFFFu;
  XImage* anImage = X().mGetImage(aDisplay, X().mDefaultRootWindow(aDisplay), x, y, 1, 1, AllPlanes, ZPixmap);
  if (anImage != nullptr) {
    // XGetPixel and XDestroyImage are Xutil macros that call through the image's own function
    // pointers, so they need no entry in the table; masking to 24 bits means a real pixel can
    // never equal the 0xFFFFFFFF failure value.
    aPixel = static_cast<uint32_t>(XGetPixel(anImage, 0, 0)) & 0xFFFFFFu;
    XDestroyImage(anImage);
  }
  X().mCloseDisplay(aDisplay);
  return aPixel;
}

bool ShowsSoon(int x, int y, uint32_t theColor, int theTolerance, uint32_t* theLast) {
  uint32_t aPixel = 0;
  // Compares blue, green and red separately; for 0x102030 against 0x112030 with tolerance 2 only
  // red differs, by 1, so the pixel counts as near.
  auto isNear = [&] {
    for (int aShift = 0; aShift < 24; aShift += 8) {
      const int a = static_cast<int>((aPixel >> aShift) & 0xFF),
                b = static_cast<int>((theColor >> aShift) & 0xFF);
      if (std::abs(a - b) > theTolerance) return false;
    }
    return true;
  };
  // Each try reads the pixel afresh over a new connection until the colour is near or the wait
  // gives up.
  const bool isShown = TeskTest::WaitFor([&] {
    aPixel = ReadScreenPixel(x, y);
    return isNear();
  });
  // Written whether or not the colour was seen, so a failed wait can still report what was on the
  // screen.
  if (theLast != nullptr) *theLast = aPixel;
  return isShown;
}

namespace {

// theDrawable's picture through theDisplay, as ReadScreen and ReadWindow give it.
bool ReadDrawable(Display* theDisplay, Drawable theDrawable, std::vector<uint32_t>* thePixels, int* theWidth,
                  int* theHeight) {
  Window aParent = 0;
  int x = 0, y = 0;
  unsigned int aWidth = 0, aHeight = 0, aBorder = 0, aDepth = 0;
  // The drawable's own size sets the image's size; a failed geometry query returns false before
  // anything is written.
  if (X().mGetGeometry(theDisplay, theDrawable, &aParent, &x, &y, &aWidth, &aHeight, &aBorder, &aDepth) == 0)
    return false;
  XImage* anImage = X().mGetImage(theDisplay, theDrawable, 0, 0, aWidth, aHeight, AllPlanes, ZPixmap);
  if (anImage == nullptr) return false;
  // Resized only once the image exists, and computed in size_t so width times height does not
  // overflow int; on any failure the outputs stay as they were.
  thePixels->resize(static_cast<size_t>(aWidth) * aHeight);
  for (unsigned int j = 0; j < aHeight; ++j)
    for (unsigned int i = 0; i < aWidth; ++i)
      (*thePixels)[static_cast<size_t>(j) * aWidth + i] =
          static_cast<uint32_t>(XGetPixel(anImage, static_cast<int>(i), static_cast<int>(j))) & 0xFFFFFFu;
  XDestroyImage(anImage);
  *theWidth = static_cast<int>(aWidth);
  *theHeight = static_cast<int>(aHeight);
  return true;
}

}  // namespace

bool ReadScreen(std::vector<uint32_t>* thePixels, int* theWidth, int* theHeight) {
  if (!X().Ok() || X().mGetGeometry == nullptr) return false;
  Display* aDisplay = X().mOpenDisplay(nullptr);
  if (aDisplay == nullptr) return false;
  // Uses a plain connection, not OwnDisplay, so errors on it are not dropped.
  const bool isRead =
      ReadDrawable(aDisplay, X().mDefaultRootWindow(aDisplay), thePixels, theWidth, theHeight);
  X().mCloseDisplay(aDisplay);
  return isRead;
}

bool ReadWindow(unsigned long theWindow, std::vector<uint32_t>* thePixels, int* theWidth, int* theHeight) {
  // mGetGeometry is checked on its own because HasWindows does not cover it.
  if (!X().HasWindows() || X().mGetGeometry == nullptr) return false;
  // A window that is not shown, or goes meanwhile, has no picture: no error of the program's.
  OwnDisplay aDisplay;
  return aDisplay.Get() != nullptr && ReadDrawable(aDisplay.Get(), theWindow, thePixels, theWidth, theHeight);
}

// Asks the window to close, as a window manager does when its close box is clicked.
bool RequestClose(unsigned long theWindow) {
  // Only Ok is checked here; OwnDisplay installs its handler only when the setter was found.
  if (!X().Ok()) return false;
  // The window may be gone by the time the request comes.
  OwnDisplay aDisplay;
  if (aDisplay.Get() == nullptr) return false;
  XEvent anEvent{};
  // A WM_PROTOCOLS client message carrying the WM_DELETE_WINDOW atom in its first data word and a
  // timestamp in its second, the form a window manager uses for a close request.
  anEvent.xclient.type = ClientMessage;
  anEvent.xclient.window = theWindow;
  anEvent.xclient.message_type = X().mInternAtom(aDisplay.Get(), "WM_PROTOCOLS", False);
  anEvent.xclient.format = 32;
  anEvent.xclient.data.l[0] = static_cast<long>(X().mInternAtom(aDisplay.Get(), "WM_DELETE_WINDOW", False));
  anEvent.xclient.data.l[1] = CurrentTime;
  // With no event mask the event goes to the client that created the window; the result says only
  // that the event was sent, not that the window closed.
  bool aSent = X().mSendEvent(aDisplay.Get(), theWindow, False, NoEventMask, &anEvent) != 0;
  // Flushes so the request leaves now rather than waiting in Xlib's buffer.
  X().mFlush(aDisplay.Get());
  return aSent;
}

unsigned long FindWindowNamed(const std::string& theName) {
  if (!X().HasWindows()) return 0;
  OwnDisplay aDisplay;
  if (aDisplay.Get() == nullptr) return 0;
  // Starts at the root, so a client window inside a window manager's frame is still reached
  // through the frame.
  return FindNamed(aDisplay.Get(), X().mDefaultRootWindow(aDisplay.Get()), theName);
}

bool IsShown(unsigned long theWindow) {
  if (!X().HasWindows()) return false;
  OwnDisplay aDisplay;
  XWindowAttributes anAttributes{};
  return aDisplay.Get() != nullptr &&
         X().mGetWindowAttributes(aDisplay.Get(), theWindow, &anAttributes) != 0 &&
         anAttributes.map_state == IsViewable;
}

unsigned long TransientFor(unsigned long theWindow) {
  if (!X().HasWindows()) return 0;
  OwnDisplay aDisplay;
  Window anOwner = 0;
  // Zero when the connection failed or the window has no WM_TRANSIENT_FOR hint.
  if (aDisplay.Get() == nullptr || X().mGetTransientForHint(aDisplay.Get(), theWindow, &anOwner) == 0)
    return 0;
  return anOwner;
}

bool SendKey(unsigned long theWindow, const char* theKey) {
  if (!X().HasWindows()) return false;
  OwnDisplay aDisplay;
  if (aDisplay.Get() == nullptr) return false;
  XEvent anEvent{};
  XKeyEvent& aKey = anEvent.xkey;
  aKey.display = aDisplay.Get();
  aKey.window = theWindow;
  aKey.root = X().mDefaultRootWindow(aDisplay.Get());
  aKey.time = CurrentTime;
  aKey.x = aKey.y = aKey.x_root = aKey.y_root = 1;
  aKey.same_screen = True;
  // An unknown key name gives no keysym and so keycode 0, which sets isSent false; the
  // short-circuit in the loop then sends nothing.
  aKey.keycode = X().mKeysymToKeycode(aDisplay.Get(), X().mStringToKeysym(theKey));
  bool isSent = aKey.keycode != 0;
  // One event struct is reused: only its type and the mask it is sent with change between press
  // and release.
  for (const int aType : {KeyPress, KeyRelease}) {
    aKey.type = aType;
    isSent = isSent && X().mSendEvent(aDisplay.Get(), theWindow, True,
                                      aType == KeyPress ? KeyPressMask : KeyReleaseMask, &anEvent) != 0;
  }
  X().mFlush(aDisplay.Get());
  return isSent;
}

bool Available() { return X().Ok(); }

unsigned long XWindowOf(SDL_Window* theWindow) {
  SDL_SysWMinfo anInfo;
  // SDL_GetWindowWMInfo requires the version field that this macro fills in before the call.
  SDL_VERSION(&anInfo.version);
  // Also 0 when the window runs under a video subsystem other than X11.
  if (theWindow == nullptr || !SDL_GetWindowWMInfo(theWindow, &anInfo) || anInfo.subsystem != SDL_SYSWM_X11)
    return 0;
  return anInfo.info.x11.window;
}

}  // namespace XScreen
