// A user file the game refused to read is kept aside under the first free number beside it,
// never over a file kept before, and leaves its own name to the next save.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/UserFile.h"
#include "support/FileThatCannotBeReplaced.h"
#include "support/TestTemp.h"

namespace {

namespace fs = std::filesystem;

TEST(UserFile, ARefusedFileIsKeptUnderTheFirstFreeNumberAndNothingKeptBeforeIsTouched) {
  const std::string aDir = TeskTest::MakeTempDir("user-file-keep");
  const std::string aPath = aDir + "/level.sav0";
  // Kept before: numbers 1 and 3 are taken.
  ASSERT_TRUE(TeskTest::WriteFile(aPath + ".corrupt1", "first"));
  ASSERT_TRUE(TeskTest::WriteFile(aPath + ".corrupt3", "third"));
  struct Case {
    const char* mBytes;
    const char* mKeptAs;
  };
  const Case kCases[] = {{"second", ".corrupt2"}, {"fourth", ".corrupt4"}, {"", ".corrupt5"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mKeptAs);
    ASSERT_TRUE(TeskTest::WriteFile(aPath, c.mBytes));
    EXPECT_EQ(Tesk::KeepRefusedUserFile(aPath), aPath + c.mKeptAs);
    EXPECT_TRUE(fs::exists(aPath + c.mKeptAs));
    EXPECT_EQ(TeskTest::ReadFile(aPath + c.mKeptAs), c.mBytes);
    EXPECT_FALSE(fs::exists(aPath));  // the next save writes a name of its own
  }
  EXPECT_EQ(TeskTest::ReadFile(aPath + ".corrupt1"), "first");
  EXPECT_EQ(TeskTest::ReadFile(aPath + ".corrupt3"), "third");
  // Nothing to keep: no file, or no data folder to keep it in.
  EXPECT_EQ(Tesk::KeepRefusedUserFile(aPath), "");
  EXPECT_FALSE(fs::exists(aPath + ".corrupt6"));
  EXPECT_EQ(Tesk::KeepRefusedUserFile("level.sav0"), "");
}

// A file counts as kept only once it is gone from its place: one that cannot leave it has nothing
// of it aside, and stays the player's, left alone.
TEST(UserFile, ARefusedFileThatCannotLeaveItsPlaceIsNotKept) {
  const std::string aDir = TeskTest::MakeTempDir("user-file-keep-held");
  const std::string aPath = aDir + "/level.sav0";
  ASSERT_TRUE(TeskTest::WriteFile(aPath, "refused"));
  TeskTest::FileThatCannotBeReplaced aHeld(aPath);
  if (!aHeld.Hold()) GTEST_SKIP() << aHeld.Why();
  EXPECT_EQ(Tesk::KeepRefusedUserFile(aPath), "");
  EXPECT_FALSE(fs::exists(aPath + ".corrupt1"));
  EXPECT_EQ(TeskTest::ReadFile(aPath), "refused");
  const Tesk::LeftAloneFile aLeft = Tesk::FirstLeftAlone({aPath});
  EXPECT_EQ(aLeft.mFor, Tesk::LeftAloneFor::NotKeptAside);
  EXPECT_EQ(aLeft.mWhy, "it cannot be moved (Device or resource busy)");
  EXPECT_FALSE(Tesk::WriteUserFile(aPath, "new"));
}

}  // namespace

