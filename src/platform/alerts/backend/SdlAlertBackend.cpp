#include "platform/alerts/backend/SdlAlertBackend.h"

#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/alerts/AlertLines.h"

namespace {

// The widest line of a box, in characters: some 500 pixels in the X library's box font, so that a
// box fits an 800-pixel screen with room to spare.
constexpr size_t k_boxColumns = 72;

typedef int (*IOErrorHandler)(void* theDisplay);

// The process that shows boxes; each box is a process forked from it.
pid_t sShowingProcess = 0;
IOErrorHandler sPreviousIOError = nullptr;

// Xlib meets a display that has gone (the player logged out, a remote display dropped) with
// exit(), which runs the program's static destructors. In a box's own process, a fork of the
// program, those wait for ever on what the program's other threads held at the fork (the cursor
// thread's condition variable): that process leaves at once instead, and the program hears of a
// box that could not be shown. The program itself meets it as it always has.
int LeaveOnLostDisplay(void* theDisplay) {
  if (getpid() != sShowingProcess) _exit(1);
  return sPreviousIOError != nullptr ? sPreviousIOError(theDisplay) : 0;
}

// Set while the main thread shows a box: a process forked then is the box's.
std::atomic<bool> sShowingBox{false};

// The box's process goes with the program, however the program ends: killed when it has gone, and
// ended by an interrupt or a termination as a program is (SDL's handlers, which it inherits, only
// queue a quit that nothing in the box reads), so no box is left on the screen with no game.
void TieBoxToTheProgram() {
  if (!sShowingBox.load()) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != sShowingProcess) _exit(1);  // gone before the tie was made
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
}

// Once, before the first box: the X library is SDL's own (it loads it by this name), so its
// handler is the one the box's process inherits.
void HandleLostDisplayInBoxes() {
  static std::once_flag sOnce;
  std::call_once(sOnce, [] {
    sShowingProcess = getpid();
    pthread_atfork(nullptr, nullptr, TieBoxToTheProgram);
    void* aLibrary = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (aLibrary == nullptr) return;  // no X: SDL shows its boxes some other way, or none
    typedef IOErrorHandler (*SetIOErrorHandler)(IOErrorHandler);
    auto aSet = reinterpret_cast<SetIOErrorHandler>(dlsym(aLibrary, "XSetIOErrorHandler"));
    if (aSet == nullptr) return;
    sPreviousIOError = aSet(LeaveOnLostDisplay);
  });
}

bool IsMainThread() { return gettid() == getpid(); }

}  // namespace

DialogItemIndex SdlAlertBackend::Show(const AlertRequest& theRequest) {
  // SDL's box is a process forked from this one. A fork takes every lock as it stands, and the
  // box's process needs the X library's: were another thread opening or using an X connection at
  // that moment, the box would wait for ever on a lock nobody is left to release. So boxes come
  // from the main thread alone, and no other thread of the program uses X (the loading and
  // cursor threads never do); an alert from another thread is shown by the fallback.
  if (!IsMainThread()) return mFallback->Show(theRequest);
  HandleLostDisplayInBoxes();
  const DialogItemIndex anEscapeItem =
      theRequest.mCancelItem != 0 ? theRequest.mCancelItem : theRequest.mDefaultItem;
  std::vector<SDL_MessageBoxButtonData> aButtons;
  for (size_t i = 0; i < theRequest.mButtons.size(); ++i) {
    SDL_MessageBoxButtonData aButton = {};
    aButton.buttonid = static_cast<int>(i + 1);
    aButton.text = theRequest.mButtons[i].c_str();
    if (aButton.buttonid == theRequest.mDefaultItem) aButton.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    // Escape answers as closing the box does: the cancel button, or the default one.
    if (aButton.buttonid == anEscapeItem) aButton.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    aButtons.push_back(aButton);
  }
  SDL_MessageBoxData aData = {};
  switch (theRequest.mType) {
    case kAlertStopAlert:
      aData.flags = SDL_MESSAGEBOX_ERROR;
      break;
    case kAlertCautionAlert:
      aData.flags = SDL_MESSAGEBOX_WARNING;
      break;
    default:
      aData.flags = SDL_MESSAGEBOX_INFORMATION;
      break;
  }
  aData.title = theRequest.mMessage.c_str();
  const std::string aMessage = WrapAlertLines(theRequest.mExplanation, k_boxColumns);
  aData.message = aMessage.c_str();
  aData.numbuttons = static_cast<int>(aButtons.size());
  aData.buttons = aButtons.data();
  // The owner is the box's parent: the window manager then keeps the box above the window and
  // hands the box the focus when the player clicks the window, which would otherwise take the
  // keyboard and cover the box while the game waits on it.
  aData.window = static_cast<SDL_Window*>(theRequest.mOwner);
  int aPressed = -1;
  sShowingBox = true;
  int aShown = SDL_ShowMessageBox(&aData, &aPressed);
  // A box whose process was ended from outside (an interrupt of the program's whole group) is not
  // shown again: SDL says so in these words.
  const bool isBoxEnded = aShown != 0 && std::strstr(SDL_GetError(), "msgbox child process") != nullptr;
  if (aShown != 0 && !isBoxEnded && theRequest.mOwner != nullptr) {
    // A parent the message box cannot use (another video driver's window) still leaves a box.
    aData.window = nullptr;
    aShown = SDL_ShowMessageBox(&aData, &aPressed);
  }
  sShowingBox = false;
  if (aShown != 0) return mFallback->Show(theRequest);
  // Closing the box without a button counts as the cancel button, or the default one.
  if (aPressed < 1) return anEscapeItem;
  return static_cast<DialogItemIndex>(aPressed);
}
