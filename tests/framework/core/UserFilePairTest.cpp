// Files that go together: a save point's save and profile land as a pair or leave the last pair
// that did, and a refused profile is kept aside with the saves it names.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/UserFile.h"
#include "platform/corefoundation/PreferencesFile.h"
#include "support/FileThatCannotBeReplaced.h"
#include "support/FullDisk.h"
#include "support/NoHardLinks.h"
#include "support/TestTemp.h"
#include "support/UnwritableFile.h"

namespace {

namespace fs = std::filesystem;

// What the before-rename hook does at its mAt-th call: each of mTaken has its name taken by a
// folder that is not empty (what stood there kept as name + ".aside"), so that a rename onto it
// fails as it does onto a file that cannot be replaced; and mWayBack, a kept previous file, goes.
struct NamesInTheWay {
  int mAt = 0;
  std::vector<std::string> mTaken;
  std::string mWayBack;
  int mCalls = 0;
};
NamesInTheWay sInTheWay;

void TakeTheNames() {
  if (++sInTheWay.mCalls != sInTheWay.mAt) return;
  for (const std::string& aPath : sInTheWay.mTaken) {
    std::rename(aPath.c_str(), (aPath + ".aside").c_str());
    fs::create_directory(aPath);
    TeskTest::WriteFile(aPath + "/in-the-way", "x");
  }
  if (!sInTheWay.mWayBack.empty()) unlink(sInTheWay.mWayBack.c_str());
}

// The hook set to take theNames at its theCall-th call (0: never).
void TakeTheNamesAt(int theCall, std::vector<std::string> theNames, std::string theWayBack = std::string()) {
  sInTheWay = NamesInTheWay{theCall, std::move(theNames), std::move(theWayBack), 0};
  PreferencesFile::SetBeforeRenameHook(TakeTheNames);
}

void GiveTheNamesBack() {
  PreferencesFile::SetBeforeRenameHook(nullptr);
  for (const std::string& aPath : sInTheWay.mTaken) {
    if (!fs::exists(aPath + ".aside")) continue;
    fs::remove_all(aPath);
    fs::rename(aPath + ".aside", aPath);
  }
  sInTheWay = NamesInTheWay();
}

// The names in theDir that a writer leaves only while it works.
std::vector<std::string> WritersFiles(const std::string& theDir) {
  std::vector<std::string> aNames;
  for (const fs::directory_entry& anEntry : fs::directory_iterator(theDir)) {
    const std::string aName = anEntry.path().filename().string();
    if (aName.find(".tmp") != std::string::npos || aName.find(".old") != std::string::npos)
      aNames.push_back(aName);
  }
  return aNames;
}

// What stands at a name: a file's bytes, or one of these (a pipe is never opened: nobody writes it).
const char* const k_none = "(nothing)";
const char* const k_pipe = "(a pipe)";

std::string What(const std::string& thePath) {
  const fs::file_status aStatus = fs::symlink_status(thePath);
  if (!fs::exists(aStatus)) return k_none;
  if (fs::is_fifo(aStatus)) return k_pipe;
  return fs::is_regular_file(aStatus) ? TeskTest::ReadFile(thePath) : "(neither a file nor a pipe)";
}

// Puts theWhat (as What gives it) at thePath; whether it is there.
bool Make(const std::string& thePath, const std::string& theWhat) {
  if (theWhat == k_none) return true;
  if (theWhat == k_pipe) return mkfifo(thePath.c_str(), 0666) == 0;
  return TeskTest::WriteFile(thePath, theWhat);
}

// Everything in theDir, each name with what stands there.
std::map<std::string, std::string> FilesIn(const std::string& theDir) {
  std::map<std::string, std::string> aFiles;
  for (const fs::directory_entry& anEntry : fs::directory_iterator(theDir))
    aFiles[anEntry.path().filename().string()] = What(anEntry.path().string());
  return aFiles;
}

// A process of a case's own on a folder that cannot link, as one on a file system without hard
// links (FAT, some network mounts) is: every file kept there is a copy.
struct OwnProcess {
  rlim_t mFileSizeLimit = RLIM_INFINITY;  // a disk with no room for a larger file
  // A write past the limit ends the process there (SIGXFSZ at its default), as a kill part way
  // does; otherwise the write fails (EFBIG).
  bool mEndedPastTheLimit = false;
};

constexpr int k_noLinkRefusal = 77;
const std::string k_notRun = "the system cannot refuse links here";

std::string EndedBy(int theSignal) {
  return "ended by signal " + std::to_string(theSignal) + " (" + strsignal(theSignal) + ")";
}

// Runs theCase in a child process that cannot link. Its failures are printed there; gives "" when
// it ended with none, k_notRun where links cannot be refused, and how it ended otherwise.
std::string RunWithoutHardLinks(const OwnProcess& theWay, const std::function<void()>& theCase) {
  std::fflush(nullptr);
  const pid_t aChild = fork();
  if (aChild == 0) {
    std::string aWhy;
    if (!TeskTest::RefuseHardLinks(&aWhy)) {
      std::fprintf(stderr, "%s\n", aWhy.c_str());
      _exit(k_noLinkRefusal);
    }
    if (!theWay.mEndedPastTheLimit) signal(SIGXFSZ, SIG_IGN);
    const rlimit aLimit{theWay.mFileSizeLimit, theWay.mFileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &aLimit) != 0) _exit(3);
    testing::TestPartResultArray aFailures;
    {
      testing::ScopedFakeTestPartResultReporter aReporter(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &aFailures);
      theCase();
    }
    for (int i = 0; i < aFailures.size(); ++i) {
      const testing::TestPartResult& aFailure = aFailures.GetTestPartResult(i);
      std::fprintf(stderr, "%s:%d: Failure in a process without links\n%s\n", aFailure.file_name(),
                   aFailure.line_number(), aFailure.message());
    }
    _exit(aFailures.size() == 0 ? 0 : 1);
  }
  int aStatus = 0;
  if (aChild < 0 || waitpid(aChild, &aStatus, 0) != aChild) return "not started";
  if (WIFSIGNALED(aStatus)) return EndedBy(WTERMSIG(aStatus));
  if (WEXITSTATUS(aStatus) == k_noLinkRefusal) return k_notRun;
  return WEXITSTATUS(aStatus) == 0 ? "" : "ended with status " + std::to_string(WEXITSTATUS(aStatus));
}

