// The mini-game save on the generated asset set: both bodies at their fixed offsets, a game
// resumed through the screen as StartMiniGameSaved shows it (a chant mid-swap with its
// particles, a potion whose ingredients grow in again), the first headerless layout, and
// damaged or cut files, which start a new game of the chapter's kind and say why (one that
// cannot be read is left as it is).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "MiniGameRig.h"
#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "game/shell/ProfileData.h"
#include "platform/alerts/StandardAlert.h"
#include "platform/alerts/backend/ScriptedAlertBackend.h"
#include "support/TestTemp.h"
#include "support/UnwritableFile.h"

namespace {

using MiniTest::MiniGameRig;
using Tesk::MiniGame;
using Tesk::WordStruct;

class MiniGameSave : public MiniGameRig {
 protected:
  std::string SavedFile() { return TeskTest::ReadFile(SavePath()); }
  void WriteSave(const std::string& theBytes) { TeskTest::WriteFile(SavePath(), theBytes); }
  // The files kept aside beside the save so far.
  int KeptAside() {
    int aCount = 0;
    while (std::filesystem::exists(SavePath() + ".corrupt" + std::to_string(aCount + 1))) ++aCount;
    return aCount;
  }
  // The saved game resumed on a new screen, as StartMiniGameSaved does it.
  void Resume() {
    Leave();
    mGame = NewScreen();
    Show(3);
  }
  static uint32_t U32(const std::string& b, size_t o) { return Tesk::ByteReader(b.data() + o, 4).u32(); }
  static uint16_t U16(const std::string& b, size_t o) { return Tesk::ByteReader(b.data() + o, 2).u16(); }
  static float F32(const std::string& b, size_t o) { return Tesk::ByteReader(b.data() + o, 4).f32(); }
};

TEST_F(MiniGameSave, ANewChantGameIsSavedAtOnceWithEveryFieldInItsPlace) {
  AtLevel(4);
  Show(1, 21);
  // Saved when it was set up, and the profile says so.
  EXPECT_EQ(SavedFile(), mGame->saveBytes());
  EXPECT_TRUE(App().mProfile.getSaveInMinigame());
  ClickTile(TileOfPart(7));   // bell
  ClickTile(TileOfPart(42));  // la
  const std::string aNow = mGame->saveBytes();
  ASSERT_TRUE(mGame->saveLevelData());
  ASSERT_EQ(SavedFile(), aNow);

  EXPECT_EQ(U32(aNow, 0), 0x00ACDCAAu);
  EXPECT_EQ(U32(aNow, 4), 1u);
  EXPECT_EQ(static_cast<uint8_t>(aNow[8]), 1);
  for (int i : {0, 37, 89}) {
    const WordStruct& t = mGame->getTile(i);
    const size_t o = 9 + 11 * i;
    EXPECT_EQ(static_cast<int16_t>(U16(aNow, o)), t.x);
    EXPECT_EQ(static_cast<int16_t>(U16(aNow, o + 2)), t.y);
    EXPECT_EQ(static_cast<int8_t>(aNow[o + 4]), t.xOffset);
    EXPECT_EQ(static_cast<int8_t>(aNow[o + 5]), t.yOffset);
    EXPECT_EQ(U32(aNow, o + 6), t.partIndex);
    EXPECT_EQ(static_cast<uint8_t>(aNow[o + 10]), t.visible);
  }
  EXPECT_EQ(U32(aNow, 999), 5u);
  const size_t n = mGame->getWordToFind().size() + 1;
  ASSERT_EQ(U16(aNow, 1003), n);
  for (size_t i = 0; i + 1 < n; ++i) EXPECT_EQ(U32(aNow, 1005 + 4 * i), static_cast<uint32_t>(mGame->getWordToFind()[i]));
  EXPECT_EQ(U32(aNow, 1005 + 4 * (n - 1)), 0u);
  size_t o = 1005 + 4 * n;
  const size_t m = mGame->getTargetLetters().size() + 1;
  ASSERT_EQ(U16(aNow, o), m);
  o += 2 + 4 * m;
  ASSERT_EQ(U32(aNow, o), 2u);  // selected count, then 20 x the tile index of each
  EXPECT_EQ(U32(aNow, o + 4), 20u * TileOfPart(7));
  EXPECT_EQ(U32(aNow, o + 8), 20u * TileOfPart(42));
  o += 12;
  // The swap record: spare, 12 floats, spare, the swap word; no swap moving: nothing follows.
  EXPECT_EQ(U32(aNow, o), 0u);
  EXPECT_EQ(U32(aNow, o + 4), 0u);
  EXPECT_EQ(U32(aNow, o + 64), mGame->m_swap.swapWord);
  EXPECT_EQ(mGame->m_swap.swapWord & 1, 0u);
  EXPECT_EQ(aNow.size(), o + 68);
}

TEST_F(MiniGameSave, AChantSavedMidSwapResumesWithBothTilesFlyingAndTheirParticles) {
  AtLevel(2);
  Show(1, 4);
  ClickTile(TileOfPart(ChantParts()[0]));
  mGame->m_swap.swapWord = 1 << 1;
  for (int i = 0; i < 41; ++i) mGame->updateSwap();  // the swap starts, then flies 40 updates
  ASSERT_EQ(mGame->m_swap.swapWord & 1, 1u);
  const int a = static_cast<int>(mGame->m_swap.tile[0] - mGame->m_tiles);
  const int bTile = static_cast<int>(mGame->m_swap.tile[1] - mGame->m_tiles);
  const MiniGame::SwapRecord aSwap = mGame->m_swap;
  ASSERT_TRUE(mGame->saveLevelData());
  const std::string b = SavedFile();
  const size_t aRecord = b.size() - 68 - 8 - 1 - 16;
  EXPECT_EQ(F32(b, aRecord + 8), aSwap.posX[0]);
  EXPECT_EQ(F32(b, aRecord + 12), aSwap.posX[1]);
  EXPECT_EQ(F32(b, aRecord + 48), aSwap.accY[0]);
  EXPECT_EQ(U32(b, aRecord + 68), 20u * a);
  EXPECT_EQ(U32(b, aRecord + 72), 20u * bTile);
  EXPECT_EQ(static_cast<uint8_t>(b[aRecord + 76]), 1);
  EXPECT_EQ(U32(b, aRecord + 77), static_cast<uint32_t>(mGame->m_swap.tile[0]->image->GetWidth()));

  const std::wstring aChant = mGame->getWordToFind();
  WordStruct aTiles[90];
  std::copy(mGame->m_tiles, mGame->m_tiles + 90, aTiles);
  Resume();
  EXPECT_EQ(mGame->getGameType(), 1);
  EXPECT_EQ(mGame->getWordToFind(), aChant);
  EXPECT_EQ(mGame->getSelectedCount(), 1);
  EXPECT_TRUE(mGame->m_partButtons[0]->mVisible);
  EXPECT_TRUE(mGame->m_clearButton->mVisible);
  for (int i = 0; i < 90; ++i) {
    EXPECT_EQ(mGame->getTile(i).x, aTiles[i].x);
    EXPECT_EQ(mGame->getTile(i).partIndex, aTiles[i].partIndex);
    EXPECT_EQ(mGame->getTile(i).visible, aTiles[i].visible);
    EXPECT_EQ(mGame->getTile(i).image, mGame->m_images[aTiles[i].partIndex]);
  }
  ASSERT_EQ(mGame->m_swap.tile[0], &mGame->m_tiles[a]);
  EXPECT_EQ(mGame->m_swap.swapWord, aSwap.swapWord);
  EXPECT_EQ(mGame->m_swap.velX[1], aSwap.velX[1]);
  ASSERT_NE(mGame->m_swap.particles[0], nullptr);
  ASSERT_NE(mGame->m_swap.particles[1], nullptr);
  EXPECT_EQ(mGame->m_swap.particles[0]->m_type, 15);
  // Resuming writes nothing: the file is what it was.
  EXPECT_EQ(SavedFile(), b);
  // It flies on to where it was going.
  const int aTargetX = mGame->m_tiles[a].x + mGame->m_tiles[a].xOffset;
  Run(300);
  int x, y;
  mGame->getTilePosition(&mGame->m_tiles[a], &x, &y);
  EXPECT_EQ(x, aTargetX);
  EXPECT_EQ(mGame->m_swap.swapWord & 1, 0u);
}

TEST_F(MiniGameSave, APotionSavedAtItsOffsetsResumesExactlyAndGrowsIn) {
  AtLevel(5);  // board shape 2: the middle six cells gone
  Show(2, 8);
  mGame->m_points = 31;
  mGame->m_bottleFill = 31 * 70 - 5;
  mGame->m_longestChain = 6;
  Run(200);  // everything grown
  ASSERT_EQ(mGame->m_state, 3);
  ASSERT_EQ(mGame->getPotionCell(0, 0).scale, 1.0f) << mGame->getPotionCell(0, 0).growSpeed;
  const std::string b = mGame->saveBytes();
  ASSERT_EQ(b.size(), 1334u);
  EXPECT_EQ(static_cast<uint8_t>(b[8]), 2);
  EXPECT_EQ(static_cast<uint8_t>(b[9]), 6);
  EXPECT_EQ(static_cast<int16_t>(U16(b, 10)), mGame->m_points);
  EXPECT_EQ(U32(b, 12), mGame->m_bottleFill);
  EXPECT_EQ(static_cast<int16_t>(U16(b, 16)), 105);
  EXPECT_EQ(static_cast<uint8_t>(b[18]), 6);
  for (auto [i, j] : {std::pair{0, 0}, {4, 3}, {8, 7}}) {
    const MiniGame::PotionCell& c = mGame->getPotionCell(i, j);
    const size_t o = 19 + 16 * (8 * i + j);
    EXPECT_EQ(static_cast<int16_t>(U16(b, o)), c.type);
    EXPECT_EQ(static_cast<uint8_t>(b[o + 3]), c.exists);
    EXPECT_EQ(U32(b, o + 4), c.exists ? 1u : 0u);  // grown: scale 1; a gap never grows
    EXPECT_EQ(U32(b, o + 8), 0u);  // speeds below 1 are stored as 0
    EXPECT_EQ(U16(b, o + 12), static_cast<uint16_t>(c.x));
    EXPECT_EQ(U16(b, o + 14), static_cast<uint16_t>(c.y));
  }
  EXPECT_EQ(static_cast<uint8_t>(b[1171]), 0);
  EXPECT_EQ(static_cast<int16_t>(U16(b, 1172)), -1);
  EXPECT_EQ(U32(b, 1174), 0xFFFFFFFFu);

  ASSERT_TRUE(mGame->saveLevelData());
  MiniGame::PotionCell aCells[9][8];
  std::memcpy(aCells, mGame->m_cells, sizeof(aCells));
  const int16_t aPoints = mGame->m_points;
  const uint32_t aFill = mGame->m_bottleFill;
  Resume();
  EXPECT_EQ(mGame->getGameType(), 2);
  EXPECT_EQ(mGame->m_points, aPoints);
  EXPECT_EQ(mGame->m_target, 105);
  EXPECT_EQ(mGame->m_bottleFill, aFill);
  EXPECT_EQ(mGame->m_longestChain, 6);
  for (int i = 0; i < 9; ++i) {
    for (int j = 0; j < 8; ++j) {
      const MiniGame::PotionCell& c = mGame->getPotionCell(i, j);
      EXPECT_EQ(c.type, aCells[i][j].type);
      EXPECT_EQ(c.exists, aCells[i][j].exists) << i << "," << j;
      EXPECT_EQ(c.x, aCells[i][j].x);
      EXPECT_EQ(c.scale, 0.0f);  // grows in again
    }
  }
  EXPECT_EQ(mGame->getPotionCell(4, 3).exists, 0);
  Run(200);
  EXPECT_EQ(mGame->getPotionCell(0, 0).scale, 1.0f);
}

TEST_F(MiniGameSave, APotionSavedWithAChainHeldResumesWithTheChainLetGo) {
  AtLevel(1);
  Show(2, 2);
  for (int i = 0; i < 3; ++i) mGame->m_cells[i][0].type = 4;
  for (int i = 0; i < 3; ++i)
    mGame->testForPiecePress(mGame->m_cells[i][0].x + 30, mGame->m_cells[i][0].y + 30);
  ASSERT_EQ(mGame->m_chainLength, 3);
  const std::string b = mGame->saveBytes();
  EXPECT_EQ(static_cast<uint8_t>(b[1171]), 3);
  EXPECT_EQ(static_cast<int16_t>(U16(b, 1172)), 4);
  EXPECT_EQ(U32(b, 1174), 0u);   // cell (0, 0)
  EXPECT_EQ(U32(b, 1178), 8u);   // cell (1, 0): column by column
  EXPECT_EQ(U32(b, 1182), 16u);
  EXPECT_EQ(U32(b, 1186), 0xFFFFFFFFu);
  ASSERT_TRUE(mGame->saveLevelData());
  const int16_t aPoints = mGame->m_points;
  Resume();
  EXPECT_EQ(mGame->m_chainLength, 0);
  EXPECT_EQ(mGame->m_chainKind, -1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mGame->getPotionCell(i, 0).selected, 0);
  EXPECT_EQ(mGame->m_points, aPoints);
}

TEST_F(MiniGameSave, TheFirstLayoutWithoutHeaderAndWithNarrowTextsIsRead) {
  AtLevel(2);
  Show(1, 6);
  const std::string aWide = mGame->saveBytes();
  // The same game in the first layout: no header, texts of 8-bit characters.
  std::string aNarrow = aWide.substr(8, 1003 - 8);
  size_t o = 1003;
  for (int k = 0; k < 2; ++k) {
    const uint16_t n = U16(aWide, o);
    aNarrow += aWide.substr(o, 2);
    for (int i = 0; i < n; ++i) aNarrow += static_cast<char>(U32(aWide, o + 2 + 4 * i));
    o += 2 + 4 * n;
  }
  aNarrow += aWide.substr(o);
  WriteSave(aNarrow);
  const std::wstring aChant = mGame->getWordToFind();
  Resume();
  EXPECT_EQ(mGame->getWordToFind(), aChant);
  EXPECT_EQ(mGame->getGameType(), 1);
  EXPECT_EQ(SavedFile(), aNarrow);  // resumed, not replaced
}

// A chant and a potion save, each damaged in one way: resuming starts a new game of the
// chapter's kind and says why; the damaged file is kept aside under a number of its own, and
// the new game is saved in its place.
TEST_F(MiniGameSave, DamagedOrCutSavesStartANewGameOfTheChaptersKindAndSayWhy) {
  AtLevel(2);
  Show(1, 12);
  ClickTile(TileOfPart(10));
  const std::string aChant = mGame->saveBytes();
  Leave();
  mGame = NewScreen();
  AtLevel(3);
  Show(2, 12);
  const std::string aPotion = mGame->saveBytes();

  // How the save is there: written, gone, or where its reader cannot read it.
  enum class File { Written, Missing, Unreadable };
  struct Damage {
    const char* what;
    int level;
    std::function<std::string()> bytes;
    const char* reason;  // a piece of the message
    File file = File::Written;
  };
  auto Set32 = [](std::string b, size_t o, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[o + i] = static_cast<char>(v >> (8 * i));
    return b;
  };
  const size_t aSelection = aChant.size() - 68 - 8;  // the count, then one tile
  const Damage aDamages[] = {
      {"empty", 2, [] { return std::string(); }, "ends inside"},
      {"missing", 2, [] { return std::string("\x01"); }, "there is no such file", File::Missing},
      // A pipe with no writer, which even root cannot read as a file: still the player's save.
      {"a pipe", 2, [&] { return aChant; }, "it is a pipe, not a regular file", File::Unreadable},
      {"chant cut in the tiles", 2, [&] { return aChant.substr(0, 500); }, "ends inside the tile x"},
      {"chant cut in the swap", 2, [&] { return aChant.substr(0, aChant.size() - 3); }, "ends inside the swap countdown"},
      {"chant with a byte too many", 2, [&] { return aChant + "x"; }, "end is followed by 1 bytes"},
      {"kind 7", 2, [&] { return aChant.substr(0, 8) + "\x07" + aChant.substr(9); }, "kind is 7"},
      {"tile part of tile 0 is 90", 2, [&] { return Set32(aChant, 9 + 6, 90); }, "tile part of tile 0 is 90"},
      {"a chant of 40 parts", 2, [&] { return Set32(aChant, 999, 40); }, "parts to find is 40"},
      {"a text without end", 2, [&] { return Set32(aChant, 1005 + 4 * (U16(aChant, 1003) - 1), 'x'); }, "chant text has no end"},
      {"13 parts chosen", 2, [&] { return Set32(aChant, aSelection, 13); }, "chosen count is 13"},
      {"a tile 95 chosen", 2, [&] { return Set32(aChant, aSelection + 4, 20 * 95); }, "chosen tile is 1900"},
      {"a visible tile chosen", 2, [&] {
         std::string b = aChant;
         const uint32_t t = U32(aChant, aSelection + 4) / 20;
         b[9 + 11 * t + 10] = 1;
         return b;
       }, "is chosen twice or still lies on the field"},
      {"a swap flying nowhere", 2, [&] { return Set32(aChant, aChant.size() - 4, (3u << 1) | 1); }, "ends inside the swap tile"},
      {"a swap position not a number", 2, [&] { return Set32(aChant, aChant.size() - 68 + 8, 0x7FC00000u); }, "swap position x of tile A is nan"},
      {"potion cut", 3, [&] { return aPotion.substr(0, 1200); }, "ends inside the chain cell"},
      {"no ingredient kinds", 3, [&] { std::string b = aPotion; b[9] = 0; return b; }, "ingredient kinds is 0"},
      {"target 0", 3, [&] { std::string b = aPotion; b[16] = b[17] = 0; return b; }, "target is 0"},
      {"an ingredient of kind 9", 3, [&] { std::string b = aPotion; b[19 + 16 * 5] = 9; return b; }, "cell kind of cell 0, 5 is 9"},
      {"a chain of 41", 3, [&] { std::string b = aPotion; b[1171] = 41; return b; }, "chain length is 41"},
      {"a chain through cell 80", 3, [&] {
         std::string b = aPotion;
         b[1171] = 1;
         b[1172] = b[1173] = 0;
         return Set32(b, 1174, 80);
       }, "chain cell in place 0 is 80"},
  };
  // Every damaged file kept so far, by the name it was kept under.
  std::vector<std::pair<std::string, std::string>> aKept;
  for (const Damage& d : aDamages) {
    SCOPED_TRACE(d.what);
    AtLevel(d.level);
    App().mProfile.setHasSaveFile(true);
    App().mProfile.setSaveInMinigame(true);
    const std::string aBytes = d.bytes();
    std::filesystem::remove(SavePath());
    if (d.file == File::Written) WriteSave(aBytes);
    if (d.file == File::Unreadable) {
      ASSERT_EQ(mkfifo(SavePath().c_str(), 0666), 0);
    }
    const int aKeptBefore = KeptAside();
    ScriptedAlertBackend anAlerts;
    SetAlertBackend(&anAlerts);
    testing::internal::CaptureStderr();
    Resume();
    const std::string aLog = testing::internal::GetCapturedStderr();
    SetAlertBackend(nullptr);
    const char* anOutcome = d.file == File::Unreadable ? "it is left as it is" : "cannot be resumed";
    EXPECT_NE(aLog.find(anOutcome), std::string::npos) << aLog;
    EXPECT_NE(aLog.find(d.reason), std::string::npos) << aLog;
    EXPECT_NE(aLog.find(d.level == 2 ? "chant game starts anew" : "potion game starts anew"), std::string::npos) << aLog;
    const std::string aKeptAs = "it is kept as " + SavePath() + ".corrupt";
    if (d.file != File::Written) {
      EXPECT_EQ(aLog.find(aKeptAs), std::string::npos) << aLog;
    } else {
      // The next free number: no file kept before is written over.
      const size_t aName = aLog.find(aKeptAs);
      ASSERT_NE(aName, std::string::npos) << aLog;
      const std::string aPath = aLog.substr(aName + 14, aLog.find(';', aName) - aName - 14);
      for (const auto& k : aKept) EXPECT_NE(k.first, aPath);
      aKept.emplace_back(aPath, aBytes);
      for (const auto& k : aKept) EXPECT_EQ(TeskTest::ReadFile(k.first), k.second) << k.first;
    }
    EXPECT_EQ(mGame->getGameType(), d.level == 2 ? 1 : 2);
    EXPECT_EQ(mGame->m_state, 3);
    if (d.level == 2) {
      EXPECT_EQ(mGame->getSelectedCount(), 0);
      EXPECT_EQ(static_cast<int>(ChantParts().size()), mGame->getNumberOfWordPartsToFind());
    } else {
      EXPECT_EQ(mGame->m_target, 85);
    }
    // Either the new game is the save now, or the save that could not be read is still there
    // and the player is told that nothing is written over it.
    EXPECT_TRUE(App().mProfile.getHasSaveFile());
    EXPECT_TRUE(App().mProfile.getSaveInMinigame());
    if (d.file != File::Unreadable) {
      EXPECT_EQ(SavedFile(), mGame->saveBytes());
      continue;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(SavePath()));
    EXPECT_EQ(KeptAside(), aKeptBefore);
    ASSERT_EQ(anAlerts.Shown().size(), 1u);
    EXPECT_NE(anAlerts.Shown()[0].mExplanation.find(SavePath()), std::string::npos)
        << anAlerts.Shown()[0].mExplanation;
    // Readable again, it is the player's game.
    std::filesystem::remove(SavePath());
    WriteSave(aBytes);
    Resume();
    EXPECT_EQ(mGame->getSelectedCount(), 1);
    EXPECT_EQ(mGame->saveBytes(), aBytes);
    EXPECT_EQ(SavedFile(), aBytes);
  }
}

// The last chapter closes with the runestones, not a mini-game, and play never saves one there;
// chapter 11's potion has the same target and board, so its save held to the game alone would
// resume a potion in chapter 13. The kind is judged by the profile's chapter: the save is kept
// aside with the field named, the profile claims no save, and the screen sets up and saves no
// game of its own.
TEST_F(MiniGameSave, AMiniGameSaveInTheLastChapterIsRefusedAndNoGameIsMadeThere) {
  AtLevel(11);
  Show(2, 5);
  const std::string aPotion = SavedFile();
  ASSERT_EQ(aPotion.size(), 1334u);
  std::string anError;
  EXPECT_TRUE(mGame->readSave(aPotion, 11, 1, &anError)) << anError;
  for (int aDifficulty : {0, 1, 2}) {
    EXPECT_FALSE(mGame->readSave(aPotion, 13, aDifficulty, &anError));
    EXPECT_EQ(anError.rfind("kind is 2 in chapter 13; play writes", 0), 0u) << anError;
  }

  Leave();
  mGame = NewScreen();
  AtLevel(13);
  App().mProfile.setHasSaveFile(true);
  App().mProfile.setSaveInMinigame(true);
  testing::internal::CaptureStderr();
  Show(3);
  const std::string aLog = testing::internal::GetCapturedStderr();
  EXPECT_NE(aLog.find("cannot be resumed (kind is 2 in chapter 13"), std::string::npos) << aLog;
  EXPECT_NE(aLog.find("goes on from its introduction"), std::string::npos) << aLog;
  const std::string aKeptAs = "it is kept as " + SavePath() + ".corrupt";
  const size_t aName = aLog.find(aKeptAs);
  ASSERT_NE(aName, std::string::npos) << aLog;
  const std::string aKept = aLog.substr(aName + 14, aLog.find(';', aName) - aName - 14);
  EXPECT_EQ(TeskTest::ReadFile(aKept), aPotion);
  std::remove(aKept.c_str());
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  EXPECT_FALSE(App().mProfile.getHasSaveFile());
  EXPECT_FALSE(App().mProfile.getSaveInMinigame());
  EXPECT_FALSE(mGame->hasGame());
  EXPECT_EQ(App().mProfile.getLevelOn(), 13);
}

// The whole path the game writes when a winning chain overshoots: 58 points and a chain of 5
// make 61 of 60; the summary is paused away (a minimised window), the pause box's Back plays on,
// and the player leaves. The save holds 61 of 60, and it resumes as it was.
TEST_F(MiniGameSave, APotionPastItsTargetIsSavedAndResumedAsItWas) {
  AtLevel(1);
  Show(2, 3);
  Run(200);  // everything grown
  mGame->m_points = 58;
  for (int i = 0; i < 5; ++i) mGame->m_cells[i][0].type = 1;
  for (int i = 0; i < 5; ++i)
    mGame->testForPiecePress(mGame->m_cells[i][0].x + 30, mGame->m_cells[i][0].y + 30);
  mGame->finishTestForPiecePress();
  ASSERT_EQ(mGame->m_points, 61);
  ASSERT_TRUE(mGame->isInWinState());
  Run(2);
  ASSERT_EQ(mGame->m_state, 5);
  App().mMinimized = true;
  Run(1);
  App().mMinimized = false;
  ASSERT_EQ(mGame->m_state, 6);
  PopupButton(9);  // back to the game
  Settle();
  Run(1);
  ASSERT_EQ(mGame->m_state, 3);
  ASSERT_FALSE(mGame->isInWinState());
  Press(mGame->m_menuButton);
  ASSERT_EQ(mGame->m_state, 6);
  PopupButton(8);  // exit the game
  PopupButton(5);  // yes
  const std::string b = SavedFile();
  ASSERT_EQ(b.size(), 1334u);
  EXPECT_EQ(static_cast<int16_t>(U16(b, 10)), 61);
  EXPECT_EQ(static_cast<int16_t>(U16(b, 16)), 60);
  EXPECT_TRUE(App().mProfile.getSaveInMinigame());

  testing::internal::CaptureStderr();
  Resume();
  const std::string aLog = testing::internal::GetCapturedStderr();
  EXPECT_EQ(aLog.find("cannot be resumed"), std::string::npos) << aLog;
  EXPECT_EQ(mGame->m_points, 61);
  EXPECT_EQ(mGame->m_target, 60);
  EXPECT_EQ(SavedFile(), b);
}

// A bottle holds a score past the target, up to what a winning chain reaches (60 - 1 + 37), and
// no more than 70 times its points.
TEST_F(MiniGameSave, APotionSaveIsBoundByWhatAWinningChainReaches) {
  AtLevel(1);
  Show(2, 4);
  const std::string aGood = mGame->saveBytes();
  struct Case {
    int16_t mPoints;
    uint32_t mFill;
    bool mRead;
  };
  const Case kCases[] = {
      {61, 61 * 70, true}, {61, 60 * 70 + 5, true}, {96, 96 * 70, true},   {97, 0, false},
      {INT16_MAX, 0, false}, {0, 336, true},      {-1, 0, false},          {61, 61 * 70 + 1, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.mPoints) + " points, fill " + std::to_string(c.mFill));
    std::string b = aGood;
    b[10] = static_cast<char>(c.mPoints & 0xFF);
    b[11] = static_cast<char>((c.mPoints >> 8) & 0xFF);
    for (int i = 0; i < 4; ++i) b[12 + i] = static_cast<char>(c.mFill >> (8 * i));
    std::string anError;
    EXPECT_EQ(mGame->readSave(b, &anError), c.mRead) << anError;
    if (c.mRead) {
      EXPECT_EQ(mGame->m_points, c.mPoints);
      EXPECT_EQ(mGame->m_bottleFill, c.mFill);
    }
  }
}

