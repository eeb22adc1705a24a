// The game's alerts as message boxes on the X server, read as another client reads them. While the
// game has a window, each box belongs to it (its WM_TRANSIENT_FOR names the window): a window
// manager then keeps the box above the window and hands it the focus when the player clicks the
// window. Return and Escape answer it. Before the window is made, and once it has gone, a box
// belongs to nothing. Under a window manager (openbox), the game itself: the box it shows at the
// title stays in front of its window after a click on the window, in a window and full screen,
// and a click on OK or Return closes it and the game goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRig.h"
#include "core/MacUtils.h"
#include "framework/appdisplay/VirtualScreen.h"
#include "framework/appdisplay/XScreen.h"
#include "game/shell/GameApp.h"
#include "platform/alerts/StandardAlert.h"
#include "platform/alerts/backend/ConsoleAlertBackend.h"
#include "platform/alerts/backend/SdlAlertBackend.h"
#include "platform/carbonwindow/CarbonWindow.h"
#include "support/TestTemp.h"
#include "support/Waits.h"

extern "C" const char* __lsan_default_suppressions();

namespace {

namespace fs = std::filesystem;

const std::string kGame = std::string(TESK_TEST_BINARY_DIR) + "/../game";
const std::string kGeneratedSet = TESK_DEFAULT_RESOURCES_DIR;
const char* const kGameTitle = "The Vesper's Codex: Gloam Hollow";

// What became of an alert's box: the X window it was, the window it belonged to, and the button
// the program was told.
struct Box {
  unsigned long mWindow = 0;
  unsigned long mOwner = 0;
  int mAnswer = 0;
  bool mLeftUp = false;  // the key did not answer it: it was closed from outside
  bool mClosed = false;
};

class AlertProgram : public ProgramTest::ProgramRig {
 protected:
  AlertProgram() : ProgramRig("", "alert-program", ProgramTest::Needs::kWindow) {}

  void SetUp() override {
    ProgramRig::SetUp();
    // The boxes the program shows when somebody is at the screen, whatever the run's environment.
    SetAlertBackend(&mBoxes);
  }
  void TearDown() override {
    SetAlertBackend(nullptr);
    ProgramRig::TearDown();
  }

  // theShow's alert, titled theTitle, answered by theKey pressed in its box once the box is up.
  static Box ShowAndAnswer(const std::string& theTitle, const char* theKey,
                           const std::function<int()>& theShow) {
    Box aBox;
    std::atomic<bool> isAnswered{false};
    std::thread aPlayer([&] {
      TeskTest::WaitFor(
          [&] { return isAnswered || (aBox.mWindow = XScreen::FindWindowNamed(theTitle)) != 0; });
      if (aBox.mWindow == 0) return;
      aBox.mOwner = XScreen::TransientFor(aBox.mWindow);
      XScreen::SendKey(aBox.mWindow, theKey);
      // A box the key left up is closed, so that the run goes on to say so.
      aBox.mLeftUp = !TeskTest::WaitFor([&] { return isAnswered.load(); });
      if (aBox.mLeftUp) XScreen::RequestClose(aBox.mWindow);
    });
    aBox.mAnswer = theShow();
    isAnswered = true;
    aPlayer.join();
    aBox.mClosed = XScreen::FindWindowNamed(theTitle) == 0;
    return aBox;
  }