// The case here, or in a process of its own on a folder that cannot link (*theSkipped says so where
// there can be none).
void RunCase(bool isWithoutLinks, const OwnProcess& theWay, const std::function<void()>& theCase,
             std::string* theSkipped) {
  if (!isWithoutLinks) return theCase();
  const std::string anEnd = RunWithoutHardLinks(theWay, theCase);
  if (anEnd == k_notRun) {
    *theSkipped = k_notRun;
  } else {
    EXPECT_EQ(anEnd, "");
  }
}

TEST(UserFilePair, ASavePointLeavesTheNewPairOrTheLastPairThatLandedTogether) {
  enum class Fault {
    kNone,
    kFirstNotWritten,
    kSecondNotWritten,
    kFirstNotMoved,
    kSecondNotMoved,
    kNoWayBack,
    kFullDisk,
    kEarlierPrevious,  // an earlier process of this number left a previous file
  };
  enum class Way { kHere, kNoLinks, kNoRoomForACopy };
  struct Case {
    const char* mName;
    bool mHadFirst;
    Fault mFault;
    Way mWay;
    Tesk::UserFilePairWrite mResult;
    const char* mFirstAfter;  // what stands there (What); "old": as it was
    const char* mSecondAfter;
    const char* mKeptBeside;  // at level.sav0.previous1
  };
  using W = Tesk::UserFilePairWrite;
  const char* kEarlier = "an earlier process's save";
  const Case kCases[] = {
      {"both land over an earlier pair", true, Fault::kNone, Way::kHere, W::Written, "new save",
       "new profile", k_none},
      {"both land, the first save of the slot", false, Fault::kNone, Way::kHere, W::Written, "new save",
       "new profile", k_none},
      {"the save cannot be written", true, Fault::kFirstNotWritten, Way::kHere, W::FirstNotWritten, "old",
       "old profile", k_none},
      {"the profile cannot be written", true, Fault::kSecondNotWritten, Way::kHere, W::SecondNotWritten,
       "old", "old profile", k_none},
      {"the save cannot be moved", true, Fault::kFirstNotMoved, Way::kHere, W::FirstNotWritten, "old",
       "old profile", k_none},
      {"the profile cannot be moved: the save is put back", true, Fault::kSecondNotMoved, Way::kHere,
       W::SecondNotWritten, "old", "old profile", k_none},
      {"the profile cannot be moved: the slot's first save goes", false, Fault::kSecondNotMoved, Way::kHere,
       W::SecondNotWritten, k_none, "old profile", k_none},
      {"the profile cannot be moved and the save's way back is gone", true, Fault::kNoWayBack, Way::kHere,
       W::FirstNotPutBack, "new save", "old profile", k_none},
      {"a full disk", true, Fault::kFullDisk, Way::kHere, W::FirstNotWritten, "old", "old profile", k_none},
      // It may be the save a profile names: kept, never removed.
      {"this process's previous name taken", true, Fault::kEarlierPrevious, Way::kHere, W::Written,
       "new save", "new profile", kEarlier},
      {"both land in a folder that cannot link", true, Fault::kNone, Way::kNoLinks, W::Written, "new save",
       "new profile", k_none},
      {"the save is put back from its copy", true, Fault::kSecondNotMoved, Way::kNoLinks, W::SecondNotWritten,
       "old", "old profile", k_none},
      {"no link and no room for a copy of the save: not begun", true, Fault::kNone, Way::kNoRoomForACopy,
       W::FirstNotWritten, "old", "old profile", k_none},
  };
  // More than the room of a process without room for its copy, the new files less.
  const std::string anOldSave(4000, 'o');
  OwnProcess aNoRoom;
  aNoRoom.mFileSizeLimit = 1000;
  std::string aSkipped;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mName);
    const std::string aDir = TeskTest::MakeTempDir("user-file-pair");
    const std::string aSave = aDir + "/level.sav0", aProfile = aDir + "/profile.prof";
    std::unique_ptr<TeskTest::FullDisk> aDisk;
    if (c.mFault == Fault::kFullDisk) aDisk = std::make_unique<TeskTest::FullDisk>(aDir);
    if (c.mHadFirst) {
      ASSERT_TRUE(TeskTest::WriteFile(aSave, anOldSave));
    }
    ASSERT_TRUE(TeskTest::WriteFile(aProfile, "old profile"));
    if (c.mFault == Fault::kEarlierPrevious) {
      ASSERT_TRUE(TeskTest::WriteFile(PreferencesFile::PreviousName(aSave), kEarlier));
    }
    if (aDisk) {
      ASSERT_TRUE(aDisk->Fill()) << aDisk->Way();
    }
    auto aCase = [&] {
      Tesk::UserFilePairWrite aResult;
      {
        std::unique_ptr<TeskTest::UnwritableFile> aRefused;
        if (c.mFault == Fault::kFirstNotWritten) aRefused = std::make_unique<TeskTest::UnwritableFile>(aSave);
        if (c.mFault == Fault::kSecondNotWritten)
          aRefused = std::make_unique<TeskTest::UnwritableFile>(aProfile);
        if (c.mFault == Fault::kFirstNotMoved) TakeTheNamesAt(1, {aSave});
        if (c.mFault == Fault::kSecondNotMoved) TakeTheNamesAt(2, {aProfile});
        if (c.mFault == Fault::kNoWayBack)
          TakeTheNamesAt(2, {aProfile}, PreferencesFile::PreviousName(aSave));
        aResult = Tesk::WriteUserFilePair(aSave, "new save", aProfile, "new profile");
        GiveTheNamesBack();
      }
      EXPECT_EQ(aResult, c.mResult);
      EXPECT_EQ(What(aSave), c.mFirstAfter == std::string("old") ? anOldSave : c.mFirstAfter);
      EXPECT_EQ(What(aProfile), c.mSecondAfter);
      EXPECT_EQ(WritersFiles(aDir), std::vector<std::string>());
      EXPECT_EQ(What(aSave + ".previous1"), c.mKeptBeside);
    };
    RunCase(c.mWay != Way::kHere, c.mWay == Way::kNoRoomForACopy ? aNoRoom : OwnProcess(), aCase, &aSkipped);
  }
  if (!aSkipped.empty()) GTEST_SKIP() << "rows in a folder that cannot link: " << aSkipped;
}