// A new game whose save the data folder refuses: the profile keeps saying what is on disk
// (no save), and the player is told.
TEST_F(MiniGameSave, ANewGameWhoseSaveCannotBeWrittenLeavesTheProfilesFlagsAndSaysSo) {
  AtLevel(2);
  ASSERT_FALSE(App().mProfile.getHasSaveFile());
  std::remove(SavePath().c_str());
  ScriptedAlertBackend anAlerts;
  {
    TeskTest::UnwritableFile aRefused(SavePath());
    ASSERT_TRUE(aRefused.Holds());
    SetAlertBackend(&anAlerts);
    Show(1);
    SetAlertBackend(nullptr);
  }
  EXPECT_FALSE(App().mProfile.getHasSaveFile());
  EXPECT_FALSE(App().mProfile.getSaveInMinigame());
  const std::string aProfile = TeskTest::ReadFile(Tesk::ProfileData::getProfilePath());
  ASSERT_EQ(aProfile.size(), 800u);
  EXPECT_EQ(aProfile[8 + 81], 0) << "the profile on disk claims no save";
  ASSERT_EQ(anAlerts.Shown().size(), 1u);
  EXPECT_NE(anAlerts.Shown()[0].mExplanation.find("could not be saved"), std::string::npos)
      << anAlerts.Shown()[0].mExplanation;
}

