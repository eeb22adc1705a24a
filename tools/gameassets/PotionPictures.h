#pragma once
// The potion game's ingredients as the art draws them, and the boards the how-to pages draw with
// them: the game's block and the pages' pictures show the same six kinds, so a chain on a page
// is one the game would take.
#include <cstdint>
#include <string>
#include <vector>

#include "game/play/PotionChainRules.h"

namespace GameAssets {

// The emoji of ingredient kind 0 to 5, in the potion block's order (the game's kinds).
uint32_t PotionIngredientEmoji(int theKind);

// A how-to picture of a corner of the potion board: the kind in each cell, row by row, and the
// chain dragged over them in drag order (none: a board without a chain).
struct HowToPotionBoard {
  std::string mImageId;
  int mColumns;
  int mRows;
  std::vector<int> mKinds;
  std::vector<PotionChainRules::Cell> mChain;

  int KindAt(int theColumn, int theRow) const {
    return mKinds[static_cast<size_t>(theRow * mColumns + theColumn)];
  }
};

// The boards the how-to pages draw.
const std::vector<HowToPotionBoard>& HowToPotionBoards();
// Empty when every board holds ingredients only and every chain drawn on one lies on its board,
// over the ingredients it names, and keeps the game's chain rules; else what breaks.
std::string CheckHowToPotionBoards(const std::vector<HowToPotionBoard>& theBoards);

}  // namespace GameAssets
