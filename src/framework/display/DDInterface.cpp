/*
 * Sets up and drives the application's display over DirectDraw-shaped surfaces. Init first tears
 * down any earlier display through Cleanup. It then creates the DirectDraw object, the primary
 * surface (with an attached back buffer in full screen), the draw buffer the game renders into and
 * two cursor save areas. It also reads the refresh rate and pixel masks and builds the per-channel
 * colour tables. Each frame, Redraw copies the draw buffer to the screen by plain blit, beam-timed
 * split blit or page flip, drawing the software cursor on the way, and hands the shown frame to
 * KeepPresentedFrame when a capture is pending. Most public entry points take mCritSect, and every
 * DDImage registers in mDDImageSet so that Cleanup can drop its surface and the destructor can
 * detach it.
 */
#include "display/DDInterface.h"

#include <algorithm>
#include <cstring>

#include "display/DDImage.h"
#include "display/DXErrorString.h"
#include "graphics/BlitSimd.h"
#include "platform/coregraphics/CoreGraphics.h"

namespace Tesk {

// Recomputed by every CreateSurface whose API call succeeds, even one later rejected for its bit
// depth.
bool gOptimizeSoftwareDrawing = false;

namespace {

// Each cursor save area is this many pixels square, and Redraw centres the cursor image inside it.
constexpr int k_CursorAreaSize = 128;
// Init clamps reported refresh rates into this range and marks vertical sync as broken when it has
// to clamp.
constexpr int k_MinRefreshRate = 60;
constexpr int k_MaxRefreshRate = 100;
// These bound the two beam-position waits in windowed Redraw so that a display with no usable beam
// cannot stall a frame.
constexpr uint32_t k_BeamTimeoutMillis = 199;
constexpr uint32_t k_BeamSecondWaitMillis = 200;

// Builds a descriptor for a plain surface of the given caps and size; callers pass raw cap words,
// which are used as they stand.
_DDSURFACEDESC2 OffscreenDesc(uint32_t theCaps, int theWidth, int theHeight) {
  _DDSURFACEDESC2 aDesc = MakeSurfaceDesc2();
  aDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  aDesc.ddsCaps.dwCaps = theCaps;
  aDesc.dwWidth = static_cast<uint32_t>(theWidth);
  aDesc.dwHeight = static_cast<uint32_t>(theHeight);
  return aDesc;
}

// Releases and nulls in one step, so Cleanup can run again (Init calls it first) without releasing
// a surface twice.
void ReleaseSurface(DIRECTDRAWSURFACE3*& theSurface) {
  if (theSurface != nullptr) theSurface->Release();
  theSurface = nullptr;
}

// Index of the lowest set bit, e.g. 0xF800 gives 11; an empty mask also gives 0, which is why
// BuildColorTables skips empty masks.
int LowestBit(uint32_t theMask) {
  for (int i = 0; i < 32; ++i)
    if (theMask & (1u << i)) return i;
  return 0;
}

// Index of the highest set bit, e.g. 0xF800 gives 15, so that channel is 15 - 11 + 1 = 5 bits
// wide.
int HighestBit(uint32_t theMask) {
  for (int i = 31; i >= 0; --i)
    if (theMask & (1u << i)) return i;
  return 0;
}

// Unsigned milliseconds, so the Redraw tests of the form TickCount() - aStart stay correct when
// the counter wraps.
uint32_t TickCount() { return SDL_GetTicks(); }

}  // namespace

// Cross-multiplies with truncating division. For 4:3 against 16:9, (4*9)/3 = 12 < 16 gives true;
// the second test compares the other way, here 4 < (16*3)/9 = 5.
bool operator<(const Ratio& a, const Ratio& b) {
  if ((a.mNumerator * b.mDenominator) / a.mDenominator < b.mNumerator) return true;
  return a.mNumerator < (b.mNumerator * a.mDenominator) / b.mDenominator;
}

// Scales i by the ratio and truncates, e.g. 600 * 16:9 = 9600 / 9 = 1066.
int operator*(int i, const Ratio& r) { return (r.mNumerator * i) / r.mDenominator; }

// No DirectDraw object or surface exists until Init. Until Init measures them, depth is 16 bits,
// refresh is 60 Hz and a frame is 16 ms.
DDInterface::DDInterface(TeskAppBase* theApp)
    : mApp(theApp),
      mD3DInterface(std::make_unique<D3DInterface>()),
      mIs3D(false),
      mInRedraw(false),
      mDirectDraw(nullptr),
      mDirectDrawEx(nullptr),
      mPrimarySurface(nullptr),
      mSecondarySurface(nullptr),
      mDrawSurface(nullptr),
      mWidth(0),
      mHeight(0),
      mDesktopWidth(0),
      mDesktopHeight(0),
      mAspectCorrected(false),
      mWindowWidth(0),
      mWindowHeight(0),
      mFullScreenBits(16),
      mRefreshRate(60),
      mMillisPerFrame(16),
      mBeamFailCount(0),
      mRedConvTable{},
      mGreenConvTable{},
      mBlueConvTable{},
      mInitialized(false),
      mWindow(nullptr),
      mIsWindowed(true),
      mScreenImage(nullptr),
      mVideoOnlyDraw(false),
      mInitCount(0),
      mCursorWidth(k_CursorAreaSize),
      mCursorHeight(k_CursorAreaSize),
      mCursorPos(TPoint<int>(0, 0)),
      mCursorDrawnX(0),
      mCursorDrawnY(0),
      mCursorImage(nullptr),
      mHasOldCursorArea(false),
      mOldCursorArea(nullptr),
      mNewCursorArea(nullptr),
      mOldCursorAreaImage(nullptr),
      mNewCursorAreaImage(nullptr) {
  // BuildColorTables reads these; a channel whose mask stays empty keeps its zero shift and width.
  mRGBBits = 0;
  mRedMask = mGreenMask = mBlueMask = 0;
  mRedBits = mGreenBits = mBlueBits = 0;
  mRedShift = mGreenShift = mBlueShift = 0;
}

// Cleanup calls mD3DInterface->Cleanup, so the interface may only be reset after it.
DDInterface::~DDInterface() {
  Cleanup();
  mD3DInterface.reset();
  // Images that outlive the display no longer report to it.
  for (DDImage* anImage : mDDImageSet) anImage->mDDInterface = nullptr;
}

// Any code without a case here, including values outside the enum, gives RESULT_UNKNOWN.
std::string DDInterface::ResultToString(int theResult) {
  switch (theResult) {
    case RESULT_OK:
      return "RESULT_OK";
    case RESULT_FAIL:
      return "RESULT_FAIL";
    case RESULT_DD_CREATE_FAIL:
      return "RESULT_DD_CREATE_FAIL";
    case RESULT_SURFACE_FAIL:
      return "RESULT_SURFACE_FAIL";
    case RESULT_EXCLUSIVE_FAIL:
      return "RESULT_EXCLUSIVE_FAIL";
    case RESULT_DISPCHANGE_FAIL:
      return "RESULT_DISPCHANGE_FAIL";
    case RESULT_INVALID_COLORDEPTH:
      return "RESULT_INVALID_COLORDEPTH";
    default:
      return "RESULT_UNKNOWN";
  }
}

// Follows the HRESULT rule that negative means failure. The message replaces any earlier one, so
// callers read mErrorString right after a true result.
bool DDInterface::GotDXError(HRESULT theResult, const char* theContext) {
  if (theResult >= 0) return false;
  mErrorString = std::string(theContext) + ": " + GetDirectXErrorString(theResult);
  return true;
}

// Always reports no 3-D support. Init ignores the result, so mIs3D keeps whatever value it already
// had.
bool DDInterface::Do3DTest(WindowRef) { return false; }

// Example: an 800x600 frame on 1920x1080 takes the wider branch, since 1920*600 > 1080*800. Its
// width is (864000 + 300) / 600 = 1440, which gives (240, 0, 1440, 1080). Any non-positive size
// returns the whole screen.
TRect<int> DDInterface::FitFrame(int theWidth, int theHeight, int theScreenWidth, int theScreenHeight) {
  if (theWidth <= 0 || theHeight <= 0 || theScreenWidth <= 0 || theScreenHeight <= 0)
    return TRect<int>(0, 0, theScreenWidth, theScreenHeight);
  // 64-bit operands keep the cross products from overflowing, and the added half divisor rounds to
  // nearest.
  const int64_t w = theWidth, h = theHeight, aScreenW = theScreenWidth, aScreenH = theScreenHeight;
  int64_t aWidth = aScreenW, aHeight = aScreenH;
  if (aScreenW * h <= aScreenH * w)
    aHeight = (aScreenW * h + w / 2) / w;  // narrower than the frame: bars above and below
  else
    aWidth = (aScreenH * w + h / 2) / h;  // wider: bars left and right
  return TRect<int>(static_cast<int>((aScreenW - aWidth) / 2), static_cast<int>((aScreenH - aHeight) / 2),
                    static_cast<int>(aWidth), static_cast<int>(aHeight));
}

// Passes the long descriptor straight to the extended object when there is one, else copies it
// field by field into the short form. It then checks the pixel format and rejects any depth but 16
// or 32 bits by releasing the new surface.
HRESULT DDInterface::CreateSurface(DDSURFACEDESC2* theDesc, DIRECTDRAWSURFACE3** theSurface, void* theOuter) {
  AutoCrit aLock(mCritSect);
  HRESULT aResult;
  if (mDirectDrawEx != nullptr) {
    aResult = mDirectDrawEx->CreateSurface(theDesc, theSurface, theOuter);
  } else if (mDirectDraw != nullptr) {
    _DDSURFACEDESC aShort = MakeSurfaceDesc();
    aShort.dwFlags = theDesc->dwFlags;
    aShort.dwHeight = theDesc->dwHeight;
    aShort.dwWidth = theDesc->dwWidth;
    aShort.lPitch = theDesc->lPitch;
    aShort.dwBackBufferCount = theDesc->dwBackBufferCount;
    aShort.dwRefreshRate = theDesc->dwRefreshRate;
    aShort.dwAlphaBitDepth = theDesc->dwAlphaBitDepth;
    aShort.dwReserved = theDesc->dwReserved;
    aShort.lpSurface = theDesc->lpSurface;
    aShort.ddpfPixelFormat = theDesc->ddpfPixelFormat;
    aShort.ddsCaps.dwCaps = theDesc->ddsCaps.dwCaps;
    aResult = mDirectDraw->CreateSurface(&aShort, theSurface, theOuter);
  } else {
    // There is no DirectDraw object before Init or after Cleanup.
    return k_DDGenericFailure;
  }
  if (aResult < 0) return aResult;
  // The primary surface is the first one made, so it has no primary to compare with yet and its
  // own format is checked.
  DIRECTDRAWSURFACE3* aPrimary = mPrimarySurface != nullptr ? mPrimarySurface : *theSurface;
  _DDSURFACEDESC aDesc = MakeSurfaceDesc();
  aDesc.dwFlags = DDSD_PIXELFORMAT;
  aPrimary->GetSurfaceDesc(&aDesc);
  const _DDPIXELFORMAT& aFormat = aDesc.ddpfPixelFormat;
  // True for masks such as red 0xFF0000, green 0xFF00 and blue 0xFF.
  gOptimizeSoftwareDrawing =
      aFormat.dwBBitMask < aFormat.dwGBitMask && aFormat.dwGBitMask < aFormat.dwRBitMask;
  if (aFormat.dwRGBBitCount != 16 && aFormat.dwRGBBitCount != 32) {
    (*theSurface)->Release();
    *theSurface = nullptr;
    return DDERR_INVALIDPIXELFORMAT;
  }
  return aResult;
}

// Zeroes every row through its pitch, which may exceed the row's pixel bytes, e.g. 640 pixels at
// 32 bits clears 2560 bytes per row. A failed lock leaves the surface as it was.
void DDInterface::ClearSurface(DIRECTDRAWSURFACE3* theSurface) {
  if (theSurface == nullptr) return;
  _DDSURFACEDESC aDesc = MakeSurfaceDesc();
  if (theSurface->Lock(nullptr, &aDesc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr) < 0) return;
  unsigned char* aRow = static_cast<unsigned char*>(aDesc.lpSurface);
  for (uint32_t y = 0; y < aDesc.dwHeight; ++y, aRow += aDesc.lPitch)
    std::memset(aRow, 0, aDesc.dwWidth * (aDesc.ddpfPixelFormat.dwRGBBitCount / 8));
  theSurface->Unlock(nullptr);
}

// For each channel this derives shift and width from the mask. It also builds an add table of
// 2*max+1 entries that clamps sums of two channel values at max, and a conversion table from 8-bit
// values into the mask's bits.
void DDInterface::BuildColorTables() {
  struct Channel {
    int mMask;
    int* mShift;
    int* mBits;
    std::unique_ptr<int[]>* mAddTable;
    uint32_t* mConvTable;
  };
  Channel aChannels[3] = {{mRedMask, &mRedShift, &mRedBits, &mRedAddTable, mRedConvTable},
                          {mGreenMask, &mGreenShift, &mGreenBits, &mGreenAddTable, mGreenConvTable},
                          {mBlueMask, &mBlueShift, &mBlueBits, &mBlueAddTable, mBlueConvTable}};
  for (Channel& c : aChannels) {
    uint32_t aMask = static_cast<uint32_t>(c.mMask);
    // An empty mask keeps the previous shift and width, so a zero width gives max 0 and a
    // one-entry add table.
    if (aMask != 0) {
      *c.mShift = LowestBit(aMask);
      *c.mBits = HighestBit(aMask) - *c.mShift + 1;
    }
    int aMax = (1 << *c.mBits) - 1;
    c.mAddTable->reset(new int[2 * aMax + 1]);
    for (int i = 0; i < 2 * aMax + 1; ++i) (*c.mAddTable)[i] = i < aMax ? i : aMax;
    // With red mask 0xF800, i = 128 gives 63488*128/255 = 31868 = 0x7C7C, which is masked to
    // 0x7800, i.e. 15 of 31; i = 255 gives the full mask.
    for (uint32_t i = 0; i < 256; ++i) c.mConvTable[i] = ((aMask * i) / 255) & aMask;
  }
  mAddTablesSaturate = mRedBits == 8 && mGreenBits == 8 && mBlueBits == 8 &&
                       BlitSimd::AreSaturatingTables(mRedAddTable.get(), mGreenAddTable.get(), mBlueAddTable.get());
}

int DDInterface::Init(WindowRef theWindow, bool isWindowed) {
  AutoCrit aLock(mCritSect);
  // Cleared before anything else, so any early return leaves Redraw refusing to draw.
  mInitialized = false;
  if (isWindowed) DIRECTDRAW2::RestoreDisplayMode();
  // Everything from an earlier Init goes before a new DirectDraw object replaces the old one.
  Cleanup();
  mDirectDraw = new DIRECTDRAW2();
  // Both pointers name one object; Cleanup deletes it through mDirectDraw only.
  mDirectDrawEx = mDirectDraw;
  Do3DTest(theWindow);

  mWindow = theWindow;
  // Sizes and settings come from mAppView, which must be filled before Init.
  mWidth = mAppView.mWidth;
  mHeight = mAppView.mHeight;
  mAspect.Set(mWidth, mHeight);
  mDesktopWidth = static_cast<int>(CGDisplayPixelsWide(CGMainDisplayID()));
  mDesktopHeight = static_cast<int>(CGDisplayPixelsHigh(CGMainDisplayID()));
  mDesktopAspect.Set(mDesktopWidth, mDesktopHeight);
  mWindowWidth = mWidth;
  mWindowHeight = mHeight;
  mWindowAspect = mAspect;
  mPresentationRect = TRect<int>(0, 0, mWidth, mHeight);
  mAppView.mPresentationRect = mPresentationRect;
  mFullScreenBits = mAppView.mFullScreenBits;
  mIsWindowed = isWindowed;
  mHasOldCursorArea = false;

  HRESULT aResult;
  if (isWindowed) {
    // An 800x600 frame with a forced 16:9 aspect gets a 600*16/9 = 1066 wide window. The draw
    // buffer then either takes 1066x600, or the 800-wide frame sits at x = (1066-800)/2 = 133.
    if (mAppView.mForceAspect && mAspect < mAppView.mForcedAspect) {
      mAspectCorrected = true;
      mWindowWidth = mHeight * mAppView.mForcedAspect;
      mWindowHeight = mHeight;
      mWindowAspect = mAppView.mForcedAspect;
      SizeWindow(theWindow, static_cast<int16_t>(mWindowWidth), static_cast<int16_t>(mWindowHeight), false);
      RepositionWindow(theWindow, nullptr, kWindowCenterOnMainScreen);
      if (mAppView.mDrawBufferTakesWindowSize) {
        mWidth = mWindowWidth;
        mHeight = mWindowHeight;
        mAspect = mWindowAspect;
        mPresentationRect = TRect<int>(0, 0, mWindowWidth, mWindowHeight);
      } else {
        mPresentationRect = TRect<int>((mWindowWidth - mWidth) / 2, 0, mWidth, mHeight);
      }
      mAppView.mPresentationRect = mPresentationRect;
    } else {
      RepositionWindow(theWindow, nullptr, kWindowCenterOnMainScreen);
    }
    mDirectDraw->SetCooperativeLevel(theWindow, DDSCL_NORMAL);

    _DDSURFACEDESC2 aDesc = MakeSurfaceDesc2();
    aDesc.dwFlags = DDSD_CAPS;
    aDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | (mIs3D ? DDSCAPS_3DDEVICE : 0);
    aDesc.dwBackBufferCount = 1;
    // The window travels in lpSurface, so the primary surface belongs to this window.
    aDesc.lpSurface = theWindow;
    aResult = CreateSurface(&aDesc, &mPrimarySurface, nullptr);
    // Checked before the generic test, so a wrong depth reports RESULT_INVALID_COLORDEPTH rather
    // than RESULT_SURFACE_FAIL.
    if (aResult == DDERR_INVALIDPIXELFORMAT) return RESULT_INVALID_COLORDEPTH;
    if (GotDXError(aResult, "CreateSurface Windowed Primary")) return RESULT_SURFACE_FAIL;

    // The draw buffer has the frame's size, which may be the widened size set above, not the
    // window's.
    aDesc = OffscreenDesc(mIs3D ? 0x6040 : 0x840, mWidth, mHeight);
    aResult = CreateSurface(&aDesc, &mDrawSurface, nullptr);
    if (GotDXError(aResult, "CreateSurface Windowed DrawSurface")) return RESULT_SURFACE_FAIL;
  } else {
    // The mode is set before exclusive mode but checked after it, so an exclusive-mode failure is
    // reported first.
    HRESULT aModeResult = mDirectDraw->SetDisplayMode(mWidth, mHeight, mFullScreenBits, 0, 0);
    aResult = mDirectDraw->SetCooperativeLevel(theWindow, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
    if (GotDXError(aResult, "SetCooperativeLevel FullScreen")) return RESULT_EXCLUSIVE_FAIL;
    if (GotDXError(aModeResult, "SetDisplayMode FullScreen")) return RESULT_DISPCHANGE_FAIL;
    // The display's own mode stays (it is not ours to switch): the window covers the screen, and
    // the frame is shown in it as a monitor shows a mode of the frame's size, as large as it fits
    // with its shape kept. The pointer stays over it, as it would on a screen of that size.
    ::Rect aPort{0, 0, 0, 0};
    GetWindowPortBounds(theWindow, &aPort);
    // An empty port keeps the presentation rectangle set above, the whole frame at the origin.
    if (aPort.right > aPort.left && aPort.bottom > aPort.top) {
      mWindowWidth = aPort.right - aPort.left;
      mWindowHeight = aPort.bottom - aPort.top;
      mWindowAspect.Set(mWindowWidth, mWindowHeight);
      mPresentationRect = FitFrame(mWidth, mHeight, mWindowWidth, mWindowHeight);
      mAppView.mPresentationRect = mPresentationRect;
    }
    // Built in top, left, bottom, right order, so (240, 0, 1440, 1080) becomes {0, 240, 1080,
    // 1680}; each value is cut to 16 bits.
    const ::Rect aFrame{static_cast<int16_t>(mPresentationRect.mY),
                        static_cast<int16_t>(mPresentationRect.mX),
                        static_cast<int16_t>(mPresentationRect.mY + mPresentationRect.mHeight),
                        static_cast<int16_t>(mPresentationRect.mX + mPresentationRect.mWidth)};
    ConfineMouseToWindow(theWindow, &aFrame);

    _DDSURFACEDESC2 aDesc = MakeSurfaceDesc2();
    aDesc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    aDesc.ddsCaps.dwCaps = 0x218 | (mIs3D ? DDSCAPS_3DDEVICE : 0);
    aDesc.dwBackBufferCount = 1;
    aDesc.lpSurface = theWindow;
    aResult = CreateSurface(&aDesc, &mPrimarySurface, nullptr);
    if (GotDXError(aResult, "CreateSurface FullScreen Primary")) return RESULT_SURFACE_FAIL;

    // The back buffer attached to the primary becomes mSecondarySurface, the surface Flip shows.
    _DDSCAPS aCaps{DDSCAPS_BACKBUFFER};
    aResult = mPrimarySurface->GetAttachedSurface(&aCaps, &mSecondarySurface);
    if (GotDXError(aResult, "GetAttachedSurface")) return RESULT_SURFACE_FAIL;
    if (mAspectCorrected) {
      ClearSurface(mPrimarySurface);
      ClearSurface(mSecondarySurface);
    }
    aDesc = OffscreenDesc(mIs3D ? 0x6040 : 0x840, mWidth, mHeight);
    aResult = CreateSurface(&aDesc, &mDrawSurface, nullptr);
    if (GotDXError(aResult, "CreateSurface FullScreen DrawSurface")) return RESULT_SURFACE_FAIL;
    // Without page flipping, Redraw blits the draw buffer straight to the primary surface.
    if (!mAppView.mPageFlip) mDirectDraw->FlipToGDISurface();
  }

  uint32_t aRate = 0;
  // A failed query or 50 Hz gives 60 Hz and 16 ms per frame; 144 Hz gives 100 Hz and 10 ms. Both
  // cases mark vertical sync broken.
  if (mDirectDraw->GetMonitorFrequency(&aRate) < 0 || aRate < k_MinRefreshRate) {
    mRefreshRate = k_MinRefreshRate;
    mAppView.mVSyncBroken = true;
  } else if (aRate > k_MaxRefreshRate) {
    mRefreshRate = k_MaxRefreshRate;
    mAppView.mVSyncBroken = true;
  } else {
    mRefreshRate = static_cast<int>(aRate);
  }
  mMillisPerFrame = 1000 / mRefreshRate;

  // Each save area gets a DDImage wrapper so image drawing code can target it; a failure here
  // returns with mInitialized still false.
  _DDSURFACEDESC2 aCursorDesc = OffscreenDesc(0x840, mCursorWidth, mCursorHeight);
  aResult = CreateSurface(&aCursorDesc, &mOldCursorArea, nullptr);
  if (GotDXError(aResult, "CreateSurface OldCursorArea")) return RESULT_SURFACE_FAIL;
  aCursorDesc = OffscreenDesc(0x840, mCursorWidth, mCursorHeight);
  aResult = CreateSurface(&aCursorDesc, &mNewCursorArea, nullptr);
  if (GotDXError(aResult, "CreateSurface NewCursorArea")) return RESULT_SURFACE_FAIL;
  mOldCursorAreaImage = new DDImage(this);
  mOldCursorAreaImage->SetSurface(mOldCursorArea);
  mOldCursorAreaImage->SetImageMode(false, false);
  mNewCursorAreaImage = new DDImage(this);
  mNewCursorAreaImage->SetSurface(mNewCursorArea);
  mNewCursorAreaImage->SetImageMode(false, false);

  // The primary's masks fix the native pixel layout that BuildColorTables turns into shifts and
  // tables.
  if (mPrimarySurface != nullptr) {
    _DDSURFACEDESC aDesc = MakeSurfaceDesc();
    aDesc.dwFlags = 0x1006;
    mPrimarySurface->GetSurfaceDesc(&aDesc);
    int aBits = static_cast<int>(aDesc.ddpfPixelFormat.dwRGBBitCount);
    if (aBits != 16 && aBits != 32) return RESULT_INVALID_COLORDEPTH;
    mRGBBits = aBits;
    mRedMask = static_cast<int>(aDesc.ddpfPixelFormat.dwRBitMask);
    mGreenMask = static_cast<int>(aDesc.ddpfPixelFormat.dwGBitMask);
    mBlueMask = static_cast<int>(aDesc.ddpfPixelFormat.dwBBitMask);
    BuildColorTables();
  }

  // Rebuilds the screen image over the new surfaces and keeps the video-only mode that was
  // requested before.
  SetVideoOnlyDraw(mVideoOnlyDraw);

  // On a 3-D failure every 2-D surface stays created, but mInitialized stays false.
  if (mIs3D && !mD3DInterface->InitFromDDInterface(this)) {
    mErrorString = "3D init error: " + D3DInterface::mErrorString;
    return RESULT_3D_FAIL;
  }
  // Counts only Inits that reach the end.
  ++mInitCount;
  mInitialized = true;
  return RESULT_OK;
}

// Windowed mode has no attached back buffer, so this makes a frame-sized video-memory surface for
// one and falls back to the draw buffer if that fails. The screen image is rebuilt on every call,
// so an earlier GetScreenImage pointer no longer names it.
void DDInterface::SetVideoOnlyDraw(bool videoOnly) {
  AutoCrit aLock(mCritSect);
  mVideoOnlyDraw = videoOnly;
  if (mSecondarySurface == nullptr) {
    _DDSURFACEDESC2 aDesc = OffscreenDesc(DDSCAPS_VIDEOMEMORY, mWidth, mHeight);
    if (CreateSurface(&aDesc, &mSecondarySurface, nullptr) < 0) mVideoOnlyDraw = false;
  }
  delete mScreenImage;
  mScreenImage = new DDImage(this);
  mScreenImage->SetSurface(mVideoOnlyDraw ? mSecondarySurface : mDrawSurface);
  mScreenImage->mVideoOnly = mVideoOnlyDraw;
  mScreenImage->mVideoMemory = mVideoOnlyDraw;
  mScreenImage->SetImageMode(false, false);
}

// The order matters: wrappers go before the surfaces they wrap, and every surface goes before the
// DirectDraw object that made it.
void DDInterface::Cleanup() {
  AutoCrit aLock(mCritSect);
  mInitialized = false;
  mD3DInterface->Cleanup();
  delete mOldCursorAreaImage;
  mOldCursorAreaImage = nullptr;
  delete mNewCursorAreaImage;
  mNewCursorAreaImage = nullptr;
  ReleaseSurface(mOldCursorArea);
  ReleaseSurface(mNewCursorArea);
  delete mScreenImage;
  mScreenImage = nullptr;
  // Every surface goes with the DirectDraw object: the images keep their pictures in memory and
  // make new surfaces on the next display.
  for (DDImage* anImage : mDDImageSet) anImage->DeleteDDSurface();
  ReleaseSurface(mDrawSurface);
  ReleaseSurface(mSecondarySurface);
  ReleaseSurface(mPrimarySurface);
  delete mDirectDraw;
  mDirectDraw = nullptr;
  mDirectDrawEx = nullptr;
}

// The set holds raw pointers and owns none of them; inserting an image twice keeps one entry.
void DDInterface::AddDDImage(DDImage* theImage) {
  AutoCrit aLock(mCritSect);
  mDDImageSet.insert(theImage);
}

void DDInterface::RemoveDDImage(DDImage* theImage) {
  AutoCrit aLock(mCritSect);
  mDDImageSet.erase(theImage);
}

void DDInterface::Remove3DData(MemoryImage* theImage) { mD3DInterface->RemoveMemoryImage(theImage); }

bool DDInterface::PresentPending() {
  AutoCrit aLock(mCritSect);
  return mPrimarySurface != nullptr && mPrimarySurface->PresentIfPending();
}

// Picks the 3-D present, windowed blit, full-screen flip or full-screen blit path. It returns
// false when not initialised or when the last blit or flip failed, with mErrorString set.
bool DDInterface::Redraw(TRect<int>* theClipRect) {
  AutoCrit aLock(mCritSect);
  if (!mInitialized) return false;
  _DDBLTFX aFx{};
  aFx.dwSize = k_DDBltFxSize;
  mInRedraw = true;

  if (mIs3D) {
    // A pending 3-D error switches later frames to the 2-D path, and this frame is not shown.
    if (!D3DInterface::mErrorString.empty()) {
      mInRedraw = false;
      mIs3D = false;
      return false;
    }
    mD3DInterface->Flush();
    if (mCursorImage != nullptr) {
      TakeCursorPos();
      // Centres the image on the drawn position: at (400, 300) a 32x32 image goes to 400 - 64 + 48
      // = 384, that is 400 - 16.
      int x = mCursorDrawnX - mCursorWidth / 2 + (mCursorWidth - mCursorImage->mWidth) / 2;
      int y = mCursorDrawnY - mCursorHeight / 2 + (mCursorHeight - mCursorImage->mHeight) / 2;
      mD3DInterface->Blt(mCursorImage, static_cast<float>(x), static_cast<float>(y),
                         TRect<int>(0, 0, mCursorImage->mWidth, mCursorImage->mHeight),
                         Color(255, 255, 255, 255), 0);
      mD3DInterface->Flush();
    }
    KeepPresentedFrame();
    if (mD3DInterface->GetDevice() != nullptr) {
      // The frame goes to its place in the window (all of it when the frame fills it).
      tagRECT aWhere = mPresentationRect.ToRECT();
      mD3DInterface->GetDevice()->Present(nullptr, &aWhere, nullptr, nullptr);
    }
    return true;  // mInRedraw stays set: the cursor thread never draws in 3-D
  }

  TRect<int> aDestRect, aSrcRect;
  // A clip is in the frame's pixels: a frame shown scaled or moved goes whole.
  if (theClipRect == nullptr || mAspectCorrected || !ShowsFrameAsItIs()) {
    aDestRect = mPresentationRect;
    aSrcRect = TRect<int>(0, 0, mWidth, mHeight);
  } else {
    aDestRect = *theClipRect;
    aSrcRect = *theClipRect;
  }
  tagRECT aDest = aDestRect.ToRECT(), aSrc = aSrcRect.ToRECT();

  _DDSURFACEDESC aLockDesc = MakeSurfaceDesc();
  if (mDrawSurface->Lock(nullptr, &aLockDesc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) >= 0)
    mDrawSurface->Unlock(nullptr);

  HRESULT aResult = DD_OK;
  if (mIsWindowed) {
    if (!mVideoOnlyDraw) {
      TakeCursorPos();
      DrawCursorTo(mDrawSurface, false);
      if (mAppView.mWaitForVSync && !mAppView.mSoftVSyncWait) {
        // After three failed beam waits in a row, each frame waits for vertical blank instead.
        bool isFailed = mBeamFailCount > 2;
        if (!isFailed) {
          CGDirectDisplayID aDisplay = CGMainDisplayID();
          int aDesktopHeight = static_cast<int>(CGDisplayPixelsHigh(aDisplay));
          int aHalf = mAppView.mHeight / 2;
          int aSplit = aDest.top + aHalf;
          int anEndLine = aDest.top + mHeight;
          bool sawUpper = false;
          uint32_t aStart = TickCount();
          for (;;) {
            int aBeam = static_cast<int>(CGDisplayBeamPosition(aDisplay));
            // A beam position of 0 counts as no beam information.
            if (aBeam == 0) {
              isFailed = true;
              break;
            }
            if (aSplit - aBeam > 0 && aBeam < aDesktopHeight)
              sawUpper = true;
            else if (sawUpper)
              break;
            if (TickCount() - aStart > k_BeamTimeoutMillis) {
              isFailed = true;
              break;
            }
          }
          if (!isFailed) {
            mBeamFailCount = 0;
            tagRECT anUpperDest{aDest.left, aDest.top, aDest.right, aSplit};
            tagRECT anUpperSrc{aSrc.left, aSrc.top, aSrc.right, aHalf};
            mPrimarySurface->Blt(&anUpperDest, mDrawSurface, &anUpperSrc, DDBLT_WAIT, &aFx);
            // The lower half waits until the beam wraps to a line above the remembered one or
            // reaches the frame's end line.
            int aRemembered = static_cast<int>(CGDisplayBeamPosition(aDisplay));
            uint32_t aSecondStart = TickCount();
            for (;;) {
              int aBeam = static_cast<int>(CGDisplayBeamPosition(aDisplay));
              if (aBeam != 0 && (aBeam < aRemembered || anEndLine - aBeam <= 0)) break;
              // The second wait has a bound of its own, so a stuck beam cannot hang a frame.
              if (TickCount() - aSecondStart > k_BeamSecondWaitMillis) break;
            }
            tagRECT aLowerDest{aDest.left, aSplit, aDest.right, aDest.bottom};
            tagRECT aLowerSrc{aSrc.left, aHalf, aSrc.right, aSrc.bottom};
            aResult = mPrimarySurface->Blt(&aLowerDest, mDrawSurface, &aLowerSrc, DDBLT_WAIT, &aFx);
          } else {
            ++mBeamFailCount;
          }
        }
        if (isFailed) {
          mDirectDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
          aResult = mPrimarySurface->Blt(&aDest, mDrawSurface, &aSrc, DDBLT_WAIT, &aFx);
        }
      } else {
        aResult = mPrimarySurface->Blt(&aDest, mDrawSurface, &aSrc, DDBLT_WAIT, &aFx);
      }
      // The cursor drawn into the draw buffer is taken out again, so the next frame starts from
      // the game's own pixels.
      if (mHasOldCursorArea) {
        RestoreOldCursorAreaFrom(mDrawSurface, false);
        mHasOldCursorArea = true;
      }
    } else {
      // In video-only mode the frame is already in mSecondarySurface, so only the vertical blank
      // is waited for.
      if (mAppView.mWaitForVSync && !mAppView.mSoftVSyncWait)
        mDirectDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
      TakeCursorPos();
      DrawCursorTo(mSecondarySurface, true);
      aResult = mPrimarySurface->Blt(&aDest, mSecondarySurface, &aSrc, DDBLT_WAIT, &aFx);
    }
    KeepPresentedFrame();
    mInRedraw = false;
    return !GotDXError(aResult, "Redraw Windowed");
  }

  // A popup, or a mode without page flipping, takes the direct blit at the end, which draws no
  // cursor.
  if (!mAppView.mInPopup && mAppView.mPageFlip) {
    if (ShowsFrameAsItIs() || mVideoOnlyDraw) {
      // When drawing goes to video memory, the frame is already in the back buffer.
      if (!mVideoOnlyDraw) mSecondarySurface->Blt(&aDest, mDrawSurface, &aSrc, DDBLT_WAIT, &aFx);
      TakeCursorPos();
      DrawCursorTo(mSecondarySurface, true);
    } else {
      // Scaled to the screen: the cursor goes into the frame, to be scaled with it, and out of the
      // draw buffer again once the frame is copied.
      TakeCursorPos();
      DrawCursorTo(mDrawSurface, false);
      mSecondarySurface->Blt(&aDest, mDrawSurface, &aSrc, DDBLT_WAIT, &aFx);
      if (mHasOldCursorArea) RestoreOldCursorAreaFrom(mDrawSurface, false);
    }
    aResult = mPrimarySurface->Flip(nullptr, DDFLIP_WAIT);
    KeepPresentedFrame();
    mInRedraw = false;
    return !GotDXError(aResult, "Redraw FullScreen Flip");
  }
  aResult = mPrimarySurface->Blt(&aDest, mDrawSurface, &aSrc, DDBLT_WAIT, &aFx);
  KeepPresentedFrame();
  mInRedraw = false;
  return !GotDXError(aResult, "Redraw FullScreen Blt");
}

// The request holds until a Redraw keeps a frame; a kept frame not yet taken is dropped.
void DDInterface::CaptureNextFrame() {
  AutoCrit aLock(mCritSect);
  mCaptureNextFrame = true;
  mHasCapturedFrame = false;
}

// Swapping hands the pixels out without a copy, and the clear discards the caller's old contents.
// Width and height are left alone when this returns false.
bool DDInterface::TakeCapturedFrame(std::vector<uint32_t>* theBits, int* theWidth, int* theHeight) {
  AutoCrit aLock(mCritSect);
  if (!mHasCapturedFrame) return false;
  mHasCapturedFrame = false;
  theBits->swap(mCapturedBits);
  mCapturedBits.clear();
  *theWidth = mCapturedWidth;
  *theHeight = mCapturedHeight;
  return true;
}

// Called by Redraw with the frame in place: in 3-D in the back buffer just before the swap,
// in 2-D in the primary surface's memory, which is what its window shows.
void DDInterface::KeepPresentedFrame() {
  // Runs under Redraw's lock. In 3-D it keeps nothing off the GL thread or without the device's
  // context, and the request then waits for a later Redraw.
  if (!mCaptureNextFrame) return;
  int aWidth = 0, aHeight = 0;
  if (mIs3D) {
    IDirect3DDevice8* aDevice = mD3DInterface->GetDevice();
    if (aDevice == nullptr || !aglIsGLThread() || !aglSetCurrentContext(aDevice->GetContext())) return;
    aDevice->FlushBatch();
    ::Rect aPort{0, 0, 0, 0};
    GetWindowPortBounds(mWindow, &aPort);
    // The frame is drawn over the viewport: the device's own frame when it shows it scaled, else
    // the window. Each frame pixel is read back from the viewport pixel at its centre, which
    // with point sampling is that pixel exactly, so the shot is the frame at its own size.
    GLint aView[4] = {0, 0, aPort.right - aPort.left, aPort.bottom - aPort.top};
    // The window-sized default is overwritten by the current viewport.
    glGetIntegerv(GL_VIEWPORT, aView);
    const int aViewWidth = aView[2], aViewHeight = aView[3];
    aWidth = mWidth;
    aHeight = mHeight;
    if (aWidth <= 0 || aHeight <= 0 || aViewWidth <= 0 || aViewHeight <= 0) return;
    std::vector<uint32_t> aViewBits(static_cast<size_t>(aViewWidth) * aViewHeight);
    glReadBuffer(aDevice->DrawsOffscreen() ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(aView[0], aView[1], aViewWidth, aViewHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 aViewBits.data());
    std::vector<int> aColumns(static_cast<size_t>(aWidth));
    for (int x = 0; x < aWidth; ++x)
      aColumns[x] = static_cast<int>((2LL * x + 1) * aViewWidth / (2LL * aWidth));
    mCapturedBits.resize(static_cast<size_t>(aWidth) * aHeight);
    for (int y = 0; y < aHeight; ++y) {
      // OpenGL's rows run from the bottom up.
      const int aRow = aViewHeight - 1 - static_cast<int>((2LL * y + 1) * aViewHeight / (2LL * aHeight));
      // With a 600-line frame in a 1080-line viewport, y = 0 reads GL row 1079, the top of the
      // image.
      const uint32_t* aSource = &aViewBits[static_cast<size_t>(aRow) * aViewWidth];
      uint32_t* aDest = &mCapturedBits[static_cast<size_t>(y) * aWidth];
      for (int x = 0; x < aWidth; ++x) aDest[x] = aSource[aColumns[x]];
    }
  } else {
    // Copies width x height words from the primary's memory, taken as rows of exactly width words.
    if (mPrimarySurface == nullptr || mPrimarySurface->GetMemory() == nullptr) return;
    aWidth = mPrimarySurface->GetWidth();
    aHeight = mPrimarySurface->GetHeight();
    const uint32_t* aBits = mPrimarySurface->GetMemory();
    mCapturedBits.assign(aBits, aBits + static_cast<size_t>(aWidth) * aHeight);
  }
  // The window has no alpha: what it shows is opaque.
  for (uint32_t& aPixel : mCapturedBits) aPixel |= 0xFF000000u;
  // The request is cleared only once a frame has actually been kept.
  mCapturedWidth = aWidth;
  mCapturedHeight = aHeight;
  mCaptureNextFrame = false;
  mHasCapturedFrame = true;
}

}  // namespace Tesk