TEST_F(MiniGameSave, AGameThatCannotBeWrittenKeepsThePreviousSave) {
  AtLevel(2);
  Show(1);
  const std::string aBefore = SavedFile();
  ASSERT_FALSE(aBefore.empty());
  // A data folder that is a file: nothing can be written under it.
  const std::string aFile = s_folder->dir() + "/a-file";
  TeskTest::WriteFile(aFile, "x");
  Tesk::SetAppDataFolder(aFile + "/");
  EXPECT_FALSE(mGame->saveLevelData());
  Tesk::SetAppDataFolder(s_folder->dir() + "/");
  EXPECT_EQ(SavedFile(), aBefore);
}

// The help's way to the how-to pages saves the game, and the way back resumes the game as that
// save held it in memory, whatever the file holds: the save may not have reached the disk (a
// full disk, a folder the run cannot write, no data folder), and the file then holds an older
// game or the chapter's level save, which is neither read nor kept aside.
TEST_F(MiniGameSave, TheWayBackFromTheHowToPagesResumesTheGameLeftWhateverTheFileHolds) {
  AtLevel(2);
  ASSERT_TRUE(App().mLevel->load(2, false)) << App().mLevel->getLoadError();
  const std::string aLevelSave = App().mLevel->levelSaveBytes();
  const int aKept = KeptAside();
  Show(1, 12);
  const std::string anOlderGame = SavedFile();
  ClickTile(TileOfPart(ChantParts()[0]));
  ASSERT_EQ(mGame->getSelectedCount(), 1);
  ASSERT_TRUE(mGame->saveLevelData());
  const std::string aLeft = mGame->saveBytes();
  struct Case {
    const char* mWhat;
    std::string mFile;  // empty: no file
  };
  const Case kCases[] = {
      {"the chapter's level save", aLevelSave},
      {"the game before the last move", anOlderGame},
      {"no file", ""},
      {"a damaged file", "not a save"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mWhat);
    Leave();
    std::remove(SavePath().c_str());
    if (!c.mFile.empty()) WriteSave(c.mFile);
    testing::internal::CaptureStderr();
    Show(MiniGame::k_kindHeld);
    const std::string aLog = testing::internal::GetCapturedStderr();
    EXPECT_EQ(aLog, "");
    EXPECT_EQ(mGame->getGameType(), int{MiniGame::k_kindChant});
    EXPECT_EQ(mGame->getSelectedCount(), 1);
    EXPECT_EQ(mGame->saveBytes(), aLeft);
    // Resumed, not started anew: nothing is written, nothing kept aside.
    EXPECT_EQ(SavedFile(), c.mFile);
    EXPECT_EQ(KeptAside(), aKept);
  }
}

