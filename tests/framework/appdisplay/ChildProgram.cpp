/*
 * Runs one test of this binary in a forked child and follows it. Start forks and execs the program
 * with a gtest filter. Ended polls waitpid until the child ends and turns its status into an
 * assertion result. The line helpers read from or append to a status file that the child and the
 * test share. Ended needs Start first, and the destructor kills and reaps any child that was never
 * reaped.
 */
#include "ChildProgram.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "support/Waits.h"

namespace ChildProgram {

Run::~Run() {
  // mChild is 0 once Ended has reaped the child and -1 after a failed fork, so only a live,
  // unreaped child is killed; waitpid then reaps it.
  if (mChild > 0) {
    kill(mChild, SIGKILL);
    waitpid(mChild, nullptr, 0);
  }
}

void Run::Start(const std::string& theTest,
                const std::vector<std::pair<std::string, std::string>>& theEnvironment,
                const TeskTest::UnprivilegedUser* thePlayer) {
  const std::string aFilter = "--gtest_filter=" + theTest;
  const std::string aProgram = thePlayer != nullptr ? thePlayer->Program() : "/proc/self/exe";
  mChild = fork();
  // The parent, and a failed fork returning -1, leave here; only the child goes on.
  if (mChild != 0) return;
  // A value given here replaces an inherited variable of the same name.
  for (const auto& aVariable : theEnvironment) setenv(aVariable.first.c_str(), aVariable.second.c_str(), 1);
  if (thePlayer != nullptr && !thePlayer->Become()) {
    std::perror("child-program: could not become the player");
    // _exit skips the copied process's exit handlers; 126 for a failed change of user and 127 for
    // a failed exec show up in Ended as exit statuses.
    _exit(126);
  }
  execl(aProgram.c_str(), "child-program", aFilter.c_str(), static_cast<char*>(nullptr));
  std::perror(("child-program: " + aProgram).c_str());
  _exit(127);
}

testing::AssertionResult Run::Ended() {
  if (mChild <= 0) return testing::AssertionFailure() << "no process was started";
  int aStatus = 0;
  // With WNOHANG each poll returns at once, and it returns mChild only after the child has ended.
  const bool hasEnded = TeskTest::WaitFor([&] { return waitpid(mChild, &aStatus, WNOHANG) == mChild; });
  if (!hasEnded) {
    return testing::AssertionFailure()
           << "the process had not ended after " << TeskTest::kWaitSeconds << " seconds";
  }
  mChild = 0;
  if (WIFEXITED(aStatus) && WEXITSTATUS(aStatus) == 0) return testing::AssertionSuccess();
  if (WIFEXITED(aStatus)) {
    return testing::AssertionFailure() << "the process ended with exit status " << WEXITSTATUS(aStatus);
  }
  return testing::AssertionFailure() << "the process was ended by signal " << WTERMSIG(aStatus) << " ("
                                     << strsignal(WTERMSIG(aStatus)) << ")";
}

std::vector<std::string> Lines(const std::string& thePath) {
  std::vector<std::string> aLines;
  // A file that is not there fails to open, and no lines are read.
  std::ifstream aFile(thePath);
  std::string aLine;
  while (std::getline(aFile, aLine)) aLines.push_back(aLine);
  return aLines;
}

std::string FindLine(const std::string& thePath, const std::string& thePrefix, size_t theFrom) {
  const std::vector<std::string> aLines = Lines(thePath);
  for (size_t i = theFrom; i < aLines.size(); ++i)
    if (aLines[i].rfind(thePrefix, 0) == 0) return aLines[i];
  return std::string();
}

std::string WaitForLine(const std::string& thePath, const std::string& thePrefix, size_t theFrom) {
  std::string aLine;
  TeskTest::WaitFor([&] {
    // The file is read again on each poll, so lines the child writes later are found.
    aLine = FindLine(thePath, thePrefix, theFrom);
    return !aLine.empty();
  });
  return aLine;
}

void Note(const std::string& thePath, const std::string& theLine) {
  // Opening in append mode for each line lets both processes add to one file; a line is dropped
  // when the file cannot be opened.
  if (FILE* aFile = std::fopen(thePath.c_str(), "a")) {
    std::fprintf(aFile, "%s\n", theLine.c_str());
    std::fclose(aFile);
  }
}

}  // namespace ChildProgram
