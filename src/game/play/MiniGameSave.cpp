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

// A swap's flight: each tile leaves its place at most at the start speed and lands on the other's
// after k_swapUpdates. On the way it bows out by at most speed x (updates + 1)^2 / (4 x updates),
// under 158 pixels; it never flies faster than the start speed plus twice the field's width over
// the flight, nor turns harder than twice the field's width and the start speed's way over the
// flight squared. The bounds below hold these with room to spare: a change of play's swap that
// outgrows them stops the build here instead of having every save refused.
constexpr int k_swapOvershoot = 160;
constexpr float k_swapMaxSpeed = 16.0f;
constexpr float k_swapMaxAcceleration = 0.1f;
constexpr float k_swapFlight = static_cast<float>(MiniGame::k_swapUpdates);
constexpr float k_fieldSpan = static_cast<float>(MiniGame::k_chantFieldRight - k_sideBarWidth);
static_assert(MiniGame::k_swapStartSpeed * (k_swapFlight + 1.0f) * (k_swapFlight + 1.0f) /
                      (4.0f * k_swapFlight) <=
                  k_swapOvershoot,
              "a swap bows out past the save's position bounds");
static_assert(MiniGame::k_swapStartSpeed + 2.0f * k_fieldSpan / k_swapFlight <= k_swapMaxSpeed,
              "a swap flies faster than the save's velocity bound");
static_assert(2.0f * (k_fieldSpan + MiniGame::k_swapStartSpeed * k_swapFlight) /
                      (k_swapFlight * k_swapFlight) <=
                  k_swapMaxAcceleration,
              "a swap turns harder than the save's acceleration bound");
static_assert(MiniGame::k_chantFieldBottom <= MiniGame::k_chantFieldRight - k_sideBarWidth,
              "the field's width is its widest span");

// What the chapter of the profile in use lets play write.
struct Chapter {
  int mLevel = 1;
  int mDifficulty = 0;
};

// A text as the file holds it: its unit count with the closing zero, and the units before it.
struct SavedText {
  int mUnits = 0;
  bool mEnded = false;
  std::wstring mText;
};

struct ChantBody {
  WordStruct mTiles[MiniGame::k_chantTiles];
  int mUsed = 0;  // tiles with a place on the field
  int32_t mNumPartsToFind = 0;
  SavedText mText;
  SavedText mLetters;
  int32_t mSelectedCount = 0;
  uint32_t mSelected[MiniGame::k_maxChosen] = {};  // as stored: 20 x the tile index
  uint32_t mSpare[4] = {};
  MiniGame::SwapRecord mSwap = {};
  uint32_t mSwapTiles[2] = {};  // as stored
  uint8_t mParticleFlag = 0;
  uint32_t mParticleArea[2][2] = {};  // width, height of tile A and B
};

struct PotionBody {
  uint8_t mKinds = 0;
  int16_t mPoints = 0;
  uint32_t mFill = 0;
  int16_t mTarget = 0;
  uint8_t mLongest = 0;
  MiniGame::PotionCell mCells[MiniGame::k_potionColumns][MiniGame::k_potionRows] = {};
  uint32_t mScale[MiniGame::k_potionColumns][MiniGame::k_potionRows] = {};  // as stored
  uint32_t mGrowSpeed[MiniGame::k_potionColumns][MiniGame::k_potionRows] = {};
  uint8_t mChainLength = 0;
  int16_t mChainKind = -1;
  uint32_t mChain[MiniGame::k_chainSlots] = {};
};

// A whole save as read: the kind, then one of the two bodies, and the bytes left after it.
struct Save {
  Chapter mChapter;
  uint8_t mKind = 0;
  ChantBody mChant;
  PotionBody mPotion;
  size_t mLeft = 0;
};

// One field of a body: its name in refusals, what play writes into it, and the check that holds
// a save to that: "" when the field holds what play writes, else what is wrong with it ("of tile
// 3 is 744"). Rows are checked in order once their bytes are read, so a check may lean on the
// rows before it.
struct Row {
  const char* mName;
  std::string mValues;
  std::string (*mCheck)(const Save& s);
};

// "" when theValue lies in theLow to theHigh; else what a refusal says of it, after theWhere
// (a format and its arguments, none for nothing).
template <typename... Where>
std::string Outside(int64_t theValue, int64_t theLow, int64_t theHigh, const char* theWhere = "",
                    Where... theArgs) {
  if (theValue >= theLow && theValue <= theHigh) return std::string();
  std::string aWhere;
  if constexpr (sizeof...(Where) == 0)
    aWhere = theWhere;
  else
    aWhere = StrFormat(theWhere, theArgs...);
  return StrFormat("%s%sis %lld, outside %lld to %lld", aWhere.c_str(), aWhere.empty() ? "" : " ",
                   static_cast<long long>(theValue), static_cast<long long>(theLow),
                   static_cast<long long>(theHigh));
}

// The swap record's pair theValues (tile A, then B) within theLow to theHigh.
std::string PairOutside(const float* theValues, float theLow, float theHigh) {
  for (int k = 0; k < 2; ++k)
    if (!(std::isfinite(theValues[k]) && theValues[k] >= theLow && theValues[k] <= theHigh))
      return StrFormat("of tile %c is %g", "AB"[k], static_cast<double>(theValues[k]));
  return std::string();
}

// The index of thePart in the chant's word list, or -1.
int partIndexOf(const std::wstring& thePart) {
  for (int i = 0; i < MiniGame::k_chantTiles; ++i)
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
  std::vector<bool> isUsed(MiniGame::k_chantTiles, false);
  if (!isLastBare) return splitsIntoParts(aWords, 0, theCount, theParts, isUsed);
  // The bare last word is one part.
  const int aLast = partIndexOf(aWords.back());
  if (aLast < 0 || aLast >= theParts) return false;
  isUsed[aLast] = true;
  aWords.pop_back();
  return splitsIntoParts(aWords, 0, theCount - 1, theParts, isUsed);
}

