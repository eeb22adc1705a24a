/*
 * Runs the application's window-message side on Carbon. WindowProc finds the owning app and hands
 * each event to DoWindowProc. DoWindowProc acts at once on state that must be current, such as
 * pointer spot, modifier keys, physical minimise and activation. It queues input, timer, size and
 * close messages in mDeferredMessages, which ProcessDeferredMessages drains between updates. When
 * recording, that drain writes each message as demo commands and passes it to
 * HandleDeferredMessage unless a demo plays. The physical flags mPhysMinimized and mPhysActive
 * lead mMinimized and mActive, and RehupWindowState brings them back in line.
 */
#include "app/TeskAppBase.h"

#include <algorithm>
#include <cwctype>

#include "app/CarbonWindowBridge.h"
#include "app/DemoCharField.h"
#include "app/DemoCommands.h"
#include "app/SEHCatcher.h"
#include "app/TeskAppBaseShared.h"
#include "core/AutoCrit.h"
#include "core/MacUtils.h"
#include "display/D3DInterface.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/AnimationBasic.h"
#include "graphics/Graphics.h"
#include "graphics/Particles.h"
#include "platform/carbon/CarbonWindows.h"
#include "platform/corefoundation/CFBundle.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "resources/ResourceManager.h"
#include "sound/MusicInterface.h"
#include "sound/SoundManager.h"
#include "widgets/Dialog.h"
#include "widgets/OrvoButtonWidget.h"
#include "widgets/WidgetManager.h"

namespace Tesk {

// Set by the constructor and cleared by the destructor only while it still points at that
// instance; WindowProc falls back to it when a window carries no app property.
TeskAppBase* gTeskAppBase = nullptr;
// Packed the way MakeMouseLParam packs x and y, in frame coordinates; RehupWindowState unpacks it
// with LParamX and LParamY.
std::atomic<uint32_t> gLastMousePos{0};

namespace {

// True for messages DoWindowProc puts on the deferred queue, which otherwise go straight to
// DefaultWindowProc; the mouse range WM_MOUSEMOVE through WM_MBUTTONUP covers every button down,
// up and double click.
bool IsQueuedMessage(uint32_t theMessage) {
  switch (theMessage) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_CLOSE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_TIMER:
    case WM_MOUSEWHEEL:
      return true;
    default:
      return theMessage >= WM_MOUSEMOVE && theMessage <= WM_MBUTTONUP;
  }
}

// The display surface stays locked while the widget manager draws a whole frame into it;
// any other image (a memory image) needs no lock.
bool LockScreenSurface(Image* theImage) {
  // A memory image gives false, so no matching unlock is due; a DDImage whose lock fails gives
  // false too.
  DDImage* anImage = dynamic_cast<DDImage*>(theImage);
  return anImage != nullptr && anImage->LockSurface();
}

void UnlockScreenSurface(Image* theImage) {
  if (DDImage* anImage = dynamic_cast<DDImage*>(theImage)) anImage->UnlockSurface();
}

// Colorizing is switched on before the draw and is left on in the caller's graphics state
// afterwards.
void DrawButtonAnimation(ANIM::AnimationBasic* theAnimation, Graphics* g, int dx, int dy, float theFade) {
  g->SetColorizeImages(true);
  theAnimation->drawTranslated(g, dx, dy, theFade);
}

void DrawButtonParticles(Graphics* g, const float& theAlpha, Widget* theOwner) {
  PARTICLE::draw(g, theAlpha, theOwner);
}

// False before any app exists, so the display layer then sees the app as not minimised.
bool IsAppMinimized() { return gTeskAppBase != nullptr && gTeskAppBase->mMinimized; }

// Dropped without effect when there is no app.
void WriteAppPreference(const std::string& theKey, const std::string& theValue) {
  if (gTeskAppBase != nullptr) gTeskAppBase->RegistryWriteString(theKey, theValue);
}

}  // namespace

// The widget manager, button widget and Direct3D interface reach the app only through these static
// function pointers, so they are set on each construction, once the widget manager exists.
void TeskAppBase::InstallProgramHooks() {
  WidgetManager::sLockSurface = LockScreenSurface;
  WidgetManager::sUnlockSurface = UnlockScreenSurface;
  OrvoButtonWidget::s_drawAnimation = DrawButtonAnimation;
  OrvoButtonWidget::s_drawParticles = DrawButtonParticles;
  D3DInterface::sAppHooks.mIsMinimized = IsAppMinimized;
  D3DInterface::sAppHooks.mRegistryWriteString = WriteAppPreference;
}

