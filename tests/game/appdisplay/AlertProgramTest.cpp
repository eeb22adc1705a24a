// The game's alerts as message boxes on the X server, read as another client reads them. While the
// game has a window, each box belongs to it (its WM_TRANSIENT_FOR names the window): a window
// manager then keeps the box above the window and hands it the focus when the player clicks the
// window. Return, Escape and the window manager's close button answer it. Before the window is
// made, and once it has gone, a box belongs to nothing. Under a window manager (openbox), the game
// itself: the box it shows at the title stays in front of its window after a click on the window,
// in a window and full screen, and a click on OK or Return closes it and the game goes on. When
// the display goes away under a box, the box's process and the game end with it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Program.h"
#include "ProgramRig.h"
#include "core/MacUtils.h"
#include "framework/appdisplay/ChildProgram.h"
#include "framework/appdisplay/VirtualScreen.h"
#include "framework/appdisplay/XScreen.h"
#include "game/shell/GameApp.h"
#include "platform/alerts/StandardAlert.h"
#include "platform/alerts/backend/ScriptedAlertBackend.h"
#include "platform/alerts/backend/SdlAlertBackend.h"
#include "platform/carbonwindow/CarbonWindow.h"
#include "support/TestTemp.h"
#include "support/Waits.h"

extern "C" const char* __lsan_default_suppressions();

namespace {

namespace fs = std::filesystem;

using ProgramTest::Program;

const std::string kGame = std::string(TESK_TEST_BINARY_DIR) + "/../game";
const std::string kGeneratedSet = TESK_DEFAULT_RESOURCES_DIR;
const char* const kGameTitle = "The Vesper's Codex: Gloam Hollow";

// The player in front of the boxes, a process of the test's own (AlertPlayer below): its status
// file, the title of the box it waits for and how it answers it (a key, or kClose).
constexpr const char* k_playerVariable = "TESK_TEST_ALERT_PLAYER";
constexpr const char* k_titleVariable = "TESK_TEST_ALERT_TITLE";
constexpr const char* k_answerVariable = "TESK_TEST_ALERT_ANSWER";
// The window manager's close button on the box.
constexpr const char* kClose = "close";

// What became of an alert's box: the X window it was, the window it belonged to, and the button
// the program was told.
struct Box {
  unsigned long mWindow = 0;
  unsigned long mOwner = 0;
  int mWidth = 0;  // in pixels, as shown
  int mAnswer = 0;
  bool mLeftUp = false;  // the answer did not close it: it was closed from outside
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

  // theShow's alert, titled theTitle, answered by theAnswer in its box once the box is up. The box
  // is a process forked from this one, which then needs the X library's locks: the player looks at
  // the screen from a process of its own, so that no thread here holds one at the fork.
  static Box ShowAndAnswer(const std::string& theTitle, const char* theAnswer,
                           const std::function<int()>& theShow) {
    const std::string aStatus = TeskTest::MakeTempDir("alert-player") + "/status";
    ChildProgram::Run aPlayer;
    aPlayer.Start("AlertPlayer.*",
                  {{k_playerVariable, aStatus}, {k_titleVariable, theTitle}, {k_answerVariable, theAnswer}});
    Box aBox;
    aBox.mAnswer = theShow();
    ChildProgram::Note(aStatus, "answered");
    EXPECT_TRUE(aPlayer.Ended()) << "the player's process failed (its output is above)";
    const std::string aShown = ChildProgram::FindLine(aStatus, "box ", 0);
    if (!aShown.empty())
      std::sscanf(aShown.c_str(), "box %lu of %lu, %d wide", &aBox.mWindow, &aBox.mOwner, &aBox.mWidth);
    aBox.mLeftUp = !ChildProgram::FindLine(aStatus, "left up", 0).empty();
    aBox.mClosed = XScreen::FindWindowNamed(theTitle) == 0;
    return aBox;
  }

