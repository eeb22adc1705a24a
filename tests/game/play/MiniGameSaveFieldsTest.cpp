// Every field of both save bodies walked to just inside and just outside what play writes, through
// the real reader: a save one step inside is resumed, one step outside is refused with the field
// named. The saves are written by the game on the generated set: a chant mid-swap with two parts
// chosen (chapter 2), a potion with a chain held (chapter 3, its board short of four cells).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "MiniGameRig.h"
#include "core/ByteReader.h"
#include "core/ByteWriter.h"

namespace {

using MiniTest::MiniGameRig;
using Tesk::MiniGame;

// The chant body as the file lays it out, to change a field and write it back.
struct Chant {
  // One field tile as the file stores it: 2 + 2 + 1 + 1 + 4 + 1 = 11 bytes, read and written back
  // in this order, so the 90 tiles take 990 bytes after the 9-byte head.
  struct Tile {
    // Cell position in pixels; tileAt() expects x = 175 + 71 × column and y = 23 + 47 × row, so
    // column 8, row 9 is (743, 446), as the first tile steps check.
    int16_t x, y;
    // Signed offsets from the cell; the steps bound them by where the tile lands, e.g. -35 at
    // column 0 gives 175 - 35 = 140, the field's left edge, and 56 at column 8 gives 743 + 56 =
    // 799.
    int8_t xOffset, yOffset;
    // Index of the chant part the tile carries; the steps refuse 90 and a part held by two tiles.
    uint32_t part;
    // The steps accept only 1 on the field, and 0 only on a tile that is among the chosen.
    uint8_t visible;
  };
  Tile tiles[90];
  // Checked against the chapter and difficulty: the chapter 2 save holds 4, and both 3 and 5 are
  // refused.
  uint32_t parts;
  // Each is stored as a u16 count that includes a trailing zero, then one u32 per character;
  // letters must be text's letters with spaces removed, sorted, as the Letters lambda builds them.
  std::wstring text, letters;
  // Each entry is 20 × a tile index, as the steps build it; adding 1 points inside a tile and is
  // refused.
  std::vector<uint32_t> chosen;
  // Two words are stored before the floats and two after; the steps refuse spare[3] = 1.
  uint32_t spare[4];
  float values[12];  // position x A, B, position y A, B, velocity x, y, acceleration x, y
  // Bit 0 tells a moving swap (1) from a waiting one (0), and the rest is the countdown: 250u << 1
  // | 1 is moving with 250 left, 1500u << 1 is waiting 1500.
  uint32_t word;
  // The two flying tiles, each 20 × its index; they are in the file only while the swap is moving.
  uint32_t swapTiles[2];
  // Either 0 or 1 is accepted; the four area words follow only when it is 1.
  uint8_t particles;
  uint32_t area[4];

