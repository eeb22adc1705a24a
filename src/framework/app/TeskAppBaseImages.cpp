// The set of live images, shared images, deferred widget deletion, display-mode switches and
// the focus bookkeeping.
#include <memory>

#include "core/AutoCrit.h"
#include "core/MTAutoDisallowRand.h"
#include "core/MacUtils.h"
#include "app/TeskAppBase.h"
#include "app/TeskAppBaseShared.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/MemoryImage.h"
#include "platform/carbon/CarbonWindows.h"
#include "platform/carbonwindow/CarbonWindow.h"
#include "resources/ImageLib.h"
#include "resources/ImageLibImage.h"
#include "sound/SoundManager.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

namespace Tesk {

// Each thread has its own copy. GetSharedImage clears it before a load and passes the value back
// through its is8Bit argument.
thread_local bool TeskAppBase::s_is8Bit = false;

// Without a display interface this falls back to mNoDisplayLock, so callers always have a lock to
// take.
CritSect& TeskAppBase::GetDisplayLock() {
  return mDDInterface != nullptr ? mDDInterface->mCritSect : mNoDisplayLock;
}

void TeskAppBase::AddMemoryImage(MemoryImage* theImage) {
  AutoCrit aLock(GetDisplayLock());
  mMemoryImageSet.insert(theImage);
}

// An image that is not in the set is ignored, so Remove3DData runs only for a registered image.
void TeskAppBase::RemoveMemoryImage(MemoryImage* theImage) {
  AutoCrit aLock(GetDisplayLock());
  auto anIt = mMemoryImageSet.find(theImage);
  if (anIt == mMemoryImageSet.end()) return;
  mMemoryImageSet.erase(anIt);
  Remove3DData(theImage);
}

void TeskAppBase::Remove3DData(MemoryImage* theImage) {
  if (mDDInterface != nullptr) mDDInterface->Remove3DData(theImage);
}

NativeDisplay* TeskAppBase::GetNativeDisplay() { return mDDInterface; }

// The loading thread adds and removes images while these run, so they walk the set under the lock.
void TeskAppBase::ReInitImages() {
  AutoCrit aLock(GetDisplayLock());
  for (MemoryImage* anImage : mMemoryImageSet) anImage->ReInit();
}

void TeskAppBase::DeleteExtraImageData() {
  AutoCrit aLock(GetDisplayLock());
  for (MemoryImage* anImage : mMemoryImageSet) anImage->DeleteExtraBuffers();
}

void TeskAppBase::DeleteNativeImageData() {
  AutoCrit aLock(GetDisplayLock());
  for (MemoryImage* anImage : mMemoryImageSet) anImage->DeleteNativeData();
}

void TeskAppBase::CleanSharedImages() {
  AutoCrit aLock(GetDisplayLock());
  // Runs only after mCleanupSharedImages has been set. Entries whose count has fallen to zero are
  // deleted along with their image, and erase returns the next entry so the walk continues.
  if (!mCleanupSharedImages) return;
  for (auto anIt = mSharedImageMap.begin(); anIt != mSharedImageMap.end();) {
    if (anIt->second.mRefCount == 0) {
      delete anIt->second.mImage;
      anIt = mSharedImageMap.erase(anIt);
    } else {
      ++anIt;
    }
  }
  mCleanupSharedImages = false;
}

SharedImageRef TeskAppBase::GetSharedImage(const std::string& theFileName, bool& is8Bit,
                                           const std::string& theVariant, bool* isNew) {
  // Names and variants are compared upper-cased, so "logo.png" and "LOGO.PNG" share one entry, but
  // the file is loaded under the name as given.
  std::string anUpperName = StringToUpper(theFileName);
  std::string anUpperVariant = StringToUpper(theVariant);
  s_is8Bit = false;

  // The image is loaded under the lock: a second caller asking for the same name meanwhile
  // waits and gets the loaded image, never an entry that is still empty.
  AutoCrit aLock(GetDisplayLock());
  // insert leaves an existing entry untouched and reports false, so only the first request for a
  // key loads anything or sets isNew.
  auto anInsert = mSharedImageMap.insert({{anUpperName, anUpperVariant}, SharedImage()});
  SharedImageRef aRef(&anInsert.first->second);
  if (isNew != nullptr) *isNew = anInsert.second;
  if (anInsert.second) {
    DDImage* anImage = nullptr;
    // A name starting with '!' gets a new display image instead of a file.
    if (!theFileName.empty() && theFileName[0] == '!') {
      anImage = NewDisplayImage();
    } else {
      anImage = LoadImageFile(theFileName);
    }
    // A failed load keeps the entry with a null image, and later requests for that key get the
    // same null back.
    anInsert.first->second.mImage = anImage;
  }
  is8Bit = s_is8Bit;
  return aRef;
}

std::shared_ptr<Image> TeskAppBase::GetFontSheet(const std::string& theFileName, bool* isNew) {
  bool is8Bit = false;
  SharedImageRef aRef = GetSharedImage(theFileName, is8Bit, "", isNew);
  MemoryImage* anImage = aRef;
  if (anImage == nullptr) return nullptr;
  // The handle keeps the shared image counted for as long as the font holds the sheet.
  auto aHolder = std::make_shared<SharedImageRef>(aRef);
  // This uses the aliasing constructor: the pointer is the image, while the control block owns the
  // copied reference.
  return std::shared_ptr<Image>(aHolder, static_cast<Image*>(anImage));
}

void TeskAppBase::SafeDeleteWidget(Widget* theWidget) {
  // The widget is recorded with the current update depth and deleted later by
  // ProcessSafeDeleteList, never here.
  mSafeDeleteList.push_back(WidgetSafeDeleteInfo{mUpdateAppDepth, theWidget});
}

void TeskAppBase::ProcessSafeDeleteList() {
  MTAutoDisallowRand aNoRand;
  for (auto anIt = mSafeDeleteList.begin(); anIt != mSafeDeleteList.end();) {
    // Entries queued at a shallower depth wait. One queued at depth 2 is kept while processing at
    // depth 3, and deleted at depth 2 or 1.
    if (anIt->mUpdateAppDepth < mUpdateAppDepth) {
      ++anIt;
      continue;
    }
    Widget* aWidget = anIt->mWidget;
    // The entry is erased before the delete, and the walk goes on from the iterator that erase
    // returns.
    anIt = mSafeDeleteList.erase(anIt);
    delete aWidget;
  }
}

void TeskAppBase::SwitchScreenMode() { SwitchScreenMode(mIsWindowed, Is3DAccelerated(), true); }

void TeskAppBase::SwitchScreenMode(bool wantWindowed) {
  SwitchScreenMode(wantWindowed, Is3DAccelerated(), false);
}

// The second argument is ignored, and mForceFullscreen overrides a request for a window. Asking
// for the mode already in use only turns 3-D on with a reinit. A change sets the 3-D flag without
// a reinit, then MakeWindow rebuilds the window.
void TeskAppBase::SwitchScreenMode(bool wantWindowed, bool, bool force) {
  if (mForceFullscreen) wantWindowed = false;
  if (mIsWindowed == wantWindowed && !force) {
    Set3DAcclerated(true, true);
    return;
  }
  Set3DAcclerated(true, false);
  mIsWindowed = wantWindowed;
  MakeWindow();
  if (mWindow != nullptr) {
    ShowWindow(mWindow);
    SelectWindow(mWindow);
  }
  if (wantWindowed) {
    SetSystemUIMode(kUIModeNormal, 0);
  } else {
    // Full screen hides the system UI and turns off switching between processes.
    SetSystemUIMode(kUIModeAllHidden, kUIOptionDisableProcessSwitch);
  }
  if (mSoundManager != nullptr) mSoundManager->SetCooperativeWindow(mWindow, mIsWindowed);
  mLastTimerTime = GetTickCount();
}

void TeskAppBase::Set3DAcclerated(bool is3D, bool reinit) {
  if (mDDInterface == nullptr || mDDInterface->mIs3D == is3D) return;
  mUserChanged3DSetting = true;
  {
    // The cursor thread reads it under the display lock.
    AutoCrit aLock(GetDisplayLock());
    mDDInterface->mIs3D = is3D;
  }
  if (!reinit) return;
  int aResult = InitDDInterface();
  if (aResult != RESULT_OK) {
    // A failed 3-D start retries as 2-D with the same reinit. A failed 2-D start shows an alert
    // and exits with code 1.
    if (is3D) {
      Set3DAcclerated(false, reinit);
      return;
    }
    Popup(GetString("FAILED_INIT_DIRECTDRAW", L"Failed to initialize DirectDraw: ") +
          StringToTeskString(DDInterface::ResultToString(aResult) + " " + mDDInterface->mErrorString));
    DoExit(1);
    return;
  }
  ReInitImages();
  ScreenImageChanged();
}

void TeskAppBase::SetAlphaDisabled(bool isDisabled) {
  if (mAlphaDisabled == isDisabled) return;
  mAlphaDisabled = isDisabled;
  if (mDDInterface != nullptr) mDDInterface->SetVideoOnlyDraw(isDisabled);
  ScreenImageChanged();
}

void TeskAppBase::RehupFocus() {
  // Focus means active and not minimised, and only a change in it calls the hooks.
  bool aWantFocus = mActive && !mMinimized;
  if (aWantFocus == mHasFocus) return;
  mHasFocus = aWantFocus;
  if (aWantFocus) {
    if (mMuteOnLostFocus) Unmute(true);
    if (mWidgetManager != nullptr) mWidgetManager->GotFocus();
    GotFocus();
  } else {
    if (mMuteOnLostFocus) Mute(true);
    if (mWidgetManager != nullptr) mWidgetManager->LostFocus();
    LostFocus();
    // Buttons still held when focus goes are released, so no widget is left seeing one held down.
    if (mWidgetManager != nullptr) mWidgetManager->DoMouseUps();
  }
}

void TeskAppBase::HandleNotifyGameMessage(int theType, int) {
  // Only message type 0 acts: a collapsed window is expanded and brought to the front.
  if (theType != 0 || mWindow == nullptr) return;
  if (IsWindowCollapsed(mWindow)) CollapseWindow(mWindow, false);
  SelectWindow(mWindow);
}

}  // namespace Tesk