// What is wrong with a text of the chant: its length, its end.
std::string TextWrong(const SavedText& theText) {
  if (theText.mUnits < 2 || theText.mUnits > k_maxTextUnits)
    return StrFormat("has %d characters", theText.mUnits - 1);
  if (!theText.mEnded || theText.mText.empty()) return "has no end or is empty";
  return std::string();
}

// What is wrong with a stored reference to a tile: it must be a used tile's.
std::string TileRefWrong(const ChantBody& b, uint32_t theValue) {
  const bool isTile = theValue % k_tileStride == 0 && theValue / k_tileStride < MiniGame::k_chantTiles &&
                      b.mTiles[theValue / k_tileStride].x != 0;
  return isTile ? std::string() : StrFormat("is %u", theValue);
}

// Runs theCheck on every tile in order: the first thing wrong, said of its tile.
template <typename Check>
std::string EveryTile(const ChantBody& b, Check theCheck) {
  for (int i = 0; i < MiniGame::k_chantTiles; ++i) {
    const std::string aWrong = theCheck(b.mTiles[i], i);
    if (!aWrong.empty()) return "of tile " + std::to_string(i) + (aWrong[0] == ':' ? "" : " ") + aWrong;
  }
  return std::string();
}

bool IsChosen(const ChantBody& b, int theTile) {
  return std::count(b.mSelected, b.mSelected + b.mSelectedCount, theTile * k_tileStride) != 0;
}

std::string TargetsByPotion() {
  std::string aList;
  for (int aLevel = 1; aLevel < k_finalLevel; aLevel += 2)
    aList += StrFormat("%s%d", aList.empty() ? "" : ", ", MiniGame::potionTarget(aLevel, 0));
  return StrFormat("the chapter's (%s by potion; %d more when hard)", aList.c_str(),
                   MiniGame::potionTarget(1, 2) - MiniGame::potionTarget(1, 0));
}

// The first field of both bodies: the game the profile's chapter closes with.
Row KindRow() {
  return {"kind",
          StrFormat("%d (the chant) after an even chapter, %d (the potion) after an odd one, none after the "
                    "last (%d)",
                    MiniGame::k_kindChant, MiniGame::k_kindPotion, k_finalLevel),
          [](const Save& s) {
            const uint8_t aKind = MiniGame::kindOfChapter(s.mChapter.mLevel);
            return aKind != 0 && s.mKind == aKind
                       ? std::string()
                       : StrFormat("is %d in chapter %d", s.mKind, s.mChapter.mLevel);
          }};
}

// The fields of the chant body, in the order they are checked.
enum ChantField {
  c_kind,
  c_tileX,
  c_tileY,
  c_tileXOffset,
  c_tileYOffset,
  c_tilePart,
  c_partsToFind,
  c_text,
  c_letters,
  c_chosenCount,
  c_chosenTile,
  c_tileVisible,
  c_swapSpare,
  c_swapPosX,
  c_swapPosY,
  c_swapVel,
  c_swapAcc,
  c_swapCountdown,
  c_swapTile,
  c_swapParticles,
  c_swapArea,
  c_end
};

