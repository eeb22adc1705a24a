// The game's alerts as message boxes on the X server, read as another client reads them. While the
// game has a window, each box belongs to it (its WM_TRANSIENT_FOR names the window): a window
// manager then keeps the box above the window and hands it the focus when the player clicks the
// window. Return and Escape answer it. Before the window is made, and once it has gone, a box
// belongs to nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "ProgramRig.h"
#include "core/MacUtils.h"
#include "framework/appdisplay/XScreen.h"
#include "game/shell/GameApp.h"
#include "platform/alerts/StandardAlert.h"
#include "platform/alerts/backend/ConsoleAlertBackend.h"
#include "platform/alerts/backend/SdlAlertBackend.h"
#include "platform/carbonwindow/CarbonWindow.h"

namespace {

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

}  // namespace