// Defaults: a 640x480 window, 16-bit full screen, both volumes at 0.85, a 10 ms frame time, and no
// preferred window position (-1, -1).
TeskAppBase::TeskAppBase()
    : mExitType(0),
      mRandSeed(0),
      mProductName("Product"),
      mTitle(L"TeskApp"),
      mBacklogHoldTime(0),
      mPreferredX(-1),
      mPreferredY(-1),
      mWidth(640),
      mHeight(480),
      mFullscreenBits(16),
      mMusicVolume(0.85),
      mSfxVolume(0.85),
      mNoSoundNeeded(false),
      mSoundManagerOption(false),
      mOnlyOneCopy(false),
      mNotifyGameMessage(0),
      mWidgetManager(nullptr),
      mPrimaryThreadId(MPCurrentTaskID()),
      mSEHOccured(false),
      mShutdown(false),
      mShutdownHookDone(false),
      mExitToTop(false),
      mIsWindowed(true),
      mIsPhysWindowed(true),
      mFullScreenResolutionSet(false),
      mForceFullscreen(false),
      mForceWindowed(false),
      mInitialized(false),
      mTimeLoaded(GetTickCount()),
      mWindow(nullptr),
      mMusicWindow(nullptr),
      mIsScreenSaver(false),
      mAllowMonitorPowersave(true),
      mNoDefer(false),
      mDDInterface(nullptr),
      mAlphaDisabled(false),
      mMusicInterface(nullptr),
      mReadFromRegistry(false),
      mCursorImages{},
      mMuteCount(0),
      mAutoMuteCount(0),
      mIsOpeningURL(false),
      mShutdownOnURLOpen(false),
      mOpeningURLTime(0),
      mFastForwardMuted(false),
      mMuteOnLostFocus(true),
      mNonDrawCount(0),
      mFrameTime(10),
      mIsDrawing(false),
      mLastDrawWasEmpty(false),
      mHasPendingDraw(true),
      mPendingUpdatesAcc(0.0),
      mUpdateFTimeAcc(0.0),
      mLastTimeCheck(0),
      mSleepCount(0),
      mDrawCount(0),
      mUpdateCount(0),
      mUpdateAppState(0),
      mUpdateAppDepth(0),
      mUpdateMultiplier(1.0),
      mPaused(false),
      mFastForwardToUpdateNum(0),
      mFastForwardToMarker(false),
      mFastForwardStep(false),
      mLastDrawTick(mTimeLoaded),
      mNextDrawTick(mTimeLoaded),
      mStepMode(0),
      mCursorNum(0),
      mSoundManager(nullptr),
      mMouseIn(false),
      mRunning(false),
      mActive(true),
      mMinimized(false),
      mPhysMinimized(false),
      mRestoreBlocked(false),
      mHasFocus(true),
      mDrawTime(0),
      mFPSStartTick(mTimeLoaded),
      mFPSFlipCount(0),
      mFPSDirtyCount(0),
      mFPSTime(0),
      mFPSCount(0),
      mShowFPS(false),
      mShowFPSMode(0),
      mScreenBltTime(0),
      mAutoStartLoadingThread(true),
      mLoadingThreadStarted(false),
      mLoadingThreadCompleted(false),
      mLoaded(false),
      mYieldMainThread(false),
      mLoadingFailed(false),
      mCursorThreadRunning(false),
      mSysCursor(true),
      mCustomCursorsEnabled(false),
      mCustomCursorDirty(false),
      mLastShutdownWasGraceful(true),
      mNumLoadingThreadTasks(0),
      mCompletedLoadingThreadTasks(0),
      mRecordingDemoBuffer(false),
      mPlayingDemoBuffer(false),
      mWindowClosed(false),
      mDemoLength(0),
      mLastDemoMousePos(TPoint<int>(0, 0)),
      mCtrlDown(false),
      mAltDown(false),
      mVSyncUpdates(false),
      mVSyncBroken(false),
      mVSyncBrokenCount(0),
      mVSyncBrokenTestStartTick(0),
      mVSyncBrokenTestUpdates(0),
      mWaitForVSync(false),
      mSoftVSyncWait(true),
      mUserChanged3DSetting(false),
      mAutoEnable3D(false),
      mWindowAspectStretch(false),
      mScreenBounds(0, 0, 0, 0),
      mEnableWindowAspect(false),
      mWindowAspect(4, 3),
      mResourceManager(nullptr),
      mFullScreenContext(nullptr),
      mDebugKeysEnabled(false),
      mLastTimerTime(0),
      mLastBigDelayTime(0),
      mLastUserInputTick(0),
      mLastMonitorPowerTick(0),
      mRegistry(&mRegKey, this),
      mLoadingThreadId(0),
      mCursorThreadId(0),
      mFrameTimer(nullptr) {
  // Each global that points back at the app is set here; the destructor clears each one only if it
  // still points to this instance.
  gTeskAppBase = this;
  gImageRegistry = this;
  gWidgetApp = this;
  // Posted and sent messages travel as Carbon events from now on.
  SetOsWindowBridge(&CarbonWindowBridge::Instance());

  mProductVersion = GetProductVersion("");
  // The resources folder itself: its parent would undo the entry's change into it.
  std::string aResources;
  // When the resources folder cannot be found, mChangeDirTo keeps its earlier value.
  if (CFBundleCopyResourcesDirectoryPath(&aResources)) mChangeDirTo = aResources;

  CGDirectDisplayID aDisplay = CGMainDisplayID();
  // Small main displays force full screen: 800x600 qualifies on both counts, 1024x768 on neither.
  // With the flag set, Alt+Return no longer toggles the screen mode.
  mForceFullscreen = CGDisplayPixelsWide(aDisplay) <= 800 || CGDisplayPixelsHigh(aDisplay) <= 600;

  // Default English texts for the dialog button and update-check keys.
  SetString("DIALOG_BUTTON_OK", L"OK");
  SetString("DIALOG_BUTTON_CANCEL", L"CANCEL");
  SetString("UPDATE_CHECK_TITLE", L"Update Check");
  SetString("UPDATE_CHECK_BODY", L"Checking if there are any updates available for this product ...");
  SetString("UP_TO_DATE_TITLE", L"Up to Date");
  SetString("UP_TO_DATE_BODY", L"There are no updates available for this product at this time.");
  SetString("NEW_VERSION_TITLE", L"New Version");
  SetString("NEW_VERSION_BODY",
            L"There is an update available for this product.  Would you like to visit the web site to "
            L"download it?");

  // Both managers are owned here and deleted in the destructor.
  mWidgetManager = new WidgetManager(this);
  mResourceManager = new ResourceManager(this);
  SEHCatcher::mApp = this;
  InstallProgramHooks();
}

