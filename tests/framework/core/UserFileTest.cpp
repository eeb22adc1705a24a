// A user file the game refused to read is kept aside under the first free number beside it,
// never over a file kept before, and leaves its own name to the next save.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/UserFile.h"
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

}  // namespace

// Only "no such file" is missing. A file that is there but cannot be read (not a regular file, a
// FIFO that nobody writes, which must not hold the reader) is unreadable, and from then on the
// process leaves it alone: no write over it, no move, until a read of it succeeds again.
TEST(UserFile, AFileThereThatCannotBeReadIsUnreadableAndLeftAlone) {
  const std::string aDir = TeskTest::MakeTempDir("user-file-unreadable");
  ASSERT_TRUE(TeskTest::WriteFile(aDir + "/plain", "x"));
  ASSERT_EQ(mkfifo((aDir + "/fifo").c_str(), 0666), 0);
  fs::create_directory(aDir + "/folder");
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
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mPath);
    std::string aBytes = "old", aWhy;
    EXPECT_EQ(Tesk::ReadUserFile(c.mPath, 64, &aBytes, &aWhy), c.mRead);
    EXPECT_EQ(aBytes, "");
    EXPECT_EQ(aWhy, c.mWhy);
    const bool isLeftAlone = c.mRead == Tesk::UserFileRead::Unreadable;
    EXPECT_EQ(Tesk::IsUserFileLeftAlone(c.mPath), isLeftAlone);
    if (!isLeftAlone || c.mPath[0] != '/' || c.mPath.rfind("/dev/", 0) == 0) continue;
    EXPECT_FALSE(Tesk::WriteUserFile(c.mPath, "new"));
    EXPECT_EQ(Tesk::KeepRefusedUserFile(c.mPath), "");
    EXPECT_FALSE(fs::exists(c.mPath + ".corrupt1"));
  }
  EXPECT_TRUE(fs::is_fifo(aDir + "/fifo"));
  EXPECT_TRUE(fs::is_directory(aDir + "/folder"));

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
