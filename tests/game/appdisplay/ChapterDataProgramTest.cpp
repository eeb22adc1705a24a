// A chapter whose location files cannot be read or are cut short, in the game as a program on a
// real (virtual) X display with the generated asset set and the generator's damaged copies: the
// chapter intro ends the run with the resource error, naming the file, and status 1, writing
// nothing; it never opens a map without markers whose every object counts as found, and a
// player's save of the chapter is never judged against the damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ProgramRig.h"
#include "game/play/LevelData.h"
#include "game/shell/GameApp.h"
#include "game/shell/ProfileData.h"
#include "game/shell/TitleScreen.h"
#include "support/TestTemp.h"

namespace {

namespace fs = std::filesystem;

const std::string kGeneratedSet = TESK_DEFAULT_RESOURCES_DIR;

using ProgramTest::LinkedSet;

// The game started as the program starts it, up to its title screen.
Tesk::GameApp* StartGame() {
  auto* anApp = new Tesk::GameApp();
  anApp->mIsWindowed = true;
  anApp->Init();
  anApp->PreScreensFinished();
  return anApp;
}

// The game started as the program starts it, a new game begun and its first chapter's intro
// shown (chapter 1 plays locations 7 and 3).
void ShowChapterOne() {
  Tesk::GameApp* anApp = StartGame();
  Tesk::ProfileData* aProfile = anApp->getProfileData();
  aProfile->setProfileName(L"Player");
  aProfile->startNewGame(1);
  anApp->StartLevelIntro(anApp->getTitleScreen());
}

// The game as the program starts it with the profile on disk, and Continue pressed: the
// chapter intro of the profile's chapter, restoring its save.
void ContinueSavedChapter() {
  Tesk::GameApp* anApp = StartGame();
  anApp->StartLevelIntro(anApp->getTitleScreen());
  std::fflush(nullptr);
  std::_Exit(anApp->getProfileData()->getHasSaveFile() ? 0 : 3);
}

// A player who reached chapter 2 (locations 6 and 4) and left it, saved as the game saves on
// leaving: the level save and the profile.
void SaveChapterTwo() {
  Tesk::GameApp* anApp = StartGame();
  Tesk::ProfileData* aProfile = anApp->getProfileData();
  aProfile->setProfileName(L"Player");
  aProfile->startNewGame(1);
  aProfile->advanceLevelOn();
  LevelData* aLevel = anApp->getLevelData();
  bool isSaved = aLevel->load(2, false) && aLevel->saveLevelData();
  aProfile->setHasSaveFile(isSaved);
  isSaved = isSaved && aProfile->saveProfile();
  std::fflush(nullptr);
  std::_Exit(isSaved ? 0 : 2);
}

std::vector<std::string> FilesIn(const std::string& theFolder) {
  std::vector<std::string> aNames;
  for (const fs::directory_entry& anEntry : fs::directory_iterator(theFolder))
    aNames.push_back(anEntry.path().filename().string());
  std::sort(aNames.begin(), aNames.end());
  return aNames;
}

// The parent opens no display: the run that ends is a child of its own. Each case points the
// resources and the data folder at its own.
class ChapterDataProgram : public ProgramTest::ProgramRig {
 protected:
  ChapterDataProgram()
      : ProgramRig("/broken/builddata/oversized_objs.dat", "chapter-data-home",
                   ProgramTest::Needs::kDisplayOnly) {}
};

TEST_F(ChapterDataProgram, AChapterWhoseLocationFilesCannotBeReadEndsWithTheirErrorAndStatus1) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string aBroken = kGeneratedSet + "/broken/builddata/";
  const std::string aSeven = TeskTest::ReadFile(kGeneratedSet + "/builddata/l07objs.dat");
  struct Case {
    const char* mName;
    const char* mFile;                  // the location file of chapter 1 that is damaged
    std::optional<std::string> mBytes;  // what takes its place; none: nothing
    const char* mError;
  };
  const Case kCases[] = {
      {"missing-objects", "l07objs.dat", std::nullopt,
       "Failed to load chapter 1: builddata/l07objs.dat cannot be read"},
      {"oversized-objects", "l07objs.dat", TeskTest::ReadFile(aBroken + "oversized_objs.dat"),
       "Failed to load chapter 1: builddata/l07objs.dat holds more than 100 objects"},
      {"truncated-block", "l07block.tgab", TeskTest::ReadFile(aBroken + "truncated_block.tgab"),
       "Failed to load chapter 1: builddata/l07block.tgab: image 1 of [0-9]+ is damaged or cut short"},
      {"objects-cut-to-half", "l07objs.dat", aSeven.substr(0, aSeven.size() / 2),
       "Failed to load chapter 1: .*builddata/l07objs.dat"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mName);
    const std::string aDir = LinkedSet(std::string("chapter-data-") + c.mName);
    const std::string aFile = aDir + "/builddata/" + c.mFile;
    ASSERT_TRUE(fs::remove(aFile));
    if (c.mBytes) {
      ASSERT_TRUE(TeskTest::WriteFile(aFile, *c.mBytes));
    }
    const std::string aData = TeskTest::MakeTempDir(std::string("chapter-data-home-") + c.mName);
    setenv("TESK_RESOURCES_DIR", aDir.c_str(), 1);
    setenv("XDG_DATA_HOME", aData.c_str(), 1);
    EXPECT_EXIT(ShowChapterOne(), testing::ExitedWithCode(1), c.mError);
    const std::string aFolder = aData + "/Orvo Soft Games/GloamHollow/";
    EXPECT_FALSE(fs::exists(aFolder + "profile.prof"));
    EXPECT_FALSE(fs::exists(aFolder + "level.sav0"));
    EXPECT_EQ(TeskTest::ReadFile(aFolder + "Preferences.txt").find("isUsingCustomCursor"), std::string::npos);
  }
}

