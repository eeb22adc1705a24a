// A new player's name as players abroad write it: typed on their own keyboard layout (a key of
// its own, a dead key, a letter the layout lacks) or pasted from another program, through an X
// server of the test's own under a window manager. The name field keeps every letter its font
// draws, the title welcomes the player by the name, and the profile on disk holds it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Program.h"
#include "ProgramRig.h"
#include "framework/appdisplay/ChildProgram.h"
#include "framework/appdisplay/VirtualScreen.h"
#include "framework/appdisplay/XScreen.h"
#include "platform/carbonwindow/CarbonWindow.h"
#include "support/TestTemp.h"
#include "support/Waits.h"

namespace {

namespace fs = std::filesystem;

using ProgramTest::Program;

bool HasCommand(const std::string& theName) {
  return std::system(("command -v " + theName + " >/dev/null 2>&1").c_str()) == 0;
}

// The first player's name in a profile file: 32-bit characters after the file's two counts.
std::wstring FirstNameIn(const std::string& theFile) {
  const std::string aBytes = TeskTest::ReadFile(theFile);
  std::wstring aName;
  for (size_t at = 8; at + 4 <= aBytes.size() && aName.size() < 11; at += 4) {
    uint32_t c = 0;
    for (int i = 3; i >= 0; --i) c = c << 8 | static_cast<uint8_t>(aBytes[at + i]);
    if (c == 0) break;
    aName += static_cast<wchar_t>(c);
  }
  return aName;
}

constexpr const char* k_childVariable = "TESK_TEST_PLAYER_NAME_CHILD";

// Not a test of its own: the game of the test below, on the test's screen, in a process of its own
// so that the screen outlives its every connection.
class PlayerNameChild : public ProgramTest::ProgramRig {
 protected:
  PlayerNameChild() : ProgramRig("/properties/resources.xml", "player-name") {}

  void SetUp() override {
    if (std::getenv(k_childVariable) == nullptr) GTEST_SKIP() << "started by the player's name test";
    ProgramRig::SetUp();
  }

  // theCommand (a shell's) run beside the game, whose loop goes on meanwhile, as a player's input
  // comes while the game runs; whether it ended well.
  bool RunBeside(Tesk::GameApp* theApp, const std::string& theCommand) {
    const std::string aDone = TeskTest::MakeTempDir("player-name-input") + "/status";
    const std::string aScript = "export LC_ALL=C.UTF-8; " + theCommand;
    const std::string aLine = "( bash -c '" + aScript + "' >/dev/null 2>&1; echo $? >'" + aDone +
                              ".part'; mv '" + aDone + ".part' '" + aDone + "' ) &";
    if (std::system(aLine.c_str()) != 0) return false;
    if (!ProgramTest::RunUntil(theApp, [&] { return fs::exists(aDone); })) return false;
    // What the input sent reaches the game in the updates after it.
    ProgramTest::RunUpdates(theApp, 30);
    return TeskTest::ReadFile(aDone) == "0\n";
  }
};

TEST_F(PlayerNameChild, TypesTheNamesForTheTestThatStartsIt) {
  // The input is a shell's, inside its single quotes; its letters are UTF-8.
  struct Case {
    const char* mWhat;
    const char* mLayout;
    std::string mInput;
    std::wstring mName;
  };
  const Case kCases[] = {
      {"a German keyboard's \u00FC key", "de", "xdotool type --delay 80 J\u00FCrgen", L"J\u00FCrgen"},
      {"a French keyboard's \u00E9 key", "fr", "xdotool type --delay 80 L\u00E9a", L"L\u00E9a"},
      {"a Spanish keyboard's dead tilde", "es",
       "xdotool type --delay 80 A; xdotool key --delay 80 dead_tilde n; xdotool type o", L"A\u00F1o"},
      {"pasted with Alt+V", "us",
       "printf %s J\u00FCrgen | xclip -selection clipboard; "
       "until [ \"$(xclip -selection clipboard -o)\" = J\u00FCrgen ]; do sleep 0.1; done; "
       "xdotool key alt+v",
       L"J\u00FCrgen"},
      // Letters the layout lacks come as text of no key; the fonts draw no Chinese.
      {"letters a US keyboard lacks, one the font lacks", "us", "xdotool type --delay 80 Zo\u00EB\u6570",
       L"Zo\u00EB"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mWhat);
    ASSERT_EQ(std::system(("setxkbmap " + std::string(c.mLayout)).c_str()), 0);
    const std::string aData = TeskTest::MakeTempDir("player-name-data");
    setenv("XDG_DATA_HOME", aData.c_str(), 1);
    Tesk::GameApp* anApp = StartGame();
    Tesk::PopupBox* aPopup = anApp->getTitleScreen()->getPopupWidget();
    ASSERT_TRUE(StepUntil(
        anApp, [&] { return aPopup->mVisible && aPopup->m_type == Tesk::POPUP_NEW_PROFILE; }, 6000));
    const std::string aWindow = std::to_string(XScreen::XWindowOf(CarbonSDLWindow(anApp->mWindow)));

    EXPECT_TRUE(RunBeside(anApp, "xdotool windowactivate --sync " + aWindow + "; " + c.mInput));
    EXPECT_TRUE(RunBeside(anApp, "xdotool key Return"));
    Tesk::TitleScreen* aTitle = anApp->getTitleScreen();
    EXPECT_TRUE(
        ProgramTest::RunUntil(anApp, [&] { return !aPopup->mVisible && aTitle->m_welcomeText[0] != 0; }));
    EXPECT_EQ(std::wstring(anApp->getProfileData()->getProfileName()), c.mName);
    EXPECT_EQ(std::wstring(aTitle->m_welcomeText), c.mName + L"!");
    EndGame(anApp);
    EXPECT_EQ(FirstNameIn(aData + "/Orvo Soft Games/GloamHollow/profile.prof"), c.mName);
  }
}

// The keyboard's layout is the X server's own: the test has a server of its own, with a window
// manager, and the game on it in a process of its own.
TEST(PlayerNameProgram, ANameTypedOrPastedKeepsItsLetters) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  if (!XScreen::Available()) GTEST_SKIP() << "no libX11";
  for (const char* aTool : {"Xvfb", "openbox", "xdotool", "setxkbmap", "xclip"})
    if (!HasCommand(aTool)) GTEST_SKIP() << "no " << aTool;
  const ProgramTest::KeptDisplay aKept;
  XScreen::VirtualScreen aScreen;
  std::string anError;
  ASSERT_TRUE(aScreen.Start(1024, 768, &anError)) << anError;
  setenv("DISPLAY", aScreen.Name().c_str(), 1);
  const std::string aReady = TeskTest::MakeTempDir("player-name-wm") + "/ready";
  const Program aManager({"openbox", "--startup", "touch '" + aReady + "'"}, "/dev/null");
  ASSERT_TRUE(TeskTest::WaitFor([&] { return fs::exists(aReady); })) << "openbox did not start";
  ChildProgram::Run aGame;
  aGame.Start("PlayerNameChild.*", {{k_childVariable, "1"}});
  EXPECT_TRUE(aGame.Ended()) << "the game's rows failed (its output is above)";
}

}  // namespace
