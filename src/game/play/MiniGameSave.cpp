// The mini-game's save: the chant or potion game after the level save's header, in the same
// per-profile file. A save is read whole and checked before any of it is applied, so a damaged
// file leaves the screen as it was and the chapter's game starts anew.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/Common.h"
#include "core/UserFile.h"
#include "game/play/LevelData.h"
#include "game/play/MiniGame.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameLog.h"
#include "game/shell/ProfileData.h"
#include "graphics/Image.h"
#include "graphics/Particles.h"

namespace Tesk {

namespace {

// Tile and cell references are stored as byte offsets into the old 20-byte tile records.
constexpr uint32_t k_tileStride = 20;
constexpr uint32_t k_noChainCell = 0xFFFFFFFFu;
constexpr int k_maxTextUnits = 256;
constexpr int k_swapUpdates = 250;
constexpr int k_kinds = 6;

// The fields of the two bodies, in the order of their tables below.
enum ChantField {
  c_kind, c_tileX, c_tileY, c_tileXOffset, c_tileYOffset, c_tilePart, c_tileVisible, c_partsToFind,
  c_text, c_letters, c_chosenCount, c_chosenTile, c_swapSpare, c_swapPosX, c_swapPosY, c_swapVel,
  c_swapAcc, c_swapCountdown, c_swapTile, c_swapParticles, c_swapArea, c_end
};
enum PotionField {
  p_kind, p_kinds, p_points, p_fill, p_target, p_longest, p_cellKind, p_cellSelected, p_cellExists,
  p_cellScale, p_cellGrowSpeed, p_cellX, p_cellY, p_chainLength, p_chainKind, p_chainCell, p_end
};

// What play writes: a chant tile sits on a 9 x 10 grid of the field (x 140 to 799, y 0 to 469), a
// flight overshoots its two ends by at most a quarter of its start speed times its length (2.5 x
// 250 / 4, under 160), and a potion cell lies on the 70-pixel grid centred by ingredient image 0.
const std::vector<MiniGame::SaveField> k_chantFields = {
    {"kind", "1 (the chant) in a chapter an even level closes"},
    {"tile x", "0 for an unused tile, else a column centre 175 + 71 c (c 0 to 8)"},
    {"tile y", "0 for an unused tile, else a row centre 23 + 47 r (r 0 to 9); one tile a cell"},
    {"tile x offset", "0 for an unused tile, else x + offset from 140 to 799"},
    {"tile y offset", "0 for an unused tile, else y + offset from 0 to 469"},
    {"tile part", "0 for an unused tile; the n used tiles hold parts 0 to n - 1, each once"},
    {"tile visible", "0 for an unused tile and a chosen one, 1 for any other"},
    {"parts to find", "the chapter's count (4 to 9 by level, 2 more when hard), at most n"},
    {"chant text", "the parts to find, different parts below n, in words of one or two parts each "
                   "ending in a space (the last one-part word may not); 1 to 255 characters"},
    {"chant letters", "the chant text's letters, spaces left out, sorted"},
    {"chosen count", "0 to the parts to find"},
    {"chosen tile", "20 x the index of a used tile that is not visible, each once"},
    {"swap spare", "0"},
    {"swap position x", "-20 to 960"},
    {"swap position y", "-160 to 630"},
    {"swap velocity", "-16 to 16"},
    {"swap acceleration", "-0.1 to 0.1"},
    {"swap countdown", "moving 1 to 250; waiting 1 to the chapter's longest wait (1700; 1500 in "
                       "chapter 2 unless hard)"},
    {"swap tile", "20 x the index of a used tile, the two different"},
    {"swap particles", "0 or 1"},
    {"swap particle area", "width 0 to 660, height 0 to 470"},
    {"end", "nothing after the body"},
};
const std::vector<MiniGame::SaveField> k_potionFields = {
    {"kind", "2 (the potion) in a chapter an odd level closes"},
    {"ingredient kinds", "6"},
    {"points", "0 to the target + 36 (a winning 39-cell chain adds 37 to at most target - 1)"},
    {"bottle fill", "0 to the larger of 70 x points and the floor 70 x 8 % of the target"},
    {"target", "the chapter's (60, 85, 105, 115, 130, 140 by potion; 15 more when hard)"},
    {"longest chain", "0, or 3 to 39"},
    {"cell kind", "0 to 5"},
    {"cell selected", "1 for a cell of the chain, else 0"},
    {"cell exists", "the chapter's board shape: 0 in its gaps, else 1"},
    {"cell scale", "0 or 1 (0 in a gap)"},
    {"cell grow speed", "0"},
    {"cell x", "x0 + 70 x column, x0 from 155 to 190"},
    {"cell y", "x0 - 135 + 70 x row"},
    {"chain length", "0 to 39"},
    {"chain kind", "-1 with no chain, else 0 to 5"},
    {"chain cell", "a cell that exists, of the chain's kind and selected, each once and next to the "
                   "one before; the slots after the chain 0xFFFFFFFF"},
    {"end", "nothing after the body"},
};

// What the chapter of the profile in use lets play write.
struct Chapter {
  int level = 1;
  int difficulty = 0;
};

struct ChantBody {
  WordStruct mTiles[90];
  int32_t mNumPartsToFind = 0;
  std::wstring mText;
  std::wstring mLetters;
  int32_t mSelectedCount = 0;
  int mSelected[12] = {};
  MiniGame::SwapRecord mSwap = {};
  int mSwapTiles[2] = {};
  bool mHasParticles = false;
  uint32_t mParticleArea[2][2] = {};  // width, height of tile A and B
};

struct PotionBody {
  uint8_t mKinds = 0;
  int16_t mPoints = 0;
  uint32_t mFill = 0;
  int16_t mTarget = 0;
  uint8_t mLongest = 0;
  MiniGame::PotionCell mCells[9][8] = {};
  uint8_t mChainLength = 0;
  int16_t mChainKind = -1;
  uint32_t mChain[40] = {};
};

// The index of thePart in the chant's word list, or -1.
int partIndexOf(const std::wstring& thePart) {
  for (int i = 0; i < 90; ++i)
    if (thePart == MiniGame::s_wordGameStringList[i]) return i;
  return -1;
}

// Whether theWords from theFirst on split into parts below theParts not yet in isUsed, one or
// two to a word, theLeft of them in all.
bool splitsIntoParts(const std::vector<std::wstring>& theWords, size_t theFirst, int theLeft, int theParts,
                     std::vector<bool>& isUsed) {
  if (theFirst == theWords.size()) return theLeft == 0;
  const std::wstring& w = theWords[theFirst];
  auto Try = [&](const std::vector<int>& theIndices) {
    for (size_t k = 0; k < theIndices.size(); ++k)
      if (theIndices[k] < 0 || theIndices[k] >= theParts || isUsed[theIndices[k]] ||
          (k == 1 && theIndices[0] == theIndices[1]))
        return false;
    const int n = static_cast<int>(theIndices.size());
    if (n > theLeft) return false;
    for (int i : theIndices) isUsed[i] = true;
    const bool isOk = splitsIntoParts(theWords, theFirst + 1, theLeft - n, theParts, isUsed);
    for (int i : theIndices) isUsed[i] = false;
    return isOk;
  };
  if (Try({partIndexOf(w)})) return true;
  for (size_t k = 1; k < w.size(); ++k)
    if (Try({partIndexOf(w.substr(0, k)), partIndexOf(w.substr(k))})) return true;
  return false;
}

// Whether theText is a chant of theCount different parts below theParts as set-up writes it:
// words of one or two parts, each with a space after it, but for a last word of one part.
bool isChantText(const std::wstring& theText, int theCount, int theParts) {
  std::vector<std::wstring> aWords;
  bool isLastBare = false;
  for (size_t i = 0; i < theText.size();) {
    const size_t aSpace = theText.find(L' ', i);
    if (aSpace == i) return false;
    aWords.push_back(theText.substr(i, aSpace == std::wstring::npos ? std::wstring::npos : aSpace - i));
    if (aSpace == std::wstring::npos) {
      isLastBare = true;
      break;
    }
    i = aSpace + 1;
  }
  if (aWords.empty() || static_cast<int>(aWords.size()) > theCount) return false;
  std::vector<bool> isUsed(90, false);
  if (!isLastBare) return splitsIntoParts(aWords, 0, theCount, theParts, isUsed);
  // The bare last word is one part.
  const int aLast = partIndexOf(aWords.back());
  if (aLast < 0 || aLast >= theParts) return false;
  isUsed[aLast] = true;
  aWords.pop_back();
  return splitsIntoParts(aWords, 0, theCount - 1, theParts, isUsed);
}

// Reads a body from theIn and holds it to its table; false with the reason, naming the field,
// when it is cut short or holds what play does not write.
class BodyReader {
 public:
  BodyReader(ByteReader& theIn, bool wideTexts, const Chapter& theChapter, std::string* theError)
      : mIn(theIn), mWide(wideTexts), mChapter(theChapter), mError(theError) {}

