// What makes a chain on the potion board: every cell after the first is of the chain's kind and
// one of the eight neighbours of the cell before it. The game builds its chains by these rules as
// the player drags, and the asset generator holds the chains its how-to pictures draw to them.
#pragma once

#include <string>
#include <vector>

class PotionChainRules {
 public:
  // A board cell and the ingredient kind in it.
  struct Cell {
    int mColumn;
    int mRow;
    int mKind;
  };

  // Whether an ingredient of theKind may join a chain of theChainKind.
  static bool matches(int theChainKind, int theKind) { return theKind == theChainKind; }
  // Where the cell (theFromColumn, theFromRow) lies as seen from (theToColumn, theToRow), as the
  // connector direction: 0 left, 1 upper left, 2 above, 3 upper right, 4 right, 5 lower right,
  // 6 below, 7 lower left; -1 when the two are not neighbours.
  static int linkDirection(int theFromColumn, int theFromRow, int theToColumn, int theToRow);
  // Empty when theChain, in drag order, is one the player can drag on the board and that scores
  // when let go; otherwise what breaks the rules.
  static std::string check(const std::vector<Cell>& theChain);
};
