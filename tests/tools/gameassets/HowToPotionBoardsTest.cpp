// The potion boards the how-to pages draw: every chain on them is one the game itself drags and
// scores, and the generator's check turns away a picture whose chain the game would refuse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PotionPictures.h"
#include "game/play/MiniGame.h"
#include "graphics/MemoryImage.h"
#include "graphics/Particles.h"

namespace {

using GameAssets::HowToPotionBoard;
using Tesk::MiniGame;

// The picture "Filling the Bottle" drew before: the page's old ingredients (mushroom, tube, leaf,
// gem, bone, feather; the tube and the feather as the game's chestnut and blossom) in its old
// pattern, and the old chain from the top-left leaf through a bone to a tube.
HowToPotionBoard OldFillingTheBottle() {
  const int kOldToGame[6] = {0, 3, 1, 2, 5, 4};
  HowToPotionBoard b{"IMAGE_HTP_POTION_3", 4, 3, {}, {}};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 4; ++i) b.mKinds.push_back(kOldToGame[(i * 3 + j * 5 + 2) % 6]);
  for (const auto& c : {std::pair<int, int>{0, 0}, {1, 1}, {2, 1}})
    b.mChain.push_back({c.first, c.second, b.KindAt(c.first, c.second)});
  return b;
}

const HowToPotionBoard& FillingTheBottle() {
  for (const HowToPotionBoard& b : GameAssets::HowToPotionBoards())
    if (b.mImageId == "IMAGE_HTP_POTION_3") return b;
  static const HowToPotionBoard s_none{};
  ADD_FAILURE() << "no board for IMAGE_HTP_POTION_3";
  return s_none;
}

TEST(HowToPotionBoards, TheCheckTurnsAwayAChainTheGameWouldRefuse) {
  EXPECT_EQ(GameAssets::CheckHowToPotionBoards(GameAssets::HowToPotionBoards()), "");
  EXPECT_FALSE(FillingTheBottle().mChain.empty()) << "the page draws a chain";

  struct Case {
    const char* mWhat;
    HowToPotionBoard mBoard;
    const char* mBroken;
  };
  HowToPotionBoard anOtherKind = FillingTheBottle();
  anOtherKind.mChain[1].mKind = (anOtherKind.mChain[1].mKind + 1) % 6;
  HowToPotionBoard anOffBoard = FillingTheBottle();
  anOffBoard.mChain.push_back({4, 2, anOffBoard.mChain.back().mKind});
  HowToPotionBoard aStranger = FillingTheBottle();
  aStranger.mKinds[5] = 6;
  HowToPotionBoard aShort = FillingTheBottle();
  aShort.mChain.resize(2);
  const Case kCases[] = {
      {"the old picture: a leaf, a bone, a tube", OldFillingTheBottle(), "the chain breaks the game's rules"},
      {"the chain names a kind the board does not show", anOtherKind, "another kind than the board shows"},
      {"the chain runs off the picture", anOffBoard, "leaves the board"},
      {"a cell holds no ingredient", aStranger, "kind 6 is no ingredient"},
      {"two cells", aShort, "a chain of 2 cells"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mWhat);
    const std::string aBroken = GameAssets::CheckHowToPotionBoards({c.mBoard});
    EXPECT_NE(aBroken.find(c.mBroken), std::string::npos) << aBroken;
    EXPECT_EQ(aBroken.rfind("IMAGE_HTP_POTION_3: ", 0), 0u) << aBroken;
  }
}

// The board laid on the game's own, at its top-left corner, and the chain dragged through the
// middles of its cells and let go: how long the chain grew, and the points it brewed.
struct Brewed {
  int mLength;
  int mPoints;
};

Brewed BrewInGame(const HowToPotionBoard& theBoard) {
  MiniGame aGame(nullptr);
  aGame.m_kind = MiniGame::k_kindPotion;
  for (int i = 0; i < 17; ++i) {
    auto* anImage = new Tesk::MemoryImage();
    anImage->Create(i == 15 ? 160 : i == 16 ? 390 : 60, i == 15 ? 40 : i == 16 ? 156 : 60);
    aGame.m_images[i] = anImage;
  }
  std::srand(1);
  aGame.setupPotionGame(false);
  aGame.m_state = 3;
  for (int j = 0; j < theBoard.mRows; ++j)
    for (int i = 0; i < theBoard.mColumns; ++i)
      aGame.m_cells[i][j].type = static_cast<int16_t>(theBoard.KindAt(i, j));
  const int16_t aBefore = aGame.m_points;
  for (const PotionChainRules::Cell& c : theBoard.mChain)
    aGame.testForPiecePress(aGame.m_cells[c.mColumn][c.mRow].x + 30, aGame.m_cells[c.mColumn][c.mRow].y + 30);
  const int aLength = aGame.m_chainLength;
  aGame.finishTestForPiecePress();
  PARTICLE::resetAll(true);
  return {aLength, aGame.m_points - aBefore};
}

TEST(HowToPotionBoards, EveryChainAPageDrawsIsDraggedAndBrewedByTheGame) {
  for (const HowToPotionBoard& b : GameAssets::HowToPotionBoards()) {
    if (b.mChain.empty()) continue;
    SCOPED_TRACE(b.mImageId);
    const Brewed aBrewed = BrewInGame(b);
    EXPECT_EQ(aBrewed.mLength, static_cast<int>(b.mChain.size()));
    EXPECT_EQ(aBrewed.mPoints, aBrewed.mLength - 2);
  }
  // The old picture's chain stops at its first cell in the game, and brews nothing.
  const Brewed anOld = BrewInGame(OldFillingTheBottle());
  EXPECT_EQ(anOld.mLength, 1);
  EXPECT_EQ(anOld.mPoints, 0);
}

}  // namespace
