// Screens whose image blocks cannot be loaded, in the game as a program on a real (virtual) X
// display with the generated asset set and the generator's damaged copies: the title screen,
// the chapter intro, the map and a chant game resumed with Continue end the run with the
// resource error naming the block and status 1, writing nothing, instead of drawing without
// their images.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ImageWriters.h"
#include "ProgramRig.h"
#include "app/CommandLine.h"
#include "game/play/LevelTables.h"
#include "game/play/Map.h"
#include "game/play/MiniGame.h"
#include "game/shell/GameApp.h"
#include "game/shell/PopupBox.h"
#include "game/shell/ProfileData.h"
#include "game/shell/Story.h"
#include "game/shell/TitleScreen.h"
#include "graphics/Image.h"
#include "resources/ImageLib.h"
#include "support/TestTemp.h"
#include "widgets/WidgetManager.h"

namespace {

namespace fs = std::filesystem;

const std::string kGeneratedSet = TESK_DEFAULT_RESOURCES_DIR;

// Where the run goes before it ends.
enum class Screen { kTitle, kChapterIntro, kMap };

// The game started as the program starts it and taken to theScreen: the title after the logos;
// a new game's first chapter intro; the map that chapter's start button leads to.
void Show(Screen theScreen) {
  Tesk::GameApp* anApp = ProgramTest::StartNewPlayer(1);
  if (theScreen != Screen::kTitle) anApp->StartLevelIntro(anApp->getTitleScreen());
  if (theScreen == Screen::kMap) anApp->StartMap(anApp->m_story);
  // Reached only when the screen was shown; nothing of the run is kept.
  std::_Exit(0);
}

// A new player's game entered into chapter 2's chant as play enters it, which writes the chant's
// save and the profile naming it; nothing else of the run is kept.
void EnterChapterTwoChant() {
  Tesk::GameApp* anApp = ProgramTest::StartNewPlayer(2);
  anApp->getProfileData()->setNewLevel(k_levelMaxTimes[2], 1, 1.0f);
  if (!anApp->getLevelData()->load(2, false)) std::_Exit(2);
  anApp->StartMiniGame(anApp->getTitleScreen(), 1);
  for (int i = 0; i < 5; ++i) anApp->UpdateApp();
  std::_Exit(anApp->getProfileData()->getSaveInMinigame() ? 0 : 3);
}

// The game started as the program starts it (with -changedir=theFolder when one is named), the
// logos over; Play on the title and Continue in its menu, then frames until the game resumed
// would be played. Status 0 when that is the chapter's chant resumed from its save, 3 when
// another screen shows or the save was set aside.
void ContinueFromTheTitle(const std::string& theFolder) {
  auto* anApp = new Tesk::GameApp();
  anApp->mIsWindowed = true;
  if (!theFolder.empty()) {
    std::string aChangeDir = "-changedir=" + theFolder;
    char aName[] = "game";
    char* anArgs[] = {aName, aChangeDir.data()};
    anApp->SetCommandLine(Tesk::JoinCommandLine(2, anArgs));
  }
  anApp->Init();
  anApp->PreScreensFinished();
  anApp->ProcessSafeDeleteList();
  auto Settle = [anApp] {
    for (int i = 0; i < 300 && Tesk::GameApp::isInFade(); ++i) anApp->UpdateApp();
  };
  Tesk::TitleScreen* aTitle = anApp->getTitleScreen();
  Settle();
  aTitle->ButtonDepress(1);  // Play: a game in progress opens the menu
  Settle();
  aTitle->getPopupWidget()->ButtonDepress(2);  // Continue
  for (int i = 0; i < 300; ++i) anApp->UpdateApp();
  Tesk::MiniGame* aGame = anApp->getMiniGame();
  const bool isResumed = anApp->mWidgetManager->HasWidget(aGame) && aGame->getGameType() == 1 &&
                         !fs::exists(aGame->getSavePath() + ".corrupt1");
  std::_Exit(isResumed ? 0 : 3);
}

// theBlock's bytes with a small image more at its end.
std::string WithOneImageMore(const std::string& theBlock) {
  const TeskTools::BlockImage anExtra{3, 3, {0xFF00FF00u}, std::vector<uint8_t>(9, 0)};
  std::string aBytes = theBlock + TeskTools::ImageBlockBytes({anExtra}).substr(4);
  // The count, little-endian, one up.
  uint32_t aCount = 0;
  for (size_t i = 0; i < 4; ++i) aCount |= uint32_t{static_cast<uint8_t>(aBytes[i])} << (8 * i);
  ++aCount;
  for (size_t i = 0; i < 4; ++i) aBytes[i] = static_cast<char>(aCount >> (8 * i));
  return aBytes;
}

// A new game's chapter intro, then its map; status 0 when each shows the chapter pictures where
// it draws them (the chapter intro after its 4 images, the map after its first block's 40), 4
// when either shows another image there.
void ShowTheChapterPictures() {
  ImageLib::Image* aFirst[1] = {};
  int64_t aCount = 0;
  if (ImageLib::GetImageBlock(kGeneratedSet + "/builddata/map2block.tgab", aFirst, 1, &aCount) != 1)
    std::_Exit(5);
  auto IsFirstPicture = [&aFirst](const Tesk::Image* theImage) {
    return theImage != nullptr && theImage->GetWidth() == aFirst[0]->mWidth &&
           theImage->GetHeight() == aFirst[0]->mHeight;
  };
  Tesk::GameApp* anApp = ProgramTest::StartNewPlayer(1);
  anApp->StartLevelIntro(anApp->getTitleScreen());
  if (!IsFirstPicture(anApp->m_story->m_blockImages[4])) std::_Exit(4);
  anApp->StartMap(anApp->m_story);
  std::_Exit(IsFirstPicture(anApp->getMap()->m_images[40]) ? 0 : 4);
}

// Each case runs in a fresh process of this binary, which shares no display connection an
// earlier test of the process opened; that process runs the test again up to the case, so the
// cases' folders are made once, under one base both find.
std::string CaseFolder(const std::string& theName) {
  static const std::string sBase = [] {
    if (const char* aBase = std::getenv("TESK_SCREEN_BLOCKS_BASE")) return std::string(aBase);
    const std::string aDir = TeskTest::MakeTempDir("screen-blocks");
    setenv("TESK_SCREEN_BLOCKS_BASE", aDir.c_str(), 1);
    return aDir;
  }();
  return sBase + "/" + theName;
}

class ScreenBlocksProgram : public ProgramTest::ProgramRig {
 protected:
  ScreenBlocksProgram()
      : ProgramRig("/broken/builddata/truncated_block.tgab", "screen-blocks-home", ProgramTest::Needs::kDisplayOnly) {}
};

TEST_F(ScreenBlocksProgram, AScreenWhoseImageBlockCannotBeLoadedEndsWithItsErrorAndStatus1) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string aCut = TeskTest::ReadFile(kGeneratedSet + "/broken/builddata/truncated_block.tgab");
  // A whole block, one image short of the title's four.
  std::vector<TeskTools::BlockImage> aThree(3);
  for (TeskTools::BlockImage& anImage : aThree) {
    anImage.mWidth = anImage.mHeight = 4;
    anImage.mPalette = {0xFF000000u, 0xFFFFFFFFu};
    anImage.mIndices.assign(16, 1);
  }
  // Four, the third of them 0 x 0: nothing to draw is as missing.
  std::vector<TeskTools::BlockImage> aFourOneEmpty = aThree;
  aFourOneEmpty.insert(aFourOneEmpty.begin() + 2, TeskTools::BlockImage{0, 0, {0xFF000000u}, {}});
  struct Case {
    const char* mName;
    Screen mScreen;
    const char* mBlock;  // the block of builddata/ that is damaged
    std::string mBytes;  // what takes its place; empty: nothing
    const char* mError;
  };
  const Case kCases[] = {
      {"title-missing", Screen::kTitle, "titleblock.tgab", "", "Failed to load image block: builddata/titleblock.tgab"},
      {"title-cut", Screen::kTitle, "titleblock.tgab", aCut,
       "Failed to load image block: builddata/titleblock.tgab \\(1 of its [0-9]+ images can be read\\)"},
      {"title-short", Screen::kTitle, "titleblock.tgab", TeskTools::ImageBlockBytes(aThree),
       "Failed to load image block: builddata/titleblock.tgab \\(it holds 3 of the 4 images the screen needs\\)"},
      {"title-image-without-pixels", Screen::kTitle, "titleblock.tgab",
       TeskTools::ImageBlockBytes(aFourOneEmpty),
       "Failed to load image block: builddata/titleblock.tgab \\(2 of its 4 images can be read\\)"},
      {"chapter-intro-missing", Screen::kChapterIntro, "levelintroblock.tgab", "",
       "Failed to load image block: builddata/levelintroblock.tgab"},
      {"chapter-intro-pictures-missing", Screen::kChapterIntro, "map2block.tgab", "",
       "Failed to load image block: builddata/map2block.tgab"},
      {"map-missing", Screen::kMap, "mapblock.tgab", "", "Failed to load image block: builddata/mapblock.tgab"},
      {"map-cut", Screen::kMap, "mapblock.tgab", aCut,
       "Failed to load image block: builddata/mapblock.tgab \\(1 of its [0-9]+ images can be read\\)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mName);
    const std::string aDir = CaseFolder(c.mName);
    const std::string aData = CaseFolder(std::string("home-") + c.mName);
    if (!fs::exists(aDir)) {
      fs::create_directories(aDir);
      fs::create_directories(aData);
      ProgramTest::LinkSetInto(aDir);
      const std::string aFile = aDir + "/builddata/" + c.mBlock;
      ASSERT_TRUE(fs::remove(aFile));
      if (!c.mBytes.empty()) {
        ASSERT_TRUE(TeskTools::WriteBytes(aFile, c.mBytes));
      }
    }
    setenv("TESK_RESOURCES_DIR", aDir.c_str(), 1);
    setenv("XDG_DATA_HOME", aData.c_str(), 1);
    EXPECT_EXIT(Show(c.mScreen), testing::ExitedWithCode(1), c.mError);
    const std::string aFolder = aData + "/Orvo Soft Games/GloamHollow/";
    EXPECT_FALSE(fs::exists(aFolder + "profile.prof"));
    EXPECT_FALSE(fs::exists(aFolder + "level.sav0"));
    EXPECT_EQ(TeskTest::ReadFile(aFolder + "Preferences.txt").find("isUsingCustomCursor"), std::string::npos);
  }
  // The whole set reaches each screen.
  setenv("TESK_RESOURCES_DIR", kGeneratedSet.c_str(), 1);
  const std::string aWholeData = CaseFolder("home-whole");
  fs::create_directories(aWholeData);
  setenv("XDG_DATA_HOME", aWholeData.c_str(), 1);
  for (Screen aScreen : {Screen::kTitle, Screen::kChapterIntro, Screen::kMap})
    EXPECT_EXIT(Show(aScreen), testing::ExitedWithCode(0), "");
}

// A block holding more images than its screen draws is whole; the images of the block read after
// it stay where the screen draws them.
TEST_F(ScreenBlocksProgram, AFirstBlockLongerThanItsScreenDrawsLeavesTheChapterPicturesInPlace) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string aDir = CaseFolder("first-blocks-longer");
  const std::string aData = CaseFolder("home-first-blocks-longer");
  if (!fs::exists(aDir)) {
    fs::create_directories(aDir);
    fs::create_directories(aData);
    ProgramTest::LinkSetInto(aDir);
    for (const char* aBlock : {"levelintroblock.tgab", "mapblock.tgab"}) {
      const std::string aFile = aDir + "/builddata/" + aBlock;
      const std::string aBytes = TeskTest::ReadFile(aFile);
      ASSERT_TRUE(fs::remove(aFile));
      ASSERT_TRUE(TeskTools::WriteBytes(aFile, WithOneImageMore(aBytes)));
    }
  }
  setenv("TESK_RESOURCES_DIR", aDir.c_str(), 1);
  setenv("XDG_DATA_HOME", aData.c_str(), 1);
  EXPECT_EXIT(ShowTheChapterPictures(), testing::ExitedWithCode(0), "");
}

