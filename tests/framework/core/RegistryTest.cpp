/*
 * Tests Registry, which keeps registry-style values through CFPreferences in a text file chosen
 * with CFPreferencesSetStorePath. The fixture points the store at a fresh temporary folder for
 * each test; Reopen sets the same path again to drop what this process has cached, and InChild
 * forks so that a value is checked as a later process finds it in the file. The file holds one
 * value per line: key path, tab, name, tab, then the value's bytes in hex. The tests cover
 * key-path splitting, failed reads that leave outputs alone, unwritable, read-only and unreadable
 * stores, damaged files kept aside under numbered names, and recording and replay of registry
 * calls through StreamDemo.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "core/Registry.h"
#include "platform/corefoundation/CFPreferences.h"
#include "platform/corefoundation/PreferencesFile.h"
#include "support/FullDisk.h"
#include "support/StderrPipe.h"
#include "support/TestTemp.h"

using namespace Tesk;

namespace {

class RegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    mFolder = TeskTest::MakeTempDir("registry");
    mPath = mFolder + "/data/Preferences.txt";
    // The data folder does not exist yet; a write creates it along with the file.
    CFPreferencesSetStorePath(mPath);
  }
  // An empty path so that no later test uses this folder.
  void TearDown() override { CFPreferencesSetStorePath(""); }

  // Forgets what this process has cached, as a new process would.
  void Reopen() { CFPreferencesSetStorePath(mPath); }

  // Runs theBody in a child process; returns its wait status.
  template <typename Body>
  int InChild(Body theBody) {
    // The child sets the store path itself, so it starts from the file rather than from the
    // parent's cache copied by fork. _exit ends the child without running the parent's test
    // teardown, giving status 0 when the body returns true and 1 otherwise.
    pid_t aChild = fork();
    if (aChild == 0) {
      CFPreferencesSetStorePath(mPath);
      _exit(theBody() ? 0 : 1);
    }
    int aStatus = 0;
    // The raw wait status; the tests read it with WIFEXITED or WIFSIGNALED.
    waitpid(aChild, &aStatus, 0);
    return aStatus;
  }

  std::string mFolder;
  std::string mPath;
  std::string mRegKey = "VespersCodexGloamHollow";
  // Registry takes a pointer to mRegKey, so mRegKey must stay declared above it to be built first.
  Registry mRegistry{&mRegKey, nullptr};
};

}  // namespace

// GetKeyPath puts "SOFTWARE\" in front, drops a trailing slash or backslash from the registry key,
// and moves every part of the value name before its last backslash into the key path: key "K" with
// "a\b\c" gives "SOFTWARE\K\a\b" and the name "c".
TEST(RegistryKeyPath, Table) {
  struct Case {
    const char* regKey;
    const char* valueName;
    const char* keyPath;
    const char* name;
  };
  const Case kCases[] = {
      {"A/", "X", "SOFTWARE\\A", "X"},
      {"A\\", "X", "SOFTWARE\\A", "X"},
      {"VespersCodexGloamHollow", "Test3D\\RuntimeError", "SOFTWARE\\VespersCodexGloamHollow\\Test3D",
       "RuntimeError"},
      {"K", "a\\b\\c", "SOFTWARE\\K\\a\\b", "c"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.valueName);
    std::string aKeyPath, aName;
    Registry::GetKeyPath(c.regKey, c.valueName, &aKeyPath, &aName);
    EXPECT_EQ(aKeyPath, c.keyPath);
    EXPECT_EQ(aName, c.name);
  }
}

// Values are kept as raw bytes: 50 is 0x32, stored as the four bytes 32 00 00 00, and "no GL" as
// its five characters with no terminator.
TEST_F(RegistryTest, IntegersBooleansAndStringsAreRawBytes) {
  EXPECT_TRUE(mRegistry.RegistryWriteInteger("MusicVolume", 50));
  EXPECT_TRUE(mRegistry.RegistryWriteBoolean("WaitForVSync", true));
  EXPECT_TRUE(mRegistry.RegistryWriteString("Test3D\\RuntimeError", "no GL"));
  Reopen();
  int anInt = 0;
  bool aBool = false;
  EXPECT_TRUE(mRegistry.RegistryReadInteger("MusicVolume", &anInt));
  EXPECT_EQ(anInt, 50);
  EXPECT_TRUE(mRegistry.RegistryReadBoolean("WaitForVSync", &aBool));
  EXPECT_TRUE(aBool);
  uint8_t aText[16] = {};
  // Passed in as the buffer size; on success it comes back as the bytes read, 5 here.
  uint32_t aLength = sizeof(aText);
  uint32_t aType = REG_SZ;
  EXPECT_TRUE(mRegistry.RegistryRead("Test3D\\RuntimeError", &aType, aText, &aLength));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(aText), aLength), "no GL");
  EXPECT_EQ(aType, static_cast<uint32_t>(REG_SZ));  // left as passed in
  const std::string aFile = TeskTest::ReadFile(mPath);
  EXPECT_NE(aFile.find("SOFTWARE\\VespersCodexGloamHollow\tMusicVolume\t32000000\n"), std::string::npos);
  EXPECT_NE(aFile.find("SOFTWARE\\VespersCodexGloamHollow\\Test3D\tRuntimeError\t6E6F20474C\n"),
            std::string::npos);
}

// Three failures: an 8-byte value read as an int, a missing name, and a 4-byte buffer for an
// 8-byte value. Each leaves value, length, type and buffer as they were.
TEST_F(RegistryTest, FailedReadsLeaveTheCallersValuesAlone) {
  const uint8_t kEight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(mRegistry.RegistryWrite("Wide", REG_BINARY, kEight, 8));
  int aValue = 1234;
  EXPECT_FALSE(mRegistry.RegistryReadInteger("Wide", &aValue));
  EXPECT_EQ(aValue, 1234);
  EXPECT_FALSE(mRegistry.RegistryReadInteger("Missing", &aValue));
  EXPECT_EQ(aValue, 1234);
  uint8_t aBuffer[4] = {9, 9, 9, 9};
  uint32_t aLength = 4, aType = 77;
  EXPECT_FALSE(mRegistry.RegistryRead("Wide", &aType, aBuffer, &aLength));
  EXPECT_EQ(aLength, 4u);
  EXPECT_EQ(aType, 77u);
  EXPECT_EQ(aBuffer[0], 9);
}

// Both names sit in one dictionary under the shared key path; erasing one, by its wide name,
// leaves the other.
TEST_F(RegistryTest, ValuesUnderOneKeyShareItAndEraseOneAtATime) {
  ASSERT_TRUE(mRegistry.RegistryWriteInteger("PreferredX", 10));
  ASSERT_TRUE(mRegistry.RegistryWriteInteger("PreferredY", 20));
  CFPreferencesDictionary aDictionary;
  ASSERT_TRUE(CFPreferencesCopyAppValue("SOFTWARE\\VespersCodexGloamHollow", &aDictionary));
  EXPECT_EQ(aDictionary.size(), 2u);
  mRegistry.RegistryEraseValue(L"PreferredX");
  Reopen();
  int aValue = 0;
  EXPECT_FALSE(mRegistry.RegistryReadInteger("PreferredX", &aValue));
  EXPECT_TRUE(mRegistry.RegistryReadInteger("PreferredY", &aValue));
  EXPECT_EQ(aValue, 20);
}

// With an empty registry key, reads and writes fail and no file is created.
TEST_F(RegistryTest, AnEmptyRegistryKeySwitchesTheStoreOff) {
  std::string anEmpty;
  Registry anOff(&anEmpty, nullptr);
  EXPECT_FALSE(anOff.RegistryWriteInteger("MusicVolume", 1));
  int aValue = 5;
  EXPECT_FALSE(anOff.RegistryReadInteger("MusicVolume", &aValue));
  EXPECT_EQ(aValue, 5);
  EXPECT_FALSE(std::filesystem::exists(mPath));
}

TEST_F(RegistryTest, ValuesWrittenInOneProcessAreReadInTheNext) {
  // ScreenMode is written as 0 and read into a variable that starts at 9, so a read that did
  // nothing would show.
  int aStatus = InChild([this] {
    return mRegistry.RegistryWriteInteger("MusicVolume", 50) &&
           mRegistry.RegistryWriteInteger("SfxVolume", 25) && mRegistry.RegistryWriteInteger("ScreenMode", 0);
  });
  ASSERT_TRUE(WIFEXITED(aStatus));
  ASSERT_EQ(WEXITSTATUS(aStatus), 0);
  Reopen();
  int aMusic = 0, aSfx = 0, aMode = 9;
  EXPECT_TRUE(mRegistry.RegistryReadInteger("MusicVolume", &aMusic));
  EXPECT_TRUE(mRegistry.RegistryReadInteger("SfxVolume", &aSfx));
  EXPECT_TRUE(mRegistry.RegistryReadInteger("ScreenMode", &aMode));
  EXPECT_EQ(aMusic, 50);
  EXPECT_EQ(aSfx, 25);
  EXPECT_EQ(aMode, 0);
}

// The hook kills the child just before the rename, and the file is unchanged byte for byte, so a
// write goes to another file that is then renamed over the store.
TEST_F(RegistryTest, AWriteKilledBeforeItsRenameLeavesThePreviousValues) {
  ASSERT_TRUE(mRegistry.RegistryWriteInteger("MusicVolume", 50));
  const std::string aBefore = TeskTest::ReadFile(mPath);
  int aStatus = InChild([this] {
    PreferencesFile::SetBeforeRenameHook([] { raise(SIGKILL); });
    return mRegistry.RegistryWriteInteger("MusicVolume", 99);
  });
  ASSERT_TRUE(WIFSIGNALED(aStatus));
  EXPECT_EQ(WTERMSIG(aStatus), SIGKILL);
  EXPECT_EQ(TeskTest::ReadFile(mPath), aBefore);
  Reopen();
  int aValue = 0;
  EXPECT_TRUE(mRegistry.RegistryReadInteger("MusicVolume", &aValue));
  EXPECT_EQ(aValue, 50);
  EXPECT_TRUE(mRegistry.RegistryWriteInteger("MusicVolume", 60));  // the leftover temporary is no obstacle
}

// A store that cannot be written reports each write as failed and says so once, naming the file
// and why, until a write goes through again.
TEST_F(RegistryTest, AnUnwritableStoreReportsFailureAndSaysWhyOnce) {
  // A plain file where the store's folder should be makes the write fail with ENOTDIR.
  ASSERT_TRUE(TeskTest::WriteFile(mFolder + "/plainfile", "x"));
  std::filesystem::create_directories(mFolder + "/disk");
  TeskTest::FullDisk aDisk(mFolder + "/disk");
  struct Case {
    const char* mName;
    std::string mPath;
    std::vector<std::string> mWhy;  // one of these, as the system says it
  };
  const Case kCases[] = {
      {"its folder is a file", mFolder + "/plainfile/Preferences.txt", {std::strerror(ENOTDIR)}},
      // A full tmpfs, or a file size limit of nothing where none can be mounted.
      {"a full disk", mFolder + "/disk/Preferences.txt", {std::strerror(ENOSPC), std::strerror(EFBIG)}},
  };
  for (const Case& aCase : kCases) {
    SCOPED_TRACE(aCase.mName);
    CFPreferencesSetStorePath(aCase.mPath);
    // Only the full-disk case can be filled and then freed again.
    const bool isFull = aCase.mPath.find("/disk/") != std::string::npos;
    if (isFull) {
      ASSERT_TRUE(aDisk.Fill()) << aDisk.Way();
    }
    std::string aTold;
    {
      TeskTest::StderrPipe aStderr;
      // Two writes fail, yet the stderr check below expects the message once.
      EXPECT_FALSE(mRegistry.RegistryWriteInteger("MusicVolume", 50));
      EXPECT_FALSE(mRegistry.RegistryWriteInteger("Muted", 1));
      aTold = aStderr.Text();
    }
    if (isFull) aDisk.Free();
    // The message starts with "preferences: ", the path and " cannot be written (", then the
    // system's reason in parentheses.
    const std::string aStart = "preferences: " + aCase.mPath + " cannot be written (";
    EXPECT_EQ(aTold.find(aStart), 0u) << aTold;
    // Searching again from offset 1 finds no second copy of the message.
    EXPECT_EQ(aTold.find(aStart, 1), std::string::npos) << "told twice: " << aTold;
    bool isWhy = false;
    for (const std::string& aWhy : aCase.mWhy) isWhy = isWhy || aTold.find("(" + aWhy + ")") != std::string::npos;
    EXPECT_TRUE(isWhy) << aTold;
    int aValue = 7;
    EXPECT_FALSE(mRegistry.RegistryReadInteger("MusicVolume", &aValue));  // nothing kept that is not stored
    EXPECT_EQ(aValue, 7);
    if (!isFull) continue;
    // Room again: the write goes through, and a failure after it is told again.
    EXPECT_TRUE(mRegistry.RegistryWriteInteger("MusicVolume", 50));
    ASSERT_TRUE(aDisk.Fill());
    {
      TeskTest::StderrPipe aStderr;
      EXPECT_FALSE(mRegistry.RegistryWriteInteger("MusicVolume", 60));
      aTold = aStderr.Text();
    }
    aDisk.Free();
    // After a write has gone through, the next failure is reported again.
    EXPECT_EQ(aTold.find(aStart), 0u) << aTold;
    EXPECT_TRUE(mRegistry.RegistryReadInteger("MusicVolume", &aValue));
    EXPECT_EQ(aValue, 50);  // the file as it was
  }
}

// A read-only store (a data folder the run cannot write): the file is read, a value set is kept
// for the run but its write fails, and the file, refused lines and all, is never touched.
TEST_F(RegistryTest, AReadOnlyStoreReadsTheFileKeepsWritesForTheRunAndNeverWritesIt) {
  // The file has one line that cannot be read ("garbage without tabs"), and the store is opened
  // read-only by the second argument. The value 4B000000 reads as 75; the write of 20 returns
  // false but is kept for the run, and afterwards the folder holds only the untouched file, with
  // no temporary or kept-aside copy.
  std::filesystem::create_directories(mFolder + "/data");
  const std::string aRefused =
      "# Tesk preferences 2\n"
      "SOFTWARE\\VespersCodexGloamHollow\tMusicVolume\t4B000000\n"
      "garbage without tabs\n"
      "# end\n";
  ASSERT_TRUE(TeskTest::WriteFile(mPath, aRefused));
  CFPreferencesSetStorePath(mPath, true);
  int aValue = 0;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(mRegistry.RegistryReadInteger("MusicVolume", &aValue));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(aValue, 75);
  EXPECT_FALSE(mRegistry.RegistryWriteInteger("MusicVolume", 20));
  EXPECT_FALSE(mRegistry.RegistryWriteInteger("Muted", 1));
  EXPECT_TRUE(mRegistry.RegistryReadInteger("MusicVolume", &aValue));
  EXPECT_EQ(aValue, 20);
  EXPECT_EQ(TeskTest::ReadFile(mPath), aRefused);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mFolder + "/data"), {}), 1);
}

// A store file that is there but cannot be read (something that is not a regular file, a FIFO
// that nobody writes among them, which must not hold the run) is the player's all the same: the
// run keeps what it sets in memory, reports each write as failed, and never writes, moves or
// removes the file.
TEST_F(RegistryTest, AStoreFileThatCannotBeReadIsLeftAsItIsAndWritesStayInMemory) {
  // Each case puts a FIFO or a folder where the store file should be, in a fresh data folder.
  const std::string kMakers[] = {"fifo", "folder"};
  for (const std::string& aMaker : kMakers) {
    SCOPED_TRACE(aMaker);
    std::filesystem::remove_all(mFolder + "/data");
    std::filesystem::create_directories(mFolder + "/data");
    if (aMaker == "fifo")
      ASSERT_EQ(mkfifo(mPath.c_str(), 0666), 0);
    else
      std::filesystem::create_directory(mPath);
    Reopen();
    int aValue = 7;
    testing::internal::CaptureStderr();
    // The read fails without blocking on the FIFO and reports that the file is left as it is.
    EXPECT_FALSE(mRegistry.RegistryReadInteger("MusicVolume", &aValue));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("it is left as it is"), std::string::npos);
    EXPECT_EQ(aValue, 7);
    EXPECT_FALSE(mRegistry.RegistryWriteInteger("MusicVolume", 20));
    EXPECT_TRUE(mRegistry.RegistryReadInteger("MusicVolume", &aValue));
    EXPECT_EQ(aValue, 20);
    // The FIFO or folder is still there, and nothing else was added to the data folder.
    EXPECT_EQ(aMaker == "fifo", std::filesystem::is_fifo(mPath));
    EXPECT_EQ(aMaker == "folder", std::filesystem::is_directory(mPath));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mFolder + "/data"), {}), 1);
  }
}

TEST_F(RegistryTest, ACorruptFileKeepsItsGoodLinesAndACopyBeforeItIsReplaced) {
  std::filesystem::create_directories(mFolder + "/data");
  const std::string aCorrupt =
      "# Tesk preferences 1\n"
      "SOFTWARE\\VespersCodexGloamHollow\tMusicVolume\t4B000000\n"
      "garbage without tabs\n"
      "SOFTWARE\\VespersCodexGloamHollow\tSfxVolume\t1\n";
  ASSERT_TRUE(TeskTest::WriteFile(mPath, aCorrupt));
  int aValue = 0;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(mRegistry.RegistryReadInteger("MusicVolume", &aValue));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("line 3"), std::string::npos);
  EXPECT_EQ(aValue, 75);
  EXPECT_FALSE(mRegistry.RegistryReadInteger("SfxVolume", &aValue));
  EXPECT_TRUE(mRegistry.RegistryWriteInteger("Muted", 0));
  EXPECT_EQ(TeskTest::ReadFile(mPath + ".corrupt1"), aCorrupt);
  Reopen();
  EXPECT_TRUE(mRegistry.RegistryReadInteger("MusicVolume", &aValue));
  EXPECT_EQ(aValue, 75);
}

// Copies are numbered from 1 and skip a name that is already taken: the three damaged files go to
// .corrupt1, .corrupt2 and .corrupt4 because .corrupt3 exists. There is no .corrupt5 and no bare
// ".corrupt".
TEST_F(RegistryTest, EachRefusedFileIsKeptUnderANameOfItsOwnAndNoneOverAnother) {
  std::filesystem::create_directories(mFolder + "/data");
  const std::string aHeader = "# Tesk preferences 1\n";
  // Someone else's file already holds the third name: it is passed over, not replaced.
  ASSERT_TRUE(TeskTest::WriteFile(mPath + ".corrupt3", "kept by hand"));
  const std::string kRefused[] = {aHeader + "first damage\n", aHeader + "second damage\n",
                                  aHeader + "third damage\n"};
  const char* const kKeptAs[] = {".corrupt1", ".corrupt2", ".corrupt4"};
  // Each round writes a new damaged file and calls Reopen so it is read afresh; the write that
  // follows is what sets it aside.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kKeptAs[i]);
    ASSERT_TRUE(TeskTest::WriteFile(mPath, kRefused[i]));
    Reopen();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(mRegistry.RegistryWriteInteger("Muted", i));
    const std::string aLog = testing::internal::GetCapturedStderr();
    EXPECT_NE(aLog.find(mPath + " is kept as " + mPath + kKeptAs[i]), std::string::npos) << aLog;
    int aValue = -1;
    Reopen();
    EXPECT_TRUE(mRegistry.RegistryReadInteger("Muted", &aValue));  // the new file is whole
    EXPECT_EQ(aValue, i);
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TeskTest::ReadFile(mPath + kKeptAs[i]), kRefused[i]);
  EXPECT_EQ(TeskTest::ReadFile(mPath + ".corrupt3"), "kept by hand");
  EXPECT_FALSE(std::filesystem::exists(mPath + ".corrupt5"));
  EXPECT_FALSE(std::filesystem::exists(mPath + ".corrupt"));
}

// With .corrupt1 to .corrupt999 all taken, the write fails and the damaged file stays as it was,
// so no number past 999 is tried.
TEST_F(RegistryTest, ARefusedFileThatCannotBeKeptAsideIsNotReplaced) {
  std::filesystem::create_directories(mFolder + "/data");
  const std::string aRefused = "# Tesk preferences 1\nno tabs\n";
  ASSERT_TRUE(TeskTest::WriteFile(mPath, aRefused));
  // Every name it could be kept under is taken.
  for (int n = 1; n <= 999; ++n)
    ASSERT_TRUE(TeskTest::WriteFile(mPath + ".corrupt" + std::to_string(n), "x"));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(mRegistry.RegistryWriteInteger("Muted", 1));
  const std::string aLog = testing::internal::GetCapturedStderr();
  EXPECT_NE(aLog.find(mPath + " cannot be kept aside; it is not replaced"), std::string::npos) << aLog;
  EXPECT_EQ(TeskTest::ReadFile(mPath), aRefused);
  EXPECT_EQ(TeskTest::ReadFile(mPath + ".corrupt1"), "x");
}

namespace {

// A demo stream as the demo recorder lays it out: 4 timing bits, a kind bit
// and a 1- or 5-bit number before each command. Every command is due at once.
class StreamDemo : public RegistryDemoHooks {
 public:
  bool IsRecordingDemo() const override { return mRecording; }
  bool IsPlayingDemo() const override { return mPlaying; }
  bool IsWindowClosed() const override { return mWindowClosed; }
  Buffer& GetDemoBuffer() override { return mBuffer; }
  // A timing block is four zero bits.
  void WriteDemoTimingBlock() override { mBuffer.WriteNumBits(0, 4); }
  // Reads one command header, at most once until SetDemoNeedsCommand asks for the next.
  bool PrepareDemoCommand(bool) override {
    if (mNeedsCommand) {
      mBuffer.ReadNumBits(4, false);
      mShort = mBuffer.ReadNumBits(1, false) == 1;
      // A kind bit of 1 means a 1-bit command number follows, and 0 means a 5-bit one.
      mNumber = mBuffer.ReadNumBits(mShort ? 1 : 5, false);
      mNeedsCommand = false;
    }
    return true;
  }
  bool IsDemoShortCommand() const override { return mShort; }
  int GetDemoCommandNumber() const override { return mNumber; }
  void SetDemoNeedsCommand() override { mNeedsCommand = true; }

  bool mRecording = false, mPlaying = false, mWindowClosed = false;
  bool mNeedsCommand = true, mShort = false;
  int mNumber = 0;
  Buffer mBuffer;
};

}  // namespace

// Recording: each registry call writes a timing block, its command number and a result bit; a
// successful read also stores the type, the length and the value's bytes, so a failed read is all
// a replay needs to fail as well.
TEST_F(RegistryTest, ReadsAndWritesAreRecordedAndReplayedFromTheDemo) {
  ASSERT_TRUE(mRegistry.RegistryWriteInteger("SfxVolume", 25));
  StreamDemo aRecorder;
  aRecorder.mRecording = true;
  Registry aRecording(&mRegKey, &aRecorder);
  int aValue = 0;
  EXPECT_FALSE(aRecording.RegistryReadInteger("Missing", &aValue));
  EXPECT_TRUE(aRecording.RegistryReadInteger("SfxVolume", &aValue));
  EXPECT_TRUE(aRecording.RegistryWriteInteger("Muted", 1));
  // timing, long, 11, bit 0 | timing, long, 11, bit 1, type, length, 4 bytes | timing, long, 12, bit 1
  EXPECT_EQ(aRecorder.mBuffer.mDataBitSize,
            (4 + 1 + 5 + 1) + (4 + 1 + 5 + 1 + 32 + 32 + 32) + (4 + 1 + 5 + 1));
  // The first record is the failed read of "Missing": timing 0, long kind, the read command and a
  // result bit of 0.
  aRecorder.mBuffer.SeekFront();
  EXPECT_EQ(aRecorder.mBuffer.ReadNumBits(4, false), 0);
  EXPECT_EQ(aRecorder.mBuffer.ReadNumBits(1, false), 0);
  EXPECT_EQ(aRecorder.mBuffer.ReadNumBits(5, false), DEMO_REGISTRY_READ);
  EXPECT_EQ(aRecorder.mBuffer.ReadNumBits(1, false), 0);

  // Replayed against an empty store, the values come from the demo and nothing is stored.
  CFPreferencesSetStorePath(mFolder + "/other/Preferences.txt");
  StreamDemo aPlayer;
  aPlayer.mPlaying = true;
  // The player is given a copy of the recorded stream, rewound.
  aPlayer.mBuffer = aRecorder.mBuffer;
  aPlayer.mBuffer.SeekFront();
  Registry aReplay(&mRegKey, &aPlayer);
  aValue = 3;
  // The recorded failure is replayed, so aValue keeps its 3.
  EXPECT_FALSE(aReplay.RegistryReadInteger("Missing", &aValue));
  EXPECT_EQ(aValue, 3);
  EXPECT_TRUE(aReplay.RegistryReadInteger("SfxVolume", &aValue));
  EXPECT_EQ(aValue, 25);
  EXPECT_TRUE(aReplay.RegistryWriteInteger("Muted", 1));
  // The three calls used up the whole stream, and nothing was written to the new store's file.
  EXPECT_TRUE(aPlayer.mBuffer.AtEnd());
  EXPECT_FALSE(std::filesystem::exists(mFolder + "/other/Preferences.txt"));
  // Past the end of the stream the replay has diverged: reads fail.
  EXPECT_FALSE(aReplay.RegistryReadInteger("SfxVolume", &aValue));
  // Once the window has closed, reads fail and writes succeed without the demo.
  aPlayer.mWindowClosed = true;
  EXPECT_FALSE(aReplay.RegistryReadInteger("SfxVolume", &aValue));
  EXPECT_TRUE(aReplay.RegistryWriteInteger("Muted", 0));
}

// The write fails because the store's folder is a plain file, and it is recorded as a write
// command with a result bit of 0.
TEST_F(RegistryTest, AFailedWriteIsRecordedAsAFailure) {
  ASSERT_TRUE(TeskTest::WriteFile(mFolder + "/plainfile", "x"));
  CFPreferencesSetStorePath(mFolder + "/plainfile/Preferences.txt");
  StreamDemo aRecorder;
  aRecorder.mRecording = true;
  Registry aRecording(&mRegKey, &aRecorder);
  EXPECT_FALSE(aRecording.RegistryWriteInteger("Muted", 1));
  aRecorder.mBuffer.SeekFront();
  aRecorder.mBuffer.ReadNumBits(4, false);
  aRecorder.mBuffer.ReadNumBits(1, false);
  EXPECT_EQ(aRecorder.mBuffer.ReadNumBits(5, false), DEMO_REGISTRY_WRITE);
  EXPECT_EQ(aRecorder.mBuffer.ReadNumBits(1, false), 0);
}