// What play writes: a chant tile sits on a cell of the field's grid with its image inside the
// field, a flight bows out past its two ends by at most k_swapOvershoot, and the swap's tiles and
// particle areas are the tiles' own.
const Row k_chantTable[] = {
    KindRow(),
    {"tile x",
     StrFormat("0 for an unused tile, else a column centre %d + %d c (c 0 to %d)", MiniGame::k_chantColumnX,
               MiniGame::k_chantColumnPitch, MiniGame::k_chantColumns - 1),
     [](const Save& s) {
       return EveryTile(s.mChant, [](const WordStruct& t, int) {
         const int x = t.x - MiniGame::k_chantColumnX, c = x / MiniGame::k_chantColumnPitch;
         const bool isOk =
             t.x == 0 || (x >= 0 && x % MiniGame::k_chantColumnPitch == 0 && c < MiniGame::k_chantColumns);
         return isOk ? std::string() : StrFormat("is %d", t.x);
       });
     }},
    {"tile y",
     StrFormat("0 for an unused tile, else a row centre %d + %d r (r 0 to %d); one tile a cell",
               MiniGame::k_chantRowY, MiniGame::k_chantRowPitch, MiniGame::k_chantRows - 1),
     [](const Save& s) {
       bool isTaken[MiniGame::k_chantColumns][MiniGame::k_chantRows] = {};
       return EveryTile(s.mChant, [&isTaken](const WordStruct& t, int) {
         if (t.x == 0) return Outside(t.y, 0, 0);
         const int c = (t.x - MiniGame::k_chantColumnX) / MiniGame::k_chantColumnPitch;
         const int y = t.y - MiniGame::k_chantRowY, r = y / MiniGame::k_chantRowPitch;
         if (y < 0 || y % MiniGame::k_chantRowPitch != 0 || r >= MiniGame::k_chantRows || isTaken[c][r])
           return StrFormat("is %d (x %d)", t.y, t.x);
         isTaken[c][r] = true;
         return std::string();
       });
     }},
    {"tile x offset",
     StrFormat("0 for an unused tile, else x + offset from %d to %d", k_sideBarWidth,
               MiniGame::k_chantFieldRight - 1),
     [](const Save& s) {
       return EveryTile(s.mChant, [](const WordStruct& t, int) {
         if (t.x == 0) return Outside(t.xOffset, 0, 0);
         return Outside(t.x + t.xOffset, k_sideBarWidth, MiniGame::k_chantFieldRight - 1, ": x + offset");
       });
     }},
    {"tile y offset",
     StrFormat("0 for an unused tile, else y + offset from 0 to %d", MiniGame::k_chantFieldBottom - 1),
     [](const Save& s) {
       return EveryTile(s.mChant, [](const WordStruct& t, int) {
         if (t.x == 0) return Outside(t.yOffset, 0, 0);
         return Outside(t.y + t.yOffset, 0, MiniGame::k_chantFieldBottom - 1, ": y + offset");
       });
     }},
    // Set-up gives the n used tiles parts 0 to n - 1 and a swap exchanges places, not parts:
    // the chant, made of parts below n, always finds its parts on the field.
    {"tile part", "0 for an unused tile; the n used tiles hold parts 0 to n - 1, each once",
     [](const Save& s) {
       int aHolder[MiniGame::k_chantTiles];
       std::fill(aHolder, aHolder + MiniGame::k_chantTiles, -1);
       return EveryTile(s.mChant, [&s, &aHolder](const WordStruct& t, int i) {
         const std::string aWrong = Outside(t.partIndex, 0, t.x == 0 ? 0 : s.mChant.mUsed - 1);
         if (!aWrong.empty() || t.x == 0) return aWrong;
         if (aHolder[t.partIndex] >= 0)
           return StrFormat("is %u, which tile %d holds", t.partIndex, aHolder[t.partIndex]);
         aHolder[t.partIndex] = i;
         return std::string();
       });
     }},
    {"parts to find", "the chapter's count at its difficulty, at most n",
     [](const Save& s) {
       const int aParts =
           std::min(MiniGame::chantPartsToFind(s.mChapter.mLevel, s.mChapter.mDifficulty), s.mChant.mUsed);
       return Outside(s.mChant.mNumPartsToFind, std::max(aParts, 1), aParts);
     }},
    {"chant text",
     StrFormat(
         "the parts to find, different parts below n, in words of one or two parts each ending in a space "
         "(the last one-part word may not); 1 to %d characters",
         k_maxTextUnits - 1),
     [](const Save& s) {
       const std::string aWrong = TextWrong(s.mChant.mText);
       if (!aWrong.empty()) return aWrong;
       return isChantText(s.mChant.mText.mText, s.mChant.mNumPartsToFind, s.mChant.mUsed)
                  ? std::string()
                  : std::string("is not made of the parts to find");
     }},
    {"chant letters", "the chant text's letters, spaces left out, sorted",
     [](const Save& s) {
       const std::string aWrong = TextWrong(s.mChant.mLetters);
       if (!aWrong.empty()) return aWrong;
       std::wstring aLetters;
       std::copy_if(s.mChant.mText.mText.begin(), s.mChant.mText.mText.end(), std::back_inserter(aLetters),
                    [](wchar_t c) { return c != L' '; });
       std::sort(aLetters.begin(), aLetters.end());
       return s.mChant.mLetters.mText == aLetters ? std::string()
                                                  : std::string("are not the chant text's letters");
     }},
    {"chosen count", "0 to the parts to find",
     [](const Save& s) { return Outside(s.mChant.mSelectedCount, 0, s.mChant.mNumPartsToFind); }},
    {"chosen tile", StrFormat("%u x the index of a used tile that is not visible, each once", k_tileStride),
     [](const Save& s) {
       const ChantBody& b = s.mChant;
       for (int k = 0; k < b.mSelectedCount; ++k) {
         const std::string aWrong = TileRefWrong(b, b.mSelected[k]);
         if (!aWrong.empty()) return aWrong;
         const int aTile = static_cast<int>(b.mSelected[k] / k_tileStride);
         if (b.mTiles[aTile].visible != 0 || std::count(b.mSelected, b.mSelected + k, b.mSelected[k]) != 0)
           return StrFormat("%d is chosen twice or still lies on the field", aTile);
       }
       return std::string();
     }},
    {"tile visible", "0 for an unused tile and a chosen one, 1 for any other",
     [](const Save& s) {
       return EveryTile(s.mChant, [&s](const WordStruct& t, int i) {
         const int aShown = t.x != 0 && !IsChosen(s.mChant, i) ? 1 : 0;
         if (t.visible == aShown) return std::string();
         return StrFormat("is %d, but the tile is %s", t.visible,
                          t.x == 0      ? "unused"
                          : aShown != 0 ? "not chosen"
                                        : "chosen");
       });
     }},
    {"swap spare", "0",
     [](const Save& s) {
       for (uint32_t aSpare : s.mChant.mSpare) {
         const std::string aWrong = Outside(aSpare, 0, 0);
         if (!aWrong.empty()) return aWrong;
       }
       return std::string();
     }},
    {"swap position x",
     StrFormat("%d to %d", k_sideBarWidth - k_swapOvershoot, MiniGame::k_chantFieldRight + k_swapOvershoot),
     [](const Save& s) {
       return PairOutside(s.mChant.mSwap.posX, static_cast<float>(k_sideBarWidth - k_swapOvershoot),
                          static_cast<float>(MiniGame::k_chantFieldRight + k_swapOvershoot));
     }},
    {"swap position y",
     StrFormat("%d to %d", -k_swapOvershoot, MiniGame::k_chantFieldBottom + k_swapOvershoot),
     [](const Save& s) {
       return PairOutside(s.mChant.mSwap.posY, static_cast<float>(-k_swapOvershoot),
                          static_cast<float>(MiniGame::k_chantFieldBottom + k_swapOvershoot));
     }},
    {"swap velocity",
     StrFormat("%g to %g", -static_cast<double>(k_swapMaxSpeed), static_cast<double>(k_swapMaxSpeed)),
     [](const Save& s) {
       const std::string aWrong = PairOutside(s.mChant.mSwap.velX, -k_swapMaxSpeed, k_swapMaxSpeed);
       return aWrong.empty() ? PairOutside(s.mChant.mSwap.velY, -k_swapMaxSpeed, k_swapMaxSpeed) : aWrong;
     }},
    {"swap acceleration",
     StrFormat("%g to %g", -static_cast<double>(k_swapMaxAcceleration),
               static_cast<double>(k_swapMaxAcceleration)),
     [](const Save& s) {
       const std::string aWrong =
           PairOutside(s.mChant.mSwap.accX, -k_swapMaxAcceleration, k_swapMaxAcceleration);
       return aWrong.empty() ? PairOutside(s.mChant.mSwap.accY, -k_swapMaxAcceleration, k_swapMaxAcceleration)
                             : aWrong;
     }},
    {"swap countdown",
     StrFormat("moving 1 to %d; waiting 1 to the chapter's longest wait (%d; %d in chapter 2 unless hard)",
               MiniGame::k_swapUpdates, MiniGame::swapTime(0, 3, 0), MiniGame::swapTime(0, 2, 0)),
     [](const Save& s) {
       const uint32_t aWord = s.mChant.mSwap.swapWord;
       if ((aWord & 1) != 0) return Outside(aWord >> 1, 1, MiniGame::k_swapUpdates, "moving");
       return Outside(aWord >> 1, 1, MiniGame::swapTime(0, s.mChapter.mLevel, s.mChapter.mDifficulty),
                      "waiting");
     }},
    {"swap tile", StrFormat("%u x the index of a used tile, the two different", k_tileStride),
     [](const Save& s) {
       for (uint32_t aTile : s.mChant.mSwapTiles) {
         const std::string aWrong = TileRefWrong(s.mChant, aTile);
         if (!aWrong.empty()) return aWrong;
       }
       return s.mChant.mSwapTiles[0] != s.mChant.mSwapTiles[1] ? std::string()
                                                               : std::string("moves one tile twice");
     }},
    {"swap particles", "0 or 1", [](const Save& s) { return Outside(s.mChant.mParticleFlag, 0, 1); }},
    {"swap particle area",
     StrFormat("width 0 to %d, height 0 to %d", MiniGame::k_chantFieldRight - k_sideBarWidth,
               MiniGame::k_chantFieldBottom),
     [](const Save& s) {
       for (const uint32_t* anArea : s.mChant.mParticleArea) {
         std::string aWrong = Outside(anArea[0], 0, MiniGame::k_chantFieldRight - k_sideBarWidth, "width");
         if (aWrong.empty()) aWrong = Outside(anArea[1], 0, MiniGame::k_chantFieldBottom, "height");
         if (!aWrong.empty()) return aWrong;
       }
       return std::string();
     }},
    {"end", "nothing after the body",
     [](const Save& s) {
       return s.mLeft == 0 ? std::string() : StrFormat("is followed by %zu bytes", s.mLeft);
     }},
};

