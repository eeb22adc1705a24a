// The story screenshot tool (tools/story_screenshots.cpp) run by a user on the data folder the game
// keeps their players in: four players, the one in use saved and quit in a location of chapter 5.
// Run once with XDG_DATA_HOME naming that folder and once with it unset and the folder the default
// under HOME, each run ends with status 0 and names the folder that now holds its screenshots, as
// many as the other's and numbered on from them and from the user's own (one of them numbered with
// the largest int); every file the folder held is byte for byte as it
// was, and nothing of the run is left in the temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "ProgramRig.h"
#include "core/Common.h"
#include "game/shell/ProfileData.h"
#include "support/TestTemp.h"
#include "support/Waits.h"

extern "C" const char* __lsan_default_suppressions();

namespace {

namespace fs = std::filesystem;
using ProgramTest::Between;
using ProgramTest::CommandOutput;
using ProgramTest::FilesIn;

const std::string kTools = std::string(TESK_TEST_BINARY_DIR) + "/../tools/";

class StoryScreenshotsProgram : public ProgramTest::ProgramRig {
 protected:
  StoryScreenshotsProgram()
      : ProgramRig("/properties/resources.xml", "story-screenshots-home", ProgramTest::Needs::kDisplayOnly) {}

  void SetUp() override {
    ProgramRig::SetUp();
    mScratch = TeskTest::MakeTempDir("story-screenshots-run");
    TeskTest::WriteFile(mScratch + "/lsan.supp", __lsan_default_suppressions());
  }

  // theCommand run with theEnvironment ("-u NAME" first, then "NAME=value" ...) and the tools' own, its
  // standard error added to Errors(); its standard output, then "status N" with its exit status.
  std::string Run(const std::string& theEnvironment, const std::string& theCommand) {
    return CommandOutput("env " + theEnvironment +
                         " DBUS_SESSION_BUS_ADDRESS=disabled LSAN_OPTIONS=suppressions='" + mScratch +
                         "/lsan.supp' " + TeskTest::TimeoutPrefix() + theCommand + " 2>>'" + mScratch +
                         "/stderr.txt'; echo status $?");
  }
  std::string Errors() const { return TeskTest::ReadFile(mScratch + "/stderr.txt"); }

