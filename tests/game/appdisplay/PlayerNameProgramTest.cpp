// A new player's name as players abroad write it: typed on their own keyboard layout (its own
// keys, a dead key) or pasted from another program, through an X server of the test's own under a
// window manager. The name field keeps every letter its font draws, the title welcomes the player
// by the name, and the profile on disk holds it; a recording of the game binary typing it replays
// to the same name. Only keys the layout has are typed: a letter it lacks, xdotool maps onto a
// spare key for a moment, and a program that reads the key after the mapping is undone (as a busy
// one may) sees no letter. While it is typed, the field's window shows its caret and its selection
// over the letters where they stand.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Program.h"
#include "ProgramRig.h"
#include "framework/appdisplay/ChildProgram.h"
#include "framework/appdisplay/VirtualScreen.h"
#include "framework/appdisplay/XScreen.h"
#include "graphics/Font.h"
#include "platform/carbonwindow/CarbonWindow.h"
#include "support/TestTemp.h"
#include "support/Waits.h"
#include "widgets/EditWidget.h"

extern "C" const char* __lsan_default_suppressions();

namespace {

namespace fs = std::filesystem;

using ProgramTest::Program;

const std::string kGame = std::string(TESK_TEST_BINARY_DIR) + "/../game";
const std::string kGeneratedSet = TESK_DEFAULT_RESOURCES_DIR;
const char* const kGameTitle = "The Vesper's Codex: Gloam Hollow";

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

  // The game on a new data folder (*theData), once its title asks for a new player's name; null,
  // the game ended, when it never does.
  Tesk::GameApp* StartAtTheNameBox(std::string* theData) {
    *theData = TeskTest::MakeTempDir("player-name-data");
    setenv("XDG_DATA_HOME", theData->c_str(), 1);
    Tesk::GameApp* anApp = StartGame();
    Tesk::PopupBox* aPopup = anApp->getTitleScreen()->getPopupWidget();
    if (StepUntil(
            anApp, [&] { return aPopup->mVisible && aPopup->m_type == Tesk::POPUP_NEW_PROFILE; }, 6000))
      return anApp;
    ADD_FAILURE() << "the title asks for no name";
    EndGame(anApp);
    return nullptr;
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
      // The fonts draw Latin-1: the Czech \u0159 is left out, the \u00ED kept.
      {"a Czech letter the font lacks", "cz", "xdotool type --delay 80 Ji\u0159\u00ED", L"Ji\u00ED"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mWhat);
    ASSERT_EQ(std::system(("setxkbmap " + std::string(c.mLayout)).c_str()), 0);
    std::string aData;
    Tesk::GameApp* anApp = StartAtTheNameBox(&aData);
    ASSERT_NE(anApp, nullptr);
    Tesk::PopupBox* aPopup = anApp->getTitleScreen()->getPopupWidget();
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

// The columns of theField's line of text where the game's window shows the highlight's white, as
// runs [from, to) in the game's own coordinates; nothing when the window cannot be read.
std::vector<std::pair<int, int>> WhiteRuns(unsigned long theWindow, const Tesk::TRect<int>& theField) {
  std::vector<uint32_t> aPixels;
  int aWidth = 0, aHeight = 0;
  std::vector<std::pair<int, int>> aRuns;
  if (!XScreen::ReadWindow(theWindow, &aPixels, &aWidth, &aHeight)) return aRuns;
  for (int x = theField.mX; x < theField.mX + theField.mWidth && x < aWidth; ++x) {
    bool isWhite = false;
    for (int y = theField.mY; y < theField.mY + theField.mHeight && y < aHeight && !isWhite; ++y)
      isWhite = aPixels[static_cast<size_t>(y) * aWidth + x] == 0xFFFFFF;
    if (!isWhite) continue;
    if (!aRuns.empty() && aRuns.back().second == x) {
      aRuns.back().second = x + 1;
    } else {
      aRuns.emplace_back(x, x + 1);
    }
  }
  return aRuns;
}

TEST_F(PlayerNameChild, ShowsTheCaretAndSelectionWhereTheLettersAre) {
  std::string aData;
  Tesk::GameApp* anApp = StartAtTheNameBox(&aData);
  ASSERT_NE(anApp, nullptr);
  // At the game's own pace, which draws a frame at least every 10 updates (the caret's phase is 41).
  anApp->mUpdateMultiplier = 1.0;
  Tesk::PopupBox* aPopup = anApp->getTitleScreen()->getPopupWidget();
  const unsigned long aWindow = XScreen::XWindowOf(CarbonSDLWindow(anApp->mWindow));
  // The pointer, which the game draws, away from the field.
  ASSERT_TRUE(RunBeside(anApp, "xdotool windowactivate --sync " + std::to_string(aWindow) +
                                   "; xdotool mousemove --window " + std::to_string(aWindow) +
                                   " 700 550; xdotool type --delay 80 Abcdef"));
  Tesk::EditWidget* aField = aPopup->m_nameEdit;
  ASSERT_EQ(aField->mText, L"Abcdef");
  // Where the letters stand: the text's place in the field, then each letter's width in its font.
  auto Boundary = [&](int i) {
    return aField->mX + 4 + aField->mFont->StringWidth(aField->mText.substr(0, i));
  };
  const Tesk::TRect<int> aLine(aField->mX, aField->mY, aField->mWidth, aField->mHeight);

  struct Row {
    const char* mKeys;
    int mFrom, mTo;  // the highlighted letters; mTo -1: the caret, two pixels from the boundary before mFrom
  };
  const Row kRows[] = {
      {"Home", 0, -1},
      {"Home shift+Right shift+Right", 0, 2},
      {"Home Right Right shift+Left shift+Left", 0, 2},
      {"End shift+Home", 0, 6},
  };
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.mKeys);
    ASSERT_TRUE(RunBeside(anApp, "xdotool key --delay 80 " + std::string(r.mKeys)));
    const int aFrom = Boundary(r.mFrom), aTo = r.mTo == -1 ? aFrom + 2 : Boundary(r.mTo);
    const std::vector<std::pair<int, int>> anExpected{{aFrom, aTo}};
    // The window is read just after the game's own loop has drawn a frame while the caret is in
    // its shown phase (a read between every two steps would hold the loop back: a step that finds
    // the frame timer's message waiting makes no update). The X server may answer the read before
    // it has the frame's pixels from the game's connection, so a few such frames are read.
    std::vector<std::pair<int, int>> aShown;
    for (int aFrame = 0; aFrame < 3 && aShown != anExpected; ++aFrame) {
      int32_t aDraws = anApp->mDrawCount;
      ASSERT_TRUE(ProgramTest::RunUntil(anApp, [&] {
        const bool isDrawnShown = anApp->mDrawCount != aDraws && aField->mShowCaret;
        aDraws = anApp->mDrawCount;
        return isDrawnShown;
      }));
      aShown = WhiteRuns(aWindow, aLine);
    }
    EXPECT_EQ(aShown, anExpected) << "cursor " << aField->mCursorPos << ", anchor " << aField->mHilitePos;
  }
  EndGame(anApp);
}

