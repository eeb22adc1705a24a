/*
 * Checks that each of the twelve map places keeps its picture and name plate inside the box where
 * the game accepts clicks for it. MapArtPixelsOutside places an image where the game draws it and
 * counts its visible pixels outside the place's box, widened by k_mapArtFringe on every side.
 * CheckMapArt runs this over the picture and then the plate for places 1 to 12, and reports the
 * first with any such pixel.
 */
#include "MapArtCheck.h"

#include "Scenes.h"
#include "game/play/LevelTables.h"
#include "game/play/Map.h"

namespace GameAssets {

namespace {

// Where the map block keeps the places' pictures and name plates: the game's order.
constexpr int k_firstPicture = 2;
// Pictures sit at indices 2 to 13 and plates at 14 to 25, so place index 3 uses images 5 and 17.
constexpr int k_firstPlate = 14;

}  // namespace

int MapArtPixelsOutside(const std::vector<TeskTools::BlockImage>& theMapBlock, int theIndex, bool thePlate) {
  const TeskTools::BlockImage& anImage =
      theMapBlock[static_cast<size_t>((thePlate ? k_firstPlate : k_firstPicture) + theIndex)];
  // The game's own numbers: where it draws the image, and the box its button takes clicks in.
  const Tesk::Map::MapPoint& at = thePlate ? Tesk::Map::s_mapLocationText[theIndex]
                                           : Tesk::Map::s_mapLocationsSelectionPoint[theIndex].picture;
  const LocationBBox& b = s_locationBBoxes[theIndex];
  // The box is half-open: with mX 100, width 50 and a fringe of F, columns 100 - F through 149 + F
  // are inside.
  const int aLeft = b.mX - k_mapArtFringe, aRight = b.mX + b.mWidth + k_mapArtFringe;
  const int aTop = b.mY - k_mapArtFringe, aBottom = b.mY + b.mHeight + k_mapArtFringe;
  int aCount = 0;
  for (int y = 0; y < anImage.mHeight; ++y) {
    const int aMapY = at.y + y;
    const bool isRowOutside = aMapY < aTop || aMapY >= aBottom;
    const uint8_t* aRow = &anImage.mIndices[static_cast<size_t>(y) * anImage.mWidth];
    for (int x = 0; x < anImage.mWidth; ++x) {
      if ((anImage.mPalette[aRow[x]] >> 24) == 0) continue;
      const int aMapX = at.x + x;
      if (isRowOutside || aMapX < aLeft || aMapX >= aRight) ++aCount;
    }
  }
  return aCount;
}

std::string CheckMapArt(const std::vector<TeskTools::BlockImage>& theMapBlock) {
  // 26 images are needed to reach the last plate at index 25; MapArtPixelsOutside does not check
  // the size itself.
  if (theMapBlock.size() < static_cast<size_t>(k_firstPlate + 12))
    return "the map block holds " + std::to_string(theMapBlock.size()) +
           " images, short of the places' pictures and name plates";
  for (int i = 0; i < 12; ++i)
    for (bool isPlate : {false, true}) {
      const int anOutside = MapArtPixelsOutside(theMapBlock, i, isPlate);
      if (anOutside == 0) continue;
      // Place ids are 1-based while the loop index is 0-based.
      return std::string("map: ") + LocationById(i + 1).mName + " (" + std::to_string(i + 1) +
             "): " + std::to_string(anOutside) + " pixels of its " + (isPlate ? "name plate" : "picture") +
             " lie outside its hit box, where a click does not enter the place";
    }
  return "";
}

}  // namespace GameAssets
