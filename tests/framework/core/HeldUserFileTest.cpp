// A file read ahead of its reader: the reader is given what the read found, once, within its own
// limit, and reads the file itself for any other path or a second time.
#include <gtest/gtest.h>

#include <string>

#include "core/HeldUserFile.h"
#include "support/TestTemp.h"

namespace {

TEST(HeldUserFile, TheReaderIsGivenWhatTheReadFoundOnceWithinItsOwnLimit) {
  const std::string aDir = TeskTest::MakeTempDir("held-user-file");
  const std::string aSave = aDir + "/level.sav0", anOther = aDir + "/level.sav1";
  const std::string kHeld = "as Continue read it";
  ASSERT_TRUE(TeskTest::WriteFile(aSave, kHeld));
  ASSERT_TRUE(TeskTest::WriteFile(anOther, "the other save"));
  struct Case {
    const char* mWhat;
    std::string mPath;
    size_t mMaxBytes;
    Tesk::UserFileRead mRead;
    const char* mBytes;
  };
  const Case kCases[] = {
      {"the file held", aSave, 64, Tesk::UserFileRead::Ok, "as Continue read it"},
      {"the file held, larger than this reader takes", aSave, 8, Tesk::UserFileRead::TooLarge, ""},
      {"the file held, exactly as large as this reader takes", aSave, kHeld.size(), Tesk::UserFileRead::Ok,
       kHeld.c_str()},
      {"the file held, one byte larger than this reader takes", aSave, kHeld.size() - 1,
       Tesk::UserFileRead::TooLarge, ""},
      {"another file: read from the disk", anOther, 64, Tesk::UserFileRead::Ok, "the other save"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mWhat);
    Tesk::HeldUserFile aHeld;
    aHeld.read(aSave, 1024);
    ASSERT_TRUE(aHeld.holds());
    // What is on disk after the read is not what the choice was made from.
    ASSERT_TRUE(TeskTest::WriteFile(aSave, "written since"));
    std::string aBytes = "old";
    EXPECT_EQ(aHeld.take(c.mPath, c.mMaxBytes, &aBytes), c.mRead);
    EXPECT_EQ(aBytes, c.mBytes);
    EXPECT_FALSE(aHeld.holds());
    // Taken once: the next reader reads the file.
    EXPECT_EQ(aHeld.take(aSave, 64, &aBytes), Tesk::UserFileRead::Ok);
    EXPECT_EQ(aBytes, "written since");
    ASSERT_TRUE(TeskTest::WriteFile(aSave, kHeld));
  }
  Tesk::HeldUserFile aMissing;
  aMissing.read(aDir + "/level.sav2", 64);
  std::string aBytes;
  EXPECT_EQ(aMissing.take(aDir + "/level.sav2", 64, &aBytes), Tesk::UserFileRead::Missing);
}

}  // namespace