  // Reading field theField of theTable: a cut file says it ends there.
  void at(const std::vector<MiniGame::SaveField>& theTable, int theField) {
    mTable = &theTable;
    mField = theField;
  }
  bool check(bool isOk, const std::string& theWhat) {
    const MiniGame::SaveField& f = (*mTable)[mField];
    if (mIn.failed()) {
      *mError = StrFormat("it ends inside the %s", f.name);
      return false;
    }
    if (!isOk) *mError = StrFormat("%s %s; play writes %s", f.name, theWhat.c_str(), f.values);
    return isOk;
  }
  bool in(int64_t theValue, int64_t theLow, int64_t theHigh, const std::string& theWhere = "") {
    return check(theValue >= theLow && theValue <= theHigh,
                 StrFormat("%sis %lld, outside %lld to %lld", theWhere.empty() ? "" : (theWhere + " ").c_str(),
                           static_cast<long long>(theValue),
                           static_cast<long long>(theLow), static_cast<long long>(theHigh)));
  }
  bool inF(float theValue, float theLimit, const char* theWhere) {
    return check(std::isfinite(theValue) && std::fabs(theValue) <= theLimit,
                 StrFormat("%s is %g, outside %g to %g", theWhere, static_cast<double>(theValue),
                           -static_cast<double>(theLimit), static_cast<double>(theLimit)));
  }