  // Parses a chant save that is moving with particles: the optional tail is read unconditionally,
  // so a shorter save makes the reader fail and a longer one leaves bytes over, which the two
  // checks at the end report.
  explicit Chant(const std::string& b) {
    Tesk::ByteReader r(b.data(), b.size());
    // Skips the head that bytes() writes fresh: two u32 words, then the kind byte at offset 8.
    r.skip(9);
    for (Tile& t : tiles) {
      t.x = static_cast<int16_t>(r.u16());
      t.y = static_cast<int16_t>(r.u16());
      t.xOffset = static_cast<int8_t>(r.u8());
      t.yOffset = static_cast<int8_t>(r.u8());
      t.part = r.u32();
      t.visible = static_cast<uint8_t>(r.u8());
    }
    parts = r.u32();
    for (std::wstring* s : {&text, &letters}) {
      const int n = r.u16();
      for (int i = 0; i < n; ++i) s->push_back(static_cast<wchar_t>(r.u32()));
      // Drops the zero that the count includes.
      s->pop_back();
    }
    chosen.resize(r.u32());
    for (uint32_t& c : chosen) c = r.u32();
    spare[0] = r.u32(), spare[1] = r.u32();
    for (float& v : values) v = r.f32();
    spare[2] = r.u32(), spare[3] = r.u32();
    word = r.u32();
    swapTiles[0] = r.u32(), swapTiles[1] = r.u32();
    particles = static_cast<uint8_t>(r.u8());
    for (uint32_t& a : area) a = r.u32();
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(r.left(), 0u) << "a chant mid-swap with its particles";
  }
  // Rebuilds the file from the fields so a step can change one field and still produce the
  // reader's layout; the kind byte is always written as 1.
  std::string bytes() const {
    Tesk::ByteWriter w;
    w.u32(0x00ACDCAAu);
    w.u32(1);
    w.u8(1);
    for (const Tile& t : tiles) {
      w.u16(static_cast<uint16_t>(t.x));
      w.u16(static_cast<uint16_t>(t.y));
      w.u8(static_cast<uint8_t>(t.xOffset));
      w.u8(static_cast<uint8_t>(t.yOffset));
      w.u32(t.part);
      w.u8(t.visible);
    }
    w.u32(parts);
    for (const std::wstring* s : {&text, &letters}) {
      w.u16(static_cast<uint32_t>(s->size() + 1));
      for (wchar_t c : *s) w.u32(static_cast<uint32_t>(c));
      w.u32(0);
    }
    w.u32(static_cast<uint32_t>(chosen.size()));
    for (uint32_t c : chosen) w.u32(c);
    w.u32(spare[0]), w.u32(spare[1]);
    for (float v : values) w.f32(v);
    w.u32(spare[2]), w.u32(spare[3]);
    w.u32(word);
    // A waiting swap ends the body at word; this is what lets ThreeTiles' waiting saves leave out
    // swap tiles, particles and area.
    if ((word & 1) == 0) return w.str();
    w.u32(swapTiles[0]), w.u32(swapTiles[1]);
    w.u8(particles);
    if (particles == 1)
      for (uint32_t a : area) w.u32(a);
    return w.str();
  }
  // Finds a tile by its stored cell position rather than its index; returns -1 when no tile sits
  // there, which the test asserts against.
  int tileAt(int theColumn, int theRow) const {
    for (int i = 0; i < 90; ++i)
      if (tiles[i].x == 175 + 71 * theColumn && tiles[i].y == 23 + 47 * theRow) return i;
    return -1;
  }
};

// A field changed one way: whether the reader takes it, and the field it names when it does not.
struct Step {
  // The name the reader must give when it refuses, and the key checked against the reader's field
  // table.
  const char* field;
  const char* what;
  // Whether readSave should accept the changed bytes.
  bool isRead;
};

class MiniGameSaveFields : public MiniGameRig {
 protected:
  // Reads theBytes through the screen's reader, held to the profile's chapter.
  void Expect(const Step& theStep, const std::string& theBytes) {
    SCOPED_TRACE(std::string(theStep.field) + ": " + theStep.what);
    std::string anError;
    const bool isRead = mGame->readSave(theBytes, &anError);
    EXPECT_EQ(isRead, theStep.isRead) << anError;
    if (!theStep.isRead) {
      // A refusal matches when the error begins with the field's name or contains "inside the "
      // followed by it.
      EXPECT_EQ(anError.rfind(theStep.field, 0) == 0 || anError.find("inside the " + std::string(theStep.field)) != std::string::npos,
                true)
          << anError;
    }
    // Recorded whether the step is accepted or refused, so a field walked only with good values
    // still counts.
    mSeen.insert(theStep.field);
  }
  // Every field of theTable was walked.
  void ExpectEveryField(const std::vector<MiniGame::SaveField>& theTable) {
    // A table field that no step names fails here; the set keeps each name once, so its count is 0
    // or 1.
    for (const MiniGame::SaveField& f : theTable) EXPECT_EQ(mSeen.count(f.name), 1u) << f.name;
  }
  std::set<std::string> mSeen;
};

TEST_F(MiniGameSaveFields, EveryChantFieldIsReadJustInsideAndRefusedJustOutside) {
  AtLevel(2);  // four parts to find; a swap waits at most 1500 updates
  Show(1, 4);
  ClickTile(TileOfPart(ChantParts()[0]));
  ClickTile(TileOfPart(ChantParts()[1]));
  // Sets the waiting countdown to 1 so the swap starts moving within the updates; the asserts
  // confirm bit 0 and a particle emitter, which Chant's constructor needs.
  mGame->m_swap.swapWord = 1 << 1;
  for (int i = 0; i < 41; ++i) mGame->updateSwap();
  ASSERT_EQ(mGame->m_swap.swapWord & 1, 1u);
  ASSERT_NE(mGame->m_swap.particles[0], nullptr);
  // Parsed once; every step starts from a copy.
  const Chant aGood(mGame->saveBytes());
  ASSERT_EQ(aGood.parts, 4u);
  const std::vector<int> aParts = ChantParts();
  // The top-left and bottom-right cells, used for the edge steps.
  const int aLeft = aGood.tileAt(0, 0), aRight = aGood.tileAt(8, 9);
  ASSERT_GE(aLeft, 0);
  ASSERT_GE(aRight, 0);
  // The first chosen tile, and two visible tiles that are not flying.
  const int aChosen = static_cast<int>(aGood.chosen[0] / 20);
  // Next tile after theAfter that is visible and not one of the two flying tiles, so hiding or
  // choosing it changes only the field under test.
  auto FreeTile = [&aGood](int theAfter) {
    int t = theAfter + 1;
    while (!aGood.tiles[t].visible || t * 20u == aGood.swapTiles[0] || t * 20u == aGood.swapTiles[1]) ++t;
    return t;
  };
  const int aFree = FreeTile(-1), aFree2 = FreeTile(aFree);
  // Steps recompute letters with this only when the text's word layout alone is meant to be wrong.
  auto Letters = [](std::wstring s) {
    s.erase(std::remove(s.begin(), s.end(), L' '), s.end());
    std::sort(s.begin(), s.end());
    return s;
  };
  auto Part = [](int p) { return std::wstring(MiniGame::s_wordGameStringList[p]); };
  // The first three used tiles left on the field, holding theParts, the rest unused: a chant of
  // three parts, none chosen, the swap waiting.
  auto ThreeTiles = [&](std::vector<uint32_t> theParts) {
    // theParts is copied because the outer call's parameter is gone when the step runs; Part,
    // Letters and the rest are taken by reference from the test's scope.
    return [&, theParts](Chant& c) {
      size_t aKept = 0;
      for (Chant::Tile& t : c.tiles) {
        // Used tiles are the ones with nonzero x; every other slot becomes an all-zero tile.
        if (t.x != 0 && aKept < theParts.size()) {
          t.part = theParts[aKept++];
          t.visible = 1;
        } else {
          t = Chant::Tile{};
        }
      }
      c.parts = 3;
      c.text = Part(0) + L" " + Part(1) + L" " + Part(2);
      c.letters = Letters(c.text);
      c.chosen.clear();
      // Waiting with countdown 1, so bytes() stops after word.
      c.word = 1u << 1;
    };
  };

  // Pairs each expected verdict with the change that produces it; changes that only EXPECT a value
  // confirm that aGood already holds the bound that is accepted.
  const struct {
    Step step;
    std::function<void(Chant&)> change;
  } kSteps[] = {
      {{"kind", "as written", true}, [](Chant&) {}},
      {{"tile x", "column 8, 743", true}, [&](Chant& c) { EXPECT_EQ(c.tiles[aRight].x, 743); }},
      {{"tile x", "744, off the columns", false}, [&](Chant& c) { c.tiles[aRight].x = 744; }},
      {{"tile x", "814, a tenth column", false}, [&](Chant& c) { c.tiles[aRight].x = 814; }},
      {{"tile y", "row 9, 446", true}, [&](Chant& c) { EXPECT_EQ(c.tiles[aRight].y, 446); }},
      {{"tile y", "493, an eleventh row", false}, [&](Chant& c) { c.tiles[aRight].y = 493; }},
      {{"tile y", "two tiles in one cell", false}, [&](Chant& c) { c.tiles[aLeft].x = c.tiles[aRight].x, c.tiles[aLeft].y = c.tiles[aRight].y; }},
      {{"tile x offset", "-35 at column 0: the field's left edge", true}, [&](Chant& c) { c.tiles[aLeft].xOffset = -35; }},
      {{"tile x offset", "-36 at column 0", false}, [&](Chant& c) { c.tiles[aLeft].xOffset = -36; }},
      {{"tile x offset", "56 at column 8: x 799", true}, [&](Chant& c) { c.tiles[aRight].xOffset = 56; }},
      {{"tile x offset", "57 at column 8", false}, [&](Chant& c) { c.tiles[aRight].xOffset = 57; }},
      {{"tile y offset", "-23 at row 0: the top", true}, [&](Chant& c) { c.tiles[aLeft].yOffset = -23; }},
      {{"tile y offset", "-24 at row 0", false}, [&](Chant& c) { c.tiles[aLeft].yOffset = -24; }},
      {{"tile y offset", "23 at row 9: y 469", true}, [&](Chant& c) { c.tiles[aRight].yOffset = 23; }},
      {{"tile y offset", "24 at row 9", false}, [&](Chant& c) { c.tiles[aRight].yOffset = 24; }},
      {{"tile part", "two tiles' parts exchanged", true}, [&](Chant& c) { std::swap(c.tiles[aLeft].part, c.tiles[aRight].part); }},
      {{"tile part", "90", false}, [&](Chant& c) { c.tiles[aLeft].part = 90; }},
      {{"tile part", "one part twice", false}, [&](Chant& c) { c.tiles[aLeft].part = c.tiles[aRight].part; }},
      {{"tile part", "three used tiles holding parts 0, 1 and 2", true}, ThreeTiles({2, 0, 1})},
      {{"tile part", "three used tiles holding parts 2, 5 and 7", false}, ThreeTiles({2, 5, 7})},
      {{"tile part", "three used tiles, part 0 changed to 3", false}, ThreeTiles({3, 1, 2})},
      {{"tile visible", "2", false}, [&](Chant& c) { c.tiles[aFree].visible = 2; }},
      {{"tile visible", "0 on a tile not chosen", false}, [&](Chant& c) { c.tiles[aFree].visible = 0; }},
      {{"parts to find", "5, one more than chapter 2's", false}, [](Chant& c) { c.parts = 5; }},
      {{"parts to find", "3", false}, [](Chant& c) { c.parts = 3; }},
      {{"chant text", "the parts in words of one part", true}, [&](Chant& c) {
         // Each part is followed by a space; letters stays valid because Letters ignores spaces.
         c.text.clear();
         for (int i = 0; i < 4; ++i) c.text += Part(aParts[i]) + L" ";
       }},
      {{"chant text", "three parts in one word", false}, [&](Chant& c) {
         // Three parts run into one word; letters is unchanged and still matches, so only the word
         // layout is wrong.
         c.text = Part(aParts[0]) + Part(aParts[1]) + Part(aParts[2]) + L" " + Part(aParts[3]);
       }},
      {{"chant text", "a part twice", false}, [&](Chant& c) {
         c.text = Part(aParts[0]) + L" " + Part(aParts[0]) + L" " + Part(aParts[2]) + L" " + Part(aParts[3]);
         // Recomputed so that the repeated part is the only fault.
         c.letters = Letters(c.text);
       }},
      {{"chant text", "empty", false}, [](Chant& c) { c.text.clear(); }},
      {{"chant letters", "unsorted", false}, [](Chant& c) { std::swap(c.letters.front(), c.letters.back()); }},
      {{"chant letters", "one letter more", false}, [](Chant& c) { c.letters += L'z'; }},
      {{"chosen count", "4, all the parts", true}, [&](Chant& c) {
         // Two free tiles are hidden, as chosen tiles are, and added, bringing chosen to four, the
         // chapter's count of parts.
         for (int i : {aFree, aFree2}) {
           c.tiles[i].visible = 0;
           c.chosen.push_back(20u * i);
         }
       }},
      {{"chosen count", "5", false}, [&](Chant& c) { c.chosen.resize(5, 20u * aFree); }},
      {{"chosen tile", "a tile on the field", false}, [&](Chant& c) { c.chosen[0] = 20u * aFree; }},
      {{"chosen tile", "a byte inside a tile", false}, [&](Chant& c) { c.chosen[0] += 1; }},
      {{"chosen tile", "one tile twice", false}, [&](Chant& c) { c.chosen[1] = 20u * aChosen; }},
      {{"swap spare", "1", false}, [](Chant& c) { c.spare[3] = 1; }},
      {{"swap position x", "-20 and 960", true}, [](Chant& c) { c.values[0] = -20.0f, c.values[1] = 960.0f; }},
      {{"swap position x", "just past 960", false}, [](Chant& c) { c.values[1] = std::nextafter(960.0f, 1e9f); }},
      {{"swap position x", "just below -20", false}, [](Chant& c) { c.values[0] = std::nextafter(-20.0f, -1e9f); }},
      {{"swap position y", "-160 and 630", true}, [](Chant& c) { c.values[2] = -160.0f, c.values[3] = 630.0f; }},
      {{"swap position y", "just past 630", false}, [](Chant& c) { c.values[3] = std::nextafter(630.0f, 1e9f); }},
      {{"swap position y", "just below -160", false}, [](Chant& c) { c.values[2] = std::nextafter(-160.0f, -1e9f); }},
      {{"swap velocity", "16 and -16", true}, [](Chant& c) { c.values[4] = 16.0f, c.values[7] = -16.0f; }},
      {{"swap velocity", "just past 16", false}, [](Chant& c) { c.values[6] = std::nextafter(16.0f, 1e9f); }},
      {{"swap velocity", "infinite", false}, [](Chant& c) { c.values[4] = INFINITY; }},
      {{"swap acceleration", "0.1 and -0.1", true}, [](Chant& c) { c.values[8] = 0.1f, c.values[11] = -0.1f; }},
      {{"swap acceleration", "just past -0.1", false}, [](Chant& c) { c.values[10] = std::nextafter(-0.1f, -1.0f); }},
      {{"swap acceleration", "not a number", false}, [](Chant& c) { c.values[9] = NAN; }},
      {{"swap countdown", "moving 250", true}, [](Chant& c) { c.word = 250u << 1 | 1; }},
      {{"swap countdown", "moving 251", false}, [](Chant& c) { c.word = 251u << 1 | 1; }},
      {{"swap countdown", "moving 0", false}, [](Chant& c) { c.word = 1; }},
      {{"swap countdown", "waiting 1500", true}, [](Chant& c) { c.word = 1500u << 1; }},
      {{"swap countdown", "waiting 1501, past chapter 2's longest wait", false}, [](Chant& c) { c.word = 1501u << 1; }},
      {{"swap countdown", "waiting 0", false}, [](Chant& c) { c.word = 0; }},
      {{"swap tile", "a chosen tile flying", true}, [&](Chant& c) { c.swapTiles[0] = 20u * aChosen; }},
      {{"swap tile", "one tile twice", false}, [](Chant& c) { c.swapTiles[1] = c.swapTiles[0]; }},
      {{"swap tile", "tile 90", false}, [](Chant& c) { c.swapTiles[1] = 20u * 90; }},
      {{"swap particles", "0", true}, [](Chant& c) { c.particles = 0; }},
      {{"swap particles", "2", false}, [](Chant& c) { c.particles = 2; }},
      {{"swap particle area", "660 by 470", true}, [](Chant& c) { c.area[0] = 660, c.area[3] = 470; }},
      {{"swap particle area", "661 wide", false}, [](Chant& c) { c.area[2] = 661; }},
      {{"swap particle area", "471 high", false}, [](Chant& c) { c.area[1] = 471; }},
  };
  // Each step works on a fresh copy, so changes never add up.
  for (const auto& s : kSteps) {
    Chant aSave = aGood;
    s.change(aSave);
    Expect(s.step, aSave.bytes());
  }
  // Offset 8 is the kind byte, and 2 is the potion's kind.
  Expect({"kind", "the potion's, in a chant chapter", false}, [&] {
    std::string b = aGood.bytes();
    b[8] = 2;
    return b;
  }());
  Expect({"end", "a byte after the body", false}, aGood.bytes() + "x");
  // Held to the chapter and difficulty: hard gives chapter 2 six parts.
  const Chant aHard = aGood;
  std::string anError;
  // aGood, which the profile-bound call accepts, is refused here because it holds four parts.
  EXPECT_FALSE(mGame->readSave(aHard.bytes(), 2, 2, &anError));
  EXPECT_EQ(anError.rfind("parts to find", 0), 0u) << anError;
  // A field in the reader's table with no step fails here.
  ExpectEveryField(MiniGame::chantSaveFields());
}

// Cell (column, row) of the potion body: its offset in the file.
size_t CellAt(int theColumn, int theRow) { return 19 + 16 * (8 * theColumn + theRow); }

// Writes the low theBytes bytes of v at offset o, least significant first; o + theBytes must lie
// inside b.
void Put(std::string& b, size_t o, uint32_t v, int theBytes) {
  for (int i = 0; i < theBytes; ++i) b[o + i] = static_cast<char>(v >> (8 * i));
}

// The chain through theCells (column, row) of kind theKind, as play holds it.
void PutChain(std::string& b, const std::vector<std::pair<int, int>>& theCells, int theKind) {
  // Clears every cell's selected flag at +2 so that only the new chain is selected.
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 8; ++j) b[CellAt(i, j) + 2] = 0;
  // The 40 chain slots from offset 1174 are all set to 0xFFFFFFFF before the chain is written.
  for (size_t k = 0; k < 40; ++k) Put(b, 1174 + 4 * k, 0xFFFFFFFFu, 4);
  for (size_t k = 0; k < theCells.size(); ++k) {
    const auto [i, j] = theCells[k];
    // The cell's kind (u16 at +0) becomes the chain's; slot k holds 8 × column + row, e.g. (2, 3)
    // → 19, the same order CellAt uses.
    Put(b, CellAt(i, j), static_cast<uint32_t>(theKind), 2);
    b[CellAt(i, j) + 2] = 1;
    Put(b, 1174 + 4 * k, static_cast<uint32_t>(8 * i + j), 4);
  }
  // The length byte sits right after the last cell: 19 + 16 × 72 = 1171.
  b[1171] = static_cast<char>(theCells.size());
  // The chain's kind as a u16, or 0xFFFF when there is no chain.
  Put(b, 1172, theCells.empty() ? 0xFFFFu : static_cast<uint32_t>(theKind), 2);
}