  // What shows an alert where no box can be.
  ScriptedAlertBackend mFallback;
  SdlAlertBackend mBoxes{&mFallback};
};

// Not a test of its own: the player of ShowAndAnswer, in a process of its own. It finds the box,
// says whose it is, answers it, and closes a box its answer left up so that the program goes on to
// say so.
TEST(AlertPlayer, AnswersTheBox) {
  const char* aStatus = std::getenv(k_playerVariable);
  if (aStatus == nullptr) GTEST_SKIP() << "started by the alert program tests";
  const std::string aTitle = std::getenv(k_titleVariable), anAnswer = std::getenv(k_answerVariable);
  auto isAnswered = [&] { return !ChildProgram::FindLine(aStatus, "answered", 0).empty(); };
  unsigned long aBox = 0;
  TeskTest::WaitFor([&] { return isAnswered() || (aBox = XScreen::FindWindowNamed(aTitle)) != 0; });
  if (aBox == 0) return;
  std::vector<uint32_t> aPixels;
  int aWidth = 0, aHeight = 0;
  TeskTest::WaitFor([&] { return XScreen::ReadWindow(aBox, &aPixels, &aWidth, &aHeight); });
  ChildProgram::Note(aStatus, "box " + std::to_string(aBox) + " of " + std::to_string(XScreen::TransientFor(aBox)) +
                                  ", " + std::to_string(aWidth) + " wide");
  if (anAnswer == kClose) {
    EXPECT_TRUE(XScreen::RequestClose(aBox));
  } else {
    EXPECT_TRUE(XScreen::SendKey(aBox, anAnswer.c_str()));
  }
  if (TeskTest::WaitFor([&] { return isAnswered() || XScreen::FindWindowNamed(aTitle) == 0; })) return;
  ChildProgram::Note(aStatus, "left up");
  XScreen::RequestClose(aBox);
}

TEST_F(AlertProgram, WhileTheGameHasAWindowItsAlertsBelongToItAndAnswerTheKeyboard) {
  struct Case {
    const char* mTitle;
    uint32_t mButtons;
    const char* mAnswer;  // a key, or kClose
    int mButton;
  };
  const Case kCases[] = {
      {"Not saved", MB_OK, "Return", 1},
      // An alert with only OK takes Escape as OK, as closing its box does.
      {"Players kept aside", MB_OK, "Escape", 1},
      {"Leave the game?", MB_YESNO, "Return", 6},      // Yes
      {"Leave the game now?", MB_YESNO, "Escape", 7},  // No
      // Closed by the window manager: the cancel button, not the default one.
      {"Quit to the title?", MB_YESNO, kClose, 7},  // No
  };
  // Before the game's window is made; a text longer than a screen is wide (a path in an error)
  // is shown on lines that fit one.
  const std::string aLong = "Invalid demo file: /home/j\xC3\xB6rg/.local/share/Orvo Soft Games/GloamHollow/"
                            "teskapp2147483647.dmo: it cannot be opened (Permission denied)";
  const Box aBefore = ShowAndAnswer("Before the window", "Return", [&] {
    return MessageBox(nullptr, aLong.c_str(), "Before the window", MB_OK);
  });
  EXPECT_NE(aBefore.mWindow, 0u) << "no box was shown";
  EXPECT_EQ(aBefore.mOwner, 0u);
  EXPECT_GT(aBefore.mWidth, 0);
  EXPECT_LT(aBefore.mWidth, 640) << "the box is wider than a small screen";
  EXPECT_EQ(aBefore.mAnswer, 1);
  // From another thread (the loading thread's font errors, say) an alert is never a box, whose
  // fork could take the X library's lock with that thread's connection: the fallback shows it.
  const Box aFromAThread = ShowAndAnswer("From another thread", "Return", [] {
    int anAnswer = 0;
    std::thread([&] { anAnswer = MessageBox(nullptr, "text", "From another thread", MB_OK); }).join();
    return anAnswer;
  });
  EXPECT_EQ(aFromAThread.mWindow, 0u) << "a box was shown from a thread other than the main one";
  EXPECT_EQ(aFromAThread.mAnswer, 1);
  ASSERT_EQ(mFallback.Shown().size(), 1u);
  EXPECT_EQ(mFallback.Shown()[0].mMessage, "From another thread");

  Tesk::GameApp* anApp = StartGame();
  const unsigned long aGameWindow = XScreen::XWindowOf(CarbonSDLWindow(anApp->mWindow));
  ASSERT_NE(aGameWindow, 0u);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mTitle);
    const Box aBox = ShowAndAnswer(c.mTitle, c.mAnswer, [&] {
      return anApp->MsgBox(L"What the player is told.", Tesk::Utf8ToTeskString(c.mTitle),
                           static_cast<int>(c.mButtons));
    });
    ASSERT_NE(aBox.mWindow, 0u) << "no box was shown";
    EXPECT_EQ(aBox.mOwner, aGameWindow);
    EXPECT_FALSE(aBox.mLeftUp) << c.mAnswer << " did not answer the box";
    EXPECT_EQ(aBox.mAnswer, c.mButton);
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
  EXPECT_EQ(mFallback.Shown().size(), 1u) << "an alert of the main thread was not shown as a box";
}

