// The potion chain rules the game drags by and the asset generator holds its pictures to: like
// kinds, eight-neighbour steps, no cell twice, three to 39 cells, on the board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/PotionChainRules.h"

namespace {

using Cells = std::vector<PotionChainRules::Cell>;

// A snake over the board, row by row: every step to a neighbour.
Cells Snake(int theCount) {
  Cells aChain;
  for (int k = 0; k < theCount; ++k) {
    const int aRow = k / 9, aStep = k % 9;
    aChain.push_back({aRow % 2 == 0 ? aStep : 8 - aStep, aRow, 3});
  }
  return aChain;
}

TEST(PotionChainRules, ChainsScoreOnlyThroughLikeNeighbours) {
  struct Case {
    const char* mWhat;
    Cells mChain;
    const char* mBroken;  // part of the reason; empty: the chain scores
  };
  const Case kCases[] = {
      {"three alike across", {{0, 0, 2}, {1, 0, 2}, {2, 0, 2}}, ""},
      {"alike on four slants", {{4, 4, 1}, {3, 3, 1}, {4, 2, 1}, {5, 3, 1}, {6, 4, 1}}, ""},
      {"up, down, left, right", {{4, 4, 5}, {4, 3, 5}, {5, 3, 5}, {5, 4, 5}, {5, 5, 5}, {4, 5, 5}}, ""},
      {"the old how-to picture: leaf, bone, tube",
       {{0, 0, 2}, {1, 1, 4}, {2, 1, 1}},
       "kind 4 in a chain of kind 2"},
      {"alike but with a gap", {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, "no neighbour of (1, 0)"},
      {"a knight's step", {{0, 0, 0}, {1, 0, 0}, {2, 2, 0}}, "no neighbour"},
      {"two cells let go unscored", {{0, 0, 0}, {1, 0, 0}}, "a chain of 2 cells"},
      {"back over its own cell", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, "twice"},
      {"39 cells, the most the chain holds", Snake(39), ""},
      {"40 cells", Snake(40), "a chain of 40 cells"},
      {"off the board", {{8, 7, 0}, {9, 7, 0}, {9, 8, 0}}, "off the board"},
      {"no such ingredient", {{0, 0, 6}, {1, 0, 6}, {2, 0, 6}}, "no ingredient"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mWhat);
    const std::string aBroken = PotionChainRules::check(c.mChain);
    if (*c.mBroken == '\0') {
      EXPECT_EQ(aBroken, "");
    } else {
      EXPECT_NE(aBroken.find(c.mBroken), std::string::npos) << aBroken;
    }
  }
}

}  // namespace