// Tear-down keeps an order: worker threads stop, the 3-D choice is settled while mDDInterface
// still exists, dialogs and managers go before the display, and the windows go last.
TeskAppBase::~TeskAppBase() {
  Shutdown();
  // The cursor thread draws into the display and the loading thread uses the resource manager:
  // both are stopped before anything they touch goes.
  StopCursorThread();
  WaitForLoadingThread();

  // anAsked keeps the user from a second question: a session that just asked about 3-D skips the
  // not-working question below.
  bool anAsked = false;
  TeskString aTitle = StringToTeskString(mTitlePrefix) + L" " +
                      GetString("HARDWARE_ACCEL_CONFIRMATION", L"Hardware Acceleration Confirmation");
  if (mUserChanged3DSetting && mDDInterface != nullptr) {
    bool aStored = false;
    // A readable stored Is3D value or a recommendation means the current setting is simply saved.
    // Otherwise 3-D switched on is kept and written only after a Yes; 3-D left off writes nothing.
    if (RegistryReadBoolean("Is3D", &aStored) || Is3DAccelerationRecommended()) {
      RegistryWriteBoolean("Is3D", mDDInterface->mIs3D);
    } else if (mDDInterface->mIs3D) {
      anAsked = true;
      TeskString aText = GetString("HARDWARE_ACCEL_SWITCHED_ON",
                                   L"Hardware Acceleration was switched on during this session.\r\n"
                                   L"If this resulted in slower performance, it should be switched off.\r\n"
                                   L"Would you like to keep Hardware Acceleration switched on?");
      bool aYes = MsgBox(aText, aTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
      mDDInterface->mIs3D = aYes;
      if (aYes) RegistryWriteBoolean("Is3D", true);
    }
  }
  // A pre-draw error reported by the Direct3D layer asks whether to keep 3-D; only a No is
  // written, and screen savers never ask.
  if (!anAsked && gD3DInterfacePreDrawError && !mIsScreenSaver) {
    TeskString aText =
        GetString("HARDWARE_ACCEL_NOT_WORKING",
                  L"Hardware Acceleration may not have been working correctly during this session.\r\n"
                  L"If you noticed graphics problems, you may want to turn off Hardware "
                  L"Acceleration.\r\nWould you like to keep Hardware Acceleration switched on?");
    if (MsgBox(aText, aTitle, MB_YESNO | MB_ICONQUESTION) == IDNO) RegistryWriteBoolean("Is3D", false);
  }

  // The map owns the dialogs; each is detached from the widget manager before its delete.
  for (auto& anEntry : mDialogMap) {
    if (mWidgetManager != nullptr) mWidgetManager->RemoveWidget(anEntry.second);
    delete anEntry.second;
  }
  mDialogMap.clear();
  mDialogList.clear();

  if (mMusicWindow != nullptr) {
    RemoveWindowProperty(mMusicWindow, k_AppCreator, k_AppTag);
    DisposeWindow(mMusicWindow);
    mMusicWindow = nullptr;
  }
  delete mMusicInterface;
  mMusicInterface = nullptr;
  // Sounds stop now, while the sound manager itself lives on until after the display is deleted.
  if (mSoundManager != nullptr) mSoundManager->StopAllSounds();

  delete mWidgetManager;
  mWidgetManager = nullptr;
  delete mResourceManager;
  mResourceManager = nullptr;

  DeleteFPSImage();

  {
    // Shared images are freed under the display lock; every reference should already be released
    // by now, which the assert checks.
    AutoCrit aLock(GetDisplayLock());
    for (auto& anEntry : mSharedImageMap) {
      SharedImage* aSharedImage = &anEntry.second;
      TESK_ASSERT(aSharedImage->mRefCount == 0);
      delete aSharedImage->mImage;
      aSharedImage->mImage = nullptr;
    }
    mSharedImageMap.clear();
  }

  // The event-loop timer is removed before the display and the windows go.
  if (mFrameTimer != nullptr) {
    RemoveEventLoopTimer(mFrameTimer);
    mFrameTimer = nullptr;
  }
  // Images still alive after this no longer report to the display.
  DDInterface* aDisplay = mDDInterface;
  mDDInterface = nullptr;
  delete aDisplay;
  delete mSoundManager;
  mSoundManager = nullptr;

  if (mWindow != nullptr) {
    // mWindow is cleared first, so checks against mWindow made while the window is disposed no
    // longer match it.
    WindowRef aWindow = mWindow;
    mWindow = nullptr;
    RemoveWindowProperty(aWindow, k_AppCreator, k_AppTag);
    DisposeWindow(aWindow);
  }

  if (gTeskAppBase == this) gTeskAppBase = nullptr;
  if (gImageRegistry == this) gImageRegistry = nullptr;
  if (gWidgetApp == this) gWidgetApp = nullptr;
  if (SEHCatcher::mApp == this) SEHCatcher::mApp = nullptr;
  // Shutdown wrote the recording, unless an application's own Shutdown stood in for it.
  if (mRecordingDemoBuffer) WriteDemoBuffer();
  ReportDemoPlayed();
}

// Alt with Return (13) or R in either case is kept from the default handler; towlower folds 'R' to
// 'r'.
bool TeskAppBase::IsAltKeyUsed(uint32_t theChar) {
  wint_t aChar = std::towlower(static_cast<wint_t>(theChar));
  return aChar == 13 || aChar == L'r';
}

// Default bodies: each of these does nothing or returns empty or false.
bool TeskAppBase::DebugKeyDownAsync(int, bool, bool) { return false; }
void TeskAppBase::CloseRequestAsync() {}
void TeskAppBase::Done3dTesting() {}
std::string TeskAppBase::NotifyCrashHook() { return ""; }
bool TeskAppBase::CheckSignature(const Buffer&, const std::string&) { return false; }
void TeskAppBase::GotFocus() {}
void TeskAppBase::LostFocus() {}
void TeskAppBase::LoadingThreadCompleted() {}
void TeskAppBase::InitHook() {}
void TeskAppBase::ShutdownHook() {}
void TeskAppBase::PreTerminate() {}
void TeskAppBase::LoadingThreadProc() {}
void TeskAppBase::PreDisplayHook() {}
void TeskAppBase::InitPropertiesHook() {}
void TeskAppBase::PreDDInterfaceInitHook() {}
void TeskAppBase::PostDDInterfaceInitHook() {}
bool TeskAppBase::ChangeDirHook(const char*) { return false; }
// Blocked while the last WM_ENABLE reported the window disabled.
bool TeskAppBase::AppCanRestore() { return !mRestoreBlocked; }
// Once set, painting stops and the cursor request, pointer, activation and timer handling are
// skipped.
void TeskAppBase::SEHOccured() {
  mSEHOccured = true;
  EnforceCursor();
}

// No bundle version is compiled into this build.
std::string TeskAppBase::GetProductVersion(const std::string&) { return ""; }

// False while there is no display interface, as during tear-down once mDDInterface is cleared.
bool TeskAppBase::Is3DAccelerated() { return mDDInterface != nullptr && mDDInterface->mIs3D; }

// No 3-D tester is ever made, so nothing recommends 3-D.
bool TeskAppBase::Is3DAccelerationRecommended() { return false; }

// Subtracts the content's top-left from the global pointer to get a window-relative spot, maps it
// into the frame and stores it. With no window or no bounds, the stored spot stays as it was.
// Example: a pointer at (300,200) over content at (100,50) gives (200,150) before mapping.
void TeskAppBase::NotePointerInWindow(WindowRef theWindow) {
  ::Rect aContent;
  if (theWindow == nullptr || GetWindowBounds(theWindow, kWindowContentRgn, &aContent) != noErr) return;
  ::Point aMouse;
  GetGlobalMouse(&aMouse);
  int x = aMouse.h - aContent.left;
  int y = aMouse.v - aContent.top;
  MapMouseToFrame(x, y);
  NoteLastMousePos(static_cast<uint32_t>(MakeMouseLParam(x, y)));
}

// RemapMouse turns window coordinates into frame coordinates. In full screen the result is clamped
// inside mMouseDestRect: with a frame at (0,0) sized 800x600, x=-5 becomes 0 and x=900 becomes
// 799. An empty frame leaves the spot unclamped.
void TeskAppBase::MapMouseToFrame(int& x, int& y) {
  if (mWidgetManager == nullptr) return;
  mWidgetManager->RemapMouse(x, y);
  // In a window the pointer leaves the frame with the window (a drag goes on outside it).
  const TRect<int>& aFrame = mWidgetManager->mMouseDestRect;
  if (mIsPhysWindowed || aFrame.mWidth <= 0 || aFrame.mHeight <= 0) return;
  x = std::clamp(x, aFrame.mX, aFrame.mX + aFrame.mWidth - 1);
  y = std::clamp(y, aFrame.mY, aFrame.mY + aFrame.mHeight - 1);
}

// Both only break into an attached debugger.
void TeskAppBase::DumpProgramInfo() {}
void TeskAppBase::ShowMemoryUsage() {}

void TeskAppBase::HandleGameAlreadyRunning() {
  if (mOnlyOneCopy) DoExit(0);
}

// Static entry point: the app comes from the window's property, else from gTeskAppBase; with
// neither, the message returns 0 unhandled.
int32_t TeskAppBase::WindowProc(WindowRef theWindow, uint32_t theMessage, uint32_t theWParam,
                                int32_t theLParam) {
  TeskAppBase* anApp = nullptr;
  if (theWindow != nullptr) {
    GetWindowProperty(theWindow, k_AppCreator, k_AppTag, sizeof(anApp), nullptr, &anApp);
  }
  if (anApp == nullptr) anApp = gTeskAppBase;
  if (anApp == nullptr) return 0;
  return anApp->DoWindowProc(theWindow, theMessage, theWParam, theLParam);
}

// Acts only on the registered notify message from the main window; every message returns 0,
// handled or not.
int32_t TeskAppBase::DefaultWindowProc(WindowRef theWindow, uint32_t theMessage, uint32_t theWParam,
                                       int32_t theLParam) {
  if (theMessage == mNotifyGameMessage && theWindow == mWindow) {
    HandleNotifyGameMessage(static_cast<int>(theWParam), theLParam);
  }
  return 0;
}

// A screen saver's handler sees each message first and may consume it. In the first switch, any
// return ends handling here. A case that breaks goes on to be queued: WM_ACTIVATEAPP, and queued
// messages reaching the default case.
int32_t TeskAppBase::DoWindowProc(WindowRef theWindow, uint32_t theMessage, uint32_t theWParam,
                                  int32_t theLParam) {
  int32_t aScreenSaverResult = 0;
  if (mIsScreenSaver &&
      ScreenSaverWindowProc(theWindow, theMessage, theWParam, theLParam, &aScreenSaverResult)) {
    return aScreenSaverResult;
  }
  switch (theMessage) {
    case WM_SHOWWINDOW:
      // A hidden window counts as minimised, and a shown one that is not collapsed as restored;
      // only a change is passed on, as a size message.
      if (theWindow == mWindow && !mShutdown) {
        // Example: a hide (wParam 0) while not physically minimised becomes SIZE_MINIMIZED. A show
        // of a collapsed window changes nothing, since it stays minimised.
        const bool aHide = theWParam == 0;
        const bool isCollapsed = mWindow != nullptr && IsWindowCollapsed(mWindow);
        if (aHide != mPhysMinimized && (aHide || !isCollapsed))
          DoWindowProc(theWindow, WM_SIZE, aHide ? SIZE_MINIMIZED : SIZE_RESTORED, 0);
      }
      return DefaultWindowProc(theWindow, theMessage, theWParam, theLParam);
    case WM_ENABLE:
      // A wParam of 0 means disabled, which AppCanRestore then reports as no restore.
      mRestoreBlocked = theWParam == 0;
      return DefaultWindowProc(theWindow, theMessage, theWParam, theLParam);
    case WM_PAINT:
      // Painting is skipped during an assert or after a caught exception; before initialisation
      // the default handler gets it.
      if (mInitialized && gInAssert == 0 && !mSEHOccured) {
        // In 3-D the back buffer does not keep the frame: the next frame is drawn whole instead.
        if (mDDInterface != nullptr && mDDInterface->mIs3D) {
          if (mWidgetManager != nullptr) mWidgetManager->MarkAllDirty();
        } else if (mRunning) {
          Redraw(nullptr);
        }
        return 0;
      }
      return DefaultWindowProc(theWindow, theMessage, theWParam, theLParam);
    case WM_ACTIVATEAPP:
      // During playback mActive keeps the recorded value; RehupWindowState copies mPhysActive over
      // when the player takes over.
      mPhysActive = theWParam != 0;
      if (!mPlayingDemoBuffer) mActive = mPhysActive;
      // A window that comes back to the front shown is no longer minimised, whatever was missed.
      if (theWParam != 0 && mPhysMinimized && mWindow != nullptr && IsWindowVisible(mWindow) &&
          !IsWindowCollapsed(mWindow))
        DoWindowProc(mWindow, WM_SIZE, SIZE_RESTORED, 0);
      break;
    case WM_CURSORREQUEST:
      // Returns 1 even after an exception, when the cursor is left as it is.
      if (!mSEHOccured) EnforceCursor();
      return 1;
    case WM_SYSCHAR:
      if (IsAltKeyUsed(theWParam)) return 0;
      return DefaultWindowProc(theWindow, theMessage, theWParam, theLParam);
    case WM_SYSCOMMAND:
      // The tick is noted for every power request. Power saving reaches the default handler only
      // when allowed and loaded, and the screen saver only once loaded and in a window; otherwise
      // 0 is returned here.
      if (theWParam == SC_MONITORPOWER) {
        mLastMonitorPowerTick = GetTickCount();
        if (!mAllowMonitorPowersave || !mLoaded) return 0;
      } else if (theWParam == SC_SCREENSAVE) {
        if (!mLoaded || !mIsPhysWindowed) return 0;
      }
      return DefaultWindowProc(theWindow, theMessage, theWParam, theLParam);
    default:
      // WM_ACTIVATEAPP is not in IsQueuedMessage, but its own case above also leads to the queue.
      if (!IsQueuedMessage(theMessage)) return DefaultWindowProc(theWindow, theMessage, theWParam, theLParam);
      break;
  }

  // The cursor is drawn in the frame, at the frame's pixel under the pointer. A press, a release
  // and a turn of the wheel tell where the pointer is as a move does: the pointer may rest where
  // no move has reported it (a window that opened under it).
  if ((theMessage >= WM_MOUSEMOVE && theMessage <= WM_MBUTTONUP) || theMessage == WM_MOUSEWHEEL) {
    int x = LParamX(theLParam);
    int y = LParamY(theLParam);
    MapMouseToFrame(x, y);
    NoteLastMousePos(static_cast<uint32_t>(MakeMouseLParam(x, y)));
  } else if (theMessage == WM_ACTIVATEAPP && theWParam != 0) {
    // Activation carries no position: the pointer is asked for.
    NotePointerInWindow(mWindow);
  }

  // With mNoDefer nothing is queued and no key state is tracked; only the pointer spot above is
  // noted.
  if (mNoDefer) return DefaultWindowProc(theWindow, theMessage, theWParam, theLParam);

  // Modifiers are tracked as messages arrive, not when dequeued, so DebugKeyDownAsync sees Ctrl
  // and Alt as they are now. A true result keeps the key out of the queue.
  bool aKeyDown = theMessage == WM_KEYDOWN || theMessage == WM_SYSKEYDOWN;
  bool aKeyUp = theMessage == WM_KEYUP || theMessage == WM_SYSKEYUP;
  if (aKeyDown || aKeyUp) {
    if (theWParam == 17) mCtrlDown = aKeyDown;
    // Alt is key 18; reading key 0 here would never see it.
    if (theWParam == 18) mAltDown = aKeyDown;
    if (aKeyDown && DebugKeyDownAsync(static_cast<int>(theWParam), mCtrlDown, mAltDown)) return 0;
  }
  // Playback controls come from live input, because queued messages are not handled during
  // playback.
  if (mPlayingDemoBuffer) {
    if (theMessage == WM_CHAR) HandlePlaybackKey(theWParam);
    if (theMessage == WM_KEYDOWN) DebugKeyDown(static_cast<int>(theWParam));
  }

  // Nothing queues behind a close, and timer messages never pile up.
  bool aDrop = !mDeferredMessages.empty() &&
               (mDeferredMessages.back().message == WM_CLOSE ||
                (theMessage == WM_TIMER && mDeferredMessages.back().message == WM_TIMER));
  // The queued record's time and point stay zero.
  if (!aDrop) mDeferredMessages.push_back(tagMSG{theWindow, theMessage, theWParam, theLParam, 0, {0, 0}});

  // This also runs for dropped messages. mPhysMinimized follows every size message at once, while
  // mMinimized changes only when the queued copy is handled.
  switch (theMessage) {
    case WM_SIZE:
      mPhysMinimized = theWParam == SIZE_MINIMIZED;
      return DefaultWindowProc(theWindow, theMessage, theWParam, theLParam);
    case WM_SYSKEYDOWN:
      return 0;
    case WM_CLOSE:
      CloseRequestAsync();
      return 0;
    default:
      return DefaultWindowProc(theWindow, theMessage, theWParam, theLParam);
  }
}

// Speed keys scale mUpdateMultiplier by 1.5 (two '+' give 2.25) and '=' resets it. '0' aims at the
// demo's end and 'N' steps one update. 'P' pauses and resets the timing base, so time spent paused
// is not caught up afterwards.
void TeskAppBase::HandlePlaybackKey(uint32_t theChar) {
  // A zero or negative frame time counts as 1 ms, which keeps the division below defined.
  const int32_t aFrameTime = mFrameTime > 0 ? mFrameTime : 1;
  switch (theChar) {
    case '+':
      mUpdateMultiplier *= 1.5;
      break;
    case '-':
      mUpdateMultiplier /= 1.5;
      break;
    case '=':
      mUpdateMultiplier = 1.0;
      break;
    case '0':
      mFastForwardToUpdateNum = mDemoLength;
      break;
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9': {
      // Milliseconds back from the end for keys '4' to '9'. Example: '6' picks 60000, which at a
      // 10 ms frame time is 6000 updates, so the target is mDemoLength - 6000.
      static const int32_t k_SecondsBack[] = {120000, 90000, 60000, 30000, 10000, 5000};
      mFastForwardToUpdateNum = mDemoLength - k_SecondsBack[theChar - '4'] / aFrameTime;
      break;
    }
    case 'M':
    case 'm':
      mFastForwardToMarker = true;
      break;
    case 'N':
    case 'n':
      mFastForwardToUpdateNum = mUpdateCount + 1;
      mFastForwardStep = true;
      break;
    case 'P':
    case 'p':
      mPaused = !mPaused;
      mLastTimeCheck = GetTickCount();
      mUpdateFTimeAcc = 0.0;
      break;
    case 'S':
    case 's':
      ToggleDemoSoundVolume();
      break;
    default:
      break;
  }
}