// Resuming chapter 2 with location 4's object file cut: the location is refused whole before the
// save is read, so the player's save is neither called damaged nor kept aside, and the profile
// and the save stay as they were, byte for byte.
TEST_F(ChapterDataProgram, ResumingWithACutLocationFileEndsWithItsErrorAndLeavesTheSaveAlone) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string aFour = TeskTest::ReadFile(kGeneratedSet + "/builddata/l04objs.dat");
  ASSERT_GT(aFour.size(), 27u);
  struct Case {
    const char* mName;
    std::string mBytes;  // in place of l04objs.dat
  };
  const Case kCases[] = {
      {"cut-to-half", aFour.substr(0, aFour.size() / 2)},
      {"cut-to-1-byte", aFour.substr(0, 1)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mName);
    const std::string aData = TeskTest::MakeTempDir(std::string("chapter-resume-home-") + c.mName);
    setenv("XDG_DATA_HOME", aData.c_str(), 1);
    setenv("TESK_RESOURCES_DIR", kGeneratedSet.c_str(), 1);
    EXPECT_EXIT(SaveChapterTwo(), testing::ExitedWithCode(0), "");
    const std::string aFolder = aData + "/Orvo Soft Games/GloamHollow/";
    const std::string aProfile = TeskTest::ReadFile(aFolder + "profile.prof");
    const std::string aSave = TeskTest::ReadFile(aFolder + "level.sav0");
    ASSERT_FALSE(aProfile.empty());
    ASSERT_FALSE(aSave.empty());
    const std::vector<std::string> aFiles = FilesIn(aFolder);

    const std::string aDir = LinkedSet(std::string("chapter-resume-") + c.mName);
    const std::string aFile = aDir + "/builddata/l04objs.dat";
    ASSERT_TRUE(fs::remove(aFile));
    ASSERT_TRUE(TeskTest::WriteFile(aFile, c.mBytes));
    setenv("TESK_RESOURCES_DIR", aDir.c_str(), 1);
    EXPECT_EXIT(ContinueSavedChapter(), testing::ExitedWithCode(1),
                "Failed to load chapter 2: .*builddata/l04objs.dat");
    EXPECT_EQ(TeskTest::ReadFile(aFolder + "profile.prof"), aProfile);
    EXPECT_EQ(TeskTest::ReadFile(aFolder + "level.sav0"), aSave);
    EXPECT_EQ(FilesIn(aFolder), aFiles);  // nothing kept aside, nothing added

    // With the files whole the same save is resumed as it is.
    setenv("TESK_RESOURCES_DIR", kGeneratedSet.c_str(), 1);
    EXPECT_EXIT(ContinueSavedChapter(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(TeskTest::ReadFile(aFolder + "level.sav0"), aSave);
    EXPECT_EQ(FilesIn(aFolder), aFiles);
  }
}

}  // namespace
