// The software cursor of DDInterface: save areas, drawing, and moves between frames.
#include <algorithm>

#include "core/Common.h"
#include "display/DDInterface.h"
#include "graphics/MemoryImage.h"

namespace Tesk {

namespace {

// The cursor box of theWidth by theHeight centred on (x, y), with the half size rounded down: a
// 32- or 33-wide box at x = 100 starts at 84.
TRect<int> AreaAt(int x, int y, int theWidth, int theHeight) {
  return TRect<int>(x - theWidth / 2, y - theHeight / 2, theWidth, theHeight);
}

// theVisible relative to theArea.
TRect<int> SourcePart(const TRect<int>& theVisible, const TRect<int>& theArea) {
  // With the area at (-10, 5) and its visible part starting at (0, 5), the source starts at (10,
  // 0), the same pixels within a cursor-sized surface.
  return TRect<int>(theVisible.mX - theArea.mX, theVisible.mY - theArea.mY, theVisible.mWidth,
                    theVisible.mHeight);
}

HRESULT CopyRect(DIRECTDRAWSURFACE3* theDest, const TRect<int>& theDestRect, DIRECTDRAWSURFACE3* theSource,
                 const TRect<int>& theSrcRect) {
  // A null surface on either side fails without blitting; otherwise the result is the surface's
  // own Blt, asked to wait rather than return while busy.
  if (theDest == nullptr || theSource == nullptr) return k_DDGenericFailure;
  tagRECT aDest = theDestRect.ToRECT(), aSrc = theSrcRect.ToRECT();
  return theDest->Blt(&aDest, theSource, &aSrc, DDBLT_WAIT, nullptr);
}

}  // namespace

// Returns true only when the image actually changes; nothing is drawn or saved here.
bool DDInterface::SetCursorImage(Image* theImage) {
  AutoCrit aLock(mCritSect);
  if (theImage == mCursorImage) return false;
  mCursorImage = theImage;
  return true;
}

void DDInterface::SetCursorPos(int x, int y) {
  mCursorPos = TPoint<int>(x, y);
  // The position is stored before any check or lock, so during a redraw a move only records where
  // the cursor should be, and CursorMovedSinceDrawn reports it.
  if (mInRedraw) return;
  AutoCrit aLock(mCritSect);
  // In 3-D, and with the frame shown scaled, the cursor is drawn into the frame by the next
  // present (which the moved cursor asks for), to be shown as the frame is.
  if (!mInitialized || mIs3D || !ShowsFrameAsItIs()) return;
  // A saved background means the cursor is already on the primary surface and must be moved.
  // Without one it is drawn fresh at (x, y), which also saves what it covers.
  if (mHasOldCursorArea) {
    MoveCursorTo(mPrimarySurface, true, x, y);
  } else {
    mCursorDrawnX = x;
    mCursorDrawnY = y;
    DrawCursorTo(mPrimarySurface, true);
  }
}

bool DDInterface::CursorMovedSinceDrawn() {
  AutoCrit aLock(mCritSect);
  // False whenever no cursor image is set; the atomic load gives an x and a y from one store.
  return mCursorImage != nullptr && !(mCursorPos.Load() == TPoint<int>(mCursorDrawnX, mCursorDrawnY));
}

void DDInterface::TakeCursorPos() {
  // One load, so the drawn position never mixes an x and a y from different moves; no lock is
  // taken here.
  const TPoint<int> aPos = mCursorPos;
  mCursorDrawnX = aPos.mX;
  mCursorDrawnY = aPos.mY;
}

void DDInterface::DrawCursorImage(DIRECTDRAWSURFACE3* theSurface, int x, int y) {
  // Straight alpha over what is there; the cursor is a memory image (its pixels are all this
  // needs of it).
  MemoryImage* anImage = dynamic_cast<MemoryImage*>(mCursorImage);
  // Only a MemoryImage with bits, on a surface with memory, is drawn; anything else returns
  // without marking the surface dirty.
  if (anImage == nullptr || theSurface == nullptr || theSurface->GetMemory() == nullptr) return;
  const uint32_t* aBits = anImage->GetBits();
  if (aBits == nullptr) return;
  int aWidth = anImage->mWidth, aHeight = anImage->mHeight;
  // At x = -5 with a 32-wide image on a 640-wide surface, columns 0 to 26 are written from source
  // column 5 on.
  int aX0 = std::max(0, x), aY0 = std::max(0, y);
  int aX1 = std::min(theSurface->GetWidth(), x + aWidth),
      aY1 = std::min(theSurface->GetHeight(), y + aHeight);
  for (int aY = aY0; aY < aY1; ++aY) {
    const uint32_t* aSrc = aBits + static_cast<size_t>(aY - y) * aWidth + (aX0 - x);
    uint32_t* aDest = theSurface->GetMemory() + static_cast<size_t>(aY) * theSurface->GetWidth() + aX0;
    for (int aX = aX0; aX < aX1; ++aX, ++aSrc, ++aDest) {
      uint32_t s = *aSrc, a = s >> 24;
      // Transparent pixels leave the destination alone and opaque ones replace it; only the rest
      // are blended.
      if (a == 0) continue;
      if (a == 255) {
        *aDest = s;
        continue;
      }
      uint32_t d = *aDest, aResult = (d & 0xFF000000u) | (a << 24);
      for (int aShift = 0; aShift < 24; aShift += 8) {
        uint32_t sc = (s >> aShift) & 0xFF, dc = (d >> aShift) & 0xFF;
        // Per colour byte, (sc * a + dc * (255 - a)) / 255 rounded down: sc = 255, dc = 0, a = 128
        // gives 128.
        aResult = (aResult & ~(0xFFu << aShift)) | (((sc * a + dc * (255 - a)) / 255) << aShift);
      }
      *aDest = aResult;
    }
  }
  theSurface->SetDirty(true);
}

// Saves the background under the box at mCursorDrawnX/Y into mOldCursorArea, then draws the
// cursor. With no image or no primary surface, it only forgets any saved background.
void DDInterface::DrawCursorTo(DIRECTDRAWSURFACE3* theSurface, bool) {
  if (mCursorImage == nullptr || mPrimarySurface == nullptr) {
    mHasOldCursorArea = false;
    return;
  }
  TRect<int> aScreen(0, 0, mPrimarySurface->GetWidth(), mPrimarySurface->GetHeight());
  TRect<int> anArea = AreaAt(mCursorDrawnX, mCursorDrawnY, mCursorWidth, mCursorHeight);
  // The draw buffer is the frame itself, wherever the frame is shown.
  const TRect<int> aBounds =
      theSurface == mDrawSurface ? TRect<int>(0, 0, mWidth, mHeight) : mPresentationRect;
  TRect<int> aVisible = anArea.Intersection(aBounds);
  TRect<int> aSource = SourcePart(aVisible, anArea);
  HRESULT aResult = CopyRect(mOldCursorArea, aSource, theSurface, aVisible);
  // A failed save is retried once, cut to the primary surface's size, with the source shifted
  // alike: a visible x of -4 becomes 0, the source x grows by 4 and the width shrinks by 4.
  if (aResult != DD_OK) {
    TRect<int> aClipped = aVisible.Intersection(aScreen);
    aSource.mX += aClipped.mX - aVisible.mX;
    aSource.mY += aClipped.mY - aVisible.mY;
    aSource.mWidth = aClipped.mWidth;
    aSource.mHeight = aClipped.mHeight;
    aVisible = aClipped;
    aResult = CopyRect(mOldCursorArea, aSource, theSurface, aVisible);
  }
  // True only when the save succeeded; moves and restores depend on it.
  mHasOldCursorArea = aResult == DD_OK;
  int aW = mCursorImage->mWidth, aH = mCursorImage->mHeight;
  // On the 2-D draw buffer the image is drawn in place, centred in the box: a box 32 wide at x =
  // 100 with a 20-wide image draws at 84 + 6 = 90.
  if (theSurface == mDrawSurface && !mIs3D) {
    DrawCursorImage(mDrawSurface, mCursorDrawnX - mCursorWidth / 2 + (mCursorWidth - aW) / 2,
                    mCursorDrawnY - mCursorHeight / 2 + (mCursorHeight - aH) / 2);
    return;
  }
  // Elsewhere the cursor is composed off the target (background, then image, in mNewCursorArea),
  // and theSurface gets a single blit.
  CopyRect(mNewCursorArea, aSource, mOldCursorArea, aSource);
  DrawCursorImage(mNewCursorArea, (mCursorWidth - aW) / 2, (mCursorHeight - aH) / 2);
  CopyRect(theSurface, aVisible, mNewCursorArea, aSource);
}

void DDInterface::MoveCursorTo(DIRECTDRAWSURFACE3* theSurface, bool, int x, int y) {
  TESK_ASSERT(mHasOldCursorArea);
  if (mCursorImage == nullptr || mPrimarySurface == nullptr) {
    mHasOldCursorArea = false;
    return;
  }
  // Both areas stay in the presentation's own coordinates: the surfaces' blits take window
  // coordinates, so no offset by the window's place on the screen is added.
  TRect<int> aScreen(0, 0, mPrimarySurface->GetWidth(), mPrimarySurface->GetHeight());
  TRect<int> anOldArea = AreaAt(mCursorDrawnX, mCursorDrawnY, mCursorWidth, mCursorHeight);
  TRect<int> anOldVisible = anOldArea.Intersection(mPresentationRect);
  TRect<int> anOldSource = SourcePart(anOldVisible, anOldArea);
  TRect<int> aNewArea = AreaAt(x, y, mCursorWidth, mCursorHeight);
  TRect<int> aNewVisible = aNewArea.Intersection(mPresentationRect);
  TRect<int> aNewSource = SourcePart(aNewVisible, aNewArea);

  // Saves the background at the new place, with the same screen-clipped retry as in DrawCursorTo.
  if (CopyRect(mNewCursorArea, aNewSource, theSurface, aNewVisible) != DD_OK) {
    TRect<int> aClipped = aNewVisible.Intersection(aScreen);
    aNewSource.mX += aClipped.mX - aNewVisible.mX;
    aNewSource.mY += aClipped.mY - aNewVisible.mY;
    aNewSource.mWidth = aClipped.mWidth;
    aNewSource.mHeight = aClipped.mHeight;
    aNewVisible = aClipped;
    CopyRect(mNewCursorArea, aNewSource, theSurface, aNewVisible);
  }

  int aW = mCursorImage->mWidth, aH = mCursorImage->mHeight;
  // Where the boxes overlap, the screen still shows the old cursor, so the background just saved
  // there holds cursor pixels. With dx = 5, dy = 0 and a 32 by 32 box, the overlap is (5, 0, 27,
  // 32) in old-box coordinates.
  int dx = x - mCursorDrawnX, dy = y - mCursorDrawnY;
  TRect<int> anOverlap = TRect<int>(dx, dy, mCursorWidth, mCursorHeight)
                             .Intersection(TRect<int>(0, 0, mCursorWidth, mCursorHeight));
  if (anOverlap.mWidth >= 1 || anOverlap.mHeight >= 1) {
    // Clean pixels for the overlap come from the old save, and the cursor is drawn into the old
    // save at its new offset, so restoring the old box already shows the cursor where it now
    // stands.
    CopyRect(mNewCursorArea,
             TRect<int>(anOverlap.mX - dx, anOverlap.mY - dy, anOverlap.mWidth, anOverlap.mHeight),
             mOldCursorArea, anOverlap);
    DrawCursorImage(mOldCursorArea, dx + (mCursorWidth - aW) / 2, dy + (mCursorHeight - aH) / 2);
  }
  // The steps run in order: restore the old box, make the new background the saved one, then
  // compose and blit the cursor at the new place.
  CopyRect(theSurface, anOldVisible, mOldCursorArea, anOldSource);
  CopyRect(mOldCursorArea, TRect<int>(0, 0, mCursorWidth, mCursorHeight), mNewCursorArea,
           TRect<int>(0, 0, mCursorWidth, mCursorHeight));
  DrawCursorImage(mNewCursorArea, (mCursorWidth - aW) / 2, (mCursorHeight - aH) / 2);
  CopyRect(theSurface, aNewVisible, mNewCursorArea, aNewSource);
  mCursorDrawnX = x;
  mCursorDrawnY = y;
}

// Puts the saved background back, cut to the frame (0, 0, mWidth, mHeight), and drops the saved
// copy so the next draw saves afresh; with nothing saved it does nothing.
void DDInterface::RestoreOldCursorAreaFrom(DIRECTDRAWSURFACE3* theSurface, bool) {
  if (!mHasOldCursorArea || mPrimarySurface == nullptr) return;
  TRect<int> anArea = AreaAt(mCursorDrawnX, mCursorDrawnY, mCursorWidth, mCursorHeight);
  TRect<int> aVisible = anArea.Intersection(TRect<int>(0, 0, mWidth, mHeight));
  TRect<int> aSource = SourcePart(aVisible, anArea);
  CopyRect(theSurface, aVisible, mOldCursorArea, aSource);
  mHasOldCursorArea = false;
}

}  // namespace Tesk