// The fields of the potion body, in the order they are checked.
enum PotionField {
  p_kind,
  p_kinds,
  p_target,
  p_points,
  p_fill,
  p_longest,
  p_cellKind,
  p_cellExists,
  p_cellScale,
  p_cellGrowSpeed,
  p_cellX,
  p_cellY,
  p_chainLength,
  p_chainKind,
  p_chainCell,
  p_cellSelected,
  p_end
};

// Runs theCheck on every cell, column by column: the first thing wrong, said of its cell.
template <typename Check>
std::string EveryCell(const PotionBody& b, Check theCheck) {
  for (int i = 0; i < MiniGame::k_potionColumns; ++i) {
    for (int j = 0; j < MiniGame::k_potionRows; ++j) {
      const std::string aWrong = theCheck(b.mCells[i][j], i, j);
      if (!aWrong.empty()) return "of cell " + std::to_string(i) + ", " + std::to_string(j) + " " + aWrong;
    }
  }
  return std::string();
}

// What play writes: the chapter's board, its cells on the grid that ingredient image 0 centres
// (no wider than a cell), and a chain that a press and moves of the mouse can make.
const Row k_potionTable[] = {
    KindRow(),
    {"ingredient kinds", std::to_string(MiniGame::k_numIngredientKinds),
     [](const Save& s) {
       return Outside(s.mPotion.mKinds, MiniGame::k_numIngredientKinds, MiniGame::k_numIngredientKinds);
     }},
    {"target", TargetsByPotion(),
     [](const Save& s) {
       const int16_t aTarget = MiniGame::potionTarget(s.mChapter.mLevel, s.mChapter.mDifficulty);
       return Outside(s.mPotion.mTarget, aTarget, aTarget);
     }},
    {"points",
     StrFormat("0 to the target + %d (a winning %d-cell chain adds %d to at most target - 1)",
               MiniGame::maxPotionPoints(0), MiniGame::k_maxChainCells, MiniGame::k_maxChainCells - 2),
     [](const Save& s) {
       return Outside(s.mPotion.mPoints, 0, MiniGame::maxPotionPoints(s.mPotion.mTarget));
     }},
    {"bottle fill",
     StrFormat("0 to the larger of %d x points and the floor %d x %d %% of the target",
               MiniGame::k_fillPerPoint, MiniGame::k_fillPerPoint, MiniGame::k_bottleFloorPercent),
     [](const Save& s) {
       const int64_t aFill = int64_t{MiniGame::k_fillPerPoint} * s.mPotion.mPoints;
       return Outside(s.mPotion.mFill, 0,
                      std::max<int64_t>(aFill, MiniGame::potionFloorFill(s.mPotion.mTarget)));
     }},
    {"longest chain", StrFormat("0, or %d to %d", MiniGame::k_minScoringChain, MiniGame::k_maxChainCells),
     [](const Save& s) {
       const int n = s.mPotion.mLongest;
       const bool isScored = n >= MiniGame::k_minScoringChain && n <= MiniGame::k_maxChainCells;
       return n == 0 || isScored ? std::string() : StrFormat("is %d", n);
     }},
    {"cell kind", StrFormat("0 to %d", MiniGame::k_numIngredientKinds - 1),
     [](const Save& s) {
       return EveryCell(s.mPotion, [&s](const MiniGame::PotionCell& c, int, int) {
         return Outside(c.type, 0, s.mPotion.mKinds - 1);
       });
     }},
    {"cell exists", "the chapter's board shape: 0 in its gaps, else 1",
     [](const Save& s) {
       return EveryCell(s.mPotion, [&s](const MiniGame::PotionCell& c, int i, int j) {
         const int aShape = MiniGame::potionCellExists(s.mChapter.mLevel, i, j) ? 1 : 0;
         return Outside(c.exists, aShape, aShape);
       });
     }},
    {"cell scale", "0 or 1 (0 in a gap)",
     [](const Save& s) {
       return EveryCell(s.mPotion, [&s](const MiniGame::PotionCell& c, int i, int j) {
         return Outside(s.mPotion.mScale[i][j], 0, c.exists);
       });
     }},
    {"cell grow speed", "0",
     [](const Save& s) {
       return EveryCell(s.mPotion, [&s](const MiniGame::PotionCell&, int i, int j) {
         return Outside(s.mPotion.mGrowSpeed[i][j], 0, 0);
       });
     }},
    {"cell x",
     StrFormat("x0 + %d x column, x0 from %d to %d", MiniGame::k_potionCellPitch, MiniGame::k_potionBoardX,
               MiniGame::k_potionBoardX + MiniGame::k_potionCellPitch / 2),
     [](const Save& s) {
       const int x0 = s.mPotion.mCells[0][0].x;
       return EveryCell(s.mPotion, [x0](const MiniGame::PotionCell& c, int i, int j) {
         if (i == 0 && j == 0)
           return Outside(c.x, MiniGame::k_potionBoardX,
                          MiniGame::k_potionBoardX + MiniGame::k_potionCellPitch / 2);
         const int x = x0 + MiniGame::k_potionCellPitch * i;
         return Outside(c.x, x, x);
       });
     }},
    {"cell y",
     StrFormat("x0 - %d + %d x row", MiniGame::k_potionBoardX - MiniGame::k_potionBoardY,
               MiniGame::k_potionCellPitch),
     [](const Save& s) {
       const int y0 = s.mPotion.mCells[0][0].x - (MiniGame::k_potionBoardX - MiniGame::k_potionBoardY);
       return EveryCell(s.mPotion, [y0](const MiniGame::PotionCell& c, int, int j) {
         const int y = y0 + MiniGame::k_potionCellPitch * j;
         return Outside(c.y, y, y);
       });
     }},
    {"chain length", StrFormat("0 to %d", MiniGame::k_maxChainCells),
     [](const Save& s) { return Outside(s.mPotion.mChainLength, 0, MiniGame::k_maxChainCells); }},
    {"chain kind", StrFormat("-1 with no chain, else 0 to %d", MiniGame::k_numIngredientKinds - 1),
     [](const Save& s) {
       if (s.mPotion.mChainLength == 0) return Outside(s.mPotion.mChainKind, -1, -1, "with no chain");
       return Outside(s.mPotion.mChainKind, 0, s.mPotion.mKinds - 1, "with a chain");
     }},
    {"chain cell",
     "a cell that exists, of the chain's kind, each once and next to the one before; the slots after "
     "the chain 0xFFFFFFFF",
     [](const Save& s) {
       const PotionBody& b = s.mPotion;
       const int aCells = MiniGame::k_potionColumns * MiniGame::k_potionRows;
       for (int k = 0; k < MiniGame::k_chainSlots; ++k) {
         const uint32_t aCell = b.mChain[k];
         if (k >= b.mChainLength) {
           const std::string aWrong = Outside(aCell, k_noChainCell, k_noChainCell, "in place %d", k);
           if (!aWrong.empty()) return aWrong;
           continue;
         }
         const std::string aWrong = Outside(aCell, 0, aCells - 1, "in place %d", k);
         if (!aWrong.empty()) return aWrong;
         const int i = static_cast<int>(aCell) / MiniGame::k_potionRows,
                   j = static_cast<int>(aCell) % MiniGame::k_potionRows;
         const MiniGame::PotionCell& c = b.mCells[i][j];
         const int aBefore = k == 0 ? 0 : static_cast<int>(b.mChain[k - 1]);
         const bool isNext = k == 0 || (std::abs(i - aBefore / MiniGame::k_potionRows) <= 1 &&
                                        std::abs(j - aBefore % MiniGame::k_potionRows) <= 1);
         if (!c.exists || c.type != b.mChainKind || !isNext || std::count(b.mChain, b.mChain + k, aCell) != 0)
           return StrFormat("in place %d is %u, which is not the next cell of the chain", k, aCell);
       }
       return std::string();
     }},
    {"cell selected", "1 for a cell of the chain, else 0",
     [](const Save& s) {
       return EveryCell(s.mPotion, [&s](const MiniGame::PotionCell& c, int i, int j) {
         const uint32_t aCell = static_cast<uint32_t>(MiniGame::k_potionRows * i + j);
         const int anIn =
             std::count(s.mPotion.mChain, s.mPotion.mChain + s.mPotion.mChainLength, aCell) != 0 ? 1 : 0;
         return Outside(c.selected, anIn, anIn);
       });
     }},
    {"end", "nothing after the body",
     [](const Save& s) {
       return s.mLeft == 0 ? std::string() : StrFormat("is followed by %zu bytes", s.mLeft);
     }},
};