// Once the profile could not follow the save and the save could not be put back, the save that the
// profile names is the previous file: it stays, and nothing of the pair is written for the run.
TEST(UserFilePair, ASaveThatCannotBePutBackLeavesThePairAloneAndItsPreviousFileKept) {
  const std::string aDir = TeskTest::MakeTempDir("user-file-pair-not-put-back");
  const std::string aSave = aDir + "/level.sav0", aProfile = aDir + "/profile.prof";
  const std::string aPrevious = PreferencesFile::PreviousName(aSave);
  ASSERT_TRUE(TeskTest::WriteFile(aSave, "old save"));
  ASSERT_TRUE(TeskTest::WriteFile(aProfile, "old profile"));
  Tesk::TieUserFiles({aSave, aProfile});
  // The profile's move and the save's way back both fail.
  TakeTheNamesAt(2, {aProfile, aSave});
  const Tesk::UserFilePairWrite aResult = Tesk::WriteUserFilePair(aSave, "new save", aProfile, "new profile");
  GiveTheNamesBack();
  EXPECT_EQ(aResult, Tesk::UserFilePairWrite::FirstNotPutBack);
  EXPECT_EQ(TeskTest::ReadFile(aSave), "new save");
  EXPECT_EQ(TeskTest::ReadFile(aPrevious), "old save");
  const Tesk::LeftAloneFile aLeft = Tesk::FirstLeftAlone({aSave});
  EXPECT_EQ(aLeft.mPath, aSave);
  EXPECT_EQ(aLeft.mFor, Tesk::LeftAloneFor::NotPutBack);
  EXPECT_EQ(aLeft.mKeptAs, aPrevious);

  EXPECT_EQ(Tesk::WriteUserFilePair(aSave, "newer save", aProfile, "newer profile"),
            Tesk::UserFilePairWrite::FirstNotWritten);
  EXPECT_FALSE(Tesk::WriteUserFile(aProfile, "newer profile"));
  EXPECT_EQ(TeskTest::ReadFile(aSave), "new save");
  EXPECT_EQ(TeskTest::ReadFile(aProfile), "old profile");
  EXPECT_EQ(TeskTest::ReadFile(aPrevious), "old save");
}

