// The potion game: chains of like ingredients dragged across a 9 x 8 board fill the bottle on
// the side bar; a click on the bottle reshuffles the board for a share of the points.
#include <algorithm>
#include <cstdlib>

#include "app/TeskAppBase.h"
#include "core/MTRand.h"
#include "game/play/Math.h"
#include "game/play/MiniGame.h"
#include "game/play/PotionChainRules.h"
#include "game/shell/AppAccess.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameStrings.h"
#include "game/shell/GameText.h"
#include "game/shell/PopupBox.h"
#include "game/shell/ProfileData.h"
#include "game/shell/ResourceIds.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Particles.h"

namespace Tesk {

// Points to fill the bottle, by chapter index from potionIndexOf; difficulty 2 adds k_hardBonus.
const uint8_t MiniGame::k_numPotionPointsToGet[6] = {60, 85, 105, 115, 130, 140};
// Liquid colour of each chapter's potion, by the same index.
const Color MiniGame::k_levelPotionColors[6] = {Color(50, 22, 220), Color(255, 255, 0), Color(255, 20, 255),
                                                Color(8, 255, 20),  Color(5, 255, 200), Color(10, 120, 10)};
// x of the two bubble animations in the bottle.
const int16_t MiniGame::k_bubblesX[2] = {44, 64};
// Draw offsets of the chain connector, from the cell's image centre, for each of the eight
// directions PotionChainRules::linkDirection returns. setupPotionGame fills in the images, four
// images shared over eight directions.
MiniGame::ConnectorOffset MiniGame::s_connectorOffsets[8] = {
    {-12, -5, nullptr}, {-7, -8, nullptr},   {-5, -6, nullptr},  {-76, 6, nullptr},
    {-82, -5, nullptr}, {-85, -86, nullptr}, {-5, -76, nullptr}, {9, -78, nullptr}};

namespace {

// Image-table entries of the potion block.
enum {
  k_ingredientImages = 0,
  k_backdropImage = 7,
  k_selectedBackdropImage = 8,
  // Four connector images, 9 to 12, used by direction d as d % 4.
  k_connectorImages = 9,
  k_bottleImage = 13,
  k_bottleContentsImage = 14,
  k_bubbleStrip = 15,
  k_chainHeadStrip = 16,
};

// Chapters with their own shape, target and colour; potionIndexOf clamps to these.
constexpr int k_numShapes = 6;
constexpr int k_hardBonus = 15;
// Bottle geometry on the side bar: top y, centre x, the liquid's full height in pixels, and the
// top of the bubbles.
constexpr int k_bottleTop = 230;
constexpr int k_bottleCentreX = 70;
constexpr int k_liquidHeight = 113;
constexpr int k_bubblesTop = 270;
// Particle type of a cleared cell's burst.
constexpr int k_burstType = 9;
// The glow pulses between k_pulseDarkestColor and this.
constexpr float k_pulseBrightest = 0.9f;
// A cell grows by its speed each update, so at the base speed alone it would take about 67 updates
// from 0 to full size; the RandF term adds to it.
constexpr float k_baseGrowSpeed = 0.015f;
constexpr float k_growSpeedRange = 0.025f;
constexpr float k_growSpeedPrecision = 1000.0f;

struct BoardPoint {
  int8_t column;
  int8_t row;
};

// The cells each chapter's board leaves out, by potion index; later shapes add to earlier ones.
const BoardPoint k_shapeCorners1[] = {{1, 1}, {7, 1}, {1, 6}, {7, 6}};
const BoardPoint k_shapeCentre2[] = {{3, 3}, {4, 3}, {5, 3}, {3, 4}, {4, 4}, {5, 4}};
const BoardPoint k_shapeInner3[] = {{2, 2}, {6, 2}, {2, 5}, {6, 5}};
const BoardPoint k_shapeCorners4[] = {{0, 0}, {8, 0}, {0, 7}, {8, 7}};
const BoardPoint k_shapeEdges5[] = {{0, 2}, {8, 2}, {0, 5}, {8, 5}};

// Linear search of a shape table.
template <size_t N>
bool isAmong(const BoardPoint (&thePoints)[N], int theColumn, int theRow) {
  for (const BoardPoint& p : thePoints)
    if (p.column == theColumn && p.row == theRow) return true;
  return false;
}

int imageWidth(Image* theImage) { return theImage != nullptr ? theImage->GetWidth() : 0; }
int imageHeight(Image* theImage) { return theImage != nullptr ? theImage->GetHeight() : 0; }

// Level 1 when there is no profile.
int levelOf(GameApp* theApp) {
  ProfileData* aProfile = profileOf(theApp);
  return aProfile != nullptr ? aProfile->getLevelOn() : 1;
}

// The chapter's potion index: levels 1, 3 ... 11 give 0 to 5; anything else stays in the tables.
int potionIndexOf(int theLevel) { return std::clamp((theLevel - 1) / 2, 0, k_numShapes - 1); }
// Chapter of the profile's current level.
int potionIndex(GameApp* theApp) { return potionIndexOf(levelOf(theApp)); }

// No sound without an app.
void play(GameApp* theApp, int theSound) {
  if (theApp != nullptr) theApp->PlaySample(theSound);
}

// The index of theCell in the board, column by column.
int cellIndex(const MiniGame& theGame, const MiniGame::PotionCell* theCell) {
  // m_cells is one contiguous array, column by column, so the index is column * k_potionRows +
  // row. With 8 rows, cell (2, 5) is 21, and 21 / 8 and 21 % 8 give it back.
  return static_cast<int>(theCell - &theGame.m_cells[0][0]);
}

// Text colour and alpha scaled by the fade fraction.
void setSideBarTextColor(Graphics* g, int theRed, int theGreen, int theBlue, float theFade) {
  g->SetColor(Color(static_cast<int>(theRed * theFade), static_cast<int>(theGreen * theFade),
                    static_cast<int>(theBlue * theFade), static_cast<int>(255.0f * theFade)));
}

// Where cell (0, 0) lies: the grid is centred on 70-pixel squares by ingredient image 0.
struct BoardOrigin {
  int x;
  int y;
};

BoardOrigin boardOrigin(const MiniGame& theGame) {
  // Half the pitch less half of image 0, centring that image in its cell; the width serves for
  // both axes.
  const int aBase = MiniGame::k_potionCellPitch / 2 - imageWidth(theGame.m_images[k_ingredientImages]) / 2;
  return {aBase + MiniGame::k_potionBoardX, aBase + MiniGame::k_potionBoardY};
}

// Kinds as stored: a save may hold any byte, and a draw needs a divisor of 1 to 6.
int kindCount(const MiniGame& theGame) {
  const int n = theGame.m_numIngredientKinds;
  return n >= 1 && n <= MiniGame::k_numIngredientKinds ? n : MiniGame::k_numIngredientKinds;
}

// The glow belongs to chains of three or more. It starts at 1.0 on reaching three, keeps its phase
// while the chain stays long, and goes off below three.
void updateGlow(MiniGame& theGame) {
  if (theGame.m_chainLength < 3) {
    theGame.m_glowMode = 0;
  } else if (theGame.m_glowMode == 0) {
    theGame.m_glowMode = 1;
    theGame.m_glowValue = 1.0f;
  }
}

}  // namespace

// Example: level 5 is index 2, 105 points; on difficulty 2 it is 120.
int16_t MiniGame::potionTarget(int theLevel, int theDifficulty) {
  return static_cast<int16_t>(k_numPotionPointsToGet[potionIndexOf(theLevel)] +
                              (theDifficulty == 2 ? k_hardBonus : 0));
}

// A chain of n cells scores n - 2, so this is one point below the target plus what the longest
// chain, k_maxChainCells, adds.
int MiniGame::maxPotionPoints(int theTarget) { return theTarget - 1 + (k_maxChainCells - 2); }

uint32_t MiniGame::potionFloorFill(int theTarget) {
  // Fill units of the bottle's floor share; the product is taken before the division by 100.
  return static_cast<uint32_t>(theTarget) * k_fillPerPoint * k_bottleFloorPercent / 100u;
}

// Chapter 0 has the full board. Chapter 1 drops the four corners1 cells, and chapter 2 only the
// centre block of six. Chapter 3 drops corners1 and inner3; chapter 4 adds the outer corners and
// chapter 5 the edge cells. That makes 4, 6, 8, 12 and 16 cells missing.
bool MiniGame::potionCellExists(int theLevel, int theColumn, int theRow) {
  const int aChapter = potionIndexOf(theLevel);
  if (aChapter >= 1 && aChapter != 2 && isAmong(k_shapeCorners1, theColumn, theRow)) return false;
  if (aChapter == 2 && isAmong(k_shapeCentre2, theColumn, theRow)) return false;
  if (aChapter >= 3 && isAmong(k_shapeInner3, theColumn, theRow)) return false;
  if (aChapter >= 4 && isAmong(k_shapeCorners4, theColumn, theRow)) return false;
  return !(aChapter >= 5 && isAmong(k_shapeEdges5, theColumn, theRow));
}

// Every cell restarts at scale 0, so the board grows in on both paths. A new game also resets
// score, bottle, target and longest chain, and fills all cells, present or not, with random kinds.
// A restored game keeps its saved cells. Connector images and the bubble and chain-head animations
// are set each time.
void MiniGame::setupPotionGame(bool isRestored) {
  m_threeChainCount = 0;
  for (auto& aColumn : m_cells)
    for (PotionCell& aCell : aColumn) aCell.scale = 0.0f;
  if (!isRestored) {
    // kindCount reads this later for refills.
    m_numIngredientKinds = k_numIngredientKinds;
    m_points = 0;
    m_bottleFill = 0;
    m_target = potionTarget(getLevel(), getDifficulty());
    m_longestChain = 0;
    const BoardOrigin o = boardOrigin(*this);
    for (int i = 0; i < k_potionColumns; ++i) {
      for (int j = 0; j < k_potionRows; ++j) {
        PotionCell& c = m_cells[i][j];
        c.type = static_cast<int16_t>(std::rand() % k_numIngredientKinds);
        c.selected = 0;
        c.exists = potionCellExists(getLevel(), i, j) ? 1 : 0;
        c.growSpeed = k_baseGrowSpeed + RandF(k_growSpeedRange, k_growSpeedPrecision);
        c.x = static_cast<int16_t>(o.x + k_potionCellPitch * i);
        c.y = static_cast<int16_t>(o.y + k_potionCellPitch * j);
        c.connector = nullptr;
      }
    }
    // Empty chain, with kind -1 for none.
    m_chainLength = 0;
    m_chain[0] = nullptr;
    m_chainKind = -1;
  }
  // Image pointers are set here on every setup rather than taken from a save.
  for (int d = 0; d < 8; ++d) s_connectorOffsets[d].image = m_images[k_connectorImages + d % 4];

  for (int k = 0; k < 2; ++k) {
    ANIM::AnimationBasic& b = m_bubbleAnims[k];
    b.clear();
    if (m_images[k_bubbleStrip] == nullptr) continue;
    b.setAnim(m_images[k_bubbleStrip], 8, 14, ANIM::Play);
    b.setRowsCols(1, 8);
    // The second bubble starts at frame 5, so the two run out of step.
    if (k == 1) b.setFrame(5);
    b.setXY(k_bubblesX[k], k_bubblesTop);
  }
  m_chainHeadAnim.clear();
  if (m_images[k_chainHeadStrip] != nullptr) {
    m_chainHeadAnim.setAnim(m_images[k_chainHeadStrip], 10, 10, ANIM::Play);
    m_chainHeadAnim.setRowsCols(2, 5);
  }
  play(m_app, SFX_MATCH_SHUFFLE);
}

// Any cell whose speed is exactly 0 gets a fresh one from the same formula as setup.
void MiniGame::updatePotionGrowSpeeds() {
  for (auto& aColumn : m_cells)
    for (PotionCell& c : aColumn)
      if (c.growSpeed == 0.0f) c.growSpeed = k_baseGrowSpeed + RandF(k_growSpeedRange, k_growSpeedPrecision);
}

void MiniGame::testForPiecePress(const int& x, const int& y) {
  // Only state 3 takes presses.
  if (m_state != 3) return;
  const BoardOrigin o = boardOrigin(*this);
  // Toward zero, as the grid was laid out: a point just left of or above the board falls into
  // column or row 0 and is turned away by the cell's box below.
  const int aColumn = (x - o.x) / k_potionCellPitch;
  const int aRow = (y - o.y) / k_potionCellPitch;
  if (aColumn < 0 || aColumn >= k_potionColumns || aRow < 0 || aRow >= k_potionRows) return;
  PotionCell& c = m_cells[aColumn][aRow];
  Image* aFirst = m_images[k_ingredientImages];
  // The hit box is ingredient image 0's size at the cell's corner, and a full chain takes no more
  // cells.
  if (!c.exists || m_chainLength >= k_maxChainCells ||
      !MATH::BBPointTest(x, y, c.x, c.y, imageWidth(aFirst), imageHeight(aFirst)))
    return;
  if (m_chainLength > 0) {
    // A new cell must match the chain's kind by PotionChainRules::matches. Staying on the head
    // does nothing, so a drag across one cell adds it once.
    if (!PotionChainRules::matches(m_chainKind, c.type) || m_chain[m_chainLength - 1] == &c) return;
  }
  // Whether the cell is already in the chain, and where.
  int aPlace = -1;
  for (int k = 0; k < m_chainLength && aPlace < 0; ++k)
    if (m_chain[k] == &c) aPlace = k;
  if (aPlace >= 0) {
    // Back over an earlier cell: the chain is cut there and that cell becomes its head again.
    for (int k = aPlace + 1; k < m_chainLength; ++k) m_chain[k]->selected = 0;
    m_chainLength = static_cast<uint8_t>(aPlace);
    updateGlow(*this);
    play(m_app, SFX_MATCH_UNCONNECT);
  } else if (m_chainLength > 0) {
    PotionCell* aLast = m_chain[m_chainLength - 1];
    const int aLastIndex = cellIndex(*this, aLast);
    // The head's column and row come back from its index. A negative direction means the cell
    // can't be linked from the head, and the press is dropped.
    const int d =
        PotionChainRules::linkDirection(aLastIndex / k_potionRows, aLastIndex % k_potionRows, aColumn, aRow);
    if (d < 0) return;
    // The connector hangs on the cell it leads away from.
    aLast->connector = &s_connectorOffsets[d];
  }
  m_chain[m_chainLength++] = &c;
  c.selected = 1;
  // The kind tested for the next cell is the newest cell's.
  m_chainKind = c.type;
  play(m_app, SFX_MATCH_CONNECT);
  updateGlow(*this);
}

// Runs on release: every chain cell is deselected. A chain of at least k_minScoringChain cells is
// then cleared and scored, while shorter chains only end.
void MiniGame::finishTestForPiecePress() {
  const int n = m_chainLength;
  const int aKinds = kindCount(*this);
  for (int k = 0; k < n; ++k) {
    PotionCell& c = *m_chain[k];
    c.selected = 0;
    if (n < k_minScoringChain) continue;
    const int w =
        c.type >= 0 && c.type < k_numIngredientKinds ? imageWidth(m_images[k_ingredientImages + c.type]) : 0;
    // Burst centred on the cell, using the ingredient width for both axes. The cell then takes a
    // random kind within kindCount and regrows from scale 0.
    PARTICLE::createSystem(c.x + w / 2, c.y + w / 2, k_burstType, w / 2, nullptr);
    c.type = static_cast<int16_t>(std::rand() % aKinds);
    c.scale = 0.0f;
  }
  if (n >= k_minScoringChain) {
    ProfileData* aProfile = profileOf(m_app);
    if (aProfile != nullptr && aProfile->getHelpBox() && !aProfile->getHintBlock(10)) {
      // Counts scoring chains of exactly three in a row; any other length resets it. The second in
      // a row shows the hint once, and hint block 10 stops it afterwards. Counting happens only
      // with help boxes on and the hint not yet shown.
      m_threeChainCount = n == 3 ? static_cast<uint8_t>(m_threeChainCount + 1) : 0;
      if (m_threeChainCount > 1) {
        pauseWithPopup(POPUP_HINT_REPEATED_MATCH3);
        aProfile->setHintBlock(10);
      }
    }
    // Chains longer than four get the other sound, and a new longest chain adds its own.
    play(m_app, n > 4 ? SFX_REPEL_CLICK : SFX_OBJECT_FOUND);
    if (n > m_longestChain) {
      m_longestChain = static_cast<uint8_t>(n);
      play(m_app, SFX_REVEAL);
    }
    // Past the target a chain scores only up to what the winning chain could reach, so a game
    // played on after its summary keeps a score its save can be held to.
    m_points = static_cast<int16_t>(std::min(m_points + n - 2, maxPotionPoints(m_target)));
    if (m_points >= m_target) {
      setGameState(4);
      play(m_app, SFX_MINIGAME_PASSED);
    }
    // Hint block 25 is set after any scoring chain.
    if (aProfile != nullptr) aProfile->setHintBlock(25);
  }
  m_chainKind = -1;
  m_chainLength = 0;
}

void MiniGame::testForPotionPress(int x, int y) {
  // A release that has just won the game or opened a help box takes nothing from the bottle.
  if (m_state != 3) return;
  Image* aBottle = m_images[k_bottleImage];
  const int w = imageWidth(aBottle);
  if (!MATH::BBPointTest(x, y, k_bottleCentreX - w / 2, k_bottleTop, w, imageHeight(aBottle))) return;
  // 3 % of the target, cut to a whole point.
  const int aPenalty = m_target * 3 / 100;
  // Example: a target of 60 costs 1 point and 105 costs 3. Points stop at 0, though the next
  // updatePotionGame lifts them back to the floor share.
  m_points = static_cast<int16_t>(std::max(0, m_points - aPenalty));
  const uint32_t aMaxFill = static_cast<uint32_t>(m_points) * k_fillPerPoint;
  // The fill is cut to the new score at once, so the bottle drops rather than draining.
  if (m_bottleFill > aMaxFill) m_bottleFill = aMaxFill;
  const int aKinds = kindCount(*this);
  // Every cell, present or not, gets a new kind and regrows from 0; absent cells are never drawn.
  for (auto& aColumn : m_cells) {
    for (PotionCell& c : aColumn) {
      c.type = static_cast<int16_t>(std::rand() % aKinds);
      c.scale = 0.0f;
    }
  }
  play(m_app, SFX_MATCH_SHUFFLE);
}

// Each update steps the animations and pulses the glow. The bottle pours one fill unit toward
// points * k_fillPerPoint, the cells grow, and score and fill are held at the floor.
void MiniGame::updatePotionGame() {
  m_bubbleAnims[0].update();
  m_bubbleAnims[1].update();
  m_chainHeadAnim.update();
  // Mode 1 dims to k_pulseDarkestColor and mode 2 brightens to k_pulseBrightest. updateGlow starts
  // at 1.0, above the brightest, so the first dimming starts higher.
  if (m_glowMode == 1) {
    m_glowValue -= k_pulseSpeed;
    if (m_glowValue <= k_pulseDarkestColor) {
      m_glowValue = k_pulseDarkestColor;
      m_glowMode = 2;
    }
  } else if (m_glowMode == 2) {
    m_glowValue += k_pulseSpeed;
    if (m_glowValue >= k_pulseBrightest) {
      m_glowValue = k_pulseBrightest;
      m_glowMode = 1;
    }
  }
  // One unit per update, so each point takes k_fillPerPoint updates to pour in.
  if (m_points > 0 && m_bottleFill < static_cast<uint32_t>(m_points) * k_fillPerPoint) ++m_bottleFill;
  for (auto& aColumn : m_cells) {
    for (PotionCell& c : aColumn) {
      if (!c.exists || c.scale >= 1.0f) continue;
      c.scale = std::min(1.0f, c.scale + c.growSpeed);
    }
  }
  // The bottle never shows less than its floor share of the target: points / target as a
  // fraction, not in whole numbers (where every score below the target would read as 0 and be
  // reset).
  if (m_target > 0) {
    if (m_points * 100 < m_target * k_bottleFloorPercent)
      m_points = static_cast<int16_t>(m_target * k_bottleFloorPercent / 100);
    const uint32_t aFloorFill = potionFloorFill(m_target);
    if (m_bottleFill < aFloorFill) m_bottleFill = aFloorFill;
  }
  PARTICLE::update();
}

// Connectors of every chain cell before the head, drawn from each cell's image-0 centre plus its
// direction offset, tinted by the glow while it runs.
void MiniGame::drawConnectors(Graphics* g) {
  const float f = GameApp::getFadeColorFloat();
  const int c = static_cast<int>(255.0f * f);
  if (m_glowMode != 0) {
    const int v = static_cast<int>(255.0f * m_glowValue * f);
    g->SetColor(Color(v, v, v, 255));
  } else {
    g->SetColor(Color(c, c, c));
  }
  Image* aFirst = m_images[k_ingredientImages];
  const int aHalfW = imageWidth(aFirst) / 2, aHalfH = imageHeight(aFirst) / 2;
  for (int k = 0; k + 1 < m_chainLength; ++k) {
    const PotionCell* aCell = m_chain[k];
    if (aCell->connector == nullptr || aCell->connector->image == nullptr) continue;
    g->DrawImage(aCell->connector->image, aCell->x + aHalfW + aCell->connector->dx,
                 aCell->y + aHalfH + aCell->connector->dy);
  }
}

// Connectors go down first, under the backdrops and ingredients. Each present cell then draws its
// backdrop, glowing when selected and the glow runs. Its ingredient follows, scaled by the cell's
// scale about the image-0 centre, and the head cell also gets the chain-head animation.
void MiniGame::drawPotionBoard(Graphics* g) {
  const float f = GameApp::getFadeColorFloat();
  const int c = static_cast<int>(255.0f * f);
  const Color aBase(c, c, c);
  const int v = static_cast<int>(255.0f * m_glowValue * f);
  const Color aGlow(v, v, v, 255);
  g->SetColorizeImages(true);
  drawConnectors(g);
  Image* aBackdrop = m_images[k_backdropImage];
  Image* aSelectedBackdrop = m_images[k_selectedBackdropImage];
  const int aHalfW = imageWidth(m_images[k_ingredientImages]) / 2;
  // Shift that centres the backdrop on ingredient image 0.
  const int e = aHalfW - imageWidth(aBackdrop) / 2;
  const PotionCell* aHead = m_chainLength > 0 ? m_chain[m_chainLength - 1] : nullptr;
  for (auto& aColumn : m_cells) {
    for (PotionCell& aCell : aColumn) {
      if (!aCell.exists) continue;
      if (aCell.selected) {
        g->SetColor(m_glowMode != 0 ? aGlow : aBase);
        if (aSelectedBackdrop != nullptr) g->DrawImage(aSelectedBackdrop, aCell.x + e, aCell.y + e);
      } else {
        g->SetColor(aBase);
        if (aBackdrop != nullptr) g->DrawImage(aBackdrop, aCell.x + e, aCell.y + e);
      }
      g->SetColor(aBase);
      Image* anIngredient = aCell.type >= 0 && aCell.type < k_numIngredientKinds
                                ? m_images[k_ingredientImages + aCell.type]
                                : nullptr;
      if (anIngredient != nullptr) {
        const int w = anIngredient->GetWidth(), h = anIngredient->GetHeight();
        const int sw = static_cast<int>(w * aCell.scale), sh = static_cast<int>(h * aCell.scale);
        // Centres an ingredient of another size on image 0's centre; a scale that rounds to zero
        // draws nothing.
        const int aShift = aHalfW - w / 2;
        if (sw > 0 && sh > 0)
          g->DrawImage(anIngredient, aCell.x + aShift + (w - sw) / 2, aCell.y + aShift + (h - sh) / 2, sw,
                       sh);
      }
      if (&aCell == aHead) m_chainHeadAnim.draw(g, aCell.x - 9, aCell.y - 9, f);
    }
  }
}

// The bottle is drawn in layers: contents in black, a red band for points not yet poured, the
// poured share in the chapter colour, bubbles, then the bottle itself. For language indices 3, 5
// and 7 the bottle and its text sit o pixels higher.
void MiniGame::drawPotionSideBar(Graphics* g) {
  const float f = GameApp::getFadeColorFloat();
  const int c = static_cast<int>(255.0f * f);
  const int aLanguage = TeskAppBase::s_languageUsing;
  const int o = aLanguage == 3 ? 21 : (aLanguage == 5 || aLanguage == 7) ? 10 : 0;
  const int aChapter = potionIndex(m_app);
  const Color& aPotion = k_levelPotionColors[aChapter];
  Image* aContents = m_images[k_bottleContentsImage];
  Image* aBottle = m_images[k_bottleImage];
  g->SetColorizeImages(true);
  if (aContents != nullptr && m_target > 0) {
    const int wf = aContents->GetWidth(), hf = aContents->GetHeight();
    const int aLeft = k_bottleCentreX - wf / 2;
    // Whole points poured in so far.
    const int q = static_cast<int>(m_bottleFill / k_fillPerPoint);
    const float aTarget = static_cast<float>(m_target);
    g->SetColor(Color::Black);
    g->DrawImage(aContents, aLeft, k_bottleTop - o);
    if (q != 0) {
      // Points scored but not yet poured in show in red above the potion.
      const float a = m_points / aTarget - q / aTarget;
      const int hr = static_cast<int>(k_liquidHeight * a);
      // Top of the red band: 4 + k_liquidHeight * points / target rows above the image bottom.
      // Example: target 100, 60 points, 50 poured. 4 + 67.8 gives 71, and the band is 11 rows
      // high, down to the poured level at 60.
      const int Y = hf - static_cast<int>(4 + k_liquidHeight * m_points / aTarget) + k_bottleTop;
      const int aSrcY = std::max(0, Y - k_bottleTop);
      const int aHeight = std::min(hr, hf - aSrcY);
      if (aHeight > 0) {
        g->SetColor(
            Color(static_cast<int>(255 * f), static_cast<int>(25 * f), static_cast<int>(25 * f), 255));
        g->DrawImage(aContents, TRect<int>(aLeft, aSrcY + k_bottleTop - o, wf, aHeight),
                     TRect<int>(0, aSrcY, wf, aHeight));
      }
    }
    const float s = q / aTarget;
    // Poured height is k_liquidHeight * share + 4 rows, at most the image, taken from the image's
    // bottom; 50 of 100 gives 60 rows.
    const int h = std::min(hf, static_cast<int>(k_liquidHeight * s) + 4);
    int Y1 = hf - h - o + k_bottleTop;
    g->SetColor(Color(static_cast<int>(aPotion.mRed * f), static_cast<int>(aPotion.mGreen * f),
                      static_cast<int>(aPotion.mBlue * f), 200));
    g->DrawImage(aContents, TRect<int>(aLeft, Y1, wf, h), TRect<int>(0, hf - h, wf, h));
    // Bubbles appear above an 8 % share, start no higher than k_bubblesTop, and are clipped to the
    // liquid height.
    if (s > 0.08f) {
      Y1 = std::max(Y1, k_bubblesTop - o);
      for (int k = 0; k < 2; ++k) {
        ANIM::AnimationBasic& b = m_bubbleAnims[k];
        if (b.isInactive()) continue;
        const int hb = std::min(static_cast<int>(k_liquidHeight * s), b.getCellHeight());
        b.setColor(aPotion.mRed, aPotion.mGreen, aPotion.mBlue);
        b.setXY(k_bubblesX[k], Y1);
        b.setWH(b.getCellWidth(), hb);
        b.draw(g, f);
      }
    }
  }
  g->SetColor(Color(c, c, c));
  if (aBottle != nullptr) g->DrawImage(aBottle, k_bottleCentreX - aBottle->GetWidth() / 2, k_bottleTop - o);

  g->SetFont(FONT_SMALL);
  setSideBarTextColor(g, 253, 234, 199, f);
  // Text below the bottle moves up with it by o.
  writeSideBarText(g, stringMinigameClickPotion, imageHeight(aBottle) - o + 231);
  wchar_t aBuffer[64];
  if (!isInWinState() && stringChapNumAndPotionGame != nullptr) {
    GameText::formatText(aBuffer, 64, stringChapNumAndPotionGame, levelOf(m_app));
    writeSideBarText(g, aBuffer, 54);
  }
  if (stringCurrentChainLength != nullptr) {
    GameText::formatText(aBuffer, 64, stringCurrentChainLength, static_cast<int>(m_chainLength));
    writeSideBarText(g, aBuffer, 115);
  }
  if (stringLongestChain != nullptr) {
    setSideBarTextColor(g, 223, 153, 43, f);
    GameText::formatText(aBuffer, 64, stringLongestChain, static_cast<int>(m_longestChain));
    writeSideBarText(g, aBuffer, 175);
  }
}

}  // namespace Tesk
