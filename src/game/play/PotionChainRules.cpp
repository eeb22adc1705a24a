/*
 * Checks a potion chain in drag order and returns the first broken rule as text, or an empty
 * string when the chain is valid. check tests the length first. It then checks each cell's board
 * bounds, ingredient kind and repeats. From the second cell on, it also checks the cell's kind
 * against the first cell's and its adjacency to the cell before, using linkDirection.
 */
#include "game/play/PotionChainRules.h"

#include <cstdio>

#include "game/play/MiniGame.h"

namespace {

using Tesk::MiniGame;

// (column, row) offset of the earlier chain cell, seen from the new one, by direction.
const int k_directions[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};

std::string cellName(const PotionChainRules::Cell& theCell) {
  char aText[64];
  std::snprintf(aText, sizeof(aText), "(%d, %d)", theCell.mColumn, theCell.mRow);
  return aText;
}

}  // namespace

int PotionChainRules::linkDirection(int theFromColumn, int theFromRow, int theToColumn, int theToRow) {
  // The offset is earlier cell minus new cell, as the table expects: from (3, 4) to (4, 4) gives
  // (-1, 0), direction 0, left.
  const int dx = theFromColumn - theToColumn;
  const int dy = theFromRow - theToRow;
  for (int d = 0; d < 8; ++d)
    if (k_directions[d][0] == dx && k_directions[d][1] == dy) return d;
  return -1;
}

std::string PotionChainRules::check(const std::vector<Cell>& theChain) {
  const int n = static_cast<int>(theChain.size());
  if (n < MiniGame::k_minScoringChain || n > MiniGame::k_maxChainCells)
    return "a chain of " + std::to_string(n) + " cells (one scores with " +
           std::to_string(MiniGame::k_minScoringChain) + " to " + std::to_string(MiniGame::k_maxChainCells) +
           ")";
  for (int k = 0; k < n; ++k) {
    const Cell& c = theChain[k];
    if (c.mColumn < 0 || c.mColumn >= MiniGame::k_potionColumns || c.mRow < 0 ||
        c.mRow >= MiniGame::k_potionRows)
      return "cell " + cellName(c) + " is off the board";
    if (c.mKind < 0 || c.mKind >= MiniGame::k_numIngredientKinds)
      return "cell " + cellName(c) + " holds kind " + std::to_string(c.mKind) + ", which is no ingredient";
    // Comparing against every earlier cell is quadratic, but n is already capped at
    // k_maxChainCells.
    for (int i = 0; i < k; ++i)
      if (theChain[i].mColumn == c.mColumn && theChain[i].mRow == c.mRow)
        return "cell " + cellName(c) + " comes twice (going back cuts the chain there)";
    // The first cell sets the chain's kind and has no predecessor, so only the bounds, kind and
    // repeat checks apply to it.
    if (k == 0) continue;
    const Cell& aLast = theChain[k - 1];
    if (!matches(theChain[0].mKind, c.mKind))
      return "cell " + cellName(c) + " holds kind " + std::to_string(c.mKind) + " in a chain of kind " +
             std::to_string(theChain[0].mKind);
    if (linkDirection(aLast.mColumn, aLast.mRow, c.mColumn, c.mRow) < 0)
      return "cell " + cellName(c) + " is no neighbour of " + cellName(aLast);
  }
  return "";
}
