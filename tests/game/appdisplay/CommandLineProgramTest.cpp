// The game's command-line options as the README gives them, run through the game binary on the
// X display: plain -record and -play keep their demo in the data folder, a recording ended by a
// signal plays back to its end and stops, a played demo sweeps what dead writers of the
// preferences left, and a run that ends at start-up what dead writers of the preferences and the
// saves left, the screen saver takes three pointer moves sent through the X server and ends at the
// fourth, and -changedir works in the folder it names alone, or refuses one it cannot work in.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameScript.h"
#include "ProgramRig.h"
#include "ResourceSetWriter.h"
#include "game/shell/GameResourceSet.h"
#include "support/TestTemp.h"

namespace {

namespace fs = std::filesystem;
using ProgramTest::Between;
using ProgramTest::RunGameScript;
using ProgramTest::ScriptRun;

const char* const kFolderInData = "/Orvo Soft Games/GloamHollow/";

class CommandLineProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    if (std::system("xdotool version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    ASSERT_TRUE(fs::exists(std::string(TESK_TEST_BINARY_DIR) + "/../game"));
    mResources = TeskTest::MakeTempDir("cmdline-resources");
    std::string anError;
    ASSERT_TRUE(GameTest::WriteGameResources(mResources, &anError)) << anError;
    mData = TeskTest::MakeTempDir("cmdline-data");
  }

  // The game's environment: the resources folder, the data folder and no timed end.
  std::string Environment(const std::string& theResources) const {
    return "TESK_RESOURCES_DIR='" + theResources + "' XDG_DATA_HOME='" + mData + "'; unset TESK_RUN_SECONDS;";
  }

  std::string mResources;
  std::string mData;
};

TEST_F(CommandLineProgram, PlainRecordAndPlayKeepTheDemoInTheDataFolder) {
  const std::string aDemo = mData + kFolderInData + "teskapp.dmo";
  const ScriptRun aRecorded = RunGameScript(TeskTest::MakeTempDir("cmdline-record"), Environment(mResources),
                                            "TESK_RUN_SECONDS=2 $TIMEOUT \"$GAME\" -record\n");
  ASSERT_EQ(aRecorded.mStatus, 0) << aRecorded.mErrors;
  ASSERT_TRUE(fs::exists(aDemo)) << aRecorded.mErrors;
  const std::string anUpdates = Between(aRecorded.mErrors, "demo: recorded " + aDemo + ": ", " updates");
  ASSERT_FALSE(anUpdates.empty()) << aRecorded.mErrors;

  const ScriptRun aPlayed = RunGameScript(TeskTest::MakeTempDir("cmdline-play"), Environment(mResources),
                                          "$TIMEOUT \"$GAME\" -play\n");
  EXPECT_EQ(aPlayed.mStatus, 0) << aPlayed.mErrors;
  EXPECT_EQ(Between(aPlayed.mErrors, "demo: played " + aDemo + ": ", " updates"),
            anUpdates + " of " + anUpdates)
      << aPlayed.mErrors;
}

// A played demo writes no preferences, yet the temporary file a killed writer of them left is
// cleared at its start as at every run's; a live writer's stays.
TEST_F(CommandLineProgram, APlayedDemoSweepsThePreferencesTemporaryFileOfADeadWriter) {
  const std::string aFolder = mData + kFolderInData;
  const ScriptRun aRecorded =
      RunGameScript(TeskTest::MakeTempDir("cmdline-sweep-record"), Environment(mResources),
                    "TESK_RUN_SECONDS=1 $TIMEOUT \"$GAME\" -record\n");
  ASSERT_EQ(aRecorded.mStatus, 0) << aRecorded.mErrors;
  const pid_t aDead = fork();
  if (aDead == 0) _exit(0);
  ASSERT_GT(aDead, 0);
  waitpid(aDead, nullptr, 0);
  const std::string aDeadFile = aFolder + "Preferences.txt.tmp" + std::to_string(aDead);
  const std::string aLiveFile = aFolder + "Preferences.txt.tmp" + std::to_string(getpid());
  ASSERT_TRUE(TeskTest::WriteFile(aDeadFile, "half a preferences file"));
  ASSERT_TRUE(TeskTest::WriteFile(aLiveFile, "half a preferences file"));
  const std::string aPreferences = TeskTest::ReadFile(aFolder + "Preferences.txt");

  const ScriptRun aPlayed = RunGameScript(TeskTest::MakeTempDir("cmdline-sweep-play"),
                                          Environment(mResources), "$TIMEOUT \"$GAME\" -play\n");
  EXPECT_EQ(aPlayed.mStatus, 0) << aPlayed.mErrors;
  EXPECT_NE(aPlayed.mErrors.find("demo: played"), std::string::npos) << aPlayed.mErrors;
  EXPECT_FALSE(fs::exists(aDeadFile));
  EXPECT_TRUE(fs::exists(aLiveFile));
  // The playback wrote no preferences of its own.
  EXPECT_EQ(TeskTest::ReadFile(aFolder + "Preferences.txt"), aPreferences);
}

// A run that ends at start-up without writing anything (a demo to play that is missing or is no
// demo, a pipe that no one writes into among them, which is refused without waiting for a writer;
// a resources folder that does not exist) still clears what dead writers of the preferences, the
// profile and the saves left beside them, and leaves those files as they were.
TEST_F(CommandLineProgram, ARunEndedAtStartUpSweepsTheTemporaryFilesOfDeadWriters) {
  const std::string aFolder = mData + kFolderInData;
  const pid_t aDead = fork();
  if (aDead == 0) _exit(0);
  ASSERT_GT(aDead, 0);
  waitpid(aDead, nullptr, 0);
  const std::string aNoDemo = TeskTest::MakeTempDir("cmdline-early-demo") + "/notademo.dmo";
  ASSERT_TRUE(TeskTest::WriteFile(aNoDemo, "not a demo"));
  // No one ever writes into it: a reader that waited for a writer would hold the start for ever.
  const std::string aPipe = TeskTest::MakeTempDir("cmdline-early-pipe") + "/pipe.dmo";
  ASSERT_EQ(mkfifo(aPipe.c_str(), 0600), 0);
  struct Case {
    const char* mName;
    std::string mOptions;
    int mStatus;
    std::string mSaid;
  };
  const Case kCases[] = {
      {"a missing demo", "-play", 0, "Demo file not found: " + aFolder + "teskapp.dmo"},
      {"a file that is no demo", "-play -demofile='" + aNoDemo + "'", 0, "Invalid demo file: " + aNoDemo},
      {"a pipe with no writer", "-play -demofile='" + aPipe + "'", 0,
       "Invalid demo file: " + aPipe + ": it is a pipe, not a regular file"},
      {"no such resources folder", "-changedir='" + mData + "/absent'", 1,
       "Cannot work in the resources folder " + mData + "/absent"},
  };
  const char* const kFiles[] = {"Preferences.txt", "profile.prof", "level.sav0", "level.sav3"};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mName);
    fs::remove_all(mData);
    fs::create_directories(aFolder);
    for (const char* aFile : kFiles) {
      ASSERT_TRUE(TeskTest::WriteFile(aFolder + aFile, std::string("the player's ") + aFile));
      ASSERT_TRUE(TeskTest::WriteFile(aFolder + aFile + ".tmp" + std::to_string(aDead), "half a file"));
    }
    const ScriptRun aRun = RunGameScript(TeskTest::MakeTempDir("cmdline-early"), Environment(mResources),
                                         "$TIMEOUT \"$GAME\" " + c.mOptions + "\n");
    EXPECT_EQ(aRun.mStatus, c.mStatus) << aRun.mErrors;
    EXPECT_NE(aRun.mErrors.find(c.mSaid), std::string::npos) << aRun.mErrors;
    for (const char* aFile : kFiles) {
      EXPECT_FALSE(fs::exists(aFolder + aFile + ".tmp" + std::to_string(aDead))) << aFile;
      EXPECT_EQ(TeskTest::ReadFile(aFolder + aFile), std::string("the player's ") + aFile);
    }
  }
}

