// The game on a data folder whose disk fills up while it runs, on a real (virtual) X display with
// the generated asset set: a save that finds no room is reported to the player, and the saved game
// on disk is as it was, nothing of the failed save left there; once there is room again, the same
// save goes through. So it goes on a full tmpfs, in this process, and for a player who is not
// root, who can mount nothing, under a file size limit, in a process of their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "LocationFixtures.h"
#include "ProgramRig.h"
#include "framework/appdisplay/ChildProgram.h"
#include "game/play/LevelData.h"
#include "game/shell/GameApp.h"
#include "support/FullDisk.h"
#include "support/StderrPipe.h"
#include "support/UnprivilegedUser.h"

namespace {

using ProgramTest::FilesIn;
using Tesk::GameApp;

// The status file in which the player's process says on what it saved.
constexpr const char* k_statusVariable = "TESK_FULL_DISK_STATUS";

class FullDiskProgram : public ProgramTest::ProgramRig {
 protected:
  FullDiskProgram()
      : ProgramRig("/builddata/l06objs.dat", "full-disk-program", ProgramTest::Needs::kWindow) {}

  // A chapter saved on the data folder's disk, then a save of more progress once the disk is full,
  // then once it has room again. What the disk was.
  std::string SaveOnAFullDisk() {
    TeskTest::FullDisk aDisk(mData);
    const std::string aFolder = mData + "/Orvo Soft Games/GloamHollow";
    GameApp* anApp = StartGameOnChapter(2, 21);
    EXPECT_TRUE(anApp->saveGame(false, true)) << "no room for the first save";
    const std::map<std::string, std::string> aSaved = FilesIn(aFolder);
    EXPECT_EQ(aSaved.count("level.sav0"), 1u);

    EXPECT_TRUE(aDisk.Fill()) << aDisk.Way() << ": a byte can still be written in " << mData;
    TeskTools::FindWholeEntry(*anApp->getLevelData()->getLocationData(6), 0);
    std::string anErrors;
    {
      TeskTest::StderrPipe aStderr;
      EXPECT_FALSE(anApp->saveGame(false, true)) << aDisk.Way();
      // The game's preferences find no room either, and say so.
      EXPECT_FALSE(anApp->RegistryWriteInteger("MusicVolume", 40)) << aDisk.Way();
      anErrors = aStderr.Text();
    }
    EXPECT_NE(anErrors.find("preferences: " + aFolder + "/Preferences.txt cannot be written ("),
              std::string::npos)
        << aDisk.Way() << ": " << anErrors;
    EXPECT_NE(anErrors.find("alert: Not saved\nYour progress could not be saved in\n" + aFolder +
                            "/\nWhat was saved before is kept."),
              std::string::npos)
        << aDisk.Way() << ": " << anErrors;
    // Nothing written over, nothing half-written beside it.
    EXPECT_EQ(FilesIn(aFolder), aSaved) << aDisk.Way();

    aDisk.Free();
    EXPECT_TRUE(anApp->saveGame(false, true)) << "no room once the disk was freed";
    EXPECT_NE(FilesIn(aFolder)["level.sav0"], aSaved.at("level.sav0"));
    EndGame(anApp);
    return aDisk.Way();
  }
};

TEST_F(FullDiskProgram, ASaveThatFindsNoRoomIsReportedAndLeavesTheSavedGameAsItWas) { SaveOnAFullDisk(); }

TEST_F(FullDiskProgram, SoItIsForAPlayerWhoIsNotRootUnderAFileSizeLimit) {
  TeskTest::UnprivilegedUser aPlayer;
  ASSERT_EQ(aPlayer.Error(), "");
  const std::string aSet = aPlayer.Readable(TESK_DEFAULT_RESOURCES_DIR);
  ASSERT_EQ(aPlayer.Error(), "");
  const std::string aStatus = aPlayer.Home() + "/status";
  ChildProgram::Run aRun;
  aRun.Start("FullDiskChild.*", {{k_statusVariable, aStatus}, {ProgramTest::k_playersSetVariable, aSet}},
             &aPlayer);
  EXPECT_TRUE(aRun.Ended()) << "the player's run failed (its output is above)";
  EXPECT_EQ(
      ChildProgram::FindLine(aStatus, "saved", 0),
      "saved as uid " + std::to_string(aPlayer.Uid()) + " on x11, on " + TeskTest::FullDisk::k_fileSizeLimit)
      << "the player's run did not play on the X display " << std::getenv("DISPLAY");
}

class FullDiskChild : public FullDiskProgram {};

// Not a test of its own: the player's run of the test above, in the process that became them.
TEST_F(FullDiskChild, SavesAsThePlayerWhoStartedIt) {
  const char* aStatus = std::getenv(k_statusVariable);
  if (aStatus == nullptr) GTEST_SKIP() << "started by the test of a player who is not root";
  const std::string aWay = SaveOnAFullDisk();
  ChildProgram::Note(aStatus, "saved as " + ProgramTest::UserAndDisplay() + ", on " + aWay);
}

}  // namespace
