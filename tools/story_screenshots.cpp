// The game itself, in its own window, taken through the story screen's modes with screenshots
// on the way (the F11 path): the story intro, the runestones shattering, the ending on its
// scroll, the credits, their end (the unlock they offer, or the title they fade to) and the
// how-to-play pages. Each step waits for the state it needs as the story reaches it. The game
// plays in a scratch data folder of the run's own, so no player, save or preference of the
// user's is read or written; at the end the pictures go to the per-user data folder's
// _screenshots/, as F11's do, numbered on from the largest there, and the scratch folder goes.
// Needs a display (Xvfb will do): story_screenshots [the framework's options].
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "ScratchFolder.h"
#include "ToolUsage.h"
#include "app/CommandLine.h"
#include "app/Screenshots.h"
#include "core/NumberText.h"
#include "game/shell/GameApp.h"
#include "game/shell/PopupBox.h"
#include "game/shell/PreScreens.h"
#include "game/shell/ProfileData.h"
#include "game/shell/Story.h"
#include "game/shell/TitleScreen.h"
#include "widgets/OrvoButtonWidget.h"

namespace {

namespace fs = std::filesystem;
using Tesk::GameApp;
using Tesk::Story;

// The longest a step waits for its state: the runestones, the longest, need about 400 updates.
constexpr int k_stepUpdates = 3000;

class ShotApp;

// One step of the run: once the state it needs is there, its action; then the state that action
// leads to, a few updates more for it to settle, and a screenshot if it takes one. A step that
// repeats acts again at each update its state is still there and its aim not yet reached, as a
// player clicks on until the page comes.
struct Step {
  const char* mName;
  std::function<bool(ShotApp&)> mNeed;
  std::function<void(ShotApp&)> mAction;
  std::function<bool(ShotApp&)> mAim;
  int mSettle;
  bool mShoot;
  bool mRepeat = false;
};

class ShotApp : public GameApp {
 public:
  explicit ShotApp(std::vector<Step> theSteps) : mSteps(std::move(theSteps)) { mIsWindowed = true; }

  // The screen stands at full brightness or at the dimmed level of a popup: no fade is under way.
  bool TitleStands() { return isShown(getTitleScreen()) && !isInFade(); }
  bool StoryStands(int theMode) { return isShown(m_story) && m_story->m_mode == theMode && !isInFade(); }
  // The box the credits' end offers an unlock in, shown over the dimmed credits.
  Tesk::PopupBox* UnlockOffered() {
    Tesk::PopupBox* aPopup = m_story->m_popup;
    const bool isOffered =
        isShown(m_story) && aPopup != nullptr && isShown(aPopup) && aPopup->mVisible &&
        (aPopup->m_type == Tesk::POPUP_EXTRA_HARD_UNLOCKED || aPopup->m_type == Tesk::POPUP_WANDS_UNLOCKED);
    return isOffered ? aPopup : nullptr;
  }
  // The credits have ended: the unlock is offered, or there is nothing to offer and the title is
  // back.
  bool CreditsEnded() { return (UnlockOffered() != nullptr && !isInFade()) || TitleStands(); }

  void UpdateFrames() override {
    GameApp::UpdateFrames();
    if (mShutdown || mFailed) return;
    if (mStep >= mSteps.size()) {
      // The last picture is written with the frame after it was asked for.
      if (!mScreenshotPending) {
        Shutdown();
      } else if (++mWaited > k_stepUpdates) {
        Fail("the last screenshot was never written");
      }
      return;
    }
    const Step& s = mSteps[mStep];
    if (++mWaited > k_stepUpdates) {
      Fail(mActed ? "the state it leads to did not come" : "the state it needs did not come");
      return;
    }
    if (!mReached) {
      if (mActed && (!s.mAim || s.mAim(*this))) {
        mReached = true;
      } else {
        if ((mActed && !s.mRepeat) || (s.mNeed && !s.mNeed(*this))) return;
        if (!mActed) std::printf("step: %s\n", s.mName);
        if (s.mAction) s.mAction(*this);
        mActed = true;
        return;
      }
    }
    if (mSettled++ < s.mSettle) return;
    if (s.mShoot) {
      TakeScreenshot();
      ++mShotsAsked;
    }
    ++mStep;
    mWaited = mSettled = 0;
    mActed = mReached = false;
  }

  bool Finished() const { return !mFailed && mStep >= mSteps.size(); }
  const char* StepName() const { return mStep < mSteps.size() ? mSteps[mStep].mName : "the end"; }
  int ShotsAsked() const { return mShotsAsked; }
  int ShotsPlanned() const {
    return static_cast<int>(
        std::count_if(mSteps.begin(), mSteps.end(), [](const Step& s) { return s.mShoot; }));
  }

