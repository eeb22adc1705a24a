#pragma once
// The first map's name plates: a place's name on a small parchment panel, set where the map draws
// it so that it lies within the place's hit box (a click on the name enters the place) and clear
// of the number seals to its right.
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

namespace GameAssets {

// The panel of a plate stands this far inside its image (less where room is short): the room
// its hover light shines in.
constexpr int k_plateRim = 4;

// How a plate is set: its lines and type size, the panel's margins and the image's size.
struct PlateLayout {
  std::vector<std::string> mLines;
  double mSize = 12;
  int mPad = 10;          // between the text and the panel's sides
  int mVPad = 4;          // between the letters' ink and the panel's top and bottom
  int mRim = k_plateRim;  // between the panel and the image's sides, where the hover light shines
  int mLeading = 0;       // more than the type's own distance between baselines
  int mLineStep = 15;     // the distance between baselines
  double mBaseline = 0;   // the first line's, from the image's top
  int mWidth = 0, mHeight = 0;
  bool mFits = false;  // within the room it was laid out for
};

// The room a plate has, in pixels from the point the map draws it at.
struct PlateRoom {
  // Ground right of or below the point that the plate keeps clear of: a number seal, which a
  // narrower plate clears, or another place's picture below the point, which a lower one clears.
  struct Clear {
    int mLeft, mTop, mRight, mBottom;
    bool mByLowering;
  };
  std::vector<Clear> mClear;
  int mMinRim = 0;      // the panel's left edge at least this far in (the box may begin after the point)
  int mPanelRight = 0;  // how far right and down the panel may reach
  int mPanelBottom = 0;
  int mLeastPanelBottom = 0;  // and down at least this far, to meet its own picture below it
};

// The room of location index theIndex's plate: its hit box, the number seals and the other
// places' pictures beside it, and its own picture.
PlateRoom MapPlateRoom(int theIndex);

// theName in one line, or in two when it is wider than 96 pixels or theTwoLines asks for it; then
// less margin and a smaller type until it fits theRoom, in the other number of lines where that
// fits with more margin, and a taller panel where it would stand apart from its picture. A name
// that fits nowhere keeps its first layout with mFits false.
PlateLayout LayOutPlate(const std::string& theName, const PlateRoom& theRoom, bool theTwoLines);

// A name on its plate, or the light a hovered plate takes on: the game adds the light over the
// plate, so it brightens the rim and the paper around the letters and leaves the letters dark.
std::unique_ptr<Canvas> NamePlate(const PlateLayout& p, bool theGlow);

}  // namespace GameAssets
