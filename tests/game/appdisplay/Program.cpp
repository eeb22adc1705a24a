/*
 * Runs a program in a forked child that leads a process group of its own, with the test's
 * environment edited and its output sent to a file. Ended polls waitpid without blocking until the
 * wait ends, and GroupGone probes the group. The destructor kills the group, then kills and reaps
 * the child if it has not been reaped.
 */
#include "Program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "support/Waits.h"

namespace ProgramTest {

Program::Program(const std::vector<std::string>& theArgs, const std::string& theOutput,
                 const std::vector<std::string>& theDropped, const std::vector<std::string>& theAdded) {
  std::vector<std::string> anEnvironment;
  for (char** aVar = environ; *aVar != nullptr; ++aVar) {
    const std::string aPair = *aVar;
    const std::string aName = aPair.substr(0, aPair.find('='));
    bool isDropped = std::find(theDropped.begin(), theDropped.end(), aName) != theDropped.end();
    // A variable that theAdded also sets is left out here, so the added value wins: with
    // "DISPLAY=:1" added, the inherited DISPLAY is dropped.
    for (const std::string& anAdded : theAdded) isDropped = isDropped || anAdded.rfind(aName + "=", 0) == 0;
    if (!isDropped) anEnvironment.push_back(aPair);
  }
  anEnvironment.insert(anEnvironment.end(), theAdded.begin(), theAdded.end());
  // Made before the fork: the child only opens its output and starts the program.
  std::vector<char*> anArgv, anEnvp;
  for (const std::string& anArg : theArgs) anArgv.push_back(const_cast<char*>(anArg.c_str()));
  for (const std::string& aVar : anEnvironment) anEnvp.push_back(const_cast<char*>(aVar.c_str()));
  anArgv.push_back(nullptr);
  anEnvp.push_back(nullptr);
  mProcess = fork();
  if (mProcess == 0) {
    setpgid(0, 0);
    const int anOutput = open(theOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(anOutput, 1);
    dup2(anOutput, 2);
    execvpe(anArgv[0], anArgv.data(), anEnvp.data());
    // 127 is the exit status Ended reports when exec fails.
    _exit(127);
  }
  // Here too, so that the group is there before anything here can end it.
  if (mProcess > 0) setpgid(mProcess, mProcess);
  mGroup = mProcess;
}

Program::~Program() {
  if (mGroup > 0) kill(-mGroup, SIGKILL);
  // Ended sets mProcess to 0 once it reaps the child, so it is not waited on twice, while mGroup
  // stays set for the group kill above.
  if (mProcess <= 0) return;
  kill(mProcess, SIGKILL);
  waitpid(mProcess, nullptr, 0);
}

bool Program::Ended(int* outStatus) {
  int aStatus = 0;
  const bool hasEnded =
      mProcess > 0 && TeskTest::WaitFor([&] { return waitpid(mProcess, &aStatus, WNOHANG) == mProcess; });
  if (!hasEnded) return false;
  mProcess = 0;
  *outStatus = WIFEXITED(aStatus) ? WEXITSTATUS(aStatus) : -1;
  return true;
}

bool Program::GroupGone() const {
  // Signal 0 sends nothing, and ESRCH means no process of the group remains.
  return TeskTest::WaitFor([&] { return kill(-mGroup, 0) != 0 && errno == ESRCH; });
}

void Program::Signal(int theSignal, bool toTheGroup) const { kill(toTheGroup ? -mGroup : mProcess, theSignal); }

}  // namespace ProgramTest