namespace {

// Starts a demo command at the current update count.
void RecordDemoCommand(TeskAppBase* theApp, bool isShort, int theNumber) {
  // Every command starts with a timing block, then a 1-bit flag. A short command's number gets 1
  // bit and a long one's 5 bits, so short command numbers must be 0 or 1.
  theApp->WriteDemoTimingBlock();
  theApp->mDemoBuffer.WriteNumBits(isShort ? 1 : 0, 1);
  theApp->mDemoBuffer.WriteNumBits(theNumber, isShort ? 1 : 5);
}

// The demo commands of one queued message, written before it is handled.
void RecordDemoMessage(TeskAppBase* theApp, const tagMSG& theMessage) {
  Buffer& aBuffer = theApp->mDemoBuffer;
  const uint32_t aWParam = theMessage.wParam;
  switch (theMessage.message) {
    case WM_CHAR:
      RecordDemoCommand(theApp, false, DEMO_KEY_CHAR);
      WriteDemoChar(aBuffer, aWParam);
      return;
    case WM_MOUSEWHEEL:
      RecordDemoCommand(theApp, false, DEMO_MOUSE_WHEEL);
      // One notch is a delta of 120, so -240 writes -2 in 8 bits.
      aBuffer.WriteNumBits(WheelDelta(aWParam) / 120, 8);
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const bool isDown = theMessage.message == WM_KEYDOWN || theMessage.message == WM_SYSKEYDOWN;
      RecordDemoCommand(theApp, false, isDown ? DEMO_KEY_DOWN : DEMO_KEY_UP);
      aBuffer.WriteNumBits(static_cast<int>(aWParam), 8);
      return;
    }
    case WM_ACTIVATEAPP:
      // Activation is recorded only for the main window, and a close only for the main or music
      // window.
      if (theMessage.hwnd != theApp->mWindow) return;
      RecordDemoCommand(theApp, false, DEMO_ACTIVATE_APP);
      aBuffer.WriteNumBits(aWParam != 0 ? 1 : 0, 1);
      return;
    case WM_SIZE:
      RecordDemoCommand(theApp, false, DEMO_SIZE);
      aBuffer.WriteBoolean(aWParam == SIZE_MINIMIZED);
      return;
    case WM_CLOSE:
      if (theMessage.hwnd != theApp->mWindow && theMessage.hwnd != theApp->mMusicWindow) return;
      RecordDemoCommand(theApp, false, DEMO_CLOSE);
      return;
    default:
      break;
  }
  if (theMessage.message < WM_MOUSEMOVE || theMessage.message > WM_MBUTTONUP) return;
  // The spot the widgets will see: a replay hands the recorded spot to them as it is, so a
  // stretched window's mapping is made here, not again on replay.
  int x = LParamX(theMessage.lParam);
  int y = LParamY(theMessage.lParam);
  theApp->MapMouseToFrame(x, y);
  const TPoint<int> aLast = theApp->mLastDemoMousePos;
  const int dx = x - aLast.mX;
  const int dy = y - aLast.mY;
  // Moves of up to 31 either way fit a signed 6-bit short move; larger jumps write the absolute
  // spot in 12 bits per axis. Example: from (100,100), (120,90) writes dx 20, dy -10, while
  // (200,100) writes the full position. A message with no move writes nothing.
  if (dx < -31 || dx > 31 || dy < -31 || dy > 31) {
    RecordDemoCommand(theApp, false, DEMO_MOUSE_POSITION);
    aBuffer.WriteNumBits(x, 12);
    aBuffer.WriteNumBits(y, 12);
  } else if (dx != 0 || dy != 0) {
    RecordDemoCommand(theApp, true, DEMO_MOUSE_SHORTMOVE);
    aBuffer.WriteNumBits(dx, 6);
    aBuffer.WriteNumBits(dy, 6);
  }
  // The codes match those HandleDeferredMessage passes to the widgets: 1 left, 2 left double, -1
  // right, -2 right double, 3 middle. They are written in a 3-bit field.
  int aButton = 0;
  bool isDown = true;
  switch (theMessage.message) {
    case WM_LBUTTONDOWN:
      aButton = 1;
      break;
    case WM_LBUTTONDBLCLK:
      aButton = 2;
      break;
    case WM_RBUTTONDOWN:
      aButton = -1;
      break;
    case WM_RBUTTONDBLCLK:
      aButton = -2;
      break;
    case WM_MBUTTONDOWN:
      aButton = 3;
      break;
    case WM_LBUTTONUP:
      aButton = 1;
      isDown = false;
      break;
    case WM_RBUTTONUP:
      aButton = -1;
      isDown = false;
      break;
    case WM_MBUTTONUP:
      aButton = 3;
      isDown = false;
      break;
    default:
      break;
  }
  if (aButton != 0) {
    RecordDemoCommand(theApp, true, DEMO_MOUSE_BUTTON);
    aBuffer.WriteNumBits(isDown ? 1 : 0, 1);
    aBuffer.WriteNumBits(aButton, 3);
  }
  // Updated even when nothing was written, so the next delta starts from this spot.
  theApp->mLastDemoMousePos = TPoint<int>(x, y);
}

}  // namespace