TEST_F(MiniGameSaveFields, EveryPotionFieldIsReadJustInsideAndRefusedJustOutside) {
  AtLevel(3);  // target 85; cells (1, 1), (7, 1), (1, 6) and (7, 6) gone
  Show(2, 5);
  // Three cells of row 0 are given one kind and pressed at their centres, so the save holds a
  // chain of three.
  for (int i = 0; i < 3; ++i) mGame->m_cells[i][0].type = 4;
  for (int i = 0; i < 3; ++i) mGame->testForPiecePress(mGame->m_cells[i][0].x + 30, mGame->m_cells[i][0].y + 30);
  ASSERT_EQ(mGame->m_chainLength, 3);
  const std::string aGood = mGame->saveBytes();
  // Offset 16 holds the target as an i16.
  ASSERT_EQ(static_cast<int16_t>(Tesk::ByteReader(aGood.data() + 16, 2).u16()), 85);
  // The grid's left x, read from cell (0, 0)'s x at +12; the cell-offset steps build on it.
  const int16_t x0 = static_cast<int16_t>(Tesk::ByteReader(aGood.data() + CellAt(0, 0) + 12, 2).u16());
  // The longest chain the board holds: rows 2 to 5 back and forth, then down the left edge.
  std::vector<std::pair<int, int>> aLongest;
  // Even rows run left to right and odd rows back, so each step goes to a neighbour; row 5 ends at
  // (0, 5), then the left edge avoids the gaps at (1, 6) and (7, 6): 4 × 9 + 3 = 39.
  for (int j = 2; j <= 5; ++j)
    for (int k = 0; k < 9; ++k) aLongest.emplace_back(j % 2 == 0 ? k : 8 - k, j);
  aLongest.insert(aLongest.end(), {{0, 6}, {0, 7}, {1, 7}});
  ASSERT_EQ(aLongest.size(), 39u);
  // Points go as an i16 at 10 and the bottle fill as a u32 at 12; the steps tie the fill to 70 ×
  // points, so 50 points allow 3500.
  auto Points = [](std::string& b, int p, uint32_t f) { Put(b, 10, static_cast<uint32_t>(p), 2), Put(b, 12, f, 4); };
  // Puts every cell on a 70-pixel grid with x = theLeft + 70 × column and y = theLeft - 135 + 70 ×
  // row, so Grid(155) puts (0, 0) at (155, 20).
  auto Grid = [](std::string& b, int theLeft) {
    for (int i = 0; i < 9; ++i)
      for (int j = 0; j < 8; ++j) {
        Put(b, CellAt(i, j) + 12, static_cast<uint32_t>(theLeft + 70 * i), 2);
        Put(b, CellAt(i, j) + 14, static_cast<uint32_t>(theLeft - 135 + 70 * j), 2);
      }
  };
  const struct {
    Step step;
    std::function<void(std::string&)> change;
  } kSteps[] = {
      {{"kind", "the chant's, in a potion chapter", false}, [](std::string& b) { b[8] = 1; }},
      {{"ingredient kinds", "6", true}, [](std::string&) {}},
      {{"ingredient kinds", "5", false}, [](std::string& b) { b[9] = 5; }},
      {{"ingredient kinds", "7", false}, [](std::string& b) { b[9] = 7; }},
      {{"points", "121, the target + 36", true}, [&](std::string& b) { Points(b, 121, 0); }},
      {{"points", "122", false}, [&](std::string& b) { Points(b, 122, 0); }},
      {{"points", "32767", false}, [&](std::string& b) { Points(b, 32767, 70u * 32767); }},
      {{"points", "0", true}, [&](std::string& b) { Points(b, 0, 0); }},
      {{"points", "-1", false}, [&](std::string& b) { Points(b, -1, 0); }},
      {{"bottle fill", "70 x 50 points", true}, [&](std::string& b) { Points(b, 50, 3500); }},
      {{"bottle fill", "one more", false}, [&](std::string& b) { Points(b, 50, 3501); }},
      {{"bottle fill", "the floor, 476, with no points", true}, [&](std::string& b) { Points(b, 0, 476); }},
      {{"bottle fill", "477 with no points", false}, [&](std::string& b) { Points(b, 0, 477); }},
      {{"target", "84", false}, [](std::string& b) { Put(b, 16, 84, 2); }},
      {{"target", "86", false}, [](std::string& b) { Put(b, 16, 86, 2); }},
      {{"target", "100, a hard game's", false}, [](std::string& b) { Put(b, 16, 100, 2); }},
      {{"longest chain", "0", true}, [](std::string& b) { b[18] = 0; }},
      {{"longest chain", "3", true}, [](std::string& b) { b[18] = 3; }},
      {{"longest chain", "2", false}, [](std::string& b) { b[18] = 2; }},
      {{"longest chain", "39", true}, [](std::string& b) { b[18] = 39; }},
      {{"longest chain", "40", false}, [](std::string& b) { b[18] = 40; }},
      {{"cell kind", "5", true}, [](std::string& b) { b[CellAt(8, 7)] = 5; }},
      {{"cell kind", "6", false}, [](std::string& b) { b[CellAt(8, 7)] = 6; }},
      {{"cell kind", "-1", false}, [](std::string& b) { Put(b, CellAt(8, 7), 0xFFFF, 2); }},
      {{"cell selected", "a cell outside the chain", false}, [](std::string& b) { b[CellAt(8, 7) + 2] = 1; }},
      {{"cell selected", "2", false}, [](std::string& b) { b[CellAt(0, 0) + 2] = 2; }},
      {{"cell exists", "a gap of the chapter's board", false}, [](std::string& b) { b[CellAt(1, 1) + 3] = 1; }},
      {{"cell exists", "a cell of the board gone", false}, [](std::string& b) { b[CellAt(0, 7) + 3] = 0; }},
      {{"cell scale", "1", true}, [](std::string& b) { b[CellAt(8, 7) + 4] = 1; }},
      {{"cell scale", "2", false}, [](std::string& b) { b[CellAt(8, 7) + 4] = 2; }},
      {{"cell scale", "1 in a gap", false}, [](std::string& b) { b[CellAt(7, 6) + 4] = 1; }},
      {{"cell grow speed", "1", false}, [](std::string& b) { b[CellAt(3, 3) + 8] = 1; }},
      {{"cell x", "the grid from 155", true}, [&](std::string& b) { Grid(b, 155); }},
      {{"cell x", "the grid from 154", false}, [&](std::string& b) { Grid(b, 154); }},
      {{"cell x", "the grid from 190", true}, [&](std::string& b) { Grid(b, 190); }},
      {{"cell x", "the grid from 191", false}, [&](std::string& b) { Grid(b, 191); }},
      {{"cell x", "one cell a pixel off", false}, [&](std::string& b) { Put(b, CellAt(4, 4) + 12, x0 + 70 * 4 + 1, 2); }},
      {{"cell y", "one cell a pixel off", false}, [&](std::string& b) { Put(b, CellAt(4, 4) + 14, x0 - 135 + 70 * 4 - 1, 2); }},
      {{"chain length", "39", true}, [&](std::string& b) { PutChain(b, aLongest, 2); }},
      {{"chain length", "40", false}, [&](std::string& b) {
         // The same 39 cells, with only the length byte raised to 40.
         PutChain(b, aLongest, 2);
         b[1171] = 40;
       }},
      {{"chain length", "0", true}, [](std::string& b) { PutChain(b, {}, 0); }},
      {{"chain kind", "0 with no chain", false}, [](std::string& b) {
         // An empty chain's kind must be 0xFFFF; 0 is refused.
         PutChain(b, {}, 0);
         Put(b, 1172, 0, 2);
       }},
      {{"chain kind", "6", false}, [](std::string& b) { Put(b, 1172, 6, 2); }},
      {{"chain cell", "of another kind than the chain's", false}, [](std::string& b) { Put(b, 1172, 3, 2); }},
      {{"chain cell", "a step over a cell", false}, [](std::string& b) { PutChain(b, {{0, 0}, {2, 0}}, 1); }},
      {{"chain cell", "a step over a row", false}, [](std::string& b) { PutChain(b, {{0, 0}, {0, 2}}, 1); }},
      {{"chain cell", "a step on the diagonal", true}, [](std::string& b) { PutChain(b, {{2, 2}, {3, 3}, {4, 2}}, 1); }},
      {{"chain cell", "through a gap", false}, [](std::string& b) { PutChain(b, {{0, 0}, {1, 1}, {2, 2}}, 1); }},
      {{"chain cell", "one cell twice", false}, [](std::string& b) { PutChain(b, {{0, 0}, {1, 0}, {0, 0}}, 1); }},
      {{"chain cell", "72", false}, [](std::string& b) { Put(b, 1174 + 8, 72, 4); }},
      {{"chain cell", "a slot after the chain used", false}, [](std::string& b) { Put(b, 1174 + 12, 5, 4); }},
  };
  // Each change is made on a fresh copy of aGood.
  for (const auto& s : kSteps) {
    std::string b = aGood;
    s.change(b);
    Expect(s.step, b);
  }
  Expect({"end", "a byte after the body", false}, aGood + "x");
  // Held to the profile in use: a hard game of chapter 3 aims at 100.
  std::string aHard = aGood;
  // Writes 100, the target a hard game of chapter 3 holds.
  Put(aHard, 16, 100, 2);
  std::string anError;
  EXPECT_TRUE(mGame->readSave(aHard, 3, 2, &anError)) << anError;
  // The unchanged save, whose target is 85, is refused under hard.
  EXPECT_FALSE(mGame->readSave(aGood, 3, 2, &anError));
  EXPECT_EQ(anError.rfind("target", 0), 0u) << anError;
  ExpectEveryField(MiniGame::potionSaveFields());
}