// The sweep of a start takes a dead writer's temporary file, never a previous file that a pair
// kept: that may be the very save the profile on disk names.
TEST(UserFilePair, TheStartsSweepTakesDeadWritersTemporaryFilesAndNoPreviousFile) {
  const std::string aDir = TeskTest::MakeTempDir("user-file-pair-dead");
  const std::string aSave = aDir + "/level.sav0";
  // Larger than any process number the system gives.
  const std::string aDeadTemp = aSave + ".tmp999999999",
                    aLiveTemp = aSave + ".tmp" + std::to_string(getppid());
  const std::string aDead = aSave + ".old999999999", aOwn = aSave + ".old" + std::to_string(getpid());
  for (const std::string& aPath : {aDeadTemp, aLiveTemp, aDead, aOwn})
    ASSERT_TRUE(TeskTest::WriteFile(aPath, "x"));
  Tesk::RemoveDeadWritersFiles(aSave);
  EXPECT_FALSE(fs::exists(aDeadTemp));
  EXPECT_TRUE(fs::exists(aLiveTemp));
  EXPECT_TRUE(fs::exists(aDead));
  EXPECT_TRUE(fs::exists(aOwn));
}

// A start finds the previous files of pairs that did not finish: the one the profile names goes
// back into place, any other is kept under a name of its own, and only a second name of the very
// file in place goes. A set left alone settles nothing.
TEST(UserFilePair, AStartSettlesThePreviousFilesOfPairsThatDidNotFinish) {
  enum class Writer { kDead, kOwnNumber, kLive };
  struct Case {
    const char* mName;
    Writer mWriter;
    const char* mPrevious;  // what stands at each name (see Make)
    const char* mInPlace;
    bool mFirstNumberTaken;
    bool mSettled;  // whether the previous file is in the result
    Tesk::SettledPrevious::Done mDone;
    const char* mInPlaceAfter;
    const char* mKeptAs;              // null: not kept aside
    bool mProfileUnreadable = false;  // the save is tied to a profile that this run could not read
  };
  using D = Tesk::SettledPrevious::Done;
  const Case kCases[] = {
      {"the profile names the previous", Writer::kDead, "named 1", "other", false, true, D::PutBack,
       "named 1", nullptr},
      {"the profile names the previous, nothing in place", Writer::kDead, "named 1", k_none, false, true,
       D::PutBack, "named 1", nullptr},
      {"the profile names both", Writer::kDead, "named 1", "named 2", false, true, D::KeptAside, "named 2",
       ".previous1"},
      {"the profile names neither", Writer::kDead, "old", "other", false, true, D::KeptAside, "other",
       ".previous1"},
      {"the same bytes", Writer::kDead, "same", "same", false, true, D::SameAsFile, "same", nullptr},
      {"the first number taken", Writer::kDead, "old", "other", true, true, D::KeptAside, "other",
       ".previous2"},
      // An earlier process had this process's number.
      {"this process's own number", Writer::kOwnNumber, "named 1", "other", false, true, D::PutBack,
       "named 1", nullptr},
      // Not settled: it is still at work.
      {"a live writer's", Writer::kLive, "named 1", "other", false, false, D::LeftAsItIs, "other", nullptr},
      {"the file in place cannot be read", Writer::kDead, "named 1", k_pipe, false, true, D::LeftAsItIs,
       k_pipe, nullptr},
      {"the previous file cannot be read", Writer::kDead, k_pipe, "other", false, true, D::LeftAsItIs,
       "other", nullptr},
      // What the unread profile names is not known: nothing of its set moves.
      {"the profile the save is tied to cannot be read", Writer::kDead, "named 1", "other", false, false,
       D::LeftAsItIs, "other", nullptr, true},
  };
  const auto isNamed = [](const std::string& theBytes) { return theBytes.rfind("named", 0) == 0; };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mName);
    const std::string aDir = TeskTest::MakeTempDir("user-file-settle");
    const std::string aSave = aDir + "/level.sav0";
    const pid_t aWriter = c.mWriter == Writer::kDead   ? 999999999
                          : c.mWriter == Writer::kLive ? getppid()
                                                       : getpid();
    const std::string aPrevious = aSave + ".old" + std::to_string(aWriter);
    ASSERT_TRUE(Make(aPrevious, c.mPrevious));
    ASSERT_TRUE(Make(aSave, c.mInPlace));
    ASSERT_TRUE(Make(aSave + ".previous1", c.mFirstNumberTaken ? "kept before" : k_none));
    if (c.mProfileUnreadable) {
      const std::string aProfile = aDir + "/profile.prof";
      ASSERT_TRUE(Make(aProfile, k_pipe));
      Tesk::TieUserFiles({aProfile, aSave});
      std::string aBytes;
      ASSERT_EQ(Tesk::ReadUserFile(aProfile, 64, &aBytes), Tesk::UserFileRead::Unreadable);
    }
    const std::vector<Tesk::SettledPrevious> aSettled = Tesk::SettleUnfinishedPair(aSave, 64, isNamed);
    ASSERT_EQ(aSettled.size(), c.mSettled ? 1u : 0u);
    if (c.mSettled) {
      EXPECT_EQ(aSettled[0].mPrevious, aPrevious);
      EXPECT_EQ(aSettled[0].mDone, c.mDone);
      EXPECT_EQ(aSettled[0].mKeptAs, c.mKeptAs == nullptr ? "" : aSave + c.mKeptAs);
      EXPECT_EQ(aSettled[0].mWhy.empty(), c.mDone != D::LeftAsItIs);
    }
    EXPECT_EQ(What(aSave), c.mInPlaceAfter);
    EXPECT_EQ(What(aPrevious), c.mDone == D::LeftAsItIs ? c.mPrevious : k_none);
    if (c.mKeptAs != nullptr) {
      EXPECT_EQ(What(aSave + c.mKeptAs), c.mPrevious);
    }
    if (c.mFirstNumberTaken) {
      EXPECT_EQ(What(aSave + ".previous1"), "kept before");
    }
  }
  // No data folder: the working folder holds no player's files, whatever is found there.
  const std::string aDir = TeskTest::MakeTempDir("user-file-settle-relative");
  ASSERT_TRUE(TeskTest::WriteFile(aDir + "/level.sav0.old999999999", "named 1"));
  const fs::path aWorking = fs::current_path();
  fs::current_path(aDir);
  const size_t aSettled = Tesk::SettleUnfinishedPair("level.sav0", 64, isNamed).size();
  fs::current_path(aWorking);
  EXPECT_EQ(aSettled, 0u);
  EXPECT_EQ(What(aDir + "/level.sav0.old999999999"), "named 1");
  EXPECT_EQ(What(aDir + "/level.sav0"), k_none);
}

