// The game's generated resource set: every resource id of every group bound through the
// real resource manager, from loose files and from main.pak; the blocks the screens read;
// every location through the checker; the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GameAssetSet.h"
#include "LocationCheck.h"
#include "MapArtCheck.h"
#include "MapLayout.h"
#include "Scenes.h"
#include "framework/resources/ResourceLoadFixture.h"
#include "resources/ImageLib.h"
#include "support/TestTemp.h"

namespace {

namespace fs = std::filesystem;

// Selects which of the manager's three getters checks an id in ExpectEveryIdBound: images and
// fonts must come back non-null, sounds as a non-negative number.
enum class Kind { Image, Font, Sound };
// One row of kIds: the group that must hold the id, which getter to ask, and the id string passed
// to that getter.
struct IdCase {
  const char* mGroup;
  Kind mKind;
  const char* mId;
};

// The game's 123 resource ids, in its numbering, with their groups.
const IdCase kIds[] = {
    {"Init", Kind::Image, "IMAGE_DEZADUDE_LOGO"},
    {"Constants", Kind::Font, "FONT_TITLE_OPTIONS"},       {"Constants", Kind::Font, "FONT_SMALL"},
    {"Constants", Kind::Font, "FONT_MEDIUM"},              {"Constants", Kind::Font, "FONT_INTRO_TEXT"},
    {"Constants", Kind::Font, "FONT_TIME"},                {"Constants", Kind::Sound, "SFX_ERROR"},
    {"Constants", Kind::Sound, "SFX_PROFILE_DELETED"},     {"Constants", Kind::Sound, "SFX_HOVER_GENERAL"},
    {"Constants", Kind::Sound, "SFX_SELECT_PRESS"},        {"Constants", Kind::Sound, "SFX_START_GAME"},
    {"Constants", Kind::Sound, "SFX_BACK_PRESS"},          {"Constants", Kind::Sound, "SFX_POPUPBOX_APPEAR"},
    {"Constants", Kind::Sound, "SFX_CHECK"},               {"Constants", Kind::Sound, "SFX_HINT"},
    {"Constants", Kind::Sound, "SFX_MAP_HOVER"},           {"Constants", Kind::Sound, "SFX_MAP_ENTER"},
    {"Constants", Kind::Sound, "SFX_MAP_ENTER_LOC"},       {"Constants", Kind::Sound, "SFX_OBJECT_FOUND"},
    {"Constants", Kind::Sound, "SFX_OBJECT_SET_FOUND"},    {"Constants", Kind::Sound, "SFX_MISPRESS"},
    {"Constants", Kind::Sound, "SFX_MISPRESS_MULTIPLE"},   {"Constants", Kind::Sound, "SFX_REPEL"},
    {"Constants", Kind::Sound, "SFX_REPEL_CLICK"},         {"Constants", Kind::Sound, "SFX_REPEL_COMPLETED"},
    {"Constants", Kind::Sound, "SFX_REVEAL"},              {"Constants", Kind::Sound, "SFX_REPEL_RECHARGED"},
    {"Constants", Kind::Sound, "SFX_COIN"},                {"Constants", Kind::Sound, "SFX_TIMER_LOW_CLICK"},
    {"Constants", Kind::Sound, "SFX_LEVEL_FAILED_SOUND"},  {"Constants", Kind::Sound, "SFX_GRADE_UP"},
    {"Constants", Kind::Sound, "SFX_MINIGAME_PASSED"},     {"Constants", Kind::Sound, "AMBIENT_BOOK_FLAP"},
    {"Constants", Kind::Sound, "AMBIENT_EARTHQUAKE"},
    {"Main", Kind::Image, "IMAGE_SIDE_MENU"},              {"Main", Kind::Image, "IMAGE_SIDE_MENU_HOVER"},
    {"Main", Kind::Image, "IMAGE_SIDE_REPEL"},             {"Main", Kind::Image, "IMAGE_SIDE_REPEL_HOVER"},
    {"Main", Kind::Image, "IMAGE_SIDE_REPEL_INACTIVE"},    {"Main", Kind::Image, "IMAGE_SIDE_REVEAL"},
    {"Main", Kind::Image, "IMAGE_SIDE_REVEAL_INACTIVE"},   {"Main", Kind::Image, "IMAGE_SIDE_MAP"},
    {"Main", Kind::Image, "IMAGE_SIDE_MAP_HOVER"},         {"Main", Kind::Image, "IMAGE_SIDE_CRYSTAL_BALL_GLOW"},
    {"Main", Kind::Image, "IMAGE_SIDE_REPEL_CHARGEBAR_BACK"}, {"Main", Kind::Image, "IMAGE_SIDE_REPEL_CHARGEBAR_FILL"},
    {"Main", Kind::Image, "IMAGE_SIDE_DIVIDER"},           {"Main", Kind::Image, "IMAGE_INGAME_RUNESTONE"},
    {"Main", Kind::Image, "IMAGE_REVEAL_ICON"},            {"Main", Kind::Image, "IMAGE_REVEAL_ICON_HOVER"},
    {"Main", Kind::Image, "IMAGE_REVEAL_ICON_WINK"},       {"Main", Kind::Image, "IMAGE_SIDE_BAR"},
    {"Main", Kind::Image, "IMAGE_CHECKBOX"},               {"Main", Kind::Image, "IMAGE_SLIDER_TRACK"},
    {"Main", Kind::Image, "IMAGE_SLIDER_THUMB"},           {"Main", Kind::Image, "IMAGE_OPTIONS_BOTTOM_BUTTON"},
    {"Main", Kind::Image, "IMAGE_OPTIONS_BOTTOM_BUTTON_HI"}, {"Main", Kind::Image, "IMAGE_OPTIONS_BUTTON_SMALL"},
    {"Main", Kind::Image, "IMAGE_OPTIONS_BUTTON_SMALL_HI"}, {"Main", Kind::Image, "IMAGE_OPTIONS_BUTTON_MED"},
    {"Main", Kind::Image, "IMAGE_OPTIONS_BUTTON_MED_HI"},  {"Main", Kind::Image, "IMAGE_OPTIONS_BUTTON_LARGE"},
    {"Main", Kind::Image, "IMAGE_OPTIONS_BUTTON_LARGE_HI"}, {"Main", Kind::Image, "ANIM_BOOK1"},
    {"Main", Kind::Image, "ANIM_BOOK2"},                   {"Main", Kind::Image, "ANIM_BOOK3"},
    {"Main", Kind::Image, "ANIM_BLUE_BOOK1"},              {"Main", Kind::Image, "ANIM_BLUE_BOOK2"},
    {"Main", Kind::Image, "ANIM_BLUE_BOOK3"},              {"Main", Kind::Image, "ANIM_SPOTLIGHT"},
    {"Main", Kind::Image, "ANIM_FIRE1"},
    {"Story", Kind::Image, "IMAGE_STORY_BACK_TOP"},        {"Story", Kind::Image, "IMAGE_STORY_BACK_BOTTOM"},
    {"Story", Kind::Image, "IMAGE_SCROLL"},                {"Story", Kind::Image, "IMAGE_END_OF_GAME"},
    {"Story", Kind::Image, "IMAGE_RUNESTONE"},             {"Story", Kind::Sound, "SFX_RUNE_DESTROY"},
    {"TitleScreen", Kind::Image, "IMAGE_TITLE_BACK"},      {"TitleScreen", Kind::Image, "IMAGE_TITLE_COVER"},
    {"TitleScreen", Kind::Image, "IMAGE_TITLE_PLAY_HIGH"}, {"TitleScreen", Kind::Image, "IMAGE_TITLE_OPTION_HIGH"},
    {"TitleScreen", Kind::Image, "IMAGE_TITLE_EXIT_HIGH"}, {"TitleScreen", Kind::Image, "IMAGE_TITLE_ANIM_BG"},
    {"TitleScreen", Kind::Sound, "SFX_WIND"},              {"TitleScreen", Kind::Sound, "SFX_THUNDER"},
    {"TitleScreen", Kind::Sound, "SFX_THUNDER2"},
    {"HowToPlay", Kind::Image, "IMAGE_HTP_INGAME_1"},      {"HowToPlay", Kind::Image, "IMAGE_HTP_INGAME_2"},
    {"HowToPlay", Kind::Image, "IMAGE_HTP_INGAME_3"},      {"HowToPlay", Kind::Image, "IMAGE_HTP_INGAME_4"},
    {"HowToPlay", Kind::Image, "IMAGE_HTP_INGAME_5"},      {"HowToPlay", Kind::Image, "IMAGE_HTP_INGAME_6"},
    {"HowToPlay", Kind::Image, "IMAGE_HTP_INGAME_7"},      {"HowToPlay", Kind::Image, "IMAGE_HTP_POTION_1"},
    {"HowToPlay", Kind::Image, "IMAGE_HTP_POTION_2"},      {"HowToPlay", Kind::Image, "IMAGE_HTP_POTION_3"},
    {"HowToPlay", Kind::Image, "IMAGE_HTP_POTION_4"},      {"HowToPlay", Kind::Image, "IMAGE_HTP_CHANT_1"},
    {"HowToPlay", Kind::Image, "IMAGE_HTP_CHANT_2"},       {"HowToPlay", Kind::Image, "IMAGE_HTP_CHANT_3"},
    {"HowToPlay", Kind::Image, "IMAGE_HTP_CHANT_4"},       {"HowToPlay", Kind::Image, "IMAGE_CORNER_TOP_BIG"},
    {"HowToPlay", Kind::Image, "IMAGE_CORNER_TOP_SMALL"},  {"HowToPlay", Kind::Image, "IMAGE_CORNER_BOTTOM_BIG"},
    {"HowToPlay", Kind::Image, "IMAGE_CORNER_BOTTOM_SMALL"},
    {"Map", Kind::Image, "MAP_LOC01_HOVER"},               {"Map", Kind::Image, "MAP_LOC02_HOVER"},
    {"Map", Kind::Image, "MAP_LOC03_HOVER"},               {"Map", Kind::Image, "MAP_LOC04_HOVER"},
    {"Map", Kind::Image, "MAP_LOC05_HOVER"},               {"Map", Kind::Image, "MAP_LOC06_HOVER"},
    {"Map", Kind::Image, "MAP_LOC07_HOVER"},               {"Map", Kind::Image, "MAP_LOC08_HOVER"},
    {"Map", Kind::Image, "MAP_LOC09_HOVER"},               {"Map", Kind::Image, "MAP_LOC10_HOVER"},
    {"Map", Kind::Image, "MAP_LOC11_HOVER"},               {"Map", Kind::Image, "MAP_LOC12_HOVER"},
    {"MiniGame", Kind::Sound, "SFX_MATCH_CONNECT"},        {"MiniGame", Kind::Sound, "SFX_MATCH_UNCONNECT"},
    {"MiniGame", Kind::Sound, "SFX_MATCH_SHUFFLE"},        {"MiniGame", Kind::Sound, "SFX_CHANT_CLICK"},
    {"MiniGame", Kind::Sound, "SFX_CHANT_BACK"},           {"MiniGame", Kind::Sound, "SFX_CHANT_WORD_SWAP"},
};
// The groups loaded before any id is looked up. LevelIntro is loaded and must load without error,
// though no row of kIds names it.
const char* const kGroups[] = {"Init", "Constants", "Main", "Story", "TitleScreen", "HowToPlay", "Map", "MiniGame",
                               "LevelIntro"};

// The whole set, written once per test binary by the generator's own code.
const std::string& SetDir() {
  // A function-local static, so the lambda runs once on the first call and every later test shares
  // the one directory. mBroken is set because the GameAssetBroken tests read files under broken/
  // in this same folder.
  static const std::string sDir = [] {
    const std::string aDir = TeskTest::MakeTempDir("game-assets");
    std::string anError;
    GameAssets::WriteOptions anOptions;
    anOptions.mBroken = true;
    // On failure ADD_FAILURE marks the test that first called SetDir and the folder is still
    // returned, so the other tests go on and fail on their own checks rather than crashing.
    if (!GameAssets::WriteGameAssets(aDir, anOptions, &anError)) ADD_FAILURE() << anError;
    return aDir;
  }();
  return sDir;
}

// The fixture supplies mManager, mPak and Start/Stop; each test calls Stop and then Start with the
// folder it wants to load from.
class GameAssetSetTest : public ResourceTest::ResourceLoadFixture {
 protected:
  // Loads every group and checks that each of the 123 ids is bound.
  void ExpectEveryIdBound() {
    // The path is relative, so it is read from the folder Start was given. Parsing must succeed
    // before any group can load, hence ASSERT rather than EXPECT.
    ASSERT_TRUE(mManager->ParseResourcesFile("properties/resources.xml")) << mManager->GetErrorText();
    // EXPECT, not ASSERT, so one group that fails to load still lets the ids of the other groups
    // be checked and reported.
    for (const char* aGroup : kGroups) EXPECT_TRUE(mManager->LoadResources(aGroup)) << aGroup << ": " << mManager->GetErrorText();
    int aBound = 0;
    for (const IdCase& c : kIds) {
      // Names the id in any failure below, so a missing binding reports which of the 123 ids it
      // was.
      SCOPED_TRACE(c.mId);
      bool anOk = false;
      // A getter may throw ResourceManagerException for an unbound id; the empty handler leaves
      // anOk false, so the id counts as unbound and the loop goes on to the next row.
      try {
        switch (c.mKind) {
          case Kind::Image:
            anOk = static_cast<Tesk::Image*>(mManager->GetImageThrow(c.mId)) != nullptr;
            break;
          case Kind::Font:
            anOk = mManager->GetFontThrow(c.mId) != nullptr;
            break;
          case Kind::Sound:
            // A sound comes back as a number rather than a pointer, so a negative value is taken
            // as unbound.
            anOk = mManager->GetSoundThrow(c.mId) >= 0;
            break;
        }
      } catch (const Tesk::ResourceManagerException&) {
      }
      EXPECT_TRUE(anOk);
      // The bool adds 1 or 0, so aBound counts the rows that bound.
      aBound += anOk;
      // Runs once per row, so every group named in kIds must hold at least one resource.
      EXPECT_GT(mManager->GetNumResources(c.mGroup), 0) << c.mGroup;
    }
    // Reaches 123 only when every row of kIds bound. The per-row failures above already name the
    // ids that did not.
    EXPECT_EQ(aBound, 123);
  }
};

// Kept separate from the binding tests so a row dropped from or added to kIds shows up here as a
// table error, not as a binding error.
TEST(GameAssetIds, TheTableHoldsAllOneHundredAndTwentyThree) {
  EXPECT_EQ(sizeof(kIds) / sizeof(kIds[0]), 123u);
}

TEST_F(GameAssetSetTest, EveryIdIsBoundFromLooseFiles) {
  // Restarts the fixture on the generated folder itself, so the loose files under it are what the
  // manager finds.
  Stop();
  Start(SetDir());
  ExpectEveryIdBound();
}

// Only main.pak is copied into a fresh folder, so no loose file can answer a lookup and every id
// must come from the archive.
TEST_F(GameAssetSetTest, EveryIdIsBoundFromTheArchive) {
  Stop();
  const std::string aDir = TeskTest::MakeTempDir("game-assets-pak");
  fs::copy_file(SetDir() + "/main.pak", aDir + "/main.pak");
  Start(aDir);
  // Confirms that the working folder holds no images directory, so a passing run proves the
  // archive, not leftover loose files, supplied the images.
  ASSERT_FALSE(fs::exists("images"));
  // The archive is registered before ExpectEveryIdBound parses resources.xml, because the parse
  // and every load read through it.
  ASSERT_TRUE(mPak->AddPakFile("main.pak"));
  ExpectEveryIdBound();
}

TEST(GameAssetBlocks, TheReadersFindTheCountsTheScreensUse) {
  struct Case {
    const char* mPath;
    int mCount;
  };
  // Each generated block with the number of images GetImageBlock must return from it.
  const Case kCases[] = {{"builddata/animsblock.tgab", 25},     {"builddata/titleblock.tgab", 4},
                         {"builddata/levelintroblock.tgab", 4}, {"builddata/mapblock.tgab", 40},
                         {"builddata/map2block.tgab", 12},      {"builddata/minigameblock.tgab", 18},
                         {"builddata/minigameblock2.tgab", 92}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mPath);
    // GetImageBlock fills at most 128 slots and returns how many it filled. The test deletes those
    // n images itself.
    std::vector<ImageLib::Image*> anImages(128, nullptr);
    const int n = ImageLib::GetImageBlock(SetDir() + "/" + c.mPath, anImages.data(), 128);
    EXPECT_EQ(n, c.mCount);
    for (int i = 0; i < n; ++i) delete anImages[i];
  }
  // The chant tiles fit the game's 71 x 47 cells with room to jitter.
  std::vector<TeskTools::BlockImage> aChant;
  std::string anError;
  // ReadBlock parses the raw bytes into BlockImage records (width, height, palette, indices),
  // which the size checks below need.
  ASSERT_TRUE(GameAssets::ReadBlock(TeskTest::ReadFile(SetDir() + "/builddata/minigameblock2.tgab"), &aChant,
                                    &anError))
      << anError;
  // Images 0 and 1 are left out of the bound. Widths under 64 and heights of at most 40 leave at
  // least 8 spare columns (71 - 63) and 7 spare rows (47 - 40) in each cell.
  for (size_t i = 2; i < aChant.size(); ++i) {
    EXPECT_LT(aChant[i].mWidth, 64) << i;
    EXPECT_LE(aChant[i].mHeight, 40) << i;
  }
}