template <size_t N>
std::vector<MiniGame::SaveField> FieldsOf(const Row (&theRows)[N]) {
  std::vector<MiniGame::SaveField> aFields;
  for (const Row& r : theRows) aFields.push_back({r.mName, r.mValues.c_str()});
  return aFields;
}

// Walks a save's bytes from theIn into a Save in the order the file holds them and holds each
// field to its row as soon as its bytes are read; false with the reason, naming the field, when
// the bytes end inside a field or a field holds what play does not write.
class BodyReader {
 public:
  BodyReader(ByteReader& theIn, bool wideTexts, Save& theSave, std::string* theError)
      : mIn(theIn), mWide(wideTexts), mSave(theSave), mError(theError) {}

  bool readKind() {
    mRows = k_chantTable;
    at(c_kind);
    mSave.mKind = mIn.u8();
    return holds(c_kind);
  }

  bool readChant() {
    ChantBody& b = mSave.mChant;
    mRows = k_chantTable;
    at(c_tileX);
    for (WordStruct& t : b.mTiles) {
      t.x = static_cast<int16_t>(mIn.u16());
      t.y = static_cast<int16_t>(mIn.u16());
      t.xOffset = static_cast<int8_t>(mIn.u8());
      t.yOffset = static_cast<int8_t>(mIn.u8());
      t.partIndex = mIn.u32();
      t.visible = mIn.u8();
      t.image = nullptr;
      b.mUsed += t.x != 0 ? 1 : 0;
    }
    if (!holds(c_tileX, c_tilePart)) return false;
    at(c_partsToFind);
    b.mNumPartsToFind = static_cast<int32_t>(mIn.u32());
    if (!holds(c_partsToFind)) return false;
    at(c_text);
    readText(b.mText);
    if (!holds(c_text)) return false;
    at(c_letters);
    readText(b.mLetters);
    if (!holds(c_letters)) return false;
    at(c_chosenCount);
    b.mSelectedCount = static_cast<int32_t>(mIn.u32());
    if (!holds(c_chosenCount)) return false;
    at(c_chosenTile);
    for (int k = 0; k < b.mSelectedCount && k < MiniGame::k_maxChosen; ++k) b.mSelected[k] = mIn.u32();
    if (!holds(c_chosenTile, c_tileVisible)) return false;

    MiniGame::SwapRecord& w = b.mSwap;
    at(c_swapSpare);
    b.mSpare[0] = mIn.u32(), b.mSpare[1] = mIn.u32();
    const struct {
      float* mPair;
      ChantField mField;
    } k_pairs[] = {{w.posX, c_swapPosX}, {w.posY, c_swapPosY}, {w.velX, c_swapVel},
                   {w.velY, c_swapVel},  {w.accX, c_swapAcc},  {w.accY, c_swapAcc}};
    for (const auto& p : k_pairs) {
      at(p.mField);
      p.mPair[0] = mIn.f32(), p.mPair[1] = mIn.f32();
    }
    at(c_swapSpare);
    b.mSpare[2] = mIn.u32(), b.mSpare[3] = mIn.u32();
    at(c_swapCountdown);
    w.swapWord = mIn.u32();
    if (!holds(c_swapSpare, c_swapCountdown)) return false;
    if ((w.swapWord & 1) == 0) return finished(c_end);
    at(c_swapTile);
    b.mSwapTiles[0] = mIn.u32(), b.mSwapTiles[1] = mIn.u32();
    if (!holds(c_swapTile)) return false;
    at(c_swapParticles);
    b.mParticleFlag = mIn.u8();
    if (!holds(c_swapParticles)) return false;
    at(c_swapArea);
    for (int k = 0; b.mParticleFlag == 1 && k < 2; ++k)
      b.mParticleArea[k][0] = mIn.u32(), b.mParticleArea[k][1] = mIn.u32();
    return holds(c_swapArea) && finished(c_end);
  }