TEST(UserFilePair, ARefusedProfileIsKeptAsideWithTheSavesItNamesUnderOneNumber) {
  struct Case {
    const char* mName;
    std::vector<std::string> mSaves;       // slots with a save
    std::vector<std::string> mKeptBefore;  // names taken before
    const char* mKeptAs;
    bool mWithoutLinks;
  };
  const Case kCases[] = {
      {"two saves", {"level.sav0", "level.sav2"}, {}, "profile.prof.corrupt1", false},
      {"no save", {}, {}, "profile.prof.corrupt1", false},
      // A number is taken when any name of the set is: nothing kept before is written over.
      {"numbers taken",
       {"level.sav0"},
       {"profile.prof.corrupt1", "profile.prof.corrupt2.level.sav0"},
       "profile.prof.corrupt3",
       false},
      {"two saves in a folder that cannot link",
       {"level.sav0", "level.sav2"},
       {},
       "profile.prof.corrupt1",
       true},
  };
  std::string aSkipped;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mName);
    const std::string aDir = TeskTest::MakeTempDir("user-file-keep-set");
    const std::string aProfile = aDir + "/profile.prof";
    ASSERT_TRUE(TeskTest::WriteFile(aProfile, "damaged"));
    for (const std::string& aName : c.mSaves) ASSERT_TRUE(TeskTest::WriteFile(aDir + "/" + aName, aName));
    for (const std::string& aName : c.mKeptBefore)
      ASSERT_TRUE(TeskTest::WriteFile(aDir + "/" + aName, "before"));
    std::vector<std::string> aSaves;
    for (int i = 0; i < 4; ++i) aSaves.push_back(aDir + "/level.sav" + std::to_string(i));
    const std::string aKeptAs = aDir + "/" + c.mKeptAs;
    RunCase(
        c.mWithoutLinks, OwnProcess(),
        [&] {
          const Tesk::KeptAsideSet aKept = Tesk::KeepRefusedUserFileWith(aProfile, aSaves);
          EXPECT_EQ(aKept.mKeptAs, aKeptAs);
          EXPECT_EQ(aKept.mStoppedBy, "");
          EXPECT_EQ(TeskTest::ReadFile(aKeptAs), "damaged");
          EXPECT_FALSE(fs::exists(aProfile));
          std::vector<std::string> anExpected;
          for (const std::string& aName : c.mSaves) {
            anExpected.push_back(aKeptAs + "." + aName);
            EXPECT_EQ(TeskTest::ReadFile(aKeptAs + "." + aName), aName);
            EXPECT_FALSE(fs::exists(aDir + "/" + aName));
          }
          EXPECT_EQ(aKept.mWith, anExpected);
          for (const std::string& aName : c.mKeptBefore)
            EXPECT_EQ(TeskTest::ReadFile(aDir + "/" + aName), "before");
          // The new set writes its own files.
          EXPECT_TRUE(Tesk::WriteUserFile(aProfile, "new"));
          EXPECT_TRUE(Tesk::WriteUserFile(aSaves[0], "new"));
        },
        &aSkipped);
  }
  if (!aSkipped.empty()) GTEST_SKIP() << "the row in a folder that cannot link: " << aSkipped;
}