// The first map's block as the set holds it, read once.
const std::vector<TeskTools::BlockImage>& MapBlock() {
  // Read once, as SetDir is. On a read failure an empty vector comes back, so the size assertions
  // in its callers stop those tests.
  static const std::vector<TeskTools::BlockImage> sMap = [] {
    std::vector<TeskTools::BlockImage> aMap;
    std::string anError;
    if (!GameAssets::ReadBlock(TeskTest::ReadFile(SetDir() + "/builddata/mapblock.tgab"), &aMap, &anError))
      ADD_FAILURE() << anError;
    return aMap;
  }();
  return sMap;
}

// On the first map a location's number seal stands beside some name labels: no label reaches
// under its seal, where the number would hide the name.
TEST(GameAssetBlocks, NoMapNameLabelRunsUnderItsNumberSeal) {
  const std::vector<TeskTools::BlockImage>& aMap = MapBlock();
  // Indices up to 14 + 12 + 11 = 37 are read below, so 38 images are needed.
  ASSERT_GE(aMap.size(), 38u);
  int aChecked = 0;
  for (int i = 0; i < 12; ++i) {
    const GameAssets::MapSpot& s = GameAssets::MapSpotAt(i);
    // The seal's drawn circle: x from 3 to 27 of its 30-pixel cell, bobbing 3 pixels.
    const int aSealLeft = s.mMarkerX + 3, aSealTop = s.mMarkerY, aSealBottom = s.mMarkerY + 30;
    for (int aGlow = 0; aGlow < 2; ++aGlow) {
      // Name plates sit at 14..25 plain and 26..37 glowing, one per location. Location 4 (i = 3)
      // glowing is image 14 + 12 + 3 = 29.
      const TeskTools::BlockImage& aPlate = aMap[static_cast<size_t>(14 + 12 * aGlow + i)];
      // A label is beside its seal when the seal starts right of the label's left edge and the two
      // overlap in rows. Only those labels are held to the edge check below.
      const bool isBeside = aSealLeft > s.mNameX && aSealTop < s.mNameY + aPlate.mHeight && aSealBottom > s.mNameY;
      if (!isBeside) continue;
      // The label's right edge must not pass the seal's left edge. For example, name x 100 and
      // width 80 end at 180, and a marker x of 178 puts the seal's left at 181, which passes.
      EXPECT_LE(s.mNameX + aPlate.mWidth, aSealLeft) << "location " << i + 1;
      ++aChecked;
    }
  }
  EXPECT_GE(aChecked, 2);  // Crystal Cavern's at least, plain and glowing
}