int Shell(const std::string& theCommand) { return std::system((theCommand + " >/dev/null 2>&1").c_str()); }

// What a game on an X server of the test's own lacks here, besides Xvfb: theTools, libX11, the
// game or its assets; empty when nothing.
std::string MissingForAScreenOfItsOwn(std::initializer_list<const char*> theTools) {
  if (std::getenv("DISPLAY") == nullptr) return "no display";
  if (!XScreen::Available()) return "no libX11";
  if (Shell("command -v Xvfb") != 0) return "no Xvfb";
  for (const char* aTool : theTools) {
    if (Shell(std::string("command -v ") + aTool) != 0) return std::string("no ") + aTool;
  }
  if (!fs::exists(kGame)) return "the game is not built";
  if (!fs::exists(kGeneratedSet + "/properties/resources.xml")) return "no generated asset set";
  return std::string();
}

// The game a player starts on the display in DISPLAY, with a damaged players' file, so that at the
// title it says so in a box titled kKeptAside; in a window, or full screen (its default). Its data
// folder is under theDir, its standard output and error in theDir/stderr.txt. Alerts are as a
// player at the screen gets them, however the tests themselves are run.
const char* const kKeptAside = "Players kept aside";

std::string DataFolderIn(const std::string& theDir) { return theDir + "/data/Orvo Soft Games/GloamHollow/"; }

std::unique_ptr<Program> StartPlayersGame(const std::string& theDir, bool isWindowed) {
  const std::string aFolder = DataFolderIn(theDir);
  fs::create_directories(aFolder);
  EXPECT_TRUE(TeskTest::WriteFile(aFolder + "profile.prof", ""));
  EXPECT_TRUE(TeskTest::WriteFile(aFolder + "level.sav0", "a first player's save"));
  if (isWindowed) {
    EXPECT_TRUE(TeskTest::WriteFile(
        aFolder + "Preferences.txt",
        "# Tesk preferences 2\nSOFTWARE\\VespersCodexGloamHollow\tScreenMode\t00000000\n# end\n"));
  }
  const std::string aSuppressions = theDir + "/lsan.supp";
  TeskTest::WriteFile(aSuppressions, __lsan_default_suppressions());
  return std::make_unique<Program>(
      std::vector<std::string>{kGame}, theDir + "/stderr.txt",
      std::vector<std::string>{"CI", "TESK_ALERTS", "SDL_VIDEODRIVER", "TESK_RUN_SECONDS"},
      std::vector<std::string>{"SDL_AUDIODRIVER=dummy", "XDG_DATA_HOME=" + theDir + "/data",
                               "TESK_RESOURCES_DIR=" + kGeneratedSet,
                               "LSAN_OPTIONS=suppressions=" + aSuppressions});
}