// What the file did: 32767 points are refused, and a game resumed at the most points a
// save may hold wins with its next chain without the score passing that bound.
TEST_F(MiniGameSaveFields, APotionAtItsMostPointsIsResumedAndNoChainTakesItPast) {
  AtLevel(1);
  Show(2, 4);
  Run(200);
  // Returns 96 for this argument, far below the 32767 that is refused.
  const int aMost = MiniGame::maxPotionPoints(60);
  ASSERT_EQ(aMost, 96);
  mGame->m_points = static_cast<int16_t>(aMost);
  ASSERT_TRUE(mGame->saveLevelData());
  Leave();
  // A fresh screen, so the points can only come from the save.
  mGame = NewScreen();
  Show(3);
  ASSERT_EQ(mGame->m_points, aMost);
  Run(200);
  // Six cells of row 0 are made one kind and pressed in order, a chain that would add points.
  for (int i = 0; i < 6; ++i) mGame->m_cells[i][0].type = 3;
  for (int i = 0; i < 6; ++i) mGame->testForPiecePress(mGame->m_cells[i][0].x + 30, mGame->m_cells[i][0].y + 30);
  mGame->finishTestForPiecePress();
  // The score stays at the bound, yet the level counts as won.
  EXPECT_EQ(mGame->m_points, aMost);
  EXPECT_TRUE(mGame->isInWinState());
  ASSERT_TRUE(mGame->saveLevelData());
  std::string anError;
  // The state saved after the win still falls inside the reader's limits.
  EXPECT_TRUE(mGame->readSave(mGame->saveBytes(), &anError)) << anError;
}

}  // namespace