// The block with image theImage grown by theRight columns and theBottom rows of solid paint.
std::vector<TeskTools::BlockImage> Grown(std::vector<TeskTools::BlockImage> theBlock, size_t theImage,
                                         int theRight, int theBottom) {
  // The block is taken by value, so growing one image never touches the shared MapBlock.
  TeskTools::BlockImage& b = theBlock[theImage];
  // The alpha is the top byte of each palette colour. The first fully opaque entry becomes the
  // paint for the new area.
  const auto aSolid =
      std::find_if(b.mPalette.begin(), b.mPalette.end(), [](uint32_t c) { return (c >> 24) == 255; });
  const uint8_t aPaint = static_cast<uint8_t>(aSolid - b.mPalette.begin());
  // The new buffer starts all paint, and the old rows are copied in at the wider stride. What is
  // left painted is the new columns on each row's right and the new rows at the bottom. For
  // example, 10 x 5 grown by 2 and 1 becomes 12 x 6, with old row y landing at offset y * 12.
  std::vector<uint8_t> anIndices(static_cast<size_t>((b.mWidth + theRight) * (b.mHeight + theBottom)),
                                 aPaint);
  for (int y = 0; y < b.mHeight; ++y)
    std::copy_n(&b.mIndices[static_cast<size_t>(y * b.mWidth)], b.mWidth,
                &anIndices[static_cast<size_t>(y * (b.mWidth + theRight))]);
  // Width and height change only after the copy, because the copy reads the old indices at the old
  // width.
  b.mWidth += theRight;
  b.mHeight += theBottom;
  b.mIndices = std::move(anIndices);
  return theBlock;
}