// Only "no such file" is missing. A file that is there but cannot be read (not a regular file, a
// FIFO that nobody writes, which must not hold the reader) is unreadable, and from then on the
// process leaves it alone: no write over it, no move, until a read of it succeeds again.
TEST(UserFile, AFileThereThatCannotBeReadIsUnreadableAndLeftAlone) {
  const std::string aDir = TeskTest::MakeTempDir("user-file-unreadable");
  ASSERT_TRUE(TeskTest::WriteFile(aDir + "/plain", "x"));
  ASSERT_EQ(mkfifo((aDir + "/fifo").c_str(), 0666), 0);
  fs::create_directory(aDir + "/folder");
  // A regular file of no size whose first read fails: what it gave is not the whole file.
  fs::create_symlink("/proc/self/mem", aDir + "/read-error");
  struct Case {
    std::string mPath;
    Tesk::UserFileRead mRead;
    const char* mWhy;
  };
  const Case kCases[] = {
      {aDir + "/none", Tesk::UserFileRead::Missing, ""},
      {aDir + "/plain/under-a-file", Tesk::UserFileRead::Missing, ""},
      {"relative.sav0", Tesk::UserFileRead::Missing, ""},
      {aDir + "/folder", Tesk::UserFileRead::Unreadable, "it is a folder, not a regular file"},
      {aDir + "/fifo", Tesk::UserFileRead::Unreadable, "it is a pipe, not a regular file"},
      {"/dev/zero", Tesk::UserFileRead::Unreadable, "it is a device, not a regular file"},
      {aDir + "/read-error", Tesk::UserFileRead::Unreadable, "it cannot be read (Input/output error)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mPath);
    // Read twice, as a run that goes back to the title and continues again reads it: the second
    // read does not give back a file that still cannot be read.
    for (int aRead = 0; aRead < 2; ++aRead) {
      std::string aBytes = "old", aWhy;
      EXPECT_EQ(Tesk::ReadUserFile(c.mPath, 64, &aBytes, &aWhy), c.mRead);
      EXPECT_EQ(aBytes, "");
      EXPECT_EQ(aWhy, c.mWhy);
    }
    const bool isLeftAlone = c.mRead == Tesk::UserFileRead::Unreadable;
    EXPECT_EQ(Tesk::IsUserFileLeftAlone(c.mPath), isLeftAlone);
    if (!isLeftAlone || c.mPath[0] != '/' || c.mPath.rfind("/dev/", 0) == 0) continue;
    EXPECT_FALSE(Tesk::WriteUserFile(c.mPath, "new"));
    EXPECT_EQ(Tesk::KeepRefusedUserFile(c.mPath), "");
    EXPECT_FALSE(fs::exists(c.mPath + ".corrupt1"));
  }
  EXPECT_TRUE(fs::is_fifo(aDir + "/fifo"));
  EXPECT_TRUE(fs::is_directory(aDir + "/folder"));
  EXPECT_EQ(fs::read_symlink(aDir + "/read-error"), "/proc/self/mem");

  // Once the path reads, or holds no file, it is the run's to write again.
  fs::remove(aDir + "/fifo");
  std::string aBytes;
  EXPECT_EQ(Tesk::ReadUserFile(aDir + "/fifo", 64, &aBytes), Tesk::UserFileRead::Missing);
  EXPECT_FALSE(Tesk::IsUserFileLeftAlone(aDir + "/fifo"));
  EXPECT_TRUE(Tesk::WriteUserFile(aDir + "/fifo", "new"));
  EXPECT_EQ(Tesk::ReadUserFile(aDir + "/fifo", 64, &aBytes), Tesk::UserFileRead::Ok);
  EXPECT_EQ(aBytes, "new");
  // Larger than asked: refused unread, but it is there to be kept aside.
  EXPECT_EQ(Tesk::ReadUserFile(aDir + "/fifo", 2, &aBytes), Tesk::UserFileRead::TooLarge);
  EXPECT_FALSE(Tesk::IsUserFileLeftAlone(aDir + "/fifo"));
}

// A file there that the run never read (a new game's first save over an older one) is looked at
// before it is written over: one that cannot be read stays as it is and is left alone from then
// on, as if a read had found it so. A readable file, an empty one or none is written.
TEST(UserFile, AFileThisRunNeverReadIsNotWrittenOverWhenItCannotBeRead) {
  const std::string aDir = TeskTest::MakeTempDir("user-file-never-read");
  ASSERT_EQ(mkfifo((aDir + "/fifo").c_str(), 0666), 0);
  ASSERT_TRUE(fs::create_directory(aDir + "/folder"));
  fs::create_symlink("/dev/zero", aDir + "/device");
  fs::create_symlink("/proc/self/mem", aDir + "/read-error");
  ASSERT_TRUE(TeskTest::WriteFile(aDir + "/no-permission", "the player's save"));
  ASSERT_EQ(chmod((aDir + "/no-permission").c_str(), 0), 0);
  // Root reads a file of mode 0 all the same.
  const bool isModeEnough = geteuid() != 0;
  // A file that even root cannot open (a socket's open fails with ENXIO), unlike one of mode 0.
  {
    const std::string aSocketPath = aDir + "/socket";
    sockaddr_un anAddress{};
    anAddress.sun_family = AF_UNIX;
    ASSERT_LT(aSocketPath.size(), sizeof(anAddress.sun_path)) << "the scratch folder's path is too long";
    std::memcpy(anAddress.sun_path, aSocketPath.c_str(), aSocketPath.size() + 1);
    const int aSocket = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(aSocket, 0);
    const int aBound = bind(aSocket, reinterpret_cast<const sockaddr*>(&anAddress), sizeof(anAddress));
    close(aSocket);  // the bound name stays
    ASSERT_EQ(aBound, 0);
  }
  ASSERT_TRUE(TeskTest::WriteFile(aDir + "/readable", "older"));
  ASSERT_TRUE(TeskTest::WriteFile(aDir + "/empty", ""));
  // Saves larger than the game's readers take (a mini-game's 4 KiB, a level's 64 KiB) are still
  // the run's to write over: only a reader refuses them, with a message of its own.
  ASSERT_TRUE(TeskTest::WriteFile(aDir + "/level.sav0", std::string(5000, 's')));
  ASSERT_TRUE(TeskTest::WriteFile(aDir + "/level.sav1", std::string(100 * 1024, 's')));
  struct Case {
    const char* mName;
    bool mWritten;
  };
  const Case kCases[] = {
      {"fifo", false},    {"folder", false},    {"device", false},    {"read-error", false},
      {"readable", true}, {"empty", true},      {"none", true},       {"no-permission", !isModeEnough},
      {"socket", false},  {"level.sav0", true}, {"level.sav1", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mName);
    const std::string aPath = aDir + "/" + c.mName;
    const fs::file_status aBefore = fs::symlink_status(aPath);
    EXPECT_EQ(Tesk::WriteUserFile(aPath, "new"), c.mWritten);
    EXPECT_EQ(Tesk::IsUserFileLeftAlone(aPath), !c.mWritten);
    if (c.mWritten) {
      EXPECT_EQ(TeskTest::ReadFile(aPath), "new");
      continue;
    }
    EXPECT_EQ(fs::symlink_status(aPath).type(), aBefore.type());
    EXPECT_EQ(Tesk::KeepRefusedUserFile(aPath), "");
    EXPECT_FALSE(fs::exists(aPath + ".corrupt1"));
  }
  EXPECT_EQ(fs::read_symlink(aDir + "/device"), "/dev/zero");
  ASSERT_EQ(chmod((aDir + "/no-permission").c_str(), 0644), 0);
  EXPECT_EQ(TeskTest::ReadFile(aDir + "/no-permission"), isModeEnough ? "the player's save" : "new");
}

// The profiles and the saves they name are one set: while one of them is left alone, none is
// written or moved aside, so that what is on disk of the set still goes together. A file outside
// the set is written as before, and the set is the run's again once the file reads.
TEST(UserFile, TiedFilesAreWrittenOnlyWhileNoneOfThemIsLeftAlone) {
  struct Case {
    const char* mWhat;
    size_t mUnreadable;  // the file of the set that cannot be read
  };
  const Case kCases[] = {
      {"the profiles cannot be read", 0},
      // Not the set's first file: any of them holds the others.
      {"a save cannot be read", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mWhat);
    const std::string aDir = TeskTest::MakeTempDir("user-file-tied");
    const std::vector<std::string> aSet = {aDir + "/profile.prof", aDir + "/level.sav0",
                                           aDir + "/level.sav1"};
    const std::string anUntied = aDir + "/Preferences.txt";
    Tesk::TieUserFiles(aSet);
    // What is there before: the profiles and the first player's save; no second save yet.
    const std::vector<std::string> kBefore = {"profiles", "the first player's save", ""};
    for (size_t i = 0; i < aSet.size(); ++i) {
      if (i != c.mUnreadable && !kBefore[i].empty()) {
        ASSERT_TRUE(TeskTest::WriteFile(aSet[i], kBefore[i]));
      }
    }
    const std::string& anUnreadable = aSet[c.mUnreadable];
    ASSERT_EQ(mkfifo(anUnreadable.c_str(), 0666), 0);
    std::string aBytes;
    ASSERT_EQ(Tesk::ReadUserFile(anUnreadable, 800, &aBytes), Tesk::UserFileRead::Unreadable);

    for (size_t i = 0; i < aSet.size(); ++i) {
      if (i == c.mUnreadable) continue;
      SCOPED_TRACE(aSet[i]);
      EXPECT_FALSE(Tesk::WriteUserFile(aSet[i], "a new player's file"));
      EXPECT_EQ(Tesk::KeepRefusedUserFile(aSet[i]), "");
      EXPECT_EQ(fs::exists(aSet[i]), !kBefore[i].empty());
      EXPECT_EQ(TeskTest::ReadFile(aSet[i]), kBefore[i]);
      EXPECT_FALSE(fs::exists(aSet[i] + ".corrupt1"));
      // The set is not left alone file by file: the alert names the file that could not be read.
      EXPECT_FALSE(Tesk::IsUserFileLeftAlone(aSet[i]));
    }
    EXPECT_TRUE(Tesk::WriteUserFile(anUntied, "settings"));

    // The file reads again: the whole set is the run's.
    fs::remove(anUnreadable);
    ASSERT_TRUE(TeskTest::WriteFile(anUnreadable, "read again"));
    ASSERT_EQ(Tesk::ReadUserFile(anUnreadable, 800, &aBytes), Tesk::UserFileRead::Ok);
    for (const std::string& aPath : aSet) {
      EXPECT_TRUE(Tesk::WriteUserFile(aPath, "saved"));
      EXPECT_EQ(TeskTest::ReadFile(aPath), "saved");
    }
  }
}
