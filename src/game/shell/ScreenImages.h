// A screen's own images, cut from image blocks and converted through the application, and the
// colour dimming the screens fade their texts with.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/Color.h"

namespace ImageLib {
class Image;
}

namespace Tesk {

class GameApp;
class Image;

// Reads theBlock as ImageLib::GetImageBlock does (the caller owns what it stores), except that an
// image without pixels ends the reading as a damaged record does: every image the game takes from
// a block is drawn, and one with nothing to draw is as damaged as one missing. Every block the
// game draws from is read through here.
int readBlockImages(const std::string& theBlock, ImageLib::Image** theImages, int theCapacity,
                    int64_t* theFileCount);

// Puts the images of theBlock, at most theRoom of them, into theImages, each converted through
// theApp (null without one); returns how many it put there. A screen never draws without its
// images: when the block cannot be opened, an image among the first theRoom cannot be read or the
// block holds fewer than theNeeded, the run ends with the resource error naming the block (with an
// application to end).
int appendImageBlock(GameApp* theApp, const char* theBlock, Image** theImages, int theRoom, int theNeeded);
// Deletes the first theCount images and clears their places.
void freeImages(Image** theImages, int theCount);
// Image theIndex of the theCount loaded; null past them, as for a block that was missing.
inline Image* imageAt(Image* const* theImages, int theCount, int theIndex) {
  return theIndex < theCount ? theImages[theIndex] : nullptr;
}

// theColor's channels times theFactor, opaque.
inline Color scaledColor(const Color& theColor, float theFactor) {
  return Color(static_cast<int>(theColor.mRed * theFactor), static_cast<int>(theColor.mGreen * theFactor),
               static_cast<int>(theColor.mBlue * theFactor));
}

}  // namespace Tesk