// On the first map a place takes clicks only inside its hit box: every place's picture and name
// plate lie there, and the generator refuses a block where one spills, naming the place, what of
// it and how many pixels.
TEST(GameAssetBlocks, EveryMapPictureAndNamePlateLiesInItsPlacesHitBox) {
  const std::vector<TeskTools::BlockImage>& aMap = MapBlock();
  ASSERT_GE(aMap.size(), 38u);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(GameAssets::LocationById(i + 1).mName);
    // The third argument picks the name plate (true) or the picture (false). Zero means no pixel
    // of it falls outside the hit box.
    EXPECT_EQ(GameAssets::MapArtPixelsOutside(aMap, i, false), 0) << "picture";
    EXPECT_EQ(GameAssets::MapArtPixelsOutside(aMap, i, true), 0) << "name plate";
  }
  // An empty message from CheckMapArt means the whole block passes.
  EXPECT_EQ(GameAssets::CheckMapArt(aMap), "");

  struct Case {
    size_t mImage;
    int mRight, mBottom;
    const char* mSays;
  };
  // Pictures start at image 2 and name plates at image 14, so an offset of k is location k + 1: 2
  // + 4 is location 5, and 14 + 3 is location 4.
  const Case kCases[] = {
      // 22 of the 24 new columns lie past the fringe, all 24 rows high.
      {2 + 4, 24, 0, "map: Windward Ruins (5): 528 pixels of its picture lie outside its hit box"},
      {14 + 3, 0, 6, "map: Millbrook Farm (4): "},   // a second line below the box
      {14 + 10, 20, 0, "map: Castle Walls (11): "},  // a longer name past the box's right edge
      {14 + 11, 0, 0, ""},                           // as it is
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mImage);
    const std::string aSaid = GameAssets::CheckMapArt(Grown(aMap, c.mImage, c.mRight, c.mBottom));
    // Only the start of the message is compared, so cases whose pixel count is not fixed give just
    // the place's prefix.
    EXPECT_EQ(aSaid.substr(0, std::string(c.mSays).size()), c.mSays) << aSaid;
    // Needed because an empty prefix would match any message: this ties an empty expectation to an
    // empty report and any other to a non-empty one.
    EXPECT_EQ(aSaid.empty(), c.mSays[0] == '\0') << aSaid;
  }
  // Twenty images stop short of the 38 that pictures and plates need, and the checker reports the
  // shortage instead of reading past the end.
  EXPECT_EQ(GameAssets::CheckMapArt(std::vector<TeskTools::BlockImage>(aMap.begin(), aMap.begin() + 20)),
            "the map block holds 20 images, short of the places' pictures and name plates");
}