// A set that cannot be kept whole stays where it is, byte for byte, with nothing of it aside: the
// player hears which file stopped it and why, and nothing of the set is written for the run.
TEST(UserFilePair, ARefusedSetThatCannotBeKeptWholeStaysWhereItIs) {
  enum class Stop { kUnreadableSave, kNoRoomForACopy, kProfileHeld, kEveryNumberTaken };
  struct Case {
    const char* mName;
    Stop mStop;
    const char* mStoppedBy;
    const char* mWhy;  // a part of it
  };
  const Case kCases[] = {
      {"a save cannot be read", Stop::kUnreadableSave, "level.sav1", "it is a pipe, not a regular file"},
      // The first save's copy fits, the second's does not: the first comes back.
      {"no link and no room for a save's copy", Stop::kNoRoomForACopy, "level.sav2",
       "a copy of it cannot be written (File too large)"},
      {"the profile cannot leave its place", Stop::kProfileHeld, "profile.prof",
       "it cannot be moved (Device or resource busy)"},
      {"every number taken", Stop::kEveryNumberTaken, "profile.prof", "is taken"},
  };
  OwnProcess aNoRoom;
  aNoRoom.mFileSizeLimit = 1000;
  std::string aSkipped;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mName);
    const std::string aDir = TeskTest::MakeTempDir("user-file-keep-set-stopped");
    const std::string aProfile = aDir + "/profile.prof", aStoppedBy = aDir + "/" + c.mStoppedBy;
    std::vector<std::string> aSaves;
    for (int i = 0; i < 4; ++i) aSaves.push_back(aDir + "/level.sav" + std::to_string(i));
    ASSERT_TRUE(TeskTest::WriteFile(aProfile, "damaged"));
    ASSERT_TRUE(TeskTest::WriteFile(aSaves[0], "a small save"));
    ASSERT_TRUE(TeskTest::WriteFile(aSaves[2], std::string(4000, 's')));
    if (c.mStop == Stop::kUnreadableSave) {
      ASSERT_EQ(mkfifo(aSaves[1].c_str(), 0666), 0);
    }
    if (c.mStop == Stop::kEveryNumberTaken) {
      for (int n = 1; n <= 999; ++n)
        ASSERT_TRUE(TeskTest::WriteFile(aProfile + ".corrupt" + std::to_string(n), "before"));
    }
    TeskTest::FileThatCannotBeReplaced aHeld(aProfile);
    if (c.mStop == Stop::kProfileHeld && !aHeld.Hold()) {
      aSkipped += std::string(c.mName) + ": " + aHeld.Why() + "; ";
      continue;
    }
    const std::map<std::string, std::string> aBefore = FilesIn(aDir);
    RunCase(
        c.mStop == Stop::kNoRoomForACopy, aNoRoom,
        [&] {
          const Tesk::KeptAsideSet aKept = Tesk::KeepRefusedUserFileWith(aProfile, aSaves);
          EXPECT_EQ(aKept.mKeptAs, "");
          EXPECT_EQ(aKept.mWith, std::vector<std::string>());
          EXPECT_EQ(aKept.mNotPutBack, std::vector<std::string>());
          EXPECT_EQ(aKept.mStoppedBy, aStoppedBy);
          EXPECT_NE(aKept.mWhy.find(c.mWhy), std::string::npos) << aKept.mWhy;
          const Tesk::LeftAloneFile aLeft = Tesk::FirstLeftAlone({aProfile});
          EXPECT_EQ(aLeft.mPath, aProfile);
          EXPECT_EQ(aLeft.mFor, Tesk::LeftAloneFor::NotKeptAside);
          EXPECT_EQ(aLeft.mStoppedBy, aStoppedBy);
          EXPECT_FALSE(Tesk::WriteUserFile(aProfile, "new"));
          EXPECT_EQ(FilesIn(aDir), aBefore);
        },
        &aSkipped);
    if (c.mStop == Stop::kUnreadableSave) {
      EXPECT_TRUE(Tesk::IsUserFileLeftAlone(aSaves[1]));
    }
  }
  // No data folder: nothing to keep, nothing moved.
  EXPECT_EQ(Tesk::KeepRefusedUserFileWith("profile.prof", {"level.sav0"}).mKeptAs, "");
  if (!aSkipped.empty()) GTEST_SKIP() << aSkipped;
}