// The box titled theTitle once it is on the screen (under a window manager: taken on and shown);
// 0 when none came.
unsigned long ShownBox(const std::string& theTitle) {
  unsigned long aBox = 0;
  TeskTest::WaitFor(
      [&] { return (aBox = XScreen::FindWindowNamed(theTitle)) != 0 && XScreen::IsShown(aBox); });
  return aBox;
}

// The middle of the button that theBox draws, in the box's own pixels, once it is drawn: the box
// has SDL's colours, and a button's outline is its border colour, which nothing else of the box
// takes. Where the button stands depends on the X server's fonts.
bool FindButton(unsigned long theBox, int* outX, int* outY) {
  constexpr uint32_t kButtonBorder = 0x8C8781;
  return TeskTest::WaitFor([&] {
    std::vector<uint32_t> aPixels;
    int aWidth = 0, aHeight = 0;
    if (!XScreen::ReadWindow(theBox, &aPixels, &aWidth, &aHeight)) return false;
    int aLeft = aWidth, aTop = aHeight, aRight = -1, aBottom = -1;
    for (int y = 0; y < aHeight; ++y)
      for (int x = 0; x < aWidth; ++x)
        if (aPixels[static_cast<size_t>(y) * aWidth + x] == kButtonBorder) {
          aLeft = std::min(aLeft, x), aRight = std::max(aRight, x);
          aTop = std::min(aTop, y), aBottom = std::max(aBottom, y);
        }
    // An outline, not a stray pixel: a box not yet drawn has none.
    if (aRight - aLeft < 8 || aBottom - aTop < 8) return false;
    *outX = (aLeft + aRight) / 2;
    *outY = (aTop + aBottom) / 2;
    return true;
  });
}

// The game a player starts, with a damaged players' file: at the title it says so in a box. The
// player clicks the game's window beside the box, as somebody who was playing does, then answers
// the box; it closes, and the game goes on until its window is closed.
TEST(AlertUnderAWindowManager, TheBoxStaysInFrontOfTheGameAfterAClickOnItAndAnswers) {
  const std::string aMissing = MissingForAScreenOfItsOwn({"openbox", "xdotool"});
  if (!aMissing.empty()) GTEST_SKIP() << aMissing;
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
  ProgramTest::KeptDisplay aKept;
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
    const std::unique_ptr<Program> aGame = StartPlayersGame(aDir, c.mWindowed);
    const std::string anErrors = aDir + "/stderr.txt";
    const unsigned long aBox = ShownBox(kKeptAside);
    ASSERT_NE(aBox, 0u) << "no box came: " << TeskTest::ReadFile(anErrors);
    const unsigned long aWindow = XScreen::FindWindowNamed(kGameTitle);
    ASSERT_NE(aWindow, 0u);
    // Beside the box, in the window's corner (the bar beside the frame, full screen).
    EXPECT_EQ(
        Shell("xdotool mousemove --window " + std::to_string(aWindow) + " 20 20 sleep 0.3 click 1 sleep 0.5"),
        0);
    if (c.mClickOk) {
      // OK, the box's only button, where the box draws it; placed relative to the box, since the
      // window manager's frame moves what xdotool says of its place.
      int x = 0, y = 0;
      ASSERT_TRUE(FindButton(aBox, &x, &y)) << "the box shows no button";
      EXPECT_EQ(Shell("xdotool mousemove --window " + std::to_string(aBox) + " " + std::to_string(x) + " " +
                      std::to_string(y) + " sleep 0.3 click 1"),
                0);
    } else {
      // The keyboard, wherever the window manager has put its focus.
      EXPECT_EQ(Shell("xdotool key Return"), 0);
    }
    // A box left up keeps the game waiting on it: it is killed with its Program.
    ASSERT_TRUE(TeskTest::WaitFor([&] { return XScreen::FindWindowNamed(kKeptAside) == 0; }))
        << (c.mClickOk ? "a click on OK" : "Return") << " left the box up";
    // The game goes on, and ends when its window is closed.
    EXPECT_TRUE(XScreen::RequestClose(aWindow));
    int aStatus = -1;
    EXPECT_TRUE(aGame->Ended(&aStatus)) << "the game did not end when its window was closed";
    EXPECT_EQ(aStatus, 0) << TeskTest::ReadFile(anErrors);
  }
}

