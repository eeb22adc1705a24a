#include "platform/alerts/backend/SdlAlertBackend.h"

#include <SDL.h>

#include <vector>

DialogItemIndex SdlAlertBackend::Show(const AlertRequest& theRequest) {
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
  aData.message = theRequest.mExplanation.c_str();
  aData.numbuttons = static_cast<int>(aButtons.size());
  aData.buttons = aButtons.data();
  // The owner is the box's parent: the window manager then keeps the box above the window and
  // hands the box the focus when the player clicks the window, which would otherwise take the
  // keyboard and cover the box while the game waits on it.
  aData.window = static_cast<SDL_Window*>(theRequest.mOwner);
  int aPressed = -1;
  if (SDL_ShowMessageBox(&aData, &aPressed) != 0) {
    // A parent the message box cannot use (another video driver's window) still leaves a box.
    aData.window = nullptr;
    if (theRequest.mOwner == nullptr || SDL_ShowMessageBox(&aData, &aPressed) != 0)
      return mFallback->Show(theRequest);
  }
  // Closing the box without a button counts as the cancel button, or the default one.
  if (aPressed < 1) return anEscapeItem;
  return static_cast<DialogItemIndex>(aPressed);
}
