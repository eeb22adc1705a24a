// The game binary records a demo of a run played through the X server (clicks, keys, the
// timed close) and plays it back through its own entry: the playback takes every command of
// the recording, ends by itself at the same update and leaves the same files behind. Damaged
// copies of such a recording are refused before their run, or their run ends by itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "GameScript.h"
#include "ProgramRig.h"
#include "game/shell/GameResourceSet.h"
#include "support/DemoFixture.h"
#include "support/TestTemp.h"

namespace {

namespace fs = std::filesystem;

const std::string kGame = std::string(TESK_TEST_BINARY_DIR) + "/../game";

using ProgramTest::Between;
using ProgramTest::RunGameScript;
using ProgramTest::ScriptRun;

// A fresh resource set and data folder for the game binary, and its environment.
struct GameFolders {
  GameFolders() {
    std::string anError;
    EXPECT_TRUE(GameTest::WriteGameResources(mResources, &anError)) << anError;
  }
  const std::string mResources = TeskTest::MakeTempDir("demo-resources");
  const std::string mData = TeskTest::MakeTempDir("demo-data");
  const std::string mFolder = mData + "/Orvo Soft Games/GloamHollow/";
  const std::string mEnvironment = "TESK_RESOURCES_DIR='" + mResources + "' XDG_DATA_HOME='" + mData + "'";
};

// The game runs four seconds while the pointer moves and clicks and keys are typed into its
// window, then closes itself; the run is recorded as the numbered demo teskapp1.dmo.
ScriptRun RecordARun(const GameFolders& theFolders) {
  return RunGameScript(
      TeskTest::MakeTempDir("demo-record"), theFolders.mEnvironment + " TESK_RUN_SECONDS=4",
      "$TIMEOUT \"$GAME\" -recnum &\n"
      "aGame=$!\n"
      "aWindow=$($TIMEOUT xdotool search --sync --onlyvisible --name 'Gloam Hollow' | head -n1)\n"
      "if [ -n \"$aWindow\" ]; then\n"
      "  xdotool sleep 0.8 mousemove --window $aWindow 400 300 sleep 0.2 click 1 "
      "sleep 0.3 type --delay 60 ab\n"
      "  xdotool sleep 0.3 mousemove --window $aWindow 120 500 sleep 0.2 click 1 "
      "sleep 0.2 mousemove --window $aWindow 700 80\n"
      "fi\n"
      "wait $aGame\n");
}

bool HasTools() {
  return std::getenv("DISPLAY") != nullptr && std::system("xdotool version >/dev/null 2>&1") == 0;
}

TEST(GameDemo, ARecordedRunOfTheGamePlaysBackToTheSameUpdate) {
  if (!HasTools()) GTEST_SKIP() << "no display or no xdotool";
  ASSERT_TRUE(fs::exists(kGame));
  const GameFolders aFolders;
  const std::string& aFolder = aFolders.mFolder;
  const ScriptRun aRecorded = RecordARun(aFolders);
  ASSERT_EQ(aRecorded.mStatus, 0) << aRecorded.mErrors;
  const std::string aFile = aFolder + "teskapp1.dmo";
  ASSERT_TRUE(fs::exists(aFile)) << aRecorded.mErrors;
  const std::string anUpdates = Between(aRecorded.mErrors, "demo: recorded " + aFile + ": ", " updates");
  const std::string aCommands = Between(aRecorded.mErrors, " updates, ", " commands");
  ASSERT_FALSE(anUpdates.empty()) << aRecorded.mErrors;
  // The inputs reached the game: a recording of nothing but its timing and preferences is short.
  EXPECT_GT(std::stoi(aCommands), 30) << aRecorded.mErrors;
  const bool aProfileAfterRecording = fs::exists(aFolder + "profile.prof");
  fs::remove(aFolder + "profile.prof");

  // Played: no timed end; the recording's close ends it.
  const ScriptRun aPlayed = RunGameScript(TeskTest::MakeTempDir("demo-play"), aFolders.mEnvironment,
                                          "$TIMEOUT \"$GAME\" -playnum=1\n");
  EXPECT_EQ(aPlayed.mStatus, 0) << aPlayed.mErrors;
  TeskTest::ExpectPlayedToItsEnd(aRecorded.mErrors, aPlayed.mErrors, aFile);
  EXPECT_EQ(fs::exists(aFolder + "profile.prof"), aProfileAfterRecording);
}

// A damaged demo never runs on for ever. Cut short, or with commands that cannot be read, it is
// refused before the run starts, the file named; whole but leaving its recording on replay, the
// run is the player's from there and TESK_RUN_SECONDS ends it.
TEST(GameDemo, ADamagedDemoIsRefusedOrItsReplayHandsTheRunToThePlayer) {
  if (!HasTools()) GTEST_SKIP() << "no display or no xdotool";
  ASSERT_TRUE(fs::exists(kGame));
  const GameFolders aFolders;
  const ScriptRun aRecorded = RecordARun(aFolders);
  ASSERT_EQ(aRecorded.mStatus, 0) << aRecorded.mErrors;
  const std::string aWhole = TeskTest::ReadFile(aFolders.mFolder + "teskapp1.dmo");
  const size_t aStream = TeskTest::DemoStreamStart(aWhole);
  ASSERT_GT(aStream, 0u);
  ASSERT_GT(aWhole.size(), aStream + 40) << aRecorded.mErrors;
  const std::string aScratch = TeskTest::MakeTempDir("demo-damaged");
  auto Play = [&](const std::string& theName, const std::string& theBytes) {
    EXPECT_TRUE(TeskTest::WriteFile(aScratch + "/" + theName, theBytes));
    return RunGameScript(TeskTest::MakeTempDir("demo-damaged-play"),
                         aFolders.mEnvironment + " TESK_RUN_SECONDS=2",
                         "$TIMEOUT \"$GAME\" -play -demofile='" + aScratch + "/" + theName + "'\n");
  };
  auto Flipped = [&aWhole](size_t theByte, int theBit) {
    std::string aBytes = aWhole;
    aBytes[theByte] = static_cast<char>(aBytes[theByte] ^ (1 << theBit));
    return aBytes;
  };

  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case kRefused[] = {
      {"cut-half.dmo", aWhole.substr(0, aWhole.size() / 2)},
      {"max-at-32.dmo", aWhole.substr(0, 32) + std::string("\xFF\xFF\xFF\x7F", 4) + aWhole.substr(36)},
      {"length-flipped.dmo", Flipped(aStream - 4, 0)},
      // The first command of every recording is the display's, long number 23, at update 0.
      {"first-number-flipped.dmo", Flipped(aStream, 5)},
      {"first-ticks-flipped.dmo", Flipped(aStream, 0)},
  };
  for (const Case& c : kRefused) {
    SCOPED_TRACE(c.name);
    const ScriptRun aPlayed = Play(c.name, c.bytes);
    EXPECT_EQ(aPlayed.mStatus, 0) << aPlayed.mErrors;
    EXPECT_NE(aPlayed.mErrors.find("Invalid demo file: " + aScratch + "/" + c.name + ": "), std::string::npos)
        << aPlayed.mErrors;
    EXPECT_EQ(aPlayed.mErrors.find("demo: played"), std::string::npos) << aPlayed.mErrors;
  }

  // Whatever a few flipped bits make of it, the demo is refused or its run ends by itself.
  std::mt19937 aRandom(20240611);
  for (int i = 0; i < 6; ++i) {
    std::string aBytes = aWhole;
    for (int aFlip = 0; aFlip < 3; ++aFlip) {
      const size_t aBit = aStream * 8 + aRandom() % ((aWhole.size() - aStream) * 8);
      aBytes[aBit / 8] = static_cast<char>(aBytes[aBit / 8] ^ (1 << (aBit % 8)));
    }
    const std::string aName = "flipped-" + std::to_string(i) + ".dmo";
    SCOPED_TRACE(aName);
    const ScriptRun aPlayed = Play(aName, aBytes);
    EXPECT_EQ(aPlayed.mStatus, 0) << aPlayed.mErrors;
    const bool isRefused =
        aPlayed.mErrors.find("Invalid demo file: " + aScratch + "/" + aName) != std::string::npos;
    const bool isPlayed = aPlayed.mErrors.find("demo: played " + aScratch + "/" + aName) != std::string::npos;
    EXPECT_TRUE(isRefused != isPlayed) << aPlayed.mErrors;
  }

  // Whole, with a preference write the run never makes put in two and a half seconds into it
  // (past the two of TESK_RUN_SECONDS): the replay leaves there, and the timed end closes the
  // run two seconds later.
  int aLeftAt = 0;
  const std::string aLeaving = TeskTest::WithPreferenceWriteBefore(aWhole, 250, &aLeftAt);
  ASSERT_FALSE(aLeaving.empty());
  const std::string aFile = aScratch + "/leaving.dmo";
  const ScriptRun aPlayed = Play("leaving.dmo", aLeaving);
  EXPECT_EQ(aPlayed.mStatus, 0) << aPlayed.mErrors;
  EXPECT_NE(aPlayed.mErrors.find("the replay left the recording at update " + std::to_string(aLeftAt)),
            std::string::npos)
      << aPlayed.mErrors;
  const std::string aRecordedUpdates =
      Between(aRecorded.mErrors, "demo: recorded " + aFolders.mFolder + "teskapp1.dmo: ", " updates");
  EXPECT_EQ(Between(aPlayed.mErrors, "demo: played " + aFile + ": ", " updates"),
            std::to_string(aLeftAt) + " of " + aRecordedUpdates)
      << aPlayed.mErrors;
  const std::string aWentOn = Between(aPlayed.mErrors, "; the player went on to update ", "\n");
  ASSERT_FALSE(aWentOn.empty()) << aPlayed.mErrors;
  // Two seconds of the player's own updates, a hundred a second on a machine that keeps up;
  // timed from the run's start, the end would have come at once.
  EXPECT_GE(std::stoi(aWentOn) - aLeftAt, 100) << aPlayed.mErrors;
}

}  // namespace
