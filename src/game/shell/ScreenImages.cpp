/*
 * Turns image blocks into a screen's images. readBlockImages drops everything from the first image
 * without pixels onward, appendImageBlock converts what is left through the application and
 * reports each shortfall through dataFailure, and freeImages deletes the converted images. The
 * decoded images are freed once converted, so the caller owns only the converted ones and should
 * pass the returned count to freeImages.
 */
#include "game/shell/ScreenImages.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Common.h"
#include "display/DDImage.h"
#include "game/shell/GameApp.h"
#include "graphics/Image.h"
#include "resources/ImageLib.h"

namespace Tesk {

int readBlockImages(const std::string& theBlock, ImageLib::Image** theImages, int theCapacity,
                    int64_t* theFileCount) {
  const int aRead = ImageLib::GetImageBlock(theBlock, theImages, theCapacity, theFileCount);
  int aDrawable = 0;
  // Only the leading images with pixels are kept: reading 5 where image 2 has zero width returns 2
  // and deletes images 2 to 4.
  while (aDrawable < aRead && theImages[aDrawable]->mWidth > 0 && theImages[aDrawable]->mHeight > 0)
    ++aDrawable;
  for (int i = aDrawable; i < aRead; ++i) {
    delete theImages[i];
    theImages[i] = nullptr;
  }
  return aDrawable;
}

int appendImageBlock(GameApp* theApp, const char* theBlock, Image** theImages, int theRoom, int theNeeded) {
  // At least one slot, so data() points into a real buffer even when theRoom is 0.
  std::vector<ImageLib::Image*> aDecoded(static_cast<size_t>(theRoom > 0 ? theRoom : 1), nullptr);
  int64_t aFileCount = -1;
  const int aCount = readBlockImages(theBlock, aDecoded.data(), theRoom, &aFileCount);
  int aMade = 0;
  for (int i = 0; i < aCount; ++i) {
    std::unique_ptr<ImageLib::Image> aFree(aDecoded[i]);
    theImages[i] = theApp != nullptr ? theApp->GetImage(aDecoded[i], true) : nullptr;
    // aMade counts only the unbroken run of converted images from the start.
    if (theImages[i] != nullptr && aMade == i) ++aMade;
  }
  if (theApp == nullptr) return aCount;
  if (aFileCount < 0) theApp->dataFailure(StrFormat("Failed to load image block: %s", theBlock));
  // A block cut short or damaged is a damaged install, even where the screen needs fewer images.
  const int aListed = static_cast<int>(std::min<int64_t>(aFileCount, theRoom));
  if (aMade < aListed) {
    theApp->dataFailure(StrFormat("Failed to load image block: %s (%d of its %lld images can be read)", theBlock,
                                  aMade, static_cast<long long>(aFileCount)));
  }
  if (aMade < theNeeded) {
    theApp->dataFailure(StrFormat("Failed to load image block: %s (it holds %d of the %d images the screen needs)",
                                  theBlock, aMade, theNeeded));
  }
  return aCount;
}

void freeImages(Image** theImages, int theCount) {
  for (int i = 0; i < theCount; ++i) {
    delete theImages[i];
    theImages[i] = nullptr;
  }
}

}  // namespace Tesk
