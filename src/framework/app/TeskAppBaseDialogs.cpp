// Open dialogs by id, the named texts, and the system alerts.
#include <algorithm>

#include "app/TeskAppBase.h"
#include "core/MacUtils.h"
#include "display/DDInterface.h"
#include "widgets/Dialog.h"
#include "widgets/WidgetManager.h"

namespace Tesk {

// Builds the dialog without registering it; DoDialog and AddDialog put it in the map, list and
// widget manager.
Dialog* TeskAppBase::NewDialog(int theDialogId, bool isModal, const TeskString& theDialogHeader,
                               const TeskString& theDialogLines, const TeskString& theDialogFooter,
                               int theButtonMode) {
  return new Dialog(nullptr, nullptr, theDialogId, isModal, theDialogHeader, theDialogLines, theDialogFooter,
                    theButtonMode);
}

// Any dialog already open under this id is removed and queued for deletion first.
Dialog* TeskAppBase::DoDialog(int theDialogId, bool isModal, const TeskString& theDialogHeader,
                              const TeskString& theDialogLines, const TeskString& theDialogFooter,
                              int theButtonMode) {
  KillDialog(theDialogId);
  Dialog* aDialog =
      NewDialog(theDialogId, isModal, theDialogHeader, theDialogLines, theDialogFooter, theButtonMode);
  AddDialog(theDialogId, aDialog);
  return aDialog;
}

// Returns null when no dialog is registered under the id.
Dialog* TeskAppBase::GetDialog(int theDialogId) {
  auto anIt = mDialogMap.find(theDialogId);
  return anIt == mDialogMap.end() ? nullptr : anIt->second;
}

void TeskAppBase::AddDialog(int theDialogId, Dialog* theDialog) {
  KillDialog(theDialogId);
  // A dialog with no size yet is centred horizontally at half the app's width, a fifth of the way
  // down, with the height it asks for at that width. For an 800x600 app that gives x 200, y 120,
  // width 400.
  if (theDialog->mWidth == 0) {
    int aWidth = mWidth / 2;
    theDialog->Resize((mWidth - aWidth) / 2, mHeight / 5, aWidth, theDialog->GetPreferredHeight(aWidth));
  }
  mDialogMap.insert({theDialogId, theDialog});
  mDialogList.push_back(theDialog);
  if (mWidgetManager != nullptr) mWidgetManager->AddWidget(theDialog);
  // Each modal dialog added here is matched by one ModalClose and RemoveBaseModal in KillDialog.
  if (theDialog->IsModal()) {
    if (mWidgetManager != nullptr) mWidgetManager->AddBaseModal(theDialog);
    ModalOpen();
  }
}

void TeskAppBase::AddDialog(Dialog* theDialog) { AddDialog(theDialog->mId, theDialog); }

// Returns false when no dialog has this id. The widget leaves the manager if either flag is set.
// Deletion goes through SafeDeleteWidget, so a dialog closed from its own button handler lives
// until the safe-delete list is processed.
bool TeskAppBase::KillDialog(int theDialogId, bool removeWidget, bool deleteWidget) {
  auto anIt = mDialogMap.find(theDialogId);
  if (anIt == mDialogMap.end()) return false;
  Dialog* aDialog = anIt->second;
  auto aListIt = std::find(mDialogList.begin(), mDialogList.end(), aDialog);
  if (aListIt != mDialogList.end()) mDialogList.erase(aListIt);
  mDialogMap.erase(anIt);
  if (mWidgetManager != nullptr && (removeWidget || deleteWidget)) mWidgetManager->RemoveWidget(aDialog);
  if (aDialog->IsModal()) {
    ModalClose();
    if (mWidgetManager != nullptr) mWidgetManager->RemoveBaseModal(aDialog);
  }
  if (deleteWidget) SafeDeleteWidget(aDialog);
  return true;
}

bool TeskAppBase::KillDialog(int theDialogId) { return KillDialog(theDialogId, true, true); }

bool TeskAppBase::KillDialog(Dialog* theDialog) { return KillDialog(theDialog->mId); }

int TeskAppBase::GetDialogCount() { return static_cast<int>(mDialogMap.size()); }

// Both hooks do nothing here; AddDialog and KillDialog call them once for each modal dialog.
void TeskAppBase::ModalOpen() {}
void TeskAppBase::ModalClose() {}

// Yes and No become ordinary button ids offset from the dialog id by 2000 and 3000, so Yes on
// dialog 5 is button 2005. Other buttons are ignored.
void TeskAppBase::DialogButtonPress(int theDialogId, int theButtonId) {
  if (theButtonId == Dialog::ID_YES) {
    ButtonPress(theDialogId + 2000);
  } else if (theButtonId == Dialog::ID_NO) {
    ButtonPress(theDialogId + 3000);
  }
}

void TeskAppBase::DialogButtonDepress(int theDialogId, int theButtonId) {
  if (theButtonId == Dialog::ID_YES) {
    ButtonDepress(theDialogId + 2000);
  } else if (theButtonId == Dialog::ID_NO) {
    ButtonDepress(theDialogId + 3000);
  }
}

// A missing id yields the default and adds nothing to the table.
TeskString TeskAppBase::GetString(const std::string& theId, const TeskString& theDefault) {
  auto anIt = mStringProperties.find(theId);
  return anIt == mStringProperties.end() ? theDefault : anIt->second;
}

void TeskAppBase::SetString(const std::string& theId, const TeskString& theValue) {
  mStringProperties[theId] = theValue;
}

// Every key and modifier is marked released, so no key is left held from before the alert.
void TeskAppBase::ClearKeysDown() {
  if (mWidgetManager != nullptr) {
    for (bool& aDown : mWidgetManager->mKeyDown) aDown = false;
  }
  mCtrlDown = false;
  mAltDown = false;
}

// Input that arrives while a full-screen alert is up is neither queued nor handled.
void TeskAppBase::BeginPopup() {
  // In a physical window nothing is done. In full screen the display flips to the GDI surface so
  // the system alert can be seen, and mNoDefer is set.
  if (mIsPhysWindowed) return;
  if (mDDInterface != nullptr && mDDInterface->mDirectDraw != nullptr)
    mDDInterface->mDirectDraw->FlipToGDISurface();
  mNoDefer = true;
}

void TeskAppBase::EndPopup() {
  // mNoDefer is reset only in full screen, mirroring BeginPopup. Time spent in the alert is
  // dropped from the update accumulator rather than caught up.
  if (!mIsPhysWindowed) mNoDefer = false;
  ClearUpdateBacklog(false);
  ClearKeysDown();
  // Buttons released while the alert had the pointer never reached the widgets.
  if (mWidgetManager != nullptr && mWidgetManager->mDownButtons != 0) mWidgetManager->DoMouseUps();
}

int TeskAppBase::MsgBox(const std::string& theText, const std::string& theTitle, int theFlags) {
  // A screen saver shows no alert: the text is logged and 1 is returned.
  if (mIsScreenSaver) {
    LogScreenSaverError(theText);
    return 1;
  }
  BeginPopup();
  int aResult = MessageBoxW(mWindow, theText.c_str(), theTitle.c_str(), static_cast<uint32_t>(theFlags));
  EndPopup();
  return aResult;
}

int TeskAppBase::MsgBox(const TeskString& theText, const TeskString& theTitle, int theFlags) {
  if (mIsScreenSaver) {
    LogScreenSaverError(TeskStringToUtf8(theText));
    return 1;
  }
  BeginPopup();
  // Alerts take the system's 8-bit text, UTF-8, whole: a path of any length or script shows as it is.
  int aResult = MessageBoxW(mWindow, TeskStringToUtf8(theText).c_str(), TeskStringToUtf8(theTitle).c_str(),
                            static_cast<uint32_t>(theFlags));
  EndPopup();
  return aResult;
}

void TeskAppBase::Popup(const std::string& theString) {
  if (mIsScreenSaver) {
    LogScreenSaverError(theString);
    return;
  }
  BeginPopup();
  // During shutdown no alert is shown, though BeginPopup and EndPopup still run.
  if (!mShutdown) {
    // The title is the FATAL_ERROR string if one has been set, else the built-in text.
    std::string aTitle = TeskStringToUtf8(GetString("FATAL_ERROR", L"FATAL ERROR"));
    MessageBoxW(mWindow, theString.c_str(), aTitle.c_str(), MB_ICONHAND);
  }
  EndPopup();
}

void TeskAppBase::Popup(const TeskString& theString) {
  if (mIsScreenSaver) {
    LogScreenSaverError(TeskStringToUtf8(theString));
    return;
  }
  BeginPopup();
  if (!mShutdown) MessageBoxW(mWindow, TeskStringToUtf8(theString).c_str(), "FATAL ERROR", MB_ICONHAND);
  EndPopup();
}

}  // namespace Tesk