// Returns whether messages remain, which only happens when singleMessage stops the loop after one.
bool TeskAppBase::ProcessDeferredMessages(bool singleMessage) {
  // Between updates, before the player's first message: a replay may have handed the run over in
  // the middle of one, from a preference the game read.
  if (mWindowStatePending) {
    mWindowStatePending = false;
    RehupWindowState();
  }
  while (!mDeferredMessages.empty()) {
    // Handling may send new messages, so the record leaves the queue first.
    tagMSG aMessage = mDeferredMessages.front();
    mDeferredMessages.pop_front();
    if (mRecordingDemoBuffer && !mShutdown) RecordDemoMessage(this, aMessage);
    // During playback the demo supplies the input; only a close still acts.
    if (!mPlayingDemoBuffer) HandleDeferredMessage(aMessage);
    // A close of the main or music window ends the run even during playback, after it was
    // recorded.
    if (aMessage.message == WM_CLOSE && (aMessage.hwnd == mWindow || aMessage.hwnd == mMusicWindow)) {
      mWindowClosed = true;
      Shutdown();
    }
    if (singleMessage) break;
  }
  return !mDeferredMessages.empty();
}

// x and y are read for every message, but only mouse messages use them. Input messages stamp
// mLastUserInputTick with the last timer tick, not the current time.
void TeskAppBase::HandleDeferredMessage(const tagMSG& theMessage) {
  WidgetManager* aWidgets = mWidgetManager;
  const uint32_t aKey = theMessage.wParam;
  int x = LParamX(theMessage.lParam);
  int y = LParamY(theMessage.lParam);
  switch (theMessage.message) {
    case WM_CHAR:
      mLastUserInputTick = mLastTimerTime;
      if (aWidgets != nullptr) aWidgets->KeyChar(static_cast<wchar_t>(aKey));
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      mLastUserInputTick = mLastTimerTime;
      // Alt+Return (a system key down of 13) toggles windowed mode unless a force flag pins it,
      // then clears the keys held down.
      if (aKey == 13 && theMessage.message == WM_SYSKEYDOWN && !mForceFullscreen && !mForceWindowed) {
        SwitchScreenMode(!mIsWindowed);
        ClearKeysDown();
        break;
      }
      // Ctrl+Command+D toggles the debug keys, and the same press still goes on to DebugKeyDown or
      // the widgets.
      if (aKey == 'D' && aWidgets != nullptr && aWidgets->mKeyDown[KEYCODE_CONTROL] &&
          aWidgets->mKeyDown[KEYCODE_COMMAND]) {
        mDebugKeysEnabled = !mDebugKeysEnabled;
      }
      if (mDebugKeysEnabled && DebugKeyDown(static_cast<int>(aKey))) break;
      if (aWidgets != nullptr) aWidgets->KeyDown(static_cast<KeyCode>(aKey));
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      mLastUserInputTick = mLastTimerTime;
      if (aWidgets != nullptr) aWidgets->KeyUp(static_cast<KeyCode>(aKey));
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
      // Pointer input is ignored during an assert or after a caught exception. Each mouse message
      // first moves the widgets' pointer to the spot, then a button message presses or releases
      // there.
      if (gInAssert != 0 || mSEHOccured) break;
      MapMouseToFrame(x, y);
      mLastUserInputTick = mLastTimerTime;
      if (aWidgets != nullptr) aWidgets->MouseMove(x, y);
      // The first pointer message after an exit counts as entering, and a recording writes that
      // entry as its own command.
      if (!mMouseIn) {
        if (mRecordingDemoBuffer) RecordDemoCommand(this, false, DEMO_MOUSE_ENTER);
        mMouseIn = true;
        EnforceCursor();
      }
      if (aWidgets == nullptr) break;
      switch (theMessage.message) {
        case WM_LBUTTONDOWN:
          aWidgets->MouseDown(x, y, 1);
          break;
        case WM_LBUTTONDBLCLK:
          aWidgets->MouseDown(x, y, 2);
          break;
        case WM_RBUTTONDOWN:
          aWidgets->MouseDown(x, y, -1);
          break;
        case WM_RBUTTONDBLCLK:
          aWidgets->MouseDown(x, y, -2);
          break;
        case WM_MBUTTONDOWN:
          aWidgets->MouseDown(x, y, 3);
          break;
        case WM_LBUTTONUP:
          aWidgets->MouseUp(x, y, 1);
          break;
        case WM_RBUTTONUP:
          aWidgets->MouseUp(x, y, -1);
          break;
        case WM_MBUTTONUP:
          aWidgets->MouseUp(x, y, 3);
          break;
        default:
          break;
      }
      break;
    }
    case WM_MOUSEWHEEL:
      if (aWidgets != nullptr) aWidgets->MouseWheel(static_cast<signed char>(WheelDelta(aKey) / 120));
      break;
    case WM_ACTIVATEAPP:
      if (gInAssert != 0 || mSEHOccured || mShutdown) break;
      ActivationChanged();
      break;
    case WM_MOVE:
      // Only a visible, uncollapsed main window in windowed mode updates the preferred spot, so a
      // minimised or full-screen position is never stored.
      if (theMessage.hwnd != nullptr && theMessage.hwnd == mWindow && mIsPhysWindowed &&
          IsWindowVisible(mWindow) && !IsWindowCollapsed(mWindow)) {
        ::Rect aContent;
        if (GetWindowBounds(mWindow, kWindowContentRgn, &aContent) == noErr) {
          mPreferredX = aContent.left;
          mPreferredY = aContent.top;
        }
      }
      break;
    case WM_SIZE:
      // A size message on the main window sets the minimised state; one from any other window only
      // rechecks focus.
      if (theMessage.hwnd == mWindow) {
        SetMinimized(aKey == SIZE_MINIMIZED);
      } else {
        RehupFocus();
      }
      // A maximise calls SwitchScreenMode(false), the value Alt+Return passes when leaving
      // windowed mode.
      if (aKey == SIZE_MAXIMIZED) SwitchScreenMode(false);
      break;
    case WM_TIMER:
      if (gInAssert == 0 && !mSEHOccured && mRunning) HandleTimer(theMessage);
      break;
    default:
      break;
  }
}

