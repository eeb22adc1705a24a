// Screens whose image blocks cannot be loaded, in the game as a program on a real (virtual) X
// display with the generated asset set and the generator's damaged copies: the title screen,
// the chapter intro and the map end the run with the resource error naming the block and
// status 1, writing nothing, instead of drawing without their images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ImageWriters.h"
#include "ProgramRig.h"
#include "game/shell/GameApp.h"
#include "game/shell/ProfileData.h"
#include "game/shell/Story.h"
#include "game/shell/TitleScreen.h"
#include "support/TestTemp.h"

namespace {

namespace fs = std::filesystem;

const std::string kGeneratedSet = TESK_DEFAULT_RESOURCES_DIR;

// Where the run goes before it ends.
enum class Screen { kTitle, kChapterIntro, kMap };

// The game started as the program starts it and taken to theScreen: the title after the logos;
// a new game's first chapter intro; the map that chapter's start button leads to.
void Show(Screen theScreen) {
  auto* anApp = new Tesk::GameApp();
  anApp->mIsWindowed = true;
  anApp->Init();
  anApp->PreScreensFinished();
  if (theScreen != Screen::kTitle) {
    Tesk::ProfileData* aProfile = anApp->getProfileData();
    aProfile->setProfileName(L"Player");
    aProfile->startNewGame(1);
    anApp->StartLevelIntro(anApp->getTitleScreen());
  }
  if (theScreen == Screen::kMap) anApp->StartMap(anApp->m_story);
  // Reached only when the screen was shown; nothing of the run is kept.
  std::_Exit(0);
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

}  // namespace