  bool readKind(uint8_t* theKind) {
    at(k_chantFields, c_kind);
    *theKind = mIn.u8();
    const uint8_t aChapters = mChapter.level % 2 == 1 ? MiniGame::k_kindPotion : MiniGame::k_kindChant;
    return check(*theKind == aChapters, StrFormat("is %d in level %d", *theKind, mChapter.level));
  }

  bool readText(std::wstring* theText) {
    const int n = mIn.u16();
    if (!check(n >= 2 && n <= k_maxTextUnits, StrFormat("has %d characters", n - 1))) return false;
    theText->clear();
    bool isEnded = false;
    for (int i = 0; i < n; ++i) {
      const uint32_t aUnit = mWide ? mIn.u32() : mIn.u8();
      if (aUnit == 0) isEnded = true;
      if (!isEnded) theText->push_back(static_cast<wchar_t>(aUnit));
    }
    return check(isEnded && !theText->empty(), "has no end or is empty");
  }

  bool readChant(ChantBody& b) {
    bool isTaken[9][10] = {};
    std::vector<bool> isPartUsed(90, false);
    int aUsed = 0, aHidden = 0;
    for (int i = 0; i < 90; ++i) {
      WordStruct& t = b.mTiles[i];
      at(k_chantFields, c_tileX);
      t.x = static_cast<int16_t>(mIn.u16());
      t.y = static_cast<int16_t>(mIn.u16());
      t.xOffset = static_cast<int8_t>(mIn.u8());
      t.yOffset = static_cast<int8_t>(mIn.u8());
      t.partIndex = mIn.u32();
      const uint8_t aVisible = mIn.u8();
      t.visible = aVisible;
      t.image = nullptr;
      const std::string aTile = StrFormat("of tile %d", i);
      if (!check(true, "")) return false;
      if (t.x == 0) {
        // Unused: the block had fewer parts than the field has tiles.
        at(k_chantFields, c_tileY);
        if (!in(t.y, 0, 0, aTile)) return false;
        at(k_chantFields, c_tileXOffset);
        if (!in(t.xOffset, 0, 0, aTile)) return false;
        at(k_chantFields, c_tileYOffset);
        if (!in(t.yOffset, 0, 0, aTile)) return false;
        at(k_chantFields, c_tilePart);
        if (!in(t.partIndex, 0, 0, aTile)) return false;
        at(k_chantFields, c_tileVisible);
        if (!in(aVisible, 0, 0, aTile)) return false;
        continue;
      }
      const int c = (t.x - 175) / 71, r = (t.y - 23) / 47;
      if (!check(t.x >= 175 && (t.x - 175) % 71 == 0 && c <= 8, StrFormat("%s is %d", aTile.c_str(), t.x)))
        return false;
      at(k_chantFields, c_tileY);
      if (!check(t.y >= 23 && (t.y - 23) % 47 == 0 && r <= 9 && !isTaken[c][r],
                 StrFormat("%s is %d (x %d)", aTile.c_str(), t.y, t.x)))
        return false;
      isTaken[c][r] = true;
      at(k_chantFields, c_tileXOffset);
      if (!in(t.x + t.xOffset, 140, 799, aTile + ": x + offset")) return false;
      at(k_chantFields, c_tileYOffset);
      if (!in(t.y + t.yOffset, 0, 469, aTile + ": y + offset")) return false;
      at(k_chantFields, c_tilePart);
      if (!in(t.partIndex, 0, 89, aTile) ||
          !check(!isPartUsed[t.partIndex], StrFormat("%u %s is held twice", t.partIndex, aTile.c_str())))
        return false;
      isPartUsed[t.partIndex] = true;
      at(k_chantFields, c_tileVisible);
      if (!in(aVisible, 0, 1, aTile)) return false;
      ++aUsed;
      if (aVisible == 0) ++aHidden;
    }
    at(k_chantFields, c_tilePart);
    if (!check(aUsed == 0 || isPartUsed[aUsed - 1], StrFormat("numbers leave a gap below the %d used tiles", aUsed)))
      return false;

    at(k_chantFields, c_partsToFind);
    b.mNumPartsToFind = static_cast<int32_t>(mIn.u32());
    const int aParts = std::min(MiniGame::chantPartsToFind(mChapter.level, mChapter.difficulty), aUsed);
    if (!in(b.mNumPartsToFind, std::max(aParts, 1), aParts)) return false;
    at(k_chantFields, c_text);
    if (!readText(&b.mText) ||
        !check(isChantText(b.mText, b.mNumPartsToFind, aUsed), "is not made of the parts to find"))
      return false;
    at(k_chantFields, c_letters);
    std::wstring aLetters;
    std::copy_if(b.mText.begin(), b.mText.end(), std::back_inserter(aLetters), [](wchar_t c) { return c != L' '; });
    std::sort(aLetters.begin(), aLetters.end());
    if (!readText(&b.mLetters) || !check(b.mLetters == aLetters, "are not the chant text's letters")) return false;

    at(k_chantFields, c_chosenCount);
    b.mSelectedCount = static_cast<int32_t>(mIn.u32());
    if (!in(b.mSelectedCount, 0, b.mNumPartsToFind)) return false;
    for (int i = 0; i < b.mSelectedCount; ++i) {
      at(k_chantFields, c_chosenTile);
      if (!readTile(&b.mSelected[i], b)) return false;
      const WordStruct& t = b.mTiles[b.mSelected[i]];
      if (!check(!t.visible && std::count(b.mSelected, b.mSelected + i, b.mSelected[i]) == 0,
                 StrFormat("%d is chosen twice or still lies on the field", b.mSelected[i])))
        return false;
    }
    at(k_chantFields, c_tileVisible);
    if (!check(aHidden == b.mSelectedCount, StrFormat("is 0 for %d tiles, %d chosen", aHidden, b.mSelectedCount)))
      return false;

    at(k_chantFields, c_swapSpare);
    if (!in(mIn.u32(), 0, 0) || !in(mIn.u32(), 0, 0)) return false;
    MiniGame::SwapRecord& s = b.mSwap;
    const struct {
      float* pair;
      ChantField field;
      float low;
      float high;
    } kValues[] = {{s.posX, c_swapPosX, -20.0f, 960.0f}, {s.posY, c_swapPosY, -160.0f, 630.0f},
                   {s.velX, c_swapVel, -16.0f, 16.0f},    {s.velY, c_swapVel, -16.0f, 16.0f},
                   {s.accX, c_swapAcc, -0.1f, 0.1f},      {s.accY, c_swapAcc, -0.1f, 0.1f}};
    for (const auto& v : kValues) {
      at(k_chantFields, v.field);
      for (int k = 0; k < 2; ++k) {
        v.pair[k] = mIn.f32();
        if (!check(std::isfinite(v.pair[k]) && v.pair[k] >= v.low && v.pair[k] <= v.high,
                   StrFormat("of tile %c is %g", "AB"[k], static_cast<double>(v.pair[k]))))
          return false;
      }
    }
    at(k_chantFields, c_swapSpare);
    if (!in(mIn.u32(), 0, 0) || !in(mIn.u32(), 0, 0)) return false;
    at(k_chantFields, c_swapCountdown);
    s.swapWord = mIn.u32();
    const bool isMoving = (s.swapWord & 1) != 0;
    const int aWait = MiniGame::swapTime(0, mChapter.level, mChapter.difficulty);
    if (!in(s.swapWord >> 1, 1, isMoving ? k_swapUpdates : aWait, isMoving ? "moving" : "waiting")) return false;
    if (!isMoving) return true;
    at(k_chantFields, c_swapTile);
    if (!readTile(&b.mSwapTiles[0], b) || !readTile(&b.mSwapTiles[1], b) ||
        !check(b.mSwapTiles[0] != b.mSwapTiles[1], "moves one tile twice"))
      return false;
    at(k_chantFields, c_swapParticles);
    const uint8_t aFlag = mIn.u8();
    if (!in(aFlag, 0, 1)) return false;
    b.mHasParticles = aFlag == 1;
    at(k_chantFields, c_swapArea);
    for (int k = 0; b.mHasParticles && k < 2; ++k) {
      b.mParticleArea[k][0] = mIn.u32();
      b.mParticleArea[k][1] = mIn.u32();
      if (!in(b.mParticleArea[k][0], 0, 660, "width") || !in(b.mParticleArea[k][1], 0, 470, "height"))
        return false;
    }
    return true;
  }