  bool readPotion() {
    PotionBody& b = mSave.mPotion;
    mRows = k_potionTable;
    at(p_kinds);
    b.mKinds = mIn.u8();
    at(p_points);
    b.mPoints = static_cast<int16_t>(mIn.u16());
    at(p_fill);
    b.mFill = mIn.u32();
    at(p_target);
    b.mTarget = static_cast<int16_t>(mIn.u16());
    at(p_longest);
    b.mLongest = mIn.u8();
    if (!holds(p_kinds, p_longest)) return false;
    at(p_cellKind);
    for (int i = 0; i < MiniGame::k_potionColumns; ++i) {
      for (int j = 0; j < MiniGame::k_potionRows; ++j) {
        MiniGame::PotionCell& c = b.mCells[i][j];
        c.type = static_cast<int16_t>(mIn.u16());
        c.selected = mIn.u8();
        c.exists = mIn.u8();
        b.mScale[i][j] = mIn.u32();
        b.mGrowSpeed[i][j] = mIn.u32();
        c.x = static_cast<int16_t>(mIn.u16());
        c.y = static_cast<int16_t>(mIn.u16());
        c.scale = static_cast<float>(b.mScale[i][j]);
        c.growSpeed = static_cast<float>(b.mGrowSpeed[i][j]);
        c.connector = nullptr;
      }
    }
    if (!holds(p_cellKind, p_cellY)) return false;
    at(p_chainLength);
    b.mChainLength = mIn.u8();
    at(p_chainKind);
    b.mChainKind = static_cast<int16_t>(mIn.u16());
    at(p_chainCell);
    for (uint32_t& aCell : b.mChain) aCell = mIn.u32();
    return holds(p_chainLength, p_cellSelected) && finished(p_end);
  }