// Each reader meets the other save that play writes under the same name: the chapter's level
// save where its mini-game is sought (the mini-game's save never reached the disk), or the
// chapter's mini-game where the level is sought (the profile's last save did not). Neither is
// damaged: it is not resumed, not kept aside, and the profile goes on saying what is on disk.
TEST_F(MiniGameSave, TheOtherSaveOfTheChapterIsNeitherResumedNorKeptAside) {
  AtLevel(2);
  ASSERT_TRUE(App().mLevel->load(2, false)) << App().mLevel->getLoadError();
  const std::string aLevelSave = App().mLevel->levelSaveBytes();
  const int aKept = KeptAside();
  App().mProfile.setHasSaveFile(true);
  App().mProfile.setSaveInMinigame(true);
  WriteSave(aLevelSave);
  testing::internal::CaptureStderr();
  Show(MiniGame::k_kindSaved, 12);
  std::string aLog = testing::internal::GetCapturedStderr();
  EXPECT_NE(
      aLog.find("it holds the chapter's level save and is left for the new game's save; the chapter's chant "
                "game starts anew"),
      std::string::npos)
      << aLog;
  EXPECT_EQ(KeptAside(), aKept);
  EXPECT_EQ(mGame->getSelectedCount(), 0);
  // The new game's own save is the file now.
  EXPECT_EQ(SavedFile(), mGame->saveBytes());
  EXPECT_TRUE(App().mProfile.getHasSaveFile());
  EXPECT_TRUE(App().mProfile.getSaveInMinigame());

  const std::string aMiniGameSave = SavedFile();
  App().mProfile.setSaveInMinigame(false);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(App().mLevel->loadlevelData());
  aLog = testing::internal::GetCapturedStderr();
  EXPECT_NE(aLog.find("holds the chapter's mini-game, not its locations"), std::string::npos) << aLog;
  EXPECT_EQ(KeptAside(), aKept);
  EXPECT_EQ(SavedFile(), aMiniGameSave);
  EXPECT_TRUE(App().mProfile.getHasSaveFile());
}

}  // namespace