// A chant game resumed with Continue draws its background, its bar and one image per part of its
// 90-part word list: a chant block short of any of them, with 18 parts or one part short, ends the
// run at the chant with the resource error and status 1 before the save is read, whether the set
// is the program's own or the folder -changedir names. The save and the profile stay as they were.
TEST_F(ScreenBlocksProgram, AChantResumedOverABlockShortOfItsPartsEndsWithItsErrorAndKeepsTheFiles) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The player's files: chapter 2's chant entered with the whole set.
  const std::string aPlayed = CaseFolder("home-chant-played");
  fs::create_directories(aPlayed);
  setenv("TESK_RESOURCES_DIR", kGeneratedSet.c_str(), 1);
  setenv("XDG_DATA_HOME", aPlayed.c_str(), 1);
  EXPECT_EXIT(EnterChapterTwoChant(), testing::ExitedWithCode(0), "");
  const std::string kInData = "/Orvo Soft Games/GloamHollow/";
  const std::string aProfile = TeskTest::ReadFile(aPlayed + kInData + "profile.prof");
  const std::string aSave = TeskTest::ReadFile(aPlayed + kInData + "level.sav0");
  ASSERT_EQ(aProfile.size(), 800u);
  ASSERT_FALSE(aSave.empty());

  // A save cut short, which Continue would set aside: the block is judged before it.
  const std::string aCut = aSave.substr(0, aSave.size() / 2);
  struct Case {
    const char* mName;
    const char* mBlock;  // the damaged copy in place of builddata/minigameblock2.tgab; empty: none
    bool mChangeDir;     // the set named by -changedir instead of being the program's own
    const std::string& mSave;
    const char* mError;  // empty: the chant is resumed
  };
  const char* const k18 =
      "Failed to load image block: builddata/minigameblock2.tgab "
      "\\(it holds 20 of the 92 images the screen needs\\)";
  const char* const kOneShort =
      "Failed to load image block: builddata/minigameblock2.tgab "
      "\\(it holds 91 of the 92 images the screen needs\\)";
  const Case kCases[] = {
      {"chant-18-parts", "minigameblock2_18_parts.tgab", false, aSave, k18},
      {"chant-18-parts-changedir", "minigameblock2_18_parts.tgab", true, aSave, k18},
      {"chant-one-part-short", "minigameblock2_one_short.tgab", false, aSave, kOneShort},
      {"chant-one-part-short-changedir", "minigameblock2_one_short.tgab", true, aSave, kOneShort},
      {"chant-18-parts-save-cut", "minigameblock2_18_parts.tgab", false, aCut, k18},
      {"chant-whole", "", false, aSave, ""},
      {"chant-whole-changedir", "", true, aSave, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mName);
    const std::string aDir = CaseFolder(c.mName);
    const std::string aData = CaseFolder(std::string("home-") + c.mName);
    const std::string aFolder = aData + kInData;
    if (!fs::exists(aDir)) {
      fs::create_directories(aDir);
      fs::create_directories(aFolder);
      ProgramTest::LinkSetInto(aDir);
      if (*c.mBlock != 0) {
        const std::string aFile = aDir + "/builddata/minigameblock2.tgab";
        ASSERT_TRUE(fs::remove(aFile));
        fs::copy_file(kGeneratedSet + "/broken/builddata/" + c.mBlock, aFile);
      }
      ASSERT_TRUE(TeskTest::WriteFile(aFolder + "profile.prof", aProfile));
      ASSERT_TRUE(TeskTest::WriteFile(aFolder + "level.sav0", c.mSave));
    }
    // With -changedir the program's own folder is whole: the folder named alone decides.
    setenv("TESK_RESOURCES_DIR", c.mChangeDir ? kGeneratedSet.c_str() : aDir.c_str(), 1);
    setenv("XDG_DATA_HOME", aData.c_str(), 1);
    const std::string aNamed = c.mChangeDir ? aDir : "";
    if (*c.mError == 0) {
      EXPECT_EXIT(ContinueFromTheTitle(aNamed), testing::ExitedWithCode(0), "");
      continue;
    }
    EXPECT_EXIT(ContinueFromTheTitle(aNamed), testing::ExitedWithCode(1), c.mError);
    EXPECT_TRUE(TeskTest::ReadFile(aFolder + "profile.prof") == aProfile);
    EXPECT_TRUE(TeskTest::ReadFile(aFolder + "level.sav0") == c.mSave);
    // Nothing set aside or half written beside them (the sound cache is not the player's).
    for (const fs::directory_entry& anEntry : fs::directory_iterator(aFolder)) {
      const std::string aName = anEntry.path().filename().string();
      EXPECT_TRUE(aName == "profile.prof" || aName == "level.sav0" || aName == "Preferences.txt" ||
                  aName == "cached")
          << aName;
    }
    EXPECT_EQ(TeskTest::ReadFile(aFolder + "Preferences.txt").find("isUsingCustomCursor"), std::string::npos);
  }
}

}  // namespace