// The saves go aside before the profile: a process ended part way leaves the refused profile in its
// place, and the next start refuses it again.
TEST(UserFilePair, ARefusedSetCutShortLeavesTheProfileInItsPlace) {
  const std::string aDir = TeskTest::MakeTempDir("user-file-keep-set-cut-short");
  const std::string aProfile = aDir + "/profile.prof";
  std::vector<std::string> aSaves;
  for (int i = 0; i < 4; ++i) aSaves.push_back(aDir + "/level.sav" + std::to_string(i));
  ASSERT_TRUE(TeskTest::WriteFile(aProfile, "damaged"));
  ASSERT_TRUE(TeskTest::WriteFile(aSaves[0], "a small save"));
  ASSERT_TRUE(TeskTest::WriteFile(aSaves[2], std::string(4000, 's')));
  // The copy of the larger save ends the process.
  OwnProcess aCutShort;
  aCutShort.mFileSizeLimit = 1000;
  aCutShort.mEndedPastTheLimit = true;
  const std::string anEnd =
      RunWithoutHardLinks(aCutShort, [&] { Tesk::KeepRefusedUserFileWith(aProfile, aSaves); });
  if (anEnd == k_notRun) GTEST_SKIP() << anEnd;
  ASSERT_EQ(anEnd, EndedBy(SIGXFSZ));
  EXPECT_EQ(TeskTest::ReadFile(aProfile), "damaged");
  EXPECT_EQ(TeskTest::ReadFile(aSaves[2]), std::string(4000, 's'));
}

}  // namespace