 private:
  void Fail(const char* theWhy) {
    std::fprintf(stderr, "story_screenshots: step \"%s\": %s within %d updates\n", StepName(), theWhy,
                 k_stepUpdates);
    mFailed = true;
    Shutdown();
  }

  std::vector<Step> mSteps;
  size_t mStep = 0;
  int mWaited = 0;
  int mSettled = 0;
  bool mActed = false;
  bool mReached = false;
  bool mFailed = false;
  int mShotsAsked = 0;
};

std::vector<Step> StorySteps() {
  auto aStory = [](int theMode) { return [theMode](ShotApp& g) { return g.StoryStands(theMode); }; };
  auto aPage = [](int theMode, int thePage) {
    return [theMode, thePage](ShotApp& g) { return g.StoryStands(theMode) && g.m_story->m_page == thePage; };
  };
  auto aTitle = [](ShotApp& g) { return g.TitleStands(); };
  auto aNextPage = [](ShotApp& g) { g.m_story->ButtonDepress(1); };
  return {
      // The logos, once the resources are in, end as they do at their last fade, unless they have
      // ended by themselves.
      {"title",
       [](ShotApp& g) {
         return (g.mLoaded && g.isShown(g.m_preScreens) && !GameApp::isInFade()) || g.TitleStands();
       },
       [](ShotApp& g) {
         if (g.isShown(g.m_preScreens)) g.PreScreensFinished();
       },
       aTitle, 0, false},
      {"player", aTitle,
       [](ShotApp& g) {
         Tesk::ProfileData* p = g.getProfileData();
         p->setProfileUsing(p->getNextAvailableProfile());
         p->setProfileName(L"Ada");
         p->startNewGame(1);
         p->setLevelGrade(1.6f);
         p->updateAvgGrade();
       },
       nullptr, 0, false},
      {"story intro", aTitle, [](ShotApp& g) { g.StartStory(g.getTitleScreen()); },
       aStory(Story::MODE_STORY_INTRO), 40, true},
      {"story page 2", aPage(Story::MODE_STORY_INTRO, 0), [](ShotApp& g) { g.m_story->pressCaptured(1); },
       aPage(Story::MODE_STORY_INTRO, 1), 30, true},
      // The first stone has begun to shatter.
      {"runestones", aStory(Story::MODE_STORY_INTRO), [](ShotApp& g) { g.StartStoryFinally(g.m_story); },
       [](ShotApp& g) {
         return g.StoryStands(Story::MODE_END_RUNESTONES) && g.m_story->m_runestoneCounter >= 330;
       },
       0, true},
      // The rest of the stones skipped: the ending's scroll comes with the next update.
      {"ending scroll", aStory(Story::MODE_END_RUNESTONES),
       [](ShotApp& g) { g.m_story->m_runestoneCounter = 1400; }, aStory(Story::MODE_END_SCROLL), 30, true},
      {"ending fades", aStory(Story::MODE_END_SCROLL), [](ShotApp& g) { g.m_story->pressCaptured(1); },
       aStory(Story::MODE_CREDITS), 0, false, true},
      {"credits", aStory(Story::MODE_CREDITS), [](ShotApp& g) { g.m_story->m_creditsOffset = -120.0f; },
       aStory(Story::MODE_CREDITS), 40, true},
      // Scrolled to their end: an unlock the player earned is offered, or they fade to the title.
      {"credits end", aStory(Story::MODE_CREDITS), [](ShotApp& g) { g.m_story->m_creditsOffset = -849.99f; },
       [](ShotApp& g) { return g.CreditsEnded(); }, 20, true},
      // Back from each unlock offered (a second may follow the first) until the title stands.
      {"back to the title", [](ShotApp& g) { return g.CreditsEnded(); },
       [](ShotApp& g) {
         Tesk::PopupBox* aPopup = g.UnlockOffered();
         if (aPopup == nullptr) return;
         for (Tesk::OrvoButtonWidget* aButton : aPopup->m_buttons) {
           if (aButton == nullptr || !aButton->mVisible || aButton->mDisabled) continue;
           aPopup->ButtonDepress(aButton->mId);
           return;
         }
       },
       aTitle, 0, false, true},
      {"how to play", aTitle, [](ShotApp& g) { g.StartHowToPlay(g.getTitleScreen()); },
       aPage(Story::MODE_HOW_TO_PLAY, 0), 40, true},
      {"how to play 2", aStory(Story::MODE_HOW_TO_PLAY), aNextPage, aPage(Story::MODE_HOW_TO_PLAY, 1), 30,
       true},
      {"how to play 4", aStory(Story::MODE_HOW_TO_PLAY), aNextPage, aPage(Story::MODE_HOW_TO_PLAY, 3), 30,
       true, true},
      // The same pages as help from the map: nothing is written over the pictures then.
      {"help from the map", aStory(Story::MODE_HOW_TO_PLAY),
       [](ShotApp& g) {
         GameApp::sm_gameState = 0;
         g.StartHowToPlayIngame(g.m_story);
       },
       aPage(Story::MODE_HOW_TO_PLAY_INGAME, 0), 0, false},
      {"help page 4", aStory(Story::MODE_HOW_TO_PLAY_INGAME), aNextPage,
       aPage(Story::MODE_HOW_TO_PLAY_INGAME, 3), 30, true, true},
      {"potion help", aStory(Story::MODE_HOW_TO_PLAY_INGAME),
       [](ShotApp& g) {
         g.getProfileData()->advanceLevelOn();
         g.getProfileData()->advanceLevelOn();
         GameApp::sm_gameState = 2;
         g.StartHowToPlayIngame(g.m_story);
       },
       aPage(Story::MODE_HOW_TO_PLAY_INGAME, 0), 40, true},
      {"potion help 2", aStory(Story::MODE_HOW_TO_PLAY_INGAME), aNextPage,
       aPage(Story::MODE_HOW_TO_PLAY_INGAME, 1), 30, true},
  };
}

// The per-user data folder as F11 finds it (XDG_DATA_HOME when it is absolute, else
// ~/.local/share), without making it; empty when there is none.
std::string UserDataFolder() {
  const char* aDataHome = std::getenv("XDG_DATA_HOME");
  if (aDataHome != nullptr && aDataHome[0] == '/') return aDataHome;
  const char* aHome = std::getenv("HOME");
  if (aHome == nullptr || aHome[0] == '\0') return std::string();
  return std::string(aHome) + "/.local/share";
}

std::string Why(int theErrno) { return std::strerror(theErrno); }

// The "image<N>.png" files of theFolder in the order they were taken.
std::vector<std::string> ShotsIn(const std::string& theFolder) {
  std::vector<std::pair<int, std::string>> aShots;
  std::error_code anError;
  for (const fs::directory_entry& anEntry : fs::directory_iterator(theFolder, anError)) {
    const std::string aName = anEntry.path().filename().string();
    int aNumber = 0;
    const size_t aDigits = aName.rfind("image", 0) == 0 ? Tesk::ReadLeadingInt(aName.substr(5), &aNumber) : 0;
    if (aDigits > 0 && aName.compare(5 + aDigits, std::string::npos, ".png") == 0)
      aShots.emplace_back(aNumber, anEntry.path().string());
  }
  std::sort(aShots.begin(), aShots.end());
  std::vector<std::string> aPaths;
  for (const auto& aShot : aShots) aPaths.push_back(aShot.second);
  return aPaths;
}

// theFrom copied to theTo, which must not be there yet; false with errno set, nothing left at theTo.
bool CopyNew(const std::string& theFrom, const std::string& theTo) {
  const int anIn = open(theFrom.c_str(), O_RDONLY | O_CLOEXEC);
  if (anIn < 0) return false;
  const int anOut = open(theTo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (anOut < 0) {
    const int anErrno = errno;
    close(anIn);
    errno = anErrno;
    return false;
  }
  bool isOk = true;
  char aBuffer[65536];
  for (;;) {
    const ssize_t aRead = read(anIn, aBuffer, sizeof(aBuffer));
    if (aRead == 0) break;
    if (aRead < 0) {
      if (errno == EINTR) continue;
      isOk = false;
      break;
    }
    for (ssize_t aDone = 0; aDone < aRead && isOk;) {
      const ssize_t aWritten = write(anOut, aBuffer + aDone, static_cast<size_t>(aRead - aDone));
      if (aWritten < 0 && errno != EINTR) isOk = false;
      if (aWritten > 0) aDone += aWritten;
    }
    if (!isOk) break;
  }
  if (isOk && fsync(anOut) != 0) isOk = false;
  const int anErrno = errno;
  if (close(anOut) != 0 && isOk) isOk = false;
  close(anIn);
  if (!isOk) {
    unlink(theTo.c_str());
    errno = anErrno;
  }
  return isOk;
}

// theShots moved into theFolder (made when missing) as image<N>.png, N on from the largest there
// and never over a file that is there; all of them or none, with *theWhy naming what stopped it.
bool PutShots(const std::vector<std::string>& theShots, const std::string& theFolder,
              std::vector<std::string>* thePut, std::string* theWhy) {
  // The folders this makes, to take away again if the screenshots cannot stay.
  std::vector<std::string> aMade;
  for (fs::path aPath = fs::path(theFolder).parent_path(); !aPath.empty() && aPath != aPath.root_path();
       aPath = aPath.parent_path()) {
    struct stat aStat;
    if (lstat(aPath.c_str(), &aStat) == 0) break;
    aMade.push_back(aPath.string());
  }
  bool isOk = true;
  for (auto it = aMade.rbegin(); it != aMade.rend() && isOk; ++it)
    if (mkdir(it->c_str(), 0777) != 0 && errno != EEXIST) {
      *theWhy = *it + ": " + Why(errno);
      isOk = false;
    }
  // Numbered as F11 numbers them; a number is taken once a screenshot is put there, or found to be
  // in use after all.
  std::vector<int> aTaken = isOk ? Tesk::ScreenshotNumbers(theFolder) : std::vector<int>();
  for (const std::string& aShot : theShots) {
    while (isOk) {
      const int aNumber = Tesk::NextFileNumber(aTaken);
      aTaken.push_back(aNumber);
      const std::string aTo = theFolder + "image" + std::to_string(aNumber) + ".png";
      if (renameat2(AT_FDCWD, aShot.c_str(), AT_FDCWD, aTo.c_str(), RENAME_NOREPLACE) == 0 ||
          ((errno == EXDEV || errno == EINVAL || errno == ENOSYS) && CopyNew(aShot, aTo))) {
        thePut->push_back(aTo);
        break;
      }
      if (errno == EEXIST) continue;
      *theWhy = aTo + ": " + Why(errno);
      isOk = false;
    }
  }
  if (isOk) return true;
  for (const std::string& aPut : *thePut) unlink(aPut.c_str());
  thePut->clear();
  for (const std::string& aFolder : aMade) rmdir(aFolder.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const TeskTools::ToolUsage aUsage(
      "story_screenshots",
      "[the framework's options: -play, -record, -recnum[=n], -playnum[=n], -demofile=file, -screensaver,\n"
      "         -changedir=folder, -crash]",
      {"-play", "-record", "-recnum[=n]", "-playnum[=n]", "-demofile=file", "-screensaver",
       "-changedir=folder", "-crash"});
  if (const int aStatus = aUsage.Answer(argc, argv); aStatus >= 0) return aStatus;

  // Where F11 would put the pictures, found before the data folder moves to the scratch one.
  const std::string aUserData = UserDataFolder();
  if (aUserData.empty()) {
    std::fprintf(stderr,
                 "story_screenshots: no per-user data folder to put the screenshots in: HOME is not set "
                 "and XDG_DATA_HOME is not an absolute path\n");
    return 1;
  }
  const std::string aShotsFolder = aUserData + "/_screenshots/";
  // Static, so that the game's own std::exit (a resource it cannot load) removes it too.
  static TeskTools::ScratchFolder sScratchFolder("story_screenshots");
  const std::string aScratch = sScratchFolder.Path();
  std::string aWhy;
  if (aScratch.empty()) {
    std::fprintf(stderr, "story_screenshots: cannot make a scratch data folder in %s\n",
                 sScratchFolder.Why().c_str());
    return 1;
  }
  // Before any thread starts: the game reads its data folder, and F11 its folder, from here.
  setenv("XDG_DATA_HOME", aScratch.c_str(), 1);

  ShotApp* anApp = new ShotApp(StorySteps());
  anApp->ParseCmdLine(Tesk::JoinCommandLine(argc, argv));
  anApp->Init();
  anApp->Start();
  const bool isFinished = anApp->Finished();
  const std::string aStopped = anApp->StepName();
  const int anAsked = anApp->ShotsAsked(), aPlanned = anApp->ShotsPlanned();
  delete anApp;
  std::fflush(stdout);

  bool isOk = true;
  if (!isFinished) {
    std::fprintf(stderr, "story_screenshots: the run ended at step \"%s\", before its last\n",
                 aStopped.c_str());
    isOk = false;
  }
  const std::vector<std::string> aShots = ShotsIn(aScratch + "/_screenshots");
  if (static_cast<int>(aShots.size()) != anAsked || anAsked != aPlanned) {
    std::fprintf(stderr, "story_screenshots: %zu of the %d screenshots were taken\n", aShots.size(),
                 aPlanned);
    isOk = false;
  }
  std::vector<std::string> aPut;
  if (!aShots.empty()) {
    if (PutShots(aShots, aShotsFolder, &aPut, &aWhy)) {
      std::printf("screenshots in %s: %s to %s (%zu)\n", aShotsFolder.c_str(),
                  fs::path(aPut.front()).filename().c_str(), fs::path(aPut.back()).filename().c_str(),
                  aPut.size());
    } else {
      std::fprintf(stderr, "story_screenshots: cannot put the screenshots in %s: %s\n", aShotsFolder.c_str(),
                   aWhy.c_str());
      isOk = false;
    }
  }
  if (!sScratchFolder.Remove(&aWhy)) {
    std::fprintf(stderr, "story_screenshots: %s\n", aWhy.c_str());
    isOk = false;
  }
  return isOk ? 0 : 1;
}
