#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "platform/corefoundation/PreferencesFile.h"
#include "support/TestTemp.h"
#include "support/Waits.h"

TEST(PreferencesFile, RoundTripsAwkwardNamesAndBytes) {
  PreferencesFile::Store aStore;
  aStore["SOFTWARE\\A"]["tab\there"] = {0x00, 0xFF, 0x10};
  aStore["SOFTWARE\\A"]["100%"] = {};
  aStore["SOFTWARE\\A\\line\nbreak"]["cr\r"] = {1, 2, 3, 4, 5, 6, 7, 8};
  aStore["#not a comment"]["#name"] = {9};  // a line starting with '#' would be passed over
  const std::string aText = PreferencesFile::Format(aStore);
  PreferencesFile::Store aBack;
  std::string anError;
  EXPECT_TRUE(PreferencesFile::Parse(aText, &aBack, &anError)) << anError;
  EXPECT_EQ(aBack, aStore);
}

TEST(PreferencesFile, BadLinesAreSkippedAndTheFirstIsReported) {
  struct Case {
    const char* line;
    const char* problem;
  };
  const Case kCases[] = {
      {"no tabs at all", "line 2: expected three fields"},
      {"a\tb\tc\td", "line 2: expected three fields"},
      {"a\tb\t123", "line 2: value is not an even run"},
      {"a\tb\tZZ", "line 2: value is not an even run"},
      {"a%4\tb\t00", "line 2: bad %-escape"},
      {"a%G0\tb\t00", "line 2: bad %-escape"},
      {"\tb\t00", "line 2: empty key path"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    PreferencesFile::Store aStore;
    std::string anError;
    const std::string aText = std::string("k\tgood\t01\n") + c.line + "\nk\tlater\t02";
    EXPECT_FALSE(PreferencesFile::Parse(aText, &aStore, &anError));
    EXPECT_EQ(anError.rfind(c.problem, 0), 0u) << anError;
    EXPECT_EQ(aStore["k"].size(), 2u);  // the good lines on either side are kept
  }
}

TEST(PreferencesFile, MissingFileIsEmptyAndWritesReplaceWhole) {
  const std::string aDir = TeskTest::MakeTempDir("prefsfile");
  PreferencesFile::Store aStore;
  std::string anError;
  EXPECT_TRUE(PreferencesFile::Read(aDir + "/none.txt", &aStore, &anError));
  EXPECT_TRUE(aStore.empty());
  EXPECT_TRUE(PreferencesFile::WriteAtomically(aDir + "/made/here/p.txt", "one"));
  EXPECT_TRUE(PreferencesFile::WriteAtomically(aDir + "/made/here/p.txt", "two"));
  EXPECT_EQ(TeskTest::ReadFile(aDir + "/made/here/p.txt"), "two");
  EXPECT_FALSE(PreferencesFile::WriteAtomically(aDir + "/made/here/p.txt/x", "three"));
}

// A store takes a few kilobytes; the reader takes a file up to 1 MiB and refuses a larger one
// unread, whole as it is, however well it would read.
TEST(PreferencesFile, AStoreIsReadUpToItsSizeLimitAndALargerFileIsRefused) {
  const std::string aDir = TeskTest::MakeTempDir("prefssize");
  const size_t kLimit = size_t{1} << 20;
  struct Case {
    const char* name;
    size_t size;
    bool isRead;
  };
  const Case kCases[] = {
      {"exactly the limit", kLimit, true},
      {"one byte over", kLimit + 1, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A value, then a comment that fills the file to its size.
    const std::string aHead = "# Tesk preferences 2\nk\tv\t0102\n#";
    const std::string anEnd = "\n# end\n";
    const std::string aText = aHead + std::string(c.size - aHead.size() - anEnd.size(), 'x') + anEnd;
    const std::string aPath = aDir + "/" + std::to_string(c.size) + ".txt";
    ASSERT_TRUE(TeskTest::WriteFile(aPath, aText));
    PreferencesFile::Store aStore;
    aStore["old"]["value"] = {9};
    std::string anError;
    bool isUnreadable = true;
    EXPECT_EQ(PreferencesFile::Read(aPath, &aStore, &anError, &isUnreadable), c.isRead);
    EXPECT_FALSE(isUnreadable);
    if (c.isRead) {
      EXPECT_EQ(anError, "");
      EXPECT_EQ(aStore, (PreferencesFile::Store{{"k", {{"v", {1, 2}}}}}));
    } else {
      EXPECT_EQ(anError, "larger than 1048576 bytes, more than any store written here");
      EXPECT_TRUE(aStore.empty());
    }
    EXPECT_EQ(TeskTest::ReadFile(aPath), aText);
  }
}

TEST(PreferencesFile, AFileCutShortIsReportedAndKeepsOnlyItsWholeLines) {
  PreferencesFile::Store aStore;
  aStore["SOFTWARE\\A"]["Name"] = {0x41, 0x42, 0x43, 0x44};
  aStore["SOFTWARE\\A"]["Volume"] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
  aStore["SOFTWARE\\B"]["Flag"] = {1};
  const std::string aText = PreferencesFile::Format(aStore);
  const size_t aHeaderLine = aText.find('\n') + 1;
  for (size_t aLength = 0; aLength <= aText.size(); ++aLength) {
    SCOPED_TRACE(aText.substr(0, aLength));
    PreferencesFile::Store aBack;
    std::string anError;
    const bool aRead = PreferencesFile::Parse(aText.substr(0, aLength), &aBack, &anError);
    // Until the header line is whole the text is not known as a store that ends with a marker.
    EXPECT_EQ(aRead, aLength < aHeaderLine || aLength == aText.size());
    if (!aRead) {
      EXPECT_NE(anError.find("the file ends before its end marker"), std::string::npos) << anError;
    }
    for (const auto& aKey : aBack)
      for (const auto& aValue : aKey.second) EXPECT_EQ(aValue.second, aStore[aKey.first][aValue.first]);
  }
  PreferencesFile::Store aBack;
  std::string anError;
  ASSERT_TRUE(PreferencesFile::Parse(aText, &aBack, &anError)) << anError;
  EXPECT_EQ(aBack, aStore);
}

TEST(PreferencesFile, FilesOfTheFirstVersionHaveNoEndMarkerAndReadWhole) {
  PreferencesFile::Store aStore;
  std::string anError;
  EXPECT_TRUE(PreferencesFile::Parse("# Tesk preferences 1\nk\tv\t0102\nk\tw\t03", &aStore, &anError))
      << anError;
  EXPECT_EQ(aStore["k"]["v"], (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(aStore["k"]["w"], (std::vector<uint8_t>{3}));
}

TEST(PreferencesFile, TemporaryFilesOfWritersThatDiedAreRemoved) {
  const std::string aDir = TeskTest::MakeTempDir("prefsleft");
  const pid_t aDead = fork();
  ASSERT_GE(aDead, 0);
  if (aDead == 0) _exit(0);
  ASSERT_EQ(waitpid(aDead, nullptr, 0), aDead);
  struct Case {
    std::string mName;
    bool mKept;
  };
  const Case kCases[] = {
      {"p.txt.tmp" + std::to_string(aDead), false},     // its writer was killed
      {"p.txt.tmp" + std::to_string(getppid()), true},  // its writer may still be writing
      {"p.txt.tmpjunk", true},                          // not a name this store makes
      {"q.txt.tmp" + std::to_string(aDead), true},      // another file's
  };
  for (const Case& c : kCases) ASSERT_TRUE(TeskTest::WriteFile(aDir + "/" + c.mName, "left"));
  ASSERT_TRUE(PreferencesFile::WriteAtomically(aDir + "/p.txt", "new"));
  for (const Case& c : kCases)
    EXPECT_EQ(access((aDir + "/" + c.mName).c_str(), F_OK) == 0, c.mKept) << c.mName;
  EXPECT_EQ(TeskTest::ReadFile(aDir + "/p.txt"), "new");
}

// Dead writers' files are looked for at a file's first write in this process, not at every save.
TEST(PreferencesFile, EachFileIsSweptForDeadWritersOnlyAtItsFirstWrite) {
  const std::string aDir = TeskTest::MakeTempDir("prefsonce");
  const pid_t aDead = fork();
  ASSERT_GE(aDead, 0);
  if (aDead == 0) _exit(0);
  ASSERT_EQ(waitpid(aDead, nullptr, 0), aDead);
  const std::string aLeft = ".tmp" + std::to_string(aDead);
  auto anExists = [&aDir](const std::string& theName) {
    return access((aDir + "/" + theName).c_str(), F_OK) == 0;
  };
  ASSERT_TRUE(TeskTest::WriteFile(aDir + "/a.txt" + aLeft, "left"));
  ASSERT_TRUE(PreferencesFile::WriteAtomically(aDir + "/a.txt", "1"));
  EXPECT_FALSE(anExists("a.txt" + aLeft));
  ASSERT_TRUE(TeskTest::WriteFile(aDir + "/a.txt" + aLeft, "left"));
  ASSERT_TRUE(TeskTest::WriteFile(aDir + "/b.txt" + aLeft, "left"));
  ASSERT_TRUE(PreferencesFile::WriteAtomically(aDir + "/a.txt", "2"));
  EXPECT_TRUE(anExists("a.txt" + aLeft));  // swept already
  ASSERT_TRUE(PreferencesFile::WriteAtomically(aDir + "/b.txt", "3"));
  EXPECT_FALSE(anExists("b.txt" + aLeft));  // the other file's first write
  EXPECT_EQ(TeskTest::ReadFile(aDir + "/a.txt"), "2");
}

// The writer's temporary file is a new one of its own: whatever stands at its name (left by a dead
// process that had this one's number, or put there) is removed, never opened. A FIFO with no
// reader would hold the writer for ever, a link or a second name lead its bytes into another
// file; what cannot be removed fails the write and leaves the file as it was. The probe of the
// folder makes its file the same way.
TEST(PreferencesFile, WhatStandsAtTheTemporaryNameIsNeverWrittenInto) {
  namespace fs = std::filesystem;
  const std::string aDir = TeskTest::MakeTempDir("prefstemp");
  const std::string aPath = aDir + "/p.txt";
  const std::string aTemp = aPath + ".tmp" + std::to_string(getpid());
  const std::string anElsewhere = aDir + "/elsewhere.txt";
  enum class Kind { kFifo, kLink, kSecondName, kFolder };
  struct Case {
    const char* name;
    Kind kind;
    bool isMade;  // the writer's own file is made there
  };
  const Case kCases[] = {
      {"a FIFO with no reader", Kind::kFifo, true},
      {"a link to a file elsewhere", Kind::kLink, true},
      {"a file left there, under a second name elsewhere", Kind::kSecondName, true},
      {"a folder that is not empty", Kind::kFolder, false},
  };
  struct Writer {
    const char* name;
    bool isWriting;
    std::function<bool()> run;
  };
  // The bytes of a regular file, looked at before it is opened: a FIFO would hold the reader.
  auto aBytesOf = [](const std::string& theName) {
    return fs::is_regular_file(fs::symlink_status(theName)) ? TeskTest::ReadFile(theName)
                                                            : std::string("(not a regular file)");
  };
  const Writer kWriters[] = {
      {"WriteAtomically", true, [&] { return PreferencesFile::WriteAtomically(aPath, "new"); }},
      {"CanWriteBeside", false, [&] { return PreferencesFile::CanWriteBeside(aPath); }},
  };
  for (const Writer& w : kWriters) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(w.name) + ", " + c.name);
      fs::remove_all(aTemp);
      ASSERT_TRUE(TeskTest::WriteFile(aPath, "old"));
      ASSERT_TRUE(TeskTest::WriteFile(anElsewhere, "elsewhere"));
      switch (c.kind) {
        case Kind::kFifo:
          ASSERT_EQ(mkfifo(aTemp.c_str(), 0600), 0);
          break;
        case Kind::kLink:
          ASSERT_EQ(symlink(anElsewhere.c_str(), aTemp.c_str()), 0);
          break;
        case Kind::kSecondName:
          ASSERT_EQ(link(anElsewhere.c_str(), aTemp.c_str()), 0);
          break;
        case Kind::kFolder:
          ASSERT_TRUE(fs::create_directory(aTemp));
          ASSERT_TRUE(TeskTest::WriteFile(aTemp + "/inside", "x"));
          break;
      }
      std::future<bool> aRun = std::async(std::launch::async, w.run);
      if (aRun.wait_until(TeskTest::WaitDeadline()) != std::future_status::ready) {
        ADD_FAILURE() << "the writer waits on what stands at its temporary name";
        // A reader lets a writer that waits for one go on; it stays until the writer is done.
        const int aReader = open(aTemp.c_str(), O_RDONLY | O_NONBLOCK);
        aRun.wait();
        close(aReader);
      }
      EXPECT_EQ(aRun.get(), c.isMade);
      EXPECT_EQ(aBytesOf(aPath), w.isWriting && c.isMade ? "new" : "old");
      EXPECT_EQ(aBytesOf(anElsewhere), "elsewhere");
      if (c.kind == Kind::kFolder) {
        EXPECT_EQ(aBytesOf(aTemp + "/inside"), "x");
      } else {
        EXPECT_FALSE(fs::exists(fs::symlink_status(aTemp)));  // renamed, or removed by the probe
      }
    }
  }
}
