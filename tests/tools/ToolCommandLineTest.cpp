// Every tool the build makes, asked for help and given an option it does not take (or a number
// outside its option's range), in an empty scratch folder: it answers with its usage (on standard
// output and status 0 for help, on standard error and status 2 otherwise) and writes nothing,
// neither in the folder it was started in nor in the places it writes by default (the per-user
// data folder, its scratch folder under TMPDIR, the resources folder).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestTemp.h"

namespace {

namespace fs = std::filesystem;

struct Answer {
  int mStatus;  // -1: killed, it did not answer in time
  std::string mOut;
  std::string mErr;
};

// Runs theTool with theArgs in theFolder, its home, data and temporary folders inside it, and
// theResources as the game's resources folder where it is given.
Answer RunTool(const std::string& theTool, const std::vector<std::string>& theArgs,
               const std::string& theFolder, const std::string& theCapture,
               const std::string& theResources = std::string()) {
  const std::string anOut = theCapture + "/out", anErr = theCapture + "/err";
  const pid_t aChild = fork();
  if (aChild == 0) {
    if (chdir(theFolder.c_str()) != 0) _exit(127);
    setenv("HOME", (theFolder + "/home").c_str(), 1);
    setenv("XDG_DATA_HOME", (theFolder + "/data").c_str(), 1);
    setenv("TMPDIR", (theFolder + "/tmp").c_str(), 1);
    setenv("TESK_ALERTS", "stderr", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!theResources.empty()) setenv("TESK_RESOURCES_DIR", theResources.c_str(), 1);
    const int anOutFd = open(anOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int anErrFd = open(anErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (anOutFd < 0 || anErrFd < 0) _exit(127);
    dup2(anOutFd, 1);
    dup2(anErrFd, 2);
    std::vector<char*> anArgv{const_cast<char*>(theTool.c_str())};
    for (const std::string& a : theArgs) anArgv.push_back(const_cast<char*>(a.c_str()));
    anArgv.push_back(nullptr);
    execv(theTool.c_str(), anArgv.data());
    _exit(127);
  }
  int aStatus = 0;
  const auto anEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (waitpid(aChild, &aStatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > anEnd) {
      kill(aChild, SIGKILL);
      waitpid(aChild, &aStatus, 0);
      return {-1, TeskTest::ReadFile(anOut), TeskTest::ReadFile(anErr)};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Whatever the child left under /tmp in its own name (ending in its process id) counts as
  // written too: a tool's scratch folder is under TMPDIR, and goes with the tool.
  for (const auto& anEntry : fs::directory_iterator("/tmp")) {
    const std::string aName = anEntry.path().filename().string();
    const std::string aSuffix = "-" + std::to_string(aChild);
    if (aName.size() > aSuffix.size() &&
        aName.compare(aName.size() - aSuffix.size(), aSuffix.size(), aSuffix) == 0) {
      ADD_FAILURE() << theTool << " left " << anEntry.path();
      fs::remove_all(anEntry.path());
    }
  }
  return {WIFEXITED(aStatus) ? WEXITSTATUS(aStatus) : 128 + WTERMSIG(aStatus), TeskTest::ReadFile(anOut),
          TeskTest::ReadFile(anErr)};
}

// Every file and folder under theFolder with its size and time.
std::map<std::string, std::string> Listing(const std::string& theFolder) {
  std::map<std::string, std::string> aListing;
  std::error_code anError;
  for (const auto& anEntry : fs::recursive_directory_iterator(theFolder, anError)) {
    std::ostringstream aLine;
    aLine << (anEntry.is_regular_file() ? anEntry.file_size() : 0) << " "
          << anEntry.last_write_time().time_since_epoch().count();
    aListing[fs::relative(anEntry.path(), theFolder).string()] = aLine.str();
  }
  return aListing;
}

std::vector<std::string> Tools() {
  std::vector<std::string> aTools;
  std::istringstream aList(TESK_TOOLS);
  for (std::string aName; std::getline(aList, aName, ',');) aTools.push_back(aName);
  return aTools;
}

TEST(ToolCommandLine, EveryToolAnswersHelpAndAnUnknownOptionWithItsUsageAndWritesNothing) {
  struct Case {
    std::vector<std::string> mArgs;
    bool mHelp;         // help: the usage on standard output, status 0; else on standard error, 2
    const char* mSaid;  // also said on standard error
    const char* mTool;  // the one tool the row is for; every tool where there is none
  };
  const Case kCases[] = {
      {{"--help"}, true, "", nullptr},
      {{"-h"}, true, "", nullptr},
      {{"scratch-out", "--help"}, true, "", nullptr},  // wherever it stands
      {{"--no-such-option"}, false, "--no-such-option", nullptr},
      {{"scratch-out", "-x"}, false, "-x", nullptr},  // after what would be the tool's output
      // A number an option gives is refused as an unknown option is, unless all of it is a number
      // in the option's range.
      {{"scratch-out", "--chapters=abc"},
       false,
       "--chapters=abc: not a number from 1 to 13",
       "map_screenshots"},
      {{"scratch-out", "--chapters=1,14"}, false, "--chapters=14: not a number", "map_screenshots"},
      {{"scratch-out", "--chapters=-1"}, false, "--chapters=-1: not a number", "map_screenshots"},
      {{"record", "run.dmo", "run.log", "--until=chapter:abc"},
       false,
       "--until=chapter:abc: not a number from 0 to 13",
       "playthrough"},
      {{"record", "run.dmo", "run.log", "--max-updates=99999999999"},
       false,
       "--max-updates=99999999999: not a number",
       "playthrough"},
      {{"record", "run.dmo", "run.log", "--quit=minigame:0"},
       false,
       "--quit=minigame:0: not a number from 1 to 13",
       "playthrough"},
      {{"scratch-out", "--cell", "abc"}, false, "--cell abc: not a number from 8 to 255", "makeparticles"},
      {{"scratch-out", "--cell", "0"}, false, "--cell 0: not a number", "makeparticles"},
      {{"scratch-out", "font", "--spacing", "-99999999999"},
       false,
       "--spacing -99999999999: not a number",
       "makefont"},
      {{"scratch-out", "font", "--size", "12px"},
       false,
       "--size 12px: not a number from 1 to 4096",
       "makefont"},
  };
  const std::vector<std::string> aTools = Tools();
  ASSERT_GE(aTools.size(), 13u);
  const std::string aCapture = TeskTest::MakeTempDir("tool-answers");
  const std::map<std::string, std::string> aResources = Listing(TESK_DEFAULT_RESOURCES_DIR);
  for (const std::string& aTool : aTools) {
    std::string aUsage;
    for (const Case& c : kCases) {
      if (c.mTool != nullptr && aTool != c.mTool) continue;
      SCOPED_TRACE(aTool + " " + c.mArgs.back());
      const std::string aFolder = TeskTest::MakeTempDir("tool-" + aTool);
      const Answer a = RunTool(std::string(TESK_TOOLS_DIR) + "/" + aTool, c.mArgs, aFolder, aCapture);
      const std::string& aText = c.mHelp ? a.mOut : a.mErr;
      const size_t aStart = aText.find("usage: " + aTool + " ");
      if (aStart == std::string::npos) {
        ADD_FAILURE() << "no usage; status " << a.mStatus << "\nout: " << a.mOut << "\nerr: " << a.mErr;
      } else {
        if (aUsage.empty()) aUsage = aText.substr(aStart);
        EXPECT_EQ(aText.substr(aStart), aUsage) << "the same usage every time";
      }
      if (c.mHelp) {
        EXPECT_EQ(a.mStatus, 0);
        EXPECT_EQ(a.mErr, "");
      } else {
        EXPECT_EQ(a.mStatus, 2);
        EXPECT_EQ(a.mOut, "");
        EXPECT_NE(a.mErr.find(c.mSaid), std::string::npos) << a.mErr;
      }
      EXPECT_TRUE(fs::is_empty(aFolder)) << "wrote " << fs::directory_iterator(aFolder)->path();
    }
  }
  EXPECT_EQ(Listing(TESK_DEFAULT_RESOURCES_DIR), aResources) << "the resources folder changed";
}

// The folders under theFolder whose names begin with one of thePrefixes.
std::vector<std::string> Named(const std::string& theFolder, const std::vector<std::string>& thePrefixes) {
  std::vector<std::string> aNames;
  std::error_code anError;
  for (const auto& anEntry : fs::directory_iterator(theFolder, anError)) {
    const std::string aName = anEntry.path().filename().string();
    for (const std::string& aPrefix : thePrefixes)
      if (aName.rfind(aPrefix, 0) == 0) aNames.push_back(aName);
  }
  std::sort(aNames.begin(), aNames.end());
  return aNames;
}

// The tools that play the game in a scratch folder make it under TMPDIR, a name of their own that
// nobody can make first, and remove it however they end: well, refused, or on assets that do not
// load; nothing is left in the system's temporary folder either.
TEST(ToolCommandLine, ScratchFoldersAreMadeUnderTmpdirAndGoWithTheTool) {
  struct Case {
    const char* mTool;
    std::vector<std::string> mArgs;
    bool mNoAssets;  // the resources folder empty
    int mStatus;
    const char* mWrote;  // in the output folder
  };
  const std::string anEmpty = TeskTest::MakeTempDir("no-assets");
  const Case kCases[] = {
      {"map_screenshots", {"out", "--chapters=1"}, false, 0, "map_chapter1_first.png"},
      {"map_screenshots", {"out", anEmpty, "--chapters=1"}, true, 1, nullptr},
      {"map_screenshots", {"out", "--chapters=0"}, false, 2, nullptr},
      {"level_save_seeds", {"out"}, false, 0, "level1_fresh.sav"},
      {"level_save_seeds", {"out", "more"}, false, 2, nullptr},
  };
  const std::vector<std::string> kNames = {"map-screenshots-", "level-save-seeds-"};
  const std::string aSystemTmp = fs::temp_directory_path().string();
  const std::vector<std::string> aBefore = Named("/tmp", kNames);
  const std::string aCapture = TeskTest::MakeTempDir("tool-scratch");
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.mTool) + " " + c.mArgs.back());
    const std::string aFolder = TeskTest::MakeTempDir("tool-scratch");
    ASSERT_TRUE(fs::create_directory(aFolder + "/tmp"));
    const Answer a = RunTool(std::string(TESK_TOOLS_DIR) + "/" + c.mTool, c.mArgs, aFolder, aCapture,
                             c.mNoAssets ? anEmpty : std::string());
    EXPECT_EQ(a.mStatus, c.mStatus) << a.mErr;
    if (c.mWrote != nullptr) {
      EXPECT_TRUE(fs::exists(aFolder + "/out/" + c.mWrote)) << a.mErr;
    }
    EXPECT_TRUE(fs::is_empty(aFolder + "/tmp"))
        << "left " << fs::directory_iterator(aFolder + "/tmp")->path();
  }
  EXPECT_TRUE(fs::is_empty(anEmpty));
  EXPECT_EQ(Named("/tmp", kNames), aBefore);
  if (aSystemTmp != "/tmp") {
    EXPECT_TRUE(Named(aSystemTmp, kNames).empty());
  }
}

}  // namespace
