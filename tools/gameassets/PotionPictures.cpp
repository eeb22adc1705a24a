#include "PotionPictures.h"

#include "game/play/MiniGame.h"

namespace GameAssets {

namespace {

// Mushroom, herb, gem, chestnut, blossom, bone.
const uint32_t k_ingredients[Tesk::MiniGame::k_numIngredientKinds] = {0x1F344, 0x1F33F, 0x1F48E,
                                                                      0x1F330, 0x1F338, 0x1F9B4};

}  // namespace

uint32_t PotionIngredientEmoji(int theKind) { return k_ingredients[theKind]; }

const std::vector<HowToPotionBoard>& HowToPotionBoards() {
  static const std::vector<HowToPotionBoard> s_boards = {
      // Brewing a potion: the board as it first lies.
      {"IMAGE_HTP_POTION_1", 4, 3, {0, 2, 1, 3, 4, 5, 0, 2, 3, 1, 4, 5}, {}},
      // Filling the bottle: four mushrooms dragged into a chain, across and on the slant; no
      // other mushroom lies beside it.
      {"IMAGE_HTP_POTION_3",
       4,
       3,
       {0, 2, 4, 1, 3, 0, 0, 5, 1, 5, 2, 0},
       {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 2, 0}}},
  };
  return s_boards;
}

std::string CheckHowToPotionBoards(const std::vector<HowToPotionBoard>& theBoards) {
  for (const HowToPotionBoard& b : theBoards) {
    const std::string aWhere = b.mImageId + ": ";
    if (static_cast<int>(b.mKinds.size()) != b.mColumns * b.mRows) return aWhere + "the board is not filled";
    for (int aKind : b.mKinds)
      if (aKind < 0 || aKind >= Tesk::MiniGame::k_numIngredientKinds)
        return aWhere + "kind " + std::to_string(aKind) + " is no ingredient";
    if (b.mChain.empty()) continue;
    for (const PotionChainRules::Cell& c : b.mChain) {
      if (c.mColumn < 0 || c.mColumn >= b.mColumns || c.mRow < 0 || c.mRow >= b.mRows)
        return aWhere + "the chain leaves the board";
      if (b.KindAt(c.mColumn, c.mRow) != c.mKind)
        return aWhere + "the chain names another kind than the board shows";
    }
    const std::string aBroken = PotionChainRules::check(b.mChain);
    if (!aBroken.empty()) return aWhere + "the chain breaks the game's rules: " + aBroken;
  }
  return "";
}

}  // namespace GameAssets