 private:
  // Reading field theField: a file that ends before the next field is read says it ends there.
  void at(int theField) {
    if (!mIn.failed()) mField = theField;
  }
  // Rows theFirst to theLast, in order; false with the reason at the first that does not hold.
  bool holds(int theFirst, int theLast) {
    if (mIn.failed()) {
      *mError = StrFormat("it ends inside the %s", mRows[mField].mName);
      return false;
    }
    for (int f = theFirst; f <= theLast; ++f) {
      const Row& r = mRows[f];
      const std::string aWrong = r.mCheck(mSave);
      if (aWrong.empty()) continue;
      *mError = StrFormat("%s %s; play writes %s", r.mName, aWrong.c_str(), r.mValues.c_str());
      return false;
    }
    return true;
  }
  bool holds(int theField) { return holds(theField, theField); }
  // The body's last row, theEnd: nothing may follow it.
  bool finished(int theEnd) {
    mSave.mLeft = mIn.left();
    return holds(theEnd);
  }
  // A text's unit count, then its units when the count is one play can write.
  void readText(SavedText& theText) {
    theText.mUnits = mIn.u16();
    if (theText.mUnits > k_maxTextUnits) return;
    for (int i = 0; i < theText.mUnits; ++i) {
      const uint32_t aUnit = mWide ? mIn.u32() : mIn.u8();
      if (aUnit == 0) theText.mEnded = true;
      if (!theText.mEnded) theText.mText.push_back(static_cast<wchar_t>(aUnit));
    }
  }

  ByteReader& mIn;
  bool mWide;
  Save& mSave;
  std::string* mError;
  const Row* mRows = k_chantTable;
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

// The whole of a save's bytes walked into theSave and held to its rows for chapter theLevel on
// theDifficulty: false with the reason as soon as a field is not what play writes there.
bool WalkSave(const std::string& theBytes, int theLevel, int theDifficulty, Save& theSave,
              std::string* theError) {
  // A file that starts with the magic and a version other than 0 has wide texts after the
  // header; anything else is the headerless first layout from its first byte.
  ByteReader anIn(theBytes.data(), theBytes.size());
  const uint32_t aMagic = anIn.u32();
  const uint32_t aVersion = aMagic == LevelData::k_saveMagic ? anIn.u32() : 0;
  const bool isWide = !anIn.failed() && aMagic == LevelData::k_saveMagic && aVersion != 0;
  anIn.seek(isWide ? 8 : 0);
  theSave.mChapter = Chapter{theLevel, theDifficulty};
  BodyReader aReader(anIn, isWide, theSave, theError);
  if (!aReader.readKind()) return false;
  return theSave.mKind == MiniGame::k_kindChant ? aReader.readChant() : aReader.readPotion();
}

}  // namespace

const std::vector<MiniGame::SaveField>& MiniGame::chantSaveFields() {
  static const std::vector<SaveField> s_fields = FieldsOf(k_chantTable);
  return s_fields;
}

const std::vector<MiniGame::SaveField>& MiniGame::potionSaveFields() {
  static const std::vector<SaveField> s_fields = FieldsOf(k_potionTable);
  return s_fields;
}

std::string MiniGame::getSavePath() {
  ProfileData* aProfile = m_app != nullptr ? m_app->getProfileData() : nullptr;
  const int anIndex = aProfile != nullptr ? aProfile->getProfileIdxUsing() : 0;
  return GetAppDataFolder() + GameApp::getSaveFileName(anIndex);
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
    const int aCount = std::max(0, std::min(m_selectedCount, k_maxChosen));
    anOut.u32(static_cast<uint32_t>(aCount));
    for (int i = 0; i < aCount; ++i) anOut.u32(TileRef(m_selected[i]));
    anOut.zeros(8);
    for (const float* aPair :
         {m_swap.posX, m_swap.posY, m_swap.velX, m_swap.velY, m_swap.accX, m_swap.accY}) {
      anOut.f32(aPair[0]);
      anOut.f32(aPair[1]);
    }
    anOut.zeros(8);
    const bool isMoving =
        (m_swap.swapWord & 1) != 0 && m_swap.tile[0] != nullptr && m_swap.tile[1] != nullptr;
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
    const int aLength = std::min<int>(m_chainLength, k_chainSlots);
    anOut.u8(static_cast<uint32_t>(aLength));
    anOut.u16(static_cast<uint16_t>(m_chainKind));
    for (int k = 0; k < k_chainSlots; ++k) {
      const PotionCell* c = k < aLength ? m_chain[k] : nullptr;
      anOut.u32(c != nullptr ? static_cast<uint32_t>(c - &m_cells[0][0]) : k_noChainCell);
    }
  }
  return anOut.str();
}

bool MiniGame::holdSave(std::string* theBytes) {
  if (m_kind != k_kindChant && m_kind != k_kindPotion) return false;
  m_heldSave = saveBytes();
  *theBytes = m_heldSave;
  return true;
}

bool MiniGame::saveLevelData() {
  std::string aBytes;
  if (!holdSave(&aBytes)) return false;
  const std::string aPath = getSavePath();
  if (!WriteUserFile(aPath, aBytes)) {
    GameLog("mini-game save: %s cannot be written; the previous save is kept", aPath.c_str());
    return false;
  }
  return true;
}

bool MiniGame::readSave(const std::string& theBytes, std::string* theError) {
  return readSave(theBytes, getLevel(), getDifficulty(), theError);
}

bool MiniGame::isSaveOf(const std::string& theBytes, int theLevel, int theDifficulty) {
  auto aSave = std::make_unique<Save>();
  std::string anError;
  return WalkSave(theBytes, theLevel, theDifficulty, *aSave, &anError);
}