// A gap over 500 ms between timer ticks marks a big delay. While a URL opens and no big delay came
// in the last 5 s, losing activation after 8 s counts as success and staying active past 12 s as
// failure. Unsigned tick differences stay correct across a tick-count wrap.
void TeskAppBase::HandleTimer(const tagMSG& theMessage) {
  uint32_t aNow = GetTickCount();
  if (aNow - mLastTimerTime > 500) mLastBigDelayTime = aNow;
  mLastTimerTime = aNow;
  if (mIsOpeningURL && aNow - mLastBigDelayTime > 5000) {
    if (aNow - mOpeningURLTime > 8000 && !mActive) {
      URLOpenSucceeded(mOpeningURL);
    } else if (aNow - mOpeningURLTime > 12000 && mActive) {
      URLOpenFailed(mOpeningURL);
    }
  }

  RehupMouseIn(theMessage.hwnd);
}

void TeskAppBase::RehupMouseIn(WindowRef theWindow) {
  // The pointer is in when the window under it is theWindow, inside its content.
  ::Point aMouse;
  GetGlobalMouse(&aMouse);
  WindowRef aWindowUnder = nullptr;
  WindowPartCode aPart = FindWindow(aMouse, &aWindowUnder);
  ::Rect aContent = {0, 0, 0, 0};
  bool anInside = theWindow != nullptr && aWindowUnder == theWindow && aPart == inContent &&
                  GetWindowBounds(theWindow, kWindowContentRgn, &aContent) == noErr;
  // Nothing happens while the state holds, so the widgets get one exit per leave and the recording
  // one command per change.
  if (anInside == mMouseIn) return;
  if (!anInside && mWidgetManager != nullptr) {
    if (theWindow != nullptr) GetWindowBounds(theWindow, kWindowContentRgn, &aContent);
    int x = aMouse.h - aContent.left;
    int y = aMouse.v - aContent.top;
    MapMouseToFrame(x, y);
    mWidgetManager->MouseExit(x, y);
  }
  if (mRecordingDemoBuffer && !mShutdown)
    RecordDemoCommand(this, false, anInside ? DEMO_MOUSE_ENTER : DEMO_MOUSE_EXIT);
  // Found in by looking, the pointer may not have moved since the last message told where it was.
  if (anInside) NotePointerInWindow(theWindow);
  mMouseIn = anInside;
  EnforceCursor();
}