// What the game on a screen of the test's own lacks here; empty when nothing.
std::string MissingForAScreenOfItsOwn() {
  if (std::getenv("DISPLAY") == nullptr) return "no display";
  if (!XScreen::Available()) return "no libX11";
  for (const char* aTool : {"Xvfb", "openbox", "xdotool", "setxkbmap", "xclip"})
    if (!HasCommand(aTool)) return std::string("no ") + aTool;
  if (!fs::exists(kGame)) return "the game is not built";
  if (!fs::exists(kGeneratedSet + "/properties/resources.xml")) return "no generated asset set";
  return std::string();
}

// The keyboard's layout is the X server's own: a test has a server of its own, 1024 x 768, with
// openbox, in DISPLAY while it lasts.
class ScreenOfItsOwn {
 public:
  bool Start(std::string* theError) {
    if (!mScreen.Start(1024, 768, theError)) return false;
    setenv("DISPLAY", mScreen.Name().c_str(), 1);
    const std::string aReady = TeskTest::MakeTempDir("player-name-wm") + "/ready";
    mManager = std::make_unique<Program>(
        std::vector<std::string>{"openbox", "--startup", "touch '" + aReady + "'"}, "/dev/null");
    if (TeskTest::WaitFor([&] { return fs::exists(aReady); })) return true;
    *theError = "openbox did not start";
    return false;
  }

 private:
  const ProgramTest::KeptDisplay mKept;
  XScreen::VirtualScreen mScreen;
  std::unique_ptr<Program> mManager;
};

// The child test theChild, whose game runs on a screen of the test's own: in a process of its own,
// so that the screen outlives its every connection.
void RunOnAScreenOfItsOwn(const std::string& theChild) {
  const std::string aMissing = MissingForAScreenOfItsOwn();
  if (!aMissing.empty()) GTEST_SKIP() << aMissing;
  ScreenOfItsOwn aScreen;
  std::string anError;
  ASSERT_TRUE(aScreen.Start(&anError)) << anError;
  ChildProgram::Run aGame;
  aGame.Start("PlayerNameChild." + theChild, {{k_childVariable, "1"}});
  EXPECT_TRUE(aGame.Ended()) << "the game's rows failed (its output is above)";
}

TEST(PlayerNameProgram, ANameTypedOrPastedKeepsItsLetters) {
  RunOnAScreenOfItsOwn("TypesTheNamesForTheTestThatStartsIt");
}

// 'Abcdef' typed into the real game's name field, on a screen of the test's own under openbox: the
// caret at Home stands before the first letter, and a selection made with Shift and the arrows
// either way, or with Shift+Home, is white over exactly its letters in the window.
TEST(PlayerNameProgram, TheFieldShowsItsCaretAndSelectionWhereTheLettersAre) {
  RunOnAScreenOfItsOwn("ShowsTheCaretAndSelectionWhereTheLettersAre");
}