// Continue reads the save once and follows what it holds. The profile names the save it last
// wrote; where its write failed after the chapter's mini-game was saved over the level save, it
// still names the level save, and Continue resumes the mini-game all the same, the profile's
// flags set to what is on disk. The screen Continue leads to reads what Continue read: the file
// may be gone by then. Any other file, the chapter's mini-game at another difficulty among them,
// leaves the way the profile names, and so does any file where the profile has no save.
TEST_F(MiniGameSave, ContinueFollowsTheSaveThatIsThere) {
  AtLevel(3);
  Show(2, 5);
  const std::string anotherChaptersGame = mGame->saveBytes();
  Leave();
  AtLevel(2, 2);
  Show(1, 12);
  const std::string anotherDifficultysGame = mGame->saveBytes();
  Leave();
  AtLevel(2);
  ASSERT_TRUE(MiniGame::isSaveOf(anotherDifficultysGame, 2, 2));
  ASSERT_FALSE(MiniGame::isSaveOf(anotherDifficultysGame, 2, App().mProfile.getDifficultyLevel()));
  ASSERT_TRUE(App().mLevel->load(2, false)) << App().mLevel->getLoadError();
  const std::string aLevelSave = App().mLevel->levelSaveBytes();
  Show(1, 12);
  ClickTile(TileOfPart(ChantParts()[0]));
  ASSERT_EQ(mGame->getSelectedCount(), 1);
  const std::string aGame = mGame->saveBytes();
  Leave();
  std::remove(SavePath().c_str());
  const int aKept = KeptAside();
  struct Case {
    const char* mWhat;
    std::string mFile;  // empty: no file
    bool mHasSave;      // the profile says it has a save
    bool isProfileInMiniGame;
    bool toMiniGame;
    bool isResumed;  // the screen Continue leads to goes on with the save
  };
  const Case kCases[] = {
      {"the chapter's mini-game where the profile names the level save", aGame, true, false, true, true},
      {"the chapter's mini-game, as the profile says", aGame, true, true, true, true},
      {"the chapter's level save, as the profile says", aLevelSave, true, false, false, true},
      // The chapter's mini-game then starts anew over the level save.
      {"the chapter's level save where the profile says the mini-game", aLevelSave, true, true, true, false},
      {"another chapter's mini-game", anotherChaptersGame, true, false, false, false},
      {"the chapter's mini-game at another difficulty", anotherDifficultysGame, true, false, false, false},
      // A new game over an old one, left at its introduction: the file is the old game's.
      {"the chapter's mini-game where the profile has no save", aGame, false, false, false, false},
      {"no file", "", true, false, false, false},
      {"a damaged file", "not a save", true, false, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mWhat);
    Tesk::ProfileData& p = App().mProfile;
    p.setHasSaveFile(c.mHasSave);
    p.setSaveInMinigame(c.isProfileInMiniGame);
    std::remove(SavePath().c_str());
    if (!c.mFile.empty()) WriteSave(c.mFile);
    MiniTest::FullBrightness();
    mPopup->setType(Tesk::POPUP_PLAY_MENU);
    PopupButton(2);
    EXPECT_EQ(mPopup->m_subType, c.toMiniGame ? Tesk::POPUP_TO_SAVED_MINI_GAME : Tesk::POPUP_TO_LEVEL_INTRO);
    EXPECT_EQ(p.getHasSaveFile(), c.mHasSave);
    EXPECT_EQ(p.getSaveInMinigame(), c.toMiniGame);

    if (c.isResumed) std::remove(SavePath().c_str());
    if (c.toMiniGame) {
      Show(MiniGame::k_kindSaved, 3);
      EXPECT_EQ(mGame->getSelectedCount(), c.isResumed ? 1 : 0);
      if (c.isResumed) {
        EXPECT_EQ(mGame->saveBytes(), aGame);
      }
      Leave();
    } else {
      EXPECT_EQ(App().mLevel->loadlevelData(), c.isResumed);
    }
  }
  // The level reader kept aside only the damaged file; another chapter's game, or another
  // difficulty's, is no save of this chapter's either.
  EXPECT_EQ(KeptAside(), aKept + 3);
}