// The player logs out, or a remote display drops, while the game's box is up: the box's process
// and the game end with the display, the game as it does without a box (status 1), and the files
// it wrote before stay as they are.
TEST(AlertWithoutItsDisplay, TheBoxAndTheGameEndWhenTheDisplayGoes) {
  const std::string aMissing = MissingForAScreenOfItsOwn({});
  if (!aMissing.empty()) GTEST_SKIP() << aMissing;
  ProgramTest::KeptDisplay aKept;
  auto aScreen = std::make_unique<XScreen::VirtualScreen>();
  std::string anError;
  ASSERT_TRUE(aScreen->Start(1024, 768, &anError)) << anError;
  setenv("DISPLAY", aScreen->Name().c_str(), 1);
  const std::string aDir = TeskTest::MakeTempDir("alert-display-goes");
  const std::unique_ptr<Program> aGame = StartPlayersGame(aDir, true);
  const std::string anErrors = aDir + "/stderr.txt";
  ASSERT_NE(ShownBox(kKeptAside), 0u) << "no box came: " << TeskTest::ReadFile(anErrors);
  const std::map<std::string, std::string> aWritten = ProgramTest::FilesIn(DataFolderIn(aDir));
  ASSERT_EQ(aWritten.count("profile.prof.corrupt1"), 1u) << "the damaged file was not kept aside";

  aScreen.reset();
  int aStatus = -1;
  // A game left waiting on its box is killed with its Program, the box with it.
  ASSERT_TRUE(aGame->Ended(&aStatus)) << "the game outlived its display: " << TeskTest::ReadFile(anErrors);
  EXPECT_EQ(aStatus, 1) << TeskTest::ReadFile(anErrors);
  EXPECT_TRUE(aGame->GroupGone()) << "the box's process outlived its display";
  EXPECT_EQ(ProgramTest::FilesIn(DataFolderIn(aDir)), aWritten);
}

// A game ended from outside while its box is up, by Control+C in its terminal (a termination of
// it and its box is the same) or a kill of the game alone, takes its box with it: no box is left
// on the screen with no game behind it. (A termination of the game alone is a quit it takes once
// the box is answered.)
TEST(AlertOfAGameEndedFromOutside, TheBoxGoesWithTheGame) {
  const std::string aMissing = MissingForAScreenOfItsOwn({});
  if (!aMissing.empty()) GTEST_SKIP() << aMissing;
  struct Case {
    const char* mHow;
    int mSignal;
    bool mToTheGroup;
  };
  const Case kCases[] = {
      {"Control+C", SIGINT, true},
      {"kill -9 of the game", SIGKILL, false},
  };
  ProgramTest::KeptDisplay aKept;
  XScreen::VirtualScreen aScreen;
  std::string anError;
  ASSERT_TRUE(aScreen.Start(800, 600, &anError)) << anError;
  setenv("DISPLAY", aScreen.Name().c_str(), 1);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mHow);
    const std::string aDir = TeskTest::MakeTempDir("alert-ended-from-outside");
    const std::unique_ptr<Program> aGame = StartPlayersGame(aDir, true);
    const std::string anErrors = aDir + "/stderr.txt";
    ASSERT_NE(ShownBox(kKeptAside), 0u) << "no box came: " << TeskTest::ReadFile(anErrors);
    aGame->Signal(c.mSignal, c.mToTheGroup);
    int aStatus = 0;
    EXPECT_TRUE(aGame->Ended(&aStatus)) << "the game did not end: " << TeskTest::ReadFile(anErrors);
    EXPECT_TRUE(aGame->GroupGone()) << "the box's process outlived its game";
    EXPECT_TRUE(TeskTest::WaitFor([] { return XScreen::FindWindowNamed(kKeptAside) == 0; }))
        << "the box is still on the screen";
  }
}

}  // namespace