TEST(GameAssetLocations, EveryLocationPassesTheCheck) {
  // Checks the whole folder. The loop then ties each location's image count to its object file.
  EXPECT_EQ(GameAssets::CheckResourceFolder(SetDir()), "");
  for (int anId = 1; anId <= 12; ++anId) {
    char aName[64];
    // %02d names the files l01 through l12.
    std::snprintf(aName, sizeof(aName), "/builddata/l%02dblock.tgab", anId);
    std::vector<ImageLib::Image*> anImages(128, nullptr);
    const int n = ImageLib::GetImageBlock(SetDir() + aName, anImages.data(), 128);
    std::snprintf(aName, sizeof(aName), "/builddata/l%02dobjs.dat", anId);
    // Each object record takes 27 bytes, and the block holds one image per record plus the
    // background. A 540-byte file gives 20 records, so 21 images.
    EXPECT_EQ(static_cast<size_t>(n), TeskTest::ReadFile(SetDir() + aName).size() / 27 + 1) << anId;
    for (int i = 0; i < n; ++i) delete anImages[i];
  }
}

// Each damage to a sound location is named by the checker.
TEST(GameAssetLocations, TheCheckNamesEachFault) {
  GameAssets::LocationFiles aGood;
  std::string anError;
  // Location 7 is the base that every case below damages, and it must first pass the check
  // unharmed.
  ASSERT_TRUE(GameAssets::ReadLocation(SetDir(), 7, &aGood, &anError)) << anError;
  ASSERT_EQ(aGood.mId, 7);
  ASSERT_EQ(GameAssets::CheckLocation(aGood), "");
  // Returns the first record of the given kind, or 0 when there is none.
  auto IndexOf = [&](uint8_t theKind) {
    for (size_t i = 0; i < aGood.mRecords.size(); ++i)
      if (aGood.mRecords[i].mKind == theKind) return i;
    return size_t{0};
  };
  // A cover drawn after others and solid in its middle, and a coin drawn before it: scenery
  // stands at its own depth among the things, in front of some and behind others.
  auto SolidMiddle = [&](size_t i) {
    // Image 0 comes before the records' pictures, so record i is drawn from image i + 1.
    const TeskTools::BlockImage& anImage = aGood.mImages[i + 1];
    // Scans the 30 x 30 square around the centre. Any pixel outside the image or with alpha 0
    // fails it, so an image under 30 pixels on a side never counts as solid.
    for (int y = anImage.mHeight / 2 - 15; y < anImage.mHeight / 2 + 15; ++y)
      for (int x = anImage.mWidth / 2 - 15; x < anImage.mWidth / 2 + 15; ++x)
        if (x < 0 || y < 0 || x >= anImage.mWidth || y >= anImage.mHeight ||
            (anImage.mPalette[anImage.mIndices[static_cast<size_t>(y) * anImage.mWidth + x]] >> 24) == 0)
          return false;
    return true;
  };
  size_t aCover = IndexOf('X'), aCoin = IndexOf('V');
  for (size_t i = 0; i < aGood.mRecords.size(); ++i) {
    const TeskTools::ObjectRecord& r = aGood.mRecords[i];
    // Keeps the latest-drawn cover that is solid in the middle. The clause on aCover lets the
    // first solid cover replace a starting cover that is not solid.
    if (r.mKind == 'X' && SolidMiddle(i) && (!SolidMiddle(aCover) || r.mRenderOrder > aGood.mRecords[aCover].mRenderOrder))
      aCover = i;
    // Keeps the coin with the lowest render order.
    if (r.mKind == 'V' && r.mRenderOrder < aGood.mRecords[aCoin].mRenderOrder) aCoin = i;
  }
  ASSERT_TRUE(SolidMiddle(aCover));
  // The coin must be drawn before the cover, so that moving the coin into the cover's middle
  // really hides it.
  ASSERT_LT(aGood.mRecords[aCoin].mRenderOrder, aGood.mRecords[aCover].mRenderOrder);
  // Where the damage goes: a coin, an ordinary item and a cover.
  struct Where {
    size_t mCoin, mItem, mCover;
  };
  // The item is the first record whose kind is 1.
  const Where w{aCoin, IndexOf(1), aCover};
  using Damage = void (*)(GameAssets::LocationFiles&, const Where&);
  struct Case {
    const char* mWhat;
    Damage mDamage;
    const char* mNamed;
  };
  const Case kCases[] = {
      {"two records share a render order",
       [](GameAssets::LocationFiles& f, const Where&) { f.mRecords[1].mRenderOrder = f.mRecords[0].mRenderOrder; },
       "used twice"},
      {"a fourth coin", [](GameAssets::LocationFiles& f, const Where& at) { f.mRecords[at.mItem].mKind = 'V'; }, "4 coins"},
      {"a name of 20 characters",
       [](GameAssets::LocationFiles& f, const Where& at) { f.mRecords[at.mItem].mName = std::string(20, 'k'); }, "1 to 19"},
      {"an item split over two groups",
       [](GameAssets::LocationFiles& f, const Where& at) {
         // The item's record is duplicated and moved to a different group within 0..2. It gets a
         // fresh render order 99 so "used twice" does not fire, and a copy of its image so images
         // still number records + 1. That leaves the split groups as the only fault.
         f.mRecords.push_back(f.mRecords[at.mItem]);
         f.mRecords.back().mGroup = static_cast<uint8_t>((f.mRecords[at.mItem].mGroup + 1) % 3);
         f.mRecords.back().mRenderOrder = 99;
         f.mImages.push_back(f.mImages[at.mItem + 1]);
       },
       "several groups"},
      {"a picture past the right edge",
       [](GameAssets::LocationFiles& f, const Where& at) { f.mRecords[at.mCoin].mX = 650; }, "leaves the scene"},
      {"a coin under a cover",
       [](GameAssets::LocationFiles& f, const Where& at) {
         // Puts the coin's top-left at the cover's centre minus 15, inside the 30 x 30 solid
         // square that SolidMiddle found.
         const auto& aCover = f.mImages[at.mCover + 1];
         f.mRecords[at.mCoin].mX = static_cast<uint16_t>(f.mRecords[at.mCover].mX + aCover.mWidth / 2 - 15);
         f.mRecords[at.mCoin].mY = static_cast<uint16_t>(f.mRecords[at.mCover].mY + aCover.mHeight / 2 - 15);
       },
       "covered"},
      {"a missing image", [](GameAssets::LocationFiles& f, const Where&) { f.mImages.pop_back(); }, "block images"},
      {"too few easy items",
       [](GameAssets::LocationFiles& f, const Where&) {
         // Kinds below 85 leave out 'V' coins and 'X' covers. Every other group-0 item moves to
         // group 1, emptying group 0 of those items.
         for (auto& r : f.mRecords)
           if (r.mGroup == 0 && r.mKind < 85) r.mGroup = 1;
       },
       "group 0 has"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mWhat);
    // Each case damages a fresh copy, so damages never pile up from one case to the next.
    GameAssets::LocationFiles f = aGood;
    c.mDamage(f, w);
    const std::string aProblem = GameAssets::CheckLocation(f);
    // A substring test: only the named phrase must appear somewhere in the report.
    EXPECT_NE(aProblem.find(c.mNamed), std::string::npos) << aProblem;
  }
}