// The game binary in a window, on theData's data folder, with theArgs; its output in theOutput.
std::unique_ptr<Program> StartGame(const std::string& theData, const std::string& theArgs,
                                   const std::string& theOutput) {
  const std::string aSuppressions = theData + "/lsan.supp";
  TeskTest::WriteFile(aSuppressions, __lsan_default_suppressions());
  std::vector<std::string> anArgs{kGame};
  if (!theArgs.empty()) anArgs.push_back(theArgs);
  return std::make_unique<Program>(
      anArgs, theOutput, std::vector<std::string>{"CI", "SDL_VIDEODRIVER", "TESK_RUN_SECONDS"},
      std::vector<std::string>{"SDL_AUDIODRIVER=dummy", "TESK_ALERTS=stderr", "XDG_DATA_HOME=" + theData,
                               "TESK_RESOURCES_DIR=" + kGeneratedSet,
                               "LSAN_OPTIONS=suppressions=" + aSuppressions});
}

// Whether the game's window, once it is there, shows theColor (within 16 a channel) at (x, y) of
// its frame.
bool WindowShows(int x, int y, uint32_t theColor) {
  return TeskTest::WaitFor([&] {
    const unsigned long aWindow = XScreen::FindWindowNamed(kGameTitle);
    std::vector<uint32_t> aPixels;
    int aWidth = 0, aHeight = 0;
    if (aWindow == 0 || !XScreen::ReadWindow(aWindow, &aPixels, &aWidth, &aHeight) || x >= aWidth ||
        y >= aHeight)
      return false;
    const uint32_t aPixel = aPixels[static_cast<size_t>(y) * aWidth + x];
    for (int aShift = 0; aShift < 24; aShift += 8) {
      const int aDiff =
          static_cast<int>((aPixel >> aShift) & 0xFF) - static_cast<int>((theColor >> aShift) & 0xFF);
      if (aDiff > 16 || aDiff < -16) return false;
    }
    return true;
  });
}

// The game binary as a player runs it with -record: the name typed on a German keyboard, the
// window closed. Played back on a data folder without the profile, the recording gives the same.
TEST(PlayerNameProgram, ARecordedRunTypingANameReplaysToTheSameName) {
  const std::string aMissing = MissingForAScreenOfItsOwn();
  if (!aMissing.empty()) GTEST_SKIP() << aMissing;
  ScreenOfItsOwn aScreen;
  std::string anError;
  ASSERT_TRUE(aScreen.Start(&anError)) << anError;
  ASSERT_EQ(std::system("setxkbmap de"), 0);
  const std::string aDir = TeskTest::MakeTempDir("player-name-demo");
  const std::string aData = aDir + "/data", aFolder = aData + "/Orvo Soft Games/GloamHollow/";
  fs::create_directories(aFolder);
  ASSERT_TRUE(TeskTest::WriteFile(
      aFolder + "Preferences.txt",
      "# Tesk preferences 2\nSOFTWARE\\VespersCodexGloamHollow\tScreenMode\t00000000\n# end\n"));
  const std::string aRecorded = aDir + "/recorded.txt";
  {
    const std::unique_ptr<Program> aGame = StartGame(aData, "-record", aRecorded);
    // The name field's fill in the middle of the frame once the title asks for a name, after the logos.
    ASSERT_TRUE(WindowShows(450, 300, 0xACA286)) << TeskTest::ReadFile(aRecorded);
    const unsigned long aWindow = XScreen::FindWindowNamed(kGameTitle);
    EXPECT_EQ(std::system(("xdotool windowactivate --sync " + std::to_string(aWindow) +
                           " && LC_ALL=C.UTF-8 xdotool type --delay 80 J\u00FCrgen && xdotool key Return")
                              .c_str()),
              0);
    // The box gone, the title's curtain behind it.
    EXPECT_TRUE(WindowShows(450, 300, 0x410D19));
    EXPECT_TRUE(XScreen::RequestClose(aWindow));
    int aStatus = -1;
    ASSERT_TRUE(aGame->Ended(&aStatus));
    EXPECT_EQ(aStatus, 0) << TeskTest::ReadFile(aRecorded);
  }
  EXPECT_EQ(FirstNameIn(aFolder + "profile.prof"), L"J\u00FCrgen");
  fs::rename(aFolder + "profile.prof", aDir + "/recorded.prof");

  const std::string aPlayed = aDir + "/played.txt";
  const std::unique_ptr<Program> aGame = StartGame(aData, "-play", aPlayed);
  int aStatus = -1;
  ASSERT_TRUE(aGame->Ended(&aStatus)) << "the replay did not end by itself";
  EXPECT_EQ(aStatus, 0) << TeskTest::ReadFile(aPlayed);
  const std::string anUpdates = TeskTest::Between(TeskTest::ReadFile(aRecorded), "teskapp.dmo: ", " updates");
  EXPECT_NE(TeskTest::ReadFile(aPlayed).find("teskapp.dmo: " + anUpdates + " of " + anUpdates + " updates"),
            std::string::npos)
      << TeskTest::ReadFile(aPlayed);
  EXPECT_EQ(FirstNameIn(aFolder + "profile.prof"), L"J\u00FCrgen");
}

}  // namespace