  std::string mScratch;
};

// The folder's files less the screenshots the tool puts there.
std::map<std::string, std::string> PlayersFiles(const std::string& theFolder) {
  std::map<std::string, std::string> aFiles = FilesIn(theFolder);
  for (auto it = aFiles.begin(); it != aFiles.end();)
    it = it->first.rfind("_screenshots", 0) == 0 ? aFiles.erase(it) : std::next(it);
  return aFiles;
}

// The files that differ between theBefore and theAfter, each with what it became; empty when none.
std::string Changes(const std::map<std::string, std::string>& theBefore,
                    const std::map<std::string, std::string>& theAfter) {
  std::map<std::string, std::string> aBoth = theBefore;
  aBoth.insert(theAfter.begin(), theAfter.end());
  std::string aChanges;
  for (const auto& anEntry : aBoth) {
    const auto aWas = theBefore.find(anEntry.first), anIs = theAfter.find(anEntry.first);
    const std::string aWasText = aWas != theBefore.end() ? aWas->second : "(none)";
    const std::string anIsText = anIs != theAfter.end() ? anIs->second : "(none)";
    if (aWasText != anIsText) aChanges += anEntry.first + ": " + aWasText + " -> " + anIsText + "\n";
  }
  return aChanges;
}

TEST_F(StoryScreenshotsProgram, RunsOnAPlayersFolderTakeTheirScreenshotsAndLeaveEveryFileAsItWas) {
  ASSERT_TRUE(fs::exists(kTools + "story_screenshots"));
  const std::string aHome = mData;
  const std::string aData = aHome + "/.local/share";
  const std::string aGameFolder = aData + "/Orvo Soft Games/GloamHollow/";
  const std::string aTemp = mScratch + "/tmp";
  fs::create_directories(aData);
  fs::create_directories(aTemp);

  // The game's own files: "Player" saved and quit in a location of chapter 5 by the scripted player,
  // then three more players as the game writes them.
  const std::string aPlayed = Run("XDG_DATA_HOME='" + aData + "'",
                                  "'" + kTools + "playthrough' record '" + mScratch + "/c5.dmo' '" +
                                      mScratch + "/c5.log' --until=end --quit=location:5 >/dev/null");
  ASSERT_NE(aPlayed.find("status 0"), std::string::npos) << Errors();
  const std::string anOldFolder = Tesk::GetAppDataFolder();
  Tesk::SetAppDataFolder(aGameFolder);
  {
    Tesk::ProfileData aPlayers;
    ASSERT_TRUE(aPlayers.loadProfile());
    ASSERT_EQ(aPlayers.getLevelOn(), 5);
    ASSERT_TRUE(aPlayers.getHasSaveFile());
    for (const wchar_t* aName : {L"Bea", L"Cyd", L"Dov"}) {
      aPlayers.setProfileUsing(aPlayers.getNextAvailableProfile());
      aPlayers.setProfileName(aName);
      aPlayers.startNewGame(1);
    }
    aPlayers.setProfileUsing(0);
    ASSERT_EQ(aPlayers.getTotalProfilesLoaded(), 4);
    ASSERT_TRUE(aPlayers.saveProfile());
  }
  Tesk::SetAppDataFolder(anOldFolder);
  const std::map<std::string, std::string> aBefore = PlayersFiles(aData);
  ASSERT_EQ(aBefore.count("Orvo Soft Games/GloamHollow/level.sav0"), 1u);

  struct Way {
    const char* mName;
    std::string mEnvironment;
  };
  const Way kWays[] = {{"XDG_DATA_HOME", "XDG_DATA_HOME='" + aData + "'"}, {"HOME", "-u XDG_DATA_HOME"}};
  // The user's own screenshots: the first run numbers on from theirs, and the second from its own
  // last beside one numbered with the largest int, where one past the largest would wrap.
  const std::string aShotsFolder = aData + "/_screenshots/";
  fs::create_directories(aShotsFolder);
  ASSERT_TRUE(TeskTest::WriteFile(aShotsFolder + "image5.png", "mine"));
  const std::string aPlanted = aShotsFolder + "image2147483647.png";
  int aNext = 6;
  std::string aCount;
  for (const Way& w : kWays) {
    SCOPED_TRACE(w.mName);
    if (aNext > 6) {
      ASSERT_TRUE(TeskTest::WriteFile(aPlanted, ""));
    }
    const std::string anOutput = Run(w.mEnvironment + " HOME='" + aHome + "' TMPDIR='" + aTemp + "'",
                                     "'" + kTools + "story_screenshots'");
    ASSERT_NE(anOutput.find("status 0"), std::string::npos) << anOutput << Errors();
    // "screenshots in FOLDER: imageA.png to imageB.png (N)"
    EXPECT_EQ(Between(anOutput, "screenshots in ", ": image"), aData + "/_screenshots/") << anOutput;
    const int aFirst = std::atoi(Between(anOutput, ": image", ".png to").c_str());
    const int aLast = std::atoi(Between(anOutput, ".png to image", ".png (").c_str());
    EXPECT_EQ(aFirst, aNext) << anOutput;
    EXPECT_GE(aLast, aFirst) << anOutput;
    const std::string aTaken = Between(anOutput, ".png (", ")");
    EXPECT_EQ(aTaken, std::to_string(aLast - aFirst + 1));
    if (aCount.empty()) aCount = aTaken;
    EXPECT_EQ(aTaken, aCount) << "as many screenshots as the first run";
    for (int i = aFirst; i <= aLast; ++i)
      EXPECT_EQ(TeskTest::ReadFile(aData + "/_screenshots/image" + std::to_string(i) + ".png").substr(0, 4),
                "\x89PNG")
          << i;
    aNext = aLast + 1;
    EXPECT_EQ(Changes(aBefore, PlayersFiles(aData)), "");
    EXPECT_TRUE(fs::is_empty(aTemp)) << "the run's scratch folder is left";
  }
  EXPECT_EQ(TeskTest::ReadFile(aShotsFolder + "image5.png"), "mine");
  EXPECT_TRUE(fs::exists(aPlanted) && fs::file_size(aPlanted) == 0);
  for (const auto& anEntry : fs::directory_iterator(aShotsFolder))
    EXPECT_EQ(anEntry.path().filename().string().find('-'), std::string::npos) << anEntry.path();
}

}  // namespace
