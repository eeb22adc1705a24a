#pragma once
// The first map takes a place's clicks inside its hit box only, so what it draws of a place (its
// picture and its name plate) has to lie there: a pixel drawn outside looks like the place and
// answers nothing.
#include <string>
#include <vector>

#include "ImageWriters.h"

namespace GameAssets {

// How far outside its hit box a drawn pixel may stand: the soft edge of a rim or a letter.
constexpr int k_mapArtFringe = 2;

// The drawn pixels of place theIndex's picture (thePlate false) or name plate (true), as the
// first map puts them, that lie more than the fringe outside the place's hit box.
int MapArtPixelsOutside(const std::vector<TeskTools::BlockImage>& theMapBlock, int theIndex, bool thePlate);

// Empty when every place's picture and name plate in the map block lie within its hit box; else
// the place that spills, what of it and by how many pixels.
std::string CheckMapArt(const std::vector<TeskTools::BlockImage>& theMapBlock);

}  // namespace GameAssets