  ConsoleAlertBackend mConsole;
  SdlAlertBackend mBoxes{&mConsole};
};

TEST_F(AlertProgram, WhileTheGameHasAWindowItsAlertsBelongToItAndAnswerTheKeyboard) {
  struct Case {
    const char* mTitle;
    uint32_t mButtons;
    const char* mKey;
    int mAnswer;
  };
  const Case kCases[] = {
      {"Not saved", MB_OK, "Return", 1},
      // An alert with only OK takes Escape as OK, as closing its box does.
      {"Players kept aside", MB_OK, "Escape", 1},
      {"Leave the game?", MB_YESNO, "Return", 6},      // Yes
      {"Leave the game now?", MB_YESNO, "Escape", 7},  // No
  };
  // Before the game's window is made.
  const Box aBefore = ShowAndAnswer("Before the window", "Return",
                                    [] { return MessageBox(nullptr, "text", "Before the window", MB_OK); });
  EXPECT_NE(aBefore.mWindow, 0u) << "no box was shown";
  EXPECT_EQ(aBefore.mOwner, 0u);
  EXPECT_EQ(aBefore.mAnswer, 1);

  Tesk::GameApp* anApp = StartGame();
  const unsigned long aGameWindow = XScreen::XWindowOf(CarbonSDLWindow(anApp->mWindow));
  ASSERT_NE(aGameWindow, 0u);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mTitle);
    const Box aBox = ShowAndAnswer(c.mTitle, c.mKey, [&] {
      return anApp->MsgBox(L"What the player is told.", Tesk::Utf8ToTeskString(c.mTitle),
                           static_cast<int>(c.mButtons));
    });
    ASSERT_NE(aBox.mWindow, 0u) << "no box was shown";
    EXPECT_EQ(aBox.mOwner, aGameWindow);
    EXPECT_FALSE(aBox.mLeftUp) << c.mKey << " did not answer the box";
    EXPECT_EQ(aBox.mAnswer, c.mAnswer);
    EXPECT_TRUE(aBox.mClosed);
  }
  // The game goes on after its alerts.
  EXPECT_TRUE(StepUntil(anApp, [&] { return anApp->mUpdateCount > 10; }));
  EndGame(anApp);

  // Once the window has gone.
  const Box anAfter = ShowAndAnswer("After the window", "Return",
                                    [] { return MessageBox(nullptr, "text", "After the window", MB_OK); });
  EXPECT_NE(anAfter.mWindow, 0u) << "no box was shown";
  EXPECT_EQ(anAfter.mOwner, 0u);
  EXPECT_EQ(anAfter.mAnswer, 1);
}

