// Files that go together: a save point's save and profile land as a pair or leave the last pair
// that did, and a refused profile is kept aside with the saves it names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/UserFile.h"
#include "platform/corefoundation/PreferencesFile.h"
#include "support/TestTemp.h"
#include "support/UnwritableFile.h"

namespace {

namespace fs = std::filesystem;

// What the before-rename hook does to the pair's second move (the hook's second call): the
// profile's name taken by a folder, so that the rename fails as it does onto a file that cannot
// be replaced; and, for a way back that is gone, the first's kept previous file removed.
struct SecondMove {
  std::string mFirst, mSecond;
  bool mTakeTheWayBack = false;
  int mCalls = 0;
};
SecondMove sSecondMove;

void FailTheSecondMove() {
  if (++sSecondMove.mCalls != 2) return;
  std::rename(sSecondMove.mSecond.c_str(), (sSecondMove.mSecond + ".aside").c_str());
  fs::create_directory(sSecondMove.mSecond);
  TeskTest::WriteFile(sSecondMove.mSecond + "/in-the-way", "x");
  if (sSecondMove.mTakeTheWayBack) unlink(PreferencesFile::PreviousName(sSecondMove.mFirst).c_str());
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

TEST(UserFilePair, ASavePointLeavesTheNewPairOrTheLastPairThatLandedTogether) {
  enum class Fault { kNone, kFirstNotWritten, kSecondNotWritten, kSecondNotMoved, kNoWayBack };
  struct Case {
    const char* mName;
    bool mHadFirst;
    Fault mFault;
    Tesk::UserFilePairWrite mResult;
    const char* mFirstAfter;  // null: no file
    const char* mSecondAfter;
  };
  using W = Tesk::UserFilePairWrite;
  const Case kCases[] = {
      {"both land over an earlier pair", true, Fault::kNone, W::Written, "new save", "new profile"},
      {"both land, the first save of the slot", false, Fault::kNone, W::Written, "new save", "new profile"},
      {"the save cannot be written", true, Fault::kFirstNotWritten, W::FirstNotWritten, "old save",
       "old profile"},
      {"the profile cannot be written", true, Fault::kSecondNotWritten, W::SecondNotWritten, "old save",
       "old profile"},
      {"the profile cannot be moved: the save is put back", true, Fault::kSecondNotMoved, W::SecondNotWritten,
       "old save", "old profile"},
      {"the profile cannot be moved: the slot's first save goes", false, Fault::kSecondNotMoved,
       W::SecondNotWritten, nullptr, "old profile"},
      {"the profile cannot be moved and the save's way back is gone", true, Fault::kNoWayBack,
       W::FirstNotPutBack, "new save", "old profile"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mName);
    const std::string aDir = TeskTest::MakeTempDir("user-file-pair");
    const std::string aSave = aDir + "/level.sav0", aProfile = aDir + "/profile.prof";
    if (c.mHadFirst) {
      ASSERT_TRUE(TeskTest::WriteFile(aSave, "old save"));
    }
    ASSERT_TRUE(TeskTest::WriteFile(aProfile, "old profile"));
    Tesk::UserFilePairWrite aResult;
    {
      std::unique_ptr<TeskTest::UnwritableFile> aRefused;
      if (c.mFault == Fault::kFirstNotWritten) aRefused = std::make_unique<TeskTest::UnwritableFile>(aSave);
      if (c.mFault == Fault::kSecondNotWritten)
        aRefused = std::make_unique<TeskTest::UnwritableFile>(aProfile);
      sSecondMove = SecondMove{aSave, aProfile, c.mFault == Fault::kNoWayBack};
      const bool isMoveFailing = c.mFault == Fault::kSecondNotMoved || c.mFault == Fault::kNoWayBack;
      PreferencesFile::SetBeforeRenameHook(isMoveFailing ? FailTheSecondMove : nullptr);
      aResult = Tesk::WriteUserFilePair(aSave, "new save", aProfile, "new profile");
      PreferencesFile::SetBeforeRenameHook(nullptr);
    }
    if (fs::exists(aProfile + ".aside")) {
      fs::remove_all(aProfile);
      fs::rename(aProfile + ".aside", aProfile);
    }
    EXPECT_EQ(aResult, c.mResult);
    if (c.mFirstAfter == nullptr) {
      EXPECT_FALSE(fs::exists(aSave));
    } else {
      EXPECT_EQ(TeskTest::ReadFile(aSave), c.mFirstAfter);
    }
    EXPECT_EQ(TeskTest::ReadFile(aProfile), c.mSecondAfter);
    EXPECT_EQ(WritersFiles(aDir), std::vector<std::string>());
  }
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

TEST(UserFilePair, ARefusedProfileIsKeptAsideWithTheSavesItNamesUnderOneNumber) {
  struct Case {
    const char* mName;
    std::vector<std::string> mSaves;       // slots with a save
    std::vector<std::string> mKeptBefore;  // names taken before
    const char* mKeptAs;
  };
  const Case kCases[] = {
      {"two saves", {"level.sav0", "level.sav2"}, {}, "profile.prof.corrupt1"},
      {"no save", {}, {}, "profile.prof.corrupt1"},
      // A number is taken when any name of the set is: nothing kept before is written over.
      {"numbers taken",
       {"level.sav0"},
       {"profile.prof.corrupt1", "profile.prof.corrupt2.level.sav0"},
       "profile.prof.corrupt3"},
  };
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
    const Tesk::KeptAsideSet aKept = Tesk::KeepRefusedUserFileWith(aProfile, aSaves);
    EXPECT_EQ(aKept.mKeptAs, aKeptAs);
    EXPECT_EQ(aKept.mStoppedBy, "");
    const std::vector<std::string>& aKeptWith = aKept.mWith;
    EXPECT_EQ(TeskTest::ReadFile(aKeptAs), "damaged");
    EXPECT_FALSE(fs::exists(aProfile));
    std::vector<std::string> anExpected;
    for (const std::string& aName : c.mSaves) {
      anExpected.push_back(aKeptAs + "." + aName);
      EXPECT_EQ(TeskTest::ReadFile(aKeptAs + "." + aName), aName);
      EXPECT_FALSE(fs::exists(aDir + "/" + aName));
    }
    EXPECT_EQ(aKeptWith, anExpected);
    for (const std::string& aName : c.mKeptBefore)
      EXPECT_EQ(TeskTest::ReadFile(aDir + "/" + aName), "before");
    // The new set writes its own files.
    EXPECT_TRUE(Tesk::WriteUserFile(aProfile, "new"));
    EXPECT_TRUE(Tesk::WriteUserFile(aSaves[0], "new"));
  }
}

// A save there that cannot be read keeps the set where it is: the profile is not moved, and
// nothing of the set is written while the run lasts.
TEST(UserFilePair, AnUnreadableSaveKeepsTheRefusedProfileWhereItIs) {
  const std::string aDir = TeskTest::MakeTempDir("user-file-keep-set-fifo");
  const std::string aProfile = aDir + "/profile.prof";
  ASSERT_TRUE(TeskTest::WriteFile(aProfile, "damaged"));
  ASSERT_TRUE(TeskTest::WriteFile(aDir + "/level.sav0", "save"));
  ASSERT_EQ(mkfifo((aDir + "/level.sav1").c_str(), 0666), 0);
  std::vector<std::string> aSaves;
  for (int i = 0; i < 4; ++i) aSaves.push_back(aDir + "/level.sav" + std::to_string(i));
  const Tesk::KeptAsideSet aKept = Tesk::KeepRefusedUserFileWith(aProfile, aSaves);
  EXPECT_EQ(aKept.mKeptAs, "");
  EXPECT_TRUE(aKept.mWith.empty());
  EXPECT_EQ(TeskTest::ReadFile(aProfile), "damaged");
  EXPECT_EQ(TeskTest::ReadFile(aSaves[0]), "save");
  EXPECT_TRUE(Tesk::IsUserFileLeftAlone(aSaves[1]));
  EXPECT_FALSE(Tesk::WriteUserFile(aProfile, "new"));
  EXPECT_EQ(TeskTest::ReadFile(aProfile), "damaged");
  // No data folder: nothing to keep, nothing moved.
  EXPECT_EQ(Tesk::KeepRefusedUserFileWith("profile.prof", {"level.sav0"}).mKeptAs, "");
}

}  // namespace