  bool readPotion(PotionBody& b) {
    at(k_potionFields, p_kinds);
    b.mKinds = mIn.u8();
    if (!in(b.mKinds, k_kinds, k_kinds)) return false;
    at(k_potionFields, p_points);
    b.mPoints = static_cast<int16_t>(mIn.u16());
    at(k_potionFields, p_fill);
    b.mFill = mIn.u32();
    at(k_potionFields, p_target);
    b.mTarget = static_cast<int16_t>(mIn.u16());
    const int16_t aTarget = MiniGame::potionTarget(mChapter.level, mChapter.difficulty);
    if (!in(b.mTarget, aTarget, aTarget)) return false;
    at(k_potionFields, p_points);
    if (!in(b.mPoints, 0, MiniGame::maxPotionPoints(b.mTarget))) return false;
    at(k_potionFields, p_fill);
    const int64_t aFloor = static_cast<int64_t>(b.mTarget) * 56 / 10;
    if (!in(b.mFill, 0, std::max<int64_t>(70 * b.mPoints, aFloor))) return false;
    at(k_potionFields, p_longest);
    b.mLongest = mIn.u8();
    if (!check(b.mLongest == 0 || (b.mLongest >= 3 && b.mLongest <= MiniGame::k_maxChainCells),
               StrFormat("is %d", b.mLongest)))
      return false;

    int aSelected = 0;
    int16_t aLeft = 0;
    for (int i = 0; i < 9; ++i) {
      for (int j = 0; j < 8; ++j) {
        MiniGame::PotionCell& c = b.mCells[i][j];
        const std::string aCell = StrFormat("of cell %d, %d", i, j);
        at(k_potionFields, p_cellKind);
        c.type = static_cast<int16_t>(mIn.u16());
        const uint8_t aSelectedByte = mIn.u8();
        const uint8_t anExists = mIn.u8();
        const uint32_t aScale = mIn.u32();
        const uint32_t aSpeed = mIn.u32();
        c.x = static_cast<int16_t>(mIn.u16());
        c.y = static_cast<int16_t>(mIn.u16());
        c.selected = aSelectedByte;
        c.exists = anExists;
        c.scale = static_cast<float>(aScale);
        c.growSpeed = static_cast<float>(aSpeed);
        c.connector = nullptr;
        if (!in(c.type, 0, b.mKinds - 1, aCell)) return false;
        at(k_potionFields, p_cellSelected);
        if (!in(aSelectedByte, 0, 1, aCell)) return false;
        aSelected += aSelectedByte;
        at(k_potionFields, p_cellExists);
        const int aShape = MiniGame::potionCellExists(mChapter.level, i, j) ? 1 : 0;
        if (!in(anExists, aShape, aShape, aCell)) return false;
        at(k_potionFields, p_cellScale);
        if (!in(aScale, 0, anExists, aCell)) return false;
        at(k_potionFields, p_cellGrowSpeed);
        if (!in(aSpeed, 0, 0, aCell)) return false;
        at(k_potionFields, p_cellX);
        if (i == 0 && j == 0) {
          if (!in(c.x, 155, 190, aCell)) return false;
          aLeft = c.x;
        } else if (!in(c.x, aLeft + 70 * i, aLeft + 70 * i, aCell)) {
          return false;
        }
        at(k_potionFields, p_cellY);
        if (!in(c.y, aLeft - 135 + 70 * j, aLeft - 135 + 70 * j, aCell)) return false;
      }
    }
    at(k_potionFields, p_chainLength);
    b.mChainLength = mIn.u8();
    if (!in(b.mChainLength, 0, MiniGame::k_maxChainCells)) return false;
    at(k_potionFields, p_chainKind);
    b.mChainKind = static_cast<int16_t>(mIn.u16());
    if (b.mChainLength == 0 ? !in(b.mChainKind, -1, -1, "with no chain")
                            : !in(b.mChainKind, 0, b.mKinds - 1, "with a chain"))
      return false;
    at(k_potionFields, p_chainCell);
    for (int k = 0; k < 40; ++k) {
      b.mChain[k] = mIn.u32();
      const std::string aPlace = StrFormat("in place %d", k);
      if (k >= b.mChainLength) {
        if (!in(b.mChain[k], k_noChainCell, k_noChainCell, aPlace)) return false;
        continue;
      }
      if (!in(b.mChain[k], 0, 71, aPlace)) return false;
      const MiniGame::PotionCell& c = b.mCells[b.mChain[k] / 8][b.mChain[k] % 8];
      const bool isNext = k == 0 || (std::abs(static_cast<int>(b.mChain[k] / 8) - static_cast<int>(b.mChain[k - 1] / 8)) <= 1 &&
                                     std::abs(static_cast<int>(b.mChain[k] % 8) - static_cast<int>(b.mChain[k - 1] % 8)) <= 1);
      if (!check(c.exists && c.selected && c.type == b.mChainKind && isNext &&
                     std::count(b.mChain, b.mChain + k, b.mChain[k]) == 0,
                 StrFormat("%s is %u, which is not the next cell of the chain", aPlace.c_str(), b.mChain[k])))
        return false;
    }
    at(k_potionFields, p_cellSelected);
    return check(aSelected == b.mChainLength, StrFormat("is 1 for %d cells, %d in the chain", aSelected, b.mChainLength));
  }