// A program the test starts in a process group of its own, with the test's environment less the
// variables theDropped names and with theAdded ("NAME=value"), its output going to theOutput; it
// is killed with the object if it is still running, with the processes it started (the game's
// message box is a process of its own).
class Program {
 public:
  Program(const std::vector<std::string>& theArgs, const std::string& theOutput,
          const std::vector<std::string>& theDropped = {}, const std::vector<std::string>& theAdded = {}) {
    std::vector<std::string> anEnvironment;
    for (char** aVar = environ; *aVar != nullptr; ++aVar) {
      const std::string aPair = *aVar;
      const std::string aName = aPair.substr(0, aPair.find('='));
      bool isDropped = std::find(theDropped.begin(), theDropped.end(), aName) != theDropped.end();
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
      _exit(127);
    }
    // Here too, so that the group is there before anything here can end it.
    if (mProcess > 0) setpgid(mProcess, mProcess);
  }
  ~Program() {
    if (mProcess <= 0) return;
    kill(-mProcess, SIGKILL);
    kill(mProcess, SIGKILL);
    waitpid(mProcess, nullptr, 0);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Whether it has ended by itself, once it has (at most TeskTest::kWaitSeconds), with *outStatus
  // its exit status (-1 for a signal).
  bool Ended(int* outStatus) {
    int aStatus = 0;
    const bool hasEnded =
        mProcess > 0 && TeskTest::WaitFor([&] { return waitpid(mProcess, &aStatus, WNOHANG) == mProcess; });
    if (!hasEnded) return false;
    mProcess = 0;
    *outStatus = WIFEXITED(aStatus) ? WEXITSTATUS(aStatus) : -1;
    return true;
  }

 private:
  pid_t mProcess = 0;
};

int Shell(const std::string& theCommand) { return std::system((theCommand + " >/dev/null 2>&1").c_str()); }

using ProgramTest::CommandOutput;

// The game a player starts, with a damaged players' file: at the title it says so in a box. The
// player clicks the game's window beside the box, as somebody who was playing does, then answers
// the box; it closes, and the game goes on until its window is closed.
TEST(AlertUnderAWindowManager, TheBoxStaysInFrontOfTheGameAfterAClickOnItAndAnswers) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  if (!XScreen::Available()) GTEST_SKIP() << "no libX11";
  for (const char* aTool : {"Xvfb", "openbox", "xdotool"}) {
    if (Shell(std::string("command -v ") + aTool) != 0) GTEST_SKIP() << "no " << aTool;
  }
  if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built";
  if (!fs::exists(kGeneratedSet + "/properties/resources.xml")) GTEST_SKIP() << "no generated asset set";
  struct Case {
    const char* mScreen;
    int mWidth, mHeight;
    bool mWindowed;
    bool mClickOk;  // else Return
  };
  const Case kCases[] = {
      {"in a window on 1024 x 768", 1024, 768, true, true},
      {"full screen on 1366 x 768", 1366, 768, false, false},
  };
  // The test's own display comes back however a case ends.
  struct KeptDisplay {
    const std::string mName = std::getenv("DISPLAY");
    ~KeptDisplay() { setenv("DISPLAY", mName.c_str(), 1); }
  } aKept;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mScreen);
    XScreen::VirtualScreen aScreen;
    std::string anError;
    ASSERT_TRUE(aScreen.Start(c.mWidth, c.mHeight, &anError)) << anError;
    setenv("DISPLAY", aScreen.Name().c_str(), 1);
    const std::string aDir = TeskTest::MakeTempDir("alert-window-manager");
    const std::string aReady = aDir + "/openbox-ready";
    Program aManager({"openbox", "--startup", "touch '" + aReady + "'"}, "/dev/null");
    ASSERT_TRUE(TeskTest::WaitFor([&] { return fs::exists(aReady); })) << "openbox did not start";
    const std::string aFolder = aDir + "/data/Orvo Soft Games/GloamHollow/";
    fs::create_directories(aFolder);
    ASSERT_TRUE(TeskTest::WriteFile(aFolder + "profile.prof", ""));
    ASSERT_TRUE(TeskTest::WriteFile(aFolder + "level.sav0", "a first player's save"));
    if (c.mWindowed) {
      ASSERT_TRUE(TeskTest::WriteFile(
          aFolder + "Preferences.txt",
          "# Tesk preferences 2\nSOFTWARE\\VespersCodexGloamHollow\tScreenMode\t00000000\n# end\n"));
    }
    const std::string aSuppressions = aDir + "/lsan.supp";
    TeskTest::WriteFile(aSuppressions, __lsan_default_suppressions());
    // Alerts as a player at the screen gets them, however the tests themselves are run.
    const std::string anErrors = aDir + "/stderr.txt";
    Program aGame({kGame}, anErrors, {"CI", "TESK_ALERTS", "SDL_VIDEODRIVER", "TESK_RUN_SECONDS"},
                  {"SDL_AUDIODRIVER=dummy", "XDG_DATA_HOME=" + aDir + "/data",
                   "TESK_RESOURCES_DIR=" + kGeneratedSet, "LSAN_OPTIONS=suppressions=" + aSuppressions});
    const std::string aTitle = "Players kept aside";
    unsigned long aBox = 0;
    ASSERT_TRUE(TeskTest::WaitFor([&] { return (aBox = XScreen::FindWindowNamed(aTitle)) != 0; }))
        << "no box came: " << TeskTest::ReadFile(anErrors);
    // Once the window manager has taken the box on and shown it.
    ASSERT_TRUE(TeskTest::WaitFor([&] { return XScreen::IsShown(aBox); })) << "the box was not shown";
    const unsigned long aWindow = XScreen::FindWindowNamed(kGameTitle);
    ASSERT_NE(aWindow, 0u);
    // Beside the box, in the window's corner (the bar beside the frame, full screen).
    EXPECT_EQ(
        Shell("xdotool mousemove --window " + std::to_string(aWindow) + " 20 20 sleep 0.3 click 1 sleep 0.5"),
        0);
    if (c.mClickOk) {
      // OK, the box's only button, is in the middle of its foot; placed relative to the box, since the
      // window manager's frame moves what xdotool says of its place.
      const std::string aGeometry =
          CommandOutput("xdotool getwindowgeometry --shell " + std::to_string(aBox));
      const size_t aWidthAt = aGeometry.find("WIDTH="), aHeightAt = aGeometry.find("HEIGHT=");
      ASSERT_TRUE(aWidthAt != std::string::npos && aHeightAt != std::string::npos) << aGeometry;
      const int w = std::atoi(aGeometry.c_str() + aWidthAt + 6),
                h = std::atoi(aGeometry.c_str() + aHeightAt + 7);
      EXPECT_EQ(Shell("xdotool mousemove --window " + std::to_string(aBox) + " " + std::to_string(w / 2) +
                      " " + std::to_string(h - 40) + " sleep 0.3 click 1"),
                0);
    } else {
      // The keyboard, wherever the window manager has put its focus.
      EXPECT_EQ(Shell("xdotool key Return"), 0);
    }
    // A box left up keeps the game waiting on it: it is killed with its Program.
    ASSERT_TRUE(TeskTest::WaitFor([&] { return XScreen::FindWindowNamed(aTitle) == 0; }))
        << (c.mClickOk ? "a click on OK" : "Return") << " left the box up";
    // The game goes on, and ends when its window is closed.
    EXPECT_TRUE(XScreen::RequestClose(aWindow));
    int aStatus = -1;
    EXPECT_TRUE(aGame.Ended(&aStatus)) << "the game did not end when its window was closed";
    EXPECT_EQ(aStatus, 0) << TeskTest::ReadFile(anErrors);
  }
}

}  // namespace