// A recording ended by Control+C or by a termination signal (a quit request, not a closed
// window) plays back to the update where it ended, takes every command and ends by itself.
TEST_F(CommandLineProgram, ARecordingEndedByASignalPlaysBackToItsEndAndStops) {
  const std::string aDemo = mData + kFolderInData + "teskapp.dmo";
  for (const char* aSignal : {"INT", "TERM"}) {
    SCOPED_TRACE(aSignal);
    // Job control keeps Control+C's signal for the game, which a script's background job ignores.
    const ScriptRun aRecorded = RunGameScript(
        TeskTest::MakeTempDir("cmdline-signal-record"), Environment(mResources),
        "set -m\n"
        "$TIMEOUT \"$GAME\" -record &\n"
        "aGame=$!\n"
        "aWindow=$($TIMEOUT xdotool search --sync --onlyvisible --name 'Gloam Hollow' | head -n1)\n"
        "xdotool sleep 0.8 mousemove --window $aWindow 400 300 sleep 0.2 click 1 sleep 0.3\n"
        "pkill -" +
            std::string(aSignal) +
            " -P $aGame -x game\n"
            "wait $aGame\n");
    ASSERT_EQ(aRecorded.mStatus, 0) << aRecorded.mErrors;
    ASSERT_FALSE(Between(aRecorded.mErrors, "demo: recorded " + aDemo + ": ", " updates").empty())
        << aRecorded.mErrors;

    const ScriptRun aPlayed = RunGameScript(TeskTest::MakeTempDir("cmdline-signal-play"),
                                            Environment(mResources), "$TIMEOUT \"$GAME\" -play\n");
    EXPECT_EQ(aPlayed.mStatus, 0) << aPlayed.mErrors;  // not stopped by the timeout
    TeskTest::ExpectPlayedToItsEnd(aRecorded.mErrors, aPlayed.mErrors, aDemo);
  }
}