// Mute and Unmute run only on a real change and never during shutdown, so each minimise pairs with
// one restore; focus is rechecked on every call.
void TeskAppBase::SetMinimized(bool isMinimized) {
  if (!mShutdown && isMinimized != mMinimized) {
    mMinimized = isMinimized;
    if (isMinimized) {
      if (mMuteOnLostFocus) Mute(true);
    } else {
      if (mMuteOnLostFocus) Unmute(true);
      if (mWidgetManager != nullptr) mWidgetManager->MarkAllDirty();
    }
  }
  RehupFocus();
}

// Regaining activation in full screen redraws everything; losing activation while a URL opens
// counts as the URL having opened.
void TeskAppBase::ActivationChanged() {
  RehupFocus();
  if (mActive && !mIsPhysWindowed && mWidgetManager != nullptr) mWidgetManager->MarkAllDirty();
  if (!mActive && mIsOpeningURL) URLOpenSucceeded(mOpeningURL);
}

// Copies the physical window state onto the logical state, as when playback hands the run over;
// each part runs only the work its own change needs.
void TeskAppBase::RehupWindowState() {
  SetMinimized(mPhysMinimized);
  if (mActive != mPhysActive) {
    mActive = mPhysActive;
    ActivationChanged();
  }
  RehupMouseIn(mWindow);
  // The widgets had the recording's pointer; from here they have the player's.
  if (mMouseIn && mWidgetManager != nullptr) {
    NotePointerInWindow(mWindow);
    const int32_t aSpot = static_cast<int32_t>(gLastMousePos.load());
    mWidgetManager->MouseMove(LParamX(aSpot), LParamY(aSpot));
  }
}

}  // namespace Tesk