TEST(GameAssetBroken, TheDamagedVariantsAreCaught) {
  std::vector<ImageLib::Image*> anImages(128, nullptr);
  const int n = ImageLib::GetImageBlock(SetDir() + "/broken/builddata/truncated_block.tgab", anImages.data(), 128);
  // The block is read up to the damage, so only the whole images before it are returned and then
  // deleted.
  EXPECT_EQ(n, 1);  // the background only: the second image is cut short
  for (int i = 0; i < n; ++i) delete anImages[i];
  const std::string aProblem =
      GameAssets::CheckLocationBytes(7, TeskTest::ReadFile(SetDir() + "/broken/builddata/oversized_objs.dat"),
                                     TeskTest::ReadFile(SetDir() + "/builddata/l07block.tgab"));
  EXPECT_NE(aProblem.find("101 object records"), std::string::npos) << aProblem;

  // Whole blocks short of what the game draws: the chant's with 18 parts or one part short, the
  // shared images' with 19 to 24 holding no pixels; the rest as in the set.
  std::vector<TeskTools::BlockImage> aChant, aShort, anAnims, anEmptied;
  std::string anError;
  const std::string aBroken = SetDir() + "/broken";
  ASSERT_TRUE(GameAssets::ReadBlockFile(SetDir(), "builddata/minigameblock2.tgab", &aChant, &anError))
      << anError;
  ASSERT_TRUE(GameAssets::ReadBlockFile(SetDir(), "builddata/animsblock.tgab", &anAnims, &anError))
      << anError;
  // These counts match the block test's, so the index comparisons below line up image by image.
  ASSERT_EQ(aChant.size(), 92u);
  ASSERT_EQ(anAnims.size(), 25u);
  // Each damaged chant file with how many images it still holds. Every kept image must match the
  // good block's pixels, so only the tail was removed.
  const std::pair<const char*, size_t> k_shortBlocks[] = {{"minigameblock2_18_parts.tgab", 20},
                                                          {"minigameblock2_one_short.tgab", 91}};
  for (const auto& [aName, aKept] : k_shortBlocks) {
    SCOPED_TRACE(aName);
    ASSERT_TRUE(GameAssets::ReadBlockFile(aBroken, std::string("builddata/") + aName, &aShort, &anError))
        << anError;
    ASSERT_EQ(aShort.size(), aKept);
    for (size_t i = 0; i < aKept; ++i) EXPECT_EQ(aShort[i].mIndices, aChant[i].mIndices) << i;
  }
  ASSERT_TRUE(
      GameAssets::ReadBlockFile(aBroken, "builddata/animsblock_empty_19_24.tgab", &anEmptied, &anError))
      << anError;
  ASSERT_EQ(anEmptied.size(), 25u);
  for (size_t i = 0; i < 25; ++i) {
    // Images 19 through 24, six in all, must have zero area. Every other image must match the good
    // block.
    const bool isEmptied = i >= 19 && i <= 24;
    EXPECT_EQ(anEmptied[i].mWidth * anEmptied[i].mHeight == 0, isEmptied) << i;
    if (!isEmptied) {
      EXPECT_EQ(anEmptied[i].mIndices, anAnims[i].mIndices) << i;
    }
  }
}