bool MiniGame::readSave(const std::string& theBytes, int theLevel, int theDifficulty, std::string* theError) {
  auto aSave = std::make_unique<Save>();
  if (!WalkSave(theBytes, theLevel, theDifficulty, *aSave, theError)) return false;
  const uint8_t aKind = aSave->mKind;

  if (aKind == k_kindChant) {
    const ChantBody& b = aSave->mChant;
    std::copy(b.mTiles, b.mTiles + k_chantTiles, m_tiles);
    m_numPartsToFind = b.mNumPartsToFind;
    m_targetText = b.mText.mText;
    m_targetLetters = b.mLetters.mText;
    m_selectedCount = b.mSelectedCount;
    std::fill(m_selected, m_selected + k_maxChosen, nullptr);
    for (int i = 0; i < m_selectedCount; ++i) m_selected[i] = &m_tiles[b.mSelected[i] / k_tileStride];
    m_swap = b.mSwap;
    m_swap.tile[0] = m_swap.tile[1] = nullptr;
    m_swap.particles[0] = m_swap.particles[1] = nullptr;
    if ((m_swap.swapWord & 1) != 0) {
      for (int k = 0; k < 2; ++k) {
        WordStruct* t = &m_tiles[b.mSwapTiles[k] / k_tileStride];
        m_swap.tile[k] = t;
        if (b.mParticleFlag != 1) continue;
        const int w = static_cast<int>(b.mParticleArea[k][0]), h = static_cast<int>(b.mParticleArea[k][1]);
        m_swap.particles[k] = PARTICLE::createSystem(t->x + w / 2, t->y + h / 2, 15, w, h, nullptr);
      }
    }
  } else {
    const PotionBody& b = aSave->mPotion;
    m_numIngredientKinds = b.mKinds;
    m_points = b.mPoints;
    m_bottleFill = b.mFill;
    m_target = b.mTarget;
    m_longestChain = b.mLongest;
    std::copy(&b.mCells[0][0], &b.mCells[0][0] + k_potionColumns * k_potionRows, &m_cells[0][0]);
    // The button that held a chain is not held any more: the chain is let go unscored.
    for (auto& aColumn : m_cells)
      for (PotionCell& c : aColumn) c.selected = 0;
    std::fill(m_chain, m_chain + k_chainSlots, nullptr);
    m_chainLength = 0;
    m_chainKind = -1;
  }
  m_kind = aKind;
  return true;
}

namespace {

// What becomes of the chapter when its mini-game save is not resumed.
const char* StartsAnew(uint8_t theKind) {
  return theKind == MiniGame::k_kindChant ? "the chapter's chant game starts anew"
         : theKind == MiniGame::k_kindPotion
             ? "the chapter's potion game starts anew"
             : "the chapter, which closes with no mini-game, goes on from its introduction";
}

}  // namespace

bool MiniGame::loadLevelData() {
  const std::string aPath = getSavePath();
  std::string aBytes;
  std::string anError;
  if (LevelData* aLevel = m_app != nullptr ? m_app->getLevelData() : nullptr) aLevel->setTotalLevelTime();
  ProfileData* aProfile = m_app != nullptr ? m_app->getProfileData() : nullptr;
  bool isThere = true;
  bool isLevelSave = false;
  switch (m_continueSave.take(aPath, k_maxSaveFileSize, &aBytes, &anError)) {
    case UserFileRead::Missing:
      anError = "there is no such file";
      isThere = false;
      break;
    case UserFileRead::Unreadable:
      // Still the player's save: left as it is, and no save of this run is written over it.
      GameLog("mini-game save: %s: %s; it is left as it is and %s", aPath.c_str(), anError.c_str(),
              StartsAnew(kindOfLevel()));
      if (m_app != nullptr) m_app->tellLeftAloneFile();
      return false;
    case UserFileRead::TooLarge:
      anError = StrFormat("it is larger than %zu bytes", k_maxSaveFileSize);
      break;
    case UserFileRead::Ok:
      if (readSave(aBytes, &anError)) return true;
      // The chapter's level save, which play writes there until its mini-game is saved: not
      // damaged, only older than the game sought.
      isLevelSave = LevelData::startsAsLevelSave(aBytes, getLevel());
      break;
  }
  std::string aKeptAs;
  if (isLevelSave) {
    aKeptAs = "it holds the chapter's level save and is left for the new game's save; ";
  } else if (isThere) {
    // Out of the way of the new game's save, beside any save refused before.
    const std::string aKept = KeepRefusedUserFile(aPath);
    aKeptAs = aKept.empty() ? "it could not be kept aside (" + FirstLeftAlone({aPath}).mWhy +
                                  "), so it is left as it is and nothing is written over it; "
                            : "it is kept as " + aKept + "; ";
    if (aKept.empty() && m_app != nullptr) m_app->tellLeftAloneFile();
  }
  GameLog("mini-game save: %s cannot be resumed (%s); %s%s", aPath.c_str(), anError.c_str(), aKeptAs.c_str(),
          StartsAnew(kindOfLevel()));
  if (aProfile != nullptr) {
    // The profile says what is on disk: the level save that is there, or none.
    if (!isLevelSave) aProfile->setHasSaveFile(false);
    aProfile->setSaveInMinigame(false);
  }
  return false;
}

bool MiniGame::resumeHeldSave() {
  if (m_heldSave.empty()) return loadLevelData();
  if (LevelData* aLevel = m_app != nullptr ? m_app->getLevelData() : nullptr) aLevel->setTotalLevelTime();
  std::string anError;
  if (readSave(m_heldSave, &anError)) return true;
  GameLog("mini-game: the game left in this run cannot be resumed (%s); %s", anError.c_str(),
          StartsAnew(kindOfLevel()));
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