  bool finished() {
    at(*mTable, static_cast<int>(mTable->size()) - 1);
    return check(mIn.left() == 0, StrFormat("is followed by %zu bytes", mIn.left()));
  }

 private:
  bool readTile(int* theTile, const ChantBody& b) {
    const uint32_t aValue = mIn.u32();
    if (!check(aValue % k_tileStride == 0 && aValue / k_tileStride < 90 && b.mTiles[aValue / k_tileStride].x != 0,
               StrFormat("is %u", aValue)))
      return false;
    *theTile = static_cast<int>(aValue / k_tileStride);
    return true;
  }

  ByteReader& mIn;
  bool mWide;
  Chapter mChapter;
  std::string* mError;
  const std::vector<MiniGame::SaveField>* mTable = &k_chantFields;
  int mField = c_kind;
};

// The rest of theFile from its position, at most theMax bytes; false when there is more.
bool readRest(FILE* theFile, size_t theMax, std::string* theBytes) {
  theBytes->assign(theMax + 1, '\0');
  const size_t aRead = theFile != nullptr ? std::fread(&(*theBytes)[0], 1, theBytes->size(), theFile) : 0;
  theBytes->resize(std::min(aRead, theMax));
  return aRead <= theMax;
}

// A scale or grow speed as the file keeps it: cut toward zero, below 0 (or not a number) 0, and
// at most the largest 32-bit value.
uint32_t wholeNumber(float theValue) {
  if (!(theValue > 0.0f)) return 0u;
  if (theValue >= 4294967296.0f) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(theValue);
}

}  // namespace

const std::vector<MiniGame::SaveField>& MiniGame::chantSaveFields() { return k_chantFields; }
const std::vector<MiniGame::SaveField>& MiniGame::potionSaveFields() { return k_potionFields; }

std::string MiniGame::getSavePath() {
  ProfileData* aProfile = m_app != nullptr ? m_app->getProfileData() : nullptr;
  const int anIndex = aProfile != nullptr ? aProfile->getProfileIdxUsing() : 0;
  return GetAppDataFolder() + StrFormat("%s%d", GameApp::k_LOAD_FILE_STRING, anIndex);
}

std::string MiniGame::saveBytes() {
  ByteWriter anOut;
  anOut.u32(LevelData::k_saveMagic);
  anOut.u32(LevelData::k_saveVersion);
  anOut.u8(m_kind);
  auto Text = [&anOut](const std::wstring& theText) {
    const size_t n = std::min<size_t>(theText.size(), k_maxTextUnits - 1);
    anOut.u16(static_cast<uint32_t>(n + 1));
    for (size_t i = 0; i < n; ++i) anOut.u32(static_cast<uint32_t>(theText[i]));
    anOut.u32(0);
  };
  auto TileRef = [this](const WordStruct* theTile) {
    return static_cast<uint32_t>(theTile - m_tiles) * k_tileStride;
  };
  if (m_kind == k_kindChant) {
    for (const WordStruct& t : m_tiles) {
      anOut.u16(static_cast<uint16_t>(t.x));
      anOut.u16(static_cast<uint16_t>(t.y));
      anOut.u8(static_cast<uint8_t>(t.xOffset));
      anOut.u8(static_cast<uint8_t>(t.yOffset));
      anOut.u32(t.partIndex);
      anOut.u8(t.visible != 0 ? 1 : 0);
    }
    anOut.u32(static_cast<uint32_t>(m_numPartsToFind));
    Text(m_targetText);
    Text(m_targetLetters);
    const int aCount = std::max(0, std::min(m_selectedCount, 12));
    anOut.u32(static_cast<uint32_t>(aCount));
    for (int i = 0; i < aCount; ++i) anOut.u32(TileRef(m_selected[i]));
    anOut.zeros(8);
    for (const float* aPair : {m_swap.posX, m_swap.posY, m_swap.velX, m_swap.velY, m_swap.accX, m_swap.accY}) {
      anOut.f32(aPair[0]);
      anOut.f32(aPair[1]);
    }
    anOut.zeros(8);
    const bool isMoving = (m_swap.swapWord & 1) != 0 && m_swap.tile[0] != nullptr && m_swap.tile[1] != nullptr;
    anOut.u32(isMoving ? m_swap.swapWord : m_swap.swapWord & ~1u);
    if (isMoving) {
      anOut.u32(TileRef(m_swap.tile[0]));
      anOut.u32(TileRef(m_swap.tile[1]));
      const bool hasParticles = m_swap.particles[0] != nullptr && m_swap.particles[1] != nullptr;
      anOut.u8(hasParticles ? 1 : 0);
      for (int k = 0; hasParticles && k < 2; ++k) {
        const Image* anImage = m_swap.tile[k]->image;
        anOut.u32(anImage != nullptr ? static_cast<uint32_t>(anImage->GetWidth()) : 0);
        anOut.u32(anImage != nullptr ? static_cast<uint32_t>(anImage->GetHeight()) : 0);
      }
    }
  } else {
    anOut.u8(m_numIngredientKinds);
    anOut.u16(static_cast<uint16_t>(m_points));
    anOut.u32(m_bottleFill);
    anOut.u16(static_cast<uint16_t>(m_target));
    anOut.u8(m_longestChain);
    for (const auto& aColumn : m_cells) {
      for (const PotionCell& c : aColumn) {
        anOut.u16(static_cast<uint16_t>(c.type));
        anOut.u8(c.selected != 0 ? 1 : 0);
        anOut.u8(c.exists != 0 ? 1 : 0);
        anOut.u32(wholeNumber(c.scale));
        anOut.u32(wholeNumber(c.growSpeed));
        anOut.u16(static_cast<uint16_t>(c.x));
        anOut.u16(static_cast<uint16_t>(c.y));
      }
    }
    const int aLength = std::min<int>(m_chainLength, 40);
    anOut.u8(static_cast<uint32_t>(aLength));
    anOut.u16(static_cast<uint16_t>(m_chainKind));
    for (int k = 0; k < 40; ++k) {
      const PotionCell* c = k < aLength ? m_chain[k] : nullptr;
      anOut.u32(c != nullptr ? static_cast<uint32_t>(c - &m_cells[0][0]) : k_noChainCell);
    }
  }
  return anOut.str();
}

bool MiniGame::saveLevelData() {
  if (m_kind != k_kindChant && m_kind != k_kindPotion) return false;
  const std::string aPath = getSavePath();
  if (!WriteUserFile(aPath, saveBytes())) {
    GameLog("mini-game save: %s cannot be written; the previous save is kept", aPath.c_str());
    return false;
  }
  return true;
}

bool MiniGame::readSave(const std::string& theBytes, std::string* theError) {
  return readSave(theBytes, getLevel(), getDifficulty(), theError);
}

bool MiniGame::readSave(const std::string& theBytes, int theLevel, int theDifficulty, std::string* theError) {
  // A file that starts with the magic and a version other than 0 has wide texts after the
  // header; anything else is the headerless first layout from its first byte.
  ByteReader anIn(theBytes.data(), theBytes.size());
  const uint32_t aMagic = anIn.u32();
  const uint32_t aVersion = aMagic == LevelData::k_saveMagic ? anIn.u32() : 0;
  const bool isWide = !anIn.failed() && aMagic == LevelData::k_saveMagic && aVersion != 0;
  anIn.seek(isWide ? 8 : 0);
  BodyReader aReader(anIn, isWide, Chapter{theLevel, theDifficulty}, theError);
  uint8_t aKind = 0;
  if (!aReader.readKind(&aKind)) return false;

  if (aKind == k_kindChant) {
    auto b = std::make_unique<ChantBody>();
    if (!aReader.readChant(*b) || !aReader.finished()) return false;
    std::copy(b->mTiles, b->mTiles + 90, m_tiles);
    m_numPartsToFind = b->mNumPartsToFind;
    m_targetText = b->mText;
    m_targetLetters = b->mLetters;
    m_selectedCount = b->mSelectedCount;
    std::fill(m_selected, m_selected + 12, nullptr);
    for (int i = 0; i < m_selectedCount; ++i) m_selected[i] = &m_tiles[b->mSelected[i]];
    m_swap = b->mSwap;
    m_swap.tile[0] = m_swap.tile[1] = nullptr;
    m_swap.particles[0] = m_swap.particles[1] = nullptr;
    if ((m_swap.swapWord & 1) != 0) {
      for (int k = 0; k < 2; ++k) {
        WordStruct* t = &m_tiles[b->mSwapTiles[k]];
        m_swap.tile[k] = t;
        if (!b->mHasParticles) continue;
        const int w = static_cast<int>(b->mParticleArea[k][0]), h = static_cast<int>(b->mParticleArea[k][1]);
        m_swap.particles[k] = PARTICLE::createSystem(t->x + w / 2, t->y + h / 2, 15, w, h, nullptr);
      }
    }
  } else {
    auto b = std::make_unique<PotionBody>();
    if (!aReader.readPotion(*b) || !aReader.finished()) return false;
    m_numIngredientKinds = b->mKinds;
    m_points = b->mPoints;
    m_bottleFill = b->mFill;
    m_target = b->mTarget;
    m_longestChain = b->mLongest;
    std::copy(&b->mCells[0][0], &b->mCells[0][0] + 72, &m_cells[0][0]);
    // The button that held a chain is not held any more: the chain is let go unscored.
    for (auto& aColumn : m_cells)
      for (PotionCell& c : aColumn) c.selected = 0;
    std::fill(m_chain, m_chain + 40, nullptr);
    m_chainLength = 0;
    m_chainKind = -1;
  }
  m_kind = aKind;
  return true;
}

bool MiniGame::loadLevelData() {
  const std::string aPath = getSavePath();
  std::string aBytes;
  std::string anError;
  bool isThere = true;
  if (LevelData* aLevel = m_app != nullptr ? m_app->getLevelData() : nullptr) aLevel->setTotalLevelTime();
  switch (ReadUserFile(aPath, k_maxSaveFileSize, &aBytes)) {
    case UserFileRead::Missing:
      anError = "there is no such file";
      isThere = false;
      break;
    case UserFileRead::Unreadable:
      anError = "it cannot be read";
      break;
    case UserFileRead::TooLarge:
      anError = StrFormat("it is larger than %zu bytes", k_maxSaveFileSize);
      break;
    case UserFileRead::Ok:
      if (readSave(aBytes, &anError)) return true;
      break;
  }
  std::string aKeptAs;
  if (isThere) {
    // Out of the way of the new game's save, beside any save refused before.
    const std::string aKept = KeepRefusedUserFile(aPath);
    aKeptAs = aKept.empty() ? "it could not be kept aside; " : "it is kept as " + aKept + "; ";
  }
  GameLog("mini-game save: %s cannot be resumed (%s); %sthe chapter's %s game starts anew", aPath.c_str(),
          anError.c_str(), aKeptAs.c_str(), kindOfLevel() == k_kindChant ? "chant" : "potion");
  if (ProfileData* aProfile = m_app != nullptr ? m_app->getProfileData() : nullptr) {
    aProfile->setHasSaveFile(false);
    aProfile->setSaveInMinigame(false);
  }
  return false;
}

bool MiniGame::loadLevelDataV1(FILE* theFile) {
  std::string aBody, anError;
  if (!readRest(theFile, k_maxSaveFileSize, &aBody)) return false;
  // The header has been read: the body is read behind a header of its own.
  ByteWriter aHeader;
  aHeader.u32(LevelData::k_saveMagic);
  aHeader.u32(LevelData::k_saveVersion);
  return readSave(aHeader.str() + aBody, &anError);
}

bool MiniGame::loadLevelDataV0(FILE* theFile) {
  std::string aBytes, anError;
  if (!readRest(theFile, k_maxSaveFileSize, &aBytes)) return false;
  // The first layout has no header; one that starts like the magic would be read as the second.
  if (aBytes.size() >= 4 && ByteReader(aBytes.data(), 4).u32() == LevelData::k_saveMagic) return false;
  return readSave(aBytes, &anError);
}

}  // namespace Tesk