TEST_F(CommandLineProgram, TheScreenSaverTakesThreePointerMovesAndEndsAtTheFourth) {
  // The pointer starts on a spot of its own; each move goes somewhere new on the full screen.
  const ScriptRun aRun =
      RunGameScript(TeskTest::MakeTempDir("cmdline-saver"), Environment(mResources),
                    "xdotool mousemove 40 40\n"
                    "$TIMEOUT \"$GAME\" -screensaver &\n"
                    "aGame=$!\n"
                    "$TIMEOUT xdotool search --sync --onlyvisible --name 'Gloam Hollow' >/dev/null\n"
                    "sleep 1.5\n"
                    "for aSpot in '200 150' '300 250' '400 350'; do\n"
                    "  xdotool mousemove $aSpot; sleep 0.3\n"
                    "done\n"
                    "sleep 1\n"
                    "if kill -0 $aGame 2>/dev/null; then echo 'open after three moves' >&2; fi\n"
                    "xdotool mousemove 500 450\n"
                    "wait $aGame\n");
  EXPECT_NE(aRun.mErrors.find("open after three moves"), std::string::npos) << aRun.mErrors;
  // Ended by the fourth move, not by the timeout (status 124).
  EXPECT_EQ(aRun.mStatus, 0) << aRun.mErrors;
}