// Reading a location or a block from a folder names the file that is missing or damaged.
TEST(GameAssetBroken, TheReadersNameTheFileThatIsMissingOrDamaged) {
  struct Case {
    const char* mName;
    const char* mObjects;  // copied in as l07objs.dat; empty: none
    const char* mBlock;    // copied in as l07block.tgab and anims.tgab; empty: none
    const char* mLocationError;
    const char* mBlockError;
  };
  // Each case's expected start for the ReadLocation error and for the ReadBlockFile error.
  const Case kCases[] = {
      {"nothing there", "", "", "location 7: builddata/l07objs.dat missing", "builddata/anims.tgab missing"},
      {"no block", "/builddata/l07objs.dat", "", "location 7: builddata/l07block.tgab missing",
       "builddata/anims.tgab missing"},
      {"a block cut short", "/builddata/l07objs.dat", "/broken/builddata/truncated_block.tgab",
       "location 7: image block ends inside image 1 of",
       "builddata/anims.tgab: image block ends inside image 1 of"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mName);
    const std::string aDir = TeskTest::MakeTempDir("read-location");
    // Created in every case, so the copies can land there even when nothing is copied.
    fs::create_directory(aDir + "/builddata");
    if (*c.mObjects) fs::copy_file(SetDir() + c.mObjects, aDir + "/builddata/l07objs.dat");
    if (*c.mBlock) {
      fs::copy_file(SetDir() + c.mBlock, aDir + "/builddata/l07block.tgab");
      // The same file goes under both names, so ReadLocation and ReadBlockFile meet the same
      // damage.
      fs::copy_file(SetDir() + c.mBlock, aDir + "/builddata/anims.tgab");
    }
    GameAssets::LocationFiles f;
    std::string anError;
    EXPECT_FALSE(GameAssets::ReadLocation(aDir, 7, &f, &anError));
    // rfind with position 0 returns 0 only when the error starts with the expected text, so this
    // is a starts-with test.
    EXPECT_EQ(anError.rfind(c.mLocationError, 0), 0u) << anError;
    std::vector<TeskTools::BlockImage> anImages;
    // Cleared so that text left over from ReadLocation can neither satisfy nor spoil the next
    // prefix check.
    anError.clear();
    EXPECT_FALSE(GameAssets::ReadBlockFile(aDir, "builddata/anims.tgab", &anImages, &anError));
    EXPECT_EQ(anError.rfind(c.mBlockError, 0), 0u) << anError;
  }
}

// A second full write, broken variants included, goes to a new folder. Each file of the shared set
// must then be matched byte for byte.
TEST(GameAssetSet, TwoRunsWriteTheSameBytes) {
  const std::string aSecond = TeskTest::MakeTempDir("game-assets-again");
  std::string anError;
  GameAssets::WriteOptions anOptions;
  anOptions.mBroken = true;
  ASSERT_TRUE(GameAssets::WriteGameAssets(aSecond, anOptions, &anError)) << anError;
  int aFiles = 0;
  for (const auto& anEntry : fs::recursive_directory_iterator(SetDir())) {
    if (!anEntry.is_regular_file()) continue;
    // The relative path maps each file of the first set to its twin in the second.
    const fs::path aRelative = fs::relative(anEntry.path(), SetDir());
    SCOPED_TRACE(aRelative.string());
    ASSERT_TRUE(fs::exists(aSecond / aRelative));
    EXPECT_TRUE(TeskTest::ReadFile(anEntry.path().string()) ==
                TeskTest::ReadFile((aSecond / aRelative).string()));
    ++aFiles;
  }
  // Guards against a walk that finds few or no files and so passes without comparing anything.
  EXPECT_GT(aFiles, 100);
}

}  // namespace