TEST_F(CommandLineProgram, ChangeDirWorksInTheNamedFolderAloneOrRefusesIt) {
  // The folder the program would use by itself holds an archive of the whole set; the folder
  // named holds the same files but one, and no archive.
  std::string anError;
  ASSERT_TRUE(TeskTools::WriteResourcePak(mResources, mResources + "/main.pak", &anError)) << anError;
  const std::string aNamed = TeskTest::MakeTempDir("cmdline-named");
  ASSERT_TRUE(GameTest::WriteGameResources(aNamed, &anError)) << anError;
  ASSERT_TRUE(fs::remove(aNamed + "/sounds/SFX_COIN.wav"));
  const std::string aWithArchive = TeskTest::MakeTempDir("cmdline-archive");
  fs::copy(mResources, aWithArchive, fs::copy_options::recursive);
  // The texts too are the named folder's: read at construction from the program's own folder,
  // whose table is whole, they are read again from the folder named.
  const std::string aNoTexts = TeskTest::MakeTempDir("cmdline-notexts");
  fs::copy(aWithArchive, aNoTexts, fs::copy_options::recursive);
  ASSERT_TRUE(fs::remove(aNoTexts + "/str.str"));
  // And the other way round: the program's own folder holds a table cut short, which a folder
  // named alone decides about.
  const std::string aCutTexts = TeskTest::MakeTempDir("cmdline-cuttexts");
  ASSERT_TRUE(GameTest::WriteGameResources(aCutTexts, &anError)) << anError;
  const std::string aTable = TeskTest::ReadFile(aCutTexts + "/str.str");
  ASSERT_TRUE(TeskTest::WriteFile(aCutTexts + "/str.str", aTable.substr(0, aTable.size() / 2)));
  struct Case {
    const char* mName;
    std::string mFolder;  // empty: no -changedir
    int mStatus;
    std::string mSaid;  // empty: nothing about the folder is said
    std::string mOwn;   // the program's own resources folder; empty: the whole one
  };
  const Case kCases[] = {
      // The coin sound is not taken from the other folder's archive: start-up stops without it.
      {"no archive", aNamed, 1,
       "-changedir: " + aNamed + " holds no main.pak; its own files are read, with no archive", ""},
      {"its own archive", aWithArchive, 0, "", ""},
      {"its own archive, no string table", aNoTexts, 1,
       "Failed to load string table: str.str (neither it nor _ENGLISH_str.str can be opened)", ""},
      {"its own archive, the program's table cut", aWithArchive, 0, "", aCutTexts},
      {"no -changedir, the program's table cut", "", 1, "Failed to load string table: str.str (it ",
       aCutTexts},
      {"no such folder", aNamed + "/absent", 1,
       "Cannot work in the resources folder " + aNamed + "/absent: No such file or directory", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mName);
    fs::remove_all(mData);
    const std::string anOption = c.mFolder.empty() ? "" : " -changedir='" + c.mFolder + "'";
    const ScriptRun aRun = RunGameScript(TeskTest::MakeTempDir("cmdline-changedir"),
                                         Environment(c.mOwn.empty() ? mResources : c.mOwn),
                                         "TESK_RUN_SECONDS=1 $TIMEOUT \"$GAME\"" + anOption + "\n");
    EXPECT_EQ(aRun.mStatus, c.mStatus) << aRun.mErrors;
    if (c.mSaid.empty()) {
      EXPECT_EQ(aRun.mErrors.find("-changedir"), std::string::npos) << aRun.mErrors;
      EXPECT_EQ(aRun.mErrors.find("resources folder"), std::string::npos) << aRun.mErrors;
      EXPECT_EQ(aRun.mErrors.find("Failed to load string table"), std::string::npos) << aRun.mErrors;
      // Nor is a table the run does not use spoken of.
      EXPECT_EQ(aRun.mErrors.find("string table:"), std::string::npos) << aRun.mErrors;
    } else {
      EXPECT_NE(aRun.mErrors.find(c.mSaid), std::string::npos) << aRun.mErrors;
    }
    if (c.mFolder == aNamed) {
      EXPECT_NE(aRun.mErrors.find("Failed to load sound: sounds/SFX_COIN"), std::string::npos)
          << aRun.mErrors;
    }
    if (c.mStatus != 0 && c.mFolder != aNamed) {
      // Refused before anything is kept: not even the preferences.
      EXPECT_FALSE(fs::exists(mData + kFolderInData + "Preferences.txt")) << aRun.mErrors;
    }
  }
}

}  // namespace
