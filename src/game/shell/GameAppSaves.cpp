// The game's saves: the save points, the save on leaving, where Continue leads, what a start does
// with a save point left unfinished, and what the player is told when progress cannot be saved.
#include <algorithm>
#include <string>
#include <utility>

#include "core/Common.h"
#include "core/HeldUserFile.h"
#include "core/MacUtils.h"
#include "core/UserFile.h"
#include "game/play/LevelData.h"
#include "game/play/MiniGame.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameLog.h"
#include "game/shell/ProfileData.h"
#include "game/shell/ScreenCalls.h"
#include "game/shell/Story.h"

namespace Tesk {

void GameApp::ShutdownHook() { saveOnLeaving(); }

void GameApp::saveOnLeaving() {
  if (m_savedOnLeaving || m_profileData == nullptr) return;
  m_savedOnLeaving = true;
  // A save that fails here is told as at any save point, before the window goes: what the player
  // did in this run (the title's new players among it) is lost with it.
  if (isShown(m_miniGame) && m_miniGame->isInWinState()) {
    // Not saved to be won again: the results are taken as their click takes them.
    m_miniGame->takeWin();
    writeProfile(true);
    return;
  }
  if (isShown(m_story) && m_story->isShowingEnding()) {
    m_story->finishEnding();
    return;
  }
  if (dontSaveSpecialCondition()) return;
  if (shouldSaveIngame() && static_cast<int32_t>(m_profileData->getLevelTimer()) > 0)
    saveGame(sm_gameState == 2, true);
  else
    writeProfile(true);
}

bool GameApp::saveGame(bool inMiniGame, bool tellPlayer) {
  std::string aSave;
  const bool hasSave = inMiniGame ? m_screenCalls->saveMiniGame(m_miniGame, &aSave)
                                  : m_screenCalls->saveLevel(m_levelData, &aSave);
  return writeSavePoint(hasSave ? &aSave : nullptr, inMiniGame, tellPlayer);
}

bool GameApp::writeSavePoint(const std::string* theSave, bool inMiniGame, bool tellPlayer) {
  if (theSave == nullptr) return writeProfile(tellPlayer);
  ProfileData* p = m_profileData;
  const std::string aPath = GetAppDataFolder() + getSaveFileName(p->getProfileIdxUsing());
  const std::string aProfilePath = ProfileData::getProfilePath();
  const char* aKind = inMiniGame ? "mini-game save" : "level save";
  // The flags say what is on disk: set for the pair, back as they were where the save is not.
  const bool hadSave = p->getHasSaveFile(), wasInMiniGame = p->getSaveInMinigame();
  p->setHasSaveFile(true);
  p->setSaveInMinigame(inMiniGame);
  bool isSaved = false;
  switch (WriteUserFilePair(aPath, *theSave, aProfilePath, p->toFileBytes())) {
    case UserFilePairWrite::Written:
      isSaved = true;
      break;
    case UserFilePairWrite::FirstNotWritten:
      GameLog("%s: %s cannot be written; the previous save is kept", aKind, aPath.c_str());
      p->setHasSaveFile(hadSave);
      p->setSaveInMinigame(wasInMiniGame);
      // What the player did besides the save still goes, naming the save that is there.
      p->saveProfile();
      break;
    case UserFilePairWrite::SecondNotWritten:
      GameLog("%s: cannot be written; the %s %s is as it was before, and the two stay as they were on disk",
              aProfilePath.c_str(), aKind, aPath.c_str());
      p->setHasSaveFile(hadSave);
      p->setSaveInMinigame(wasInMiniGame);
      break;
    case UserFilePairWrite::FirstNotPutBack: {
      // The flags keep naming the new save, the one in place, which this run's Continue reads.
      const std::string aKeptAs = FirstLeftAlone({aPath}).mKeptAs;
      GameLog(
          "%s: cannot be written, and the %s %s written before it could not be put back as it was: the save "
          "the "
          "profile on disk names is %s; nothing more of the players' files is written in this run",
          aProfilePath.c_str(), aKind, aPath.c_str(), aKeptAs.empty() ? "none" : aKeptAs.c_str());
      break;
    }
  }
  noteSave(isSaved, tellPlayer);
  return isSaved;
}

bool GameApp::writeProfile(bool tellPlayer) {
  const bool isSaved = m_profileData->saveProfile();
  noteSave(isSaved, tellPlayer);
  return isSaved;
}

void GameApp::noteSave(bool isSaved, bool tellPlayer) {
  m_lastSaveFailed = !isSaved;
  if (!isSaved && tellPlayer) tellSaveFailed();
}

bool GameApp::continuesInMiniGame() {
  ProfileData* p = m_profileData;
  // Without a save the chapter starts from its introduction with new find lists.
  if (!p->getHasSaveFile()) return p->getSaveInMinigame();
  HeldUserFile aSave;
  const std::string aPath = GetAppDataFolder() + getSaveFileName(p->getProfileIdxUsing());
  aSave.read(aPath, LevelData::k_maxSaveFileSize);
  bool inMiniGame = p->getSaveInMinigame();
  if (!inMiniGame && aSave.result() == UserFileRead::Ok &&
      MiniGame::isSaveOf(aSave.bytes(), p->getLevelOn(), p->getDifficultyLevel())) {
    GameLog("%s holds the chapter's mini-game, saved after the profile last was; Continue resumes it",
            aPath.c_str());
    p->setSaveInMinigame(true);
    inMiniGame = true;
  }
  m_levelData->m_continueSave.drop();
  m_miniGame->m_continueSave.drop();
  (inMiniGame ? m_miniGame->m_continueSave : m_levelData->m_continueSave) = std::move(aSave);
  return inMiniGame;
}

void GameApp::settleUnfinishedSaves(bool isProfileRead) {
  if (GetAppDataFolder().empty()) return;
  const ProfileData* p = m_profileData;
  for (int i = 0; i < ProfileData::k_maxProfiles; ++i) {
    // Only a profile file read whole names a save.
    const ProfileData::NamedSave aNamed = p->namedSave(i);
    auto isNamed = [&](const std::string& theBytes) {
      if (!isProfileRead || !aNamed.mHas) return false;
      if (aNamed.mInMiniGame) return MiniGame::isSaveOf(theBytes, aNamed.mLevel, aNamed.mDifficulty);
      return LevelData::startsAsLevelSave(theBytes, aNamed.mLevel) &&
             !MiniGame::isSaveOf(theBytes, aNamed.mLevel, aNamed.mDifficulty);
    };
    const std::string aPath = GetAppDataFolder() + getSaveFileName(i);
    const size_t aMost = std::max(LevelData::k_maxSaveFileSize, MiniGame::k_maxSaveFileSize);
    for (const SettledPrevious& s : SettleUnfinishedPair(aPath, aMost, isNamed)) {
      switch (s.mDone) {
        case SettledPrevious::Done::PutBack:
          GameLog(
              "%s: a save point did not finish; the save the profile file names, %s, is put back in its "
              "place",
              aPath.c_str(), s.mPrevious.c_str());
          break;
        case SettledPrevious::Done::SameAsFile:
          GameLog("%s: a save point did not finish before its save moved; %s, the same save, goes",
                  aPath.c_str(), s.mPrevious.c_str());
          break;
        case SettledPrevious::Done::KeptAside:
          GameLog("%s: a save point did not finish; the save before it, %s, is kept as %s", aPath.c_str(),
                  s.mPrevious.c_str(), s.mKeptAs.c_str());
          break;
        case SettledPrevious::Done::LeftAsItIs:
          GameLog("%s: a save point did not finish; the save before it, %s, is left as it is: %s",
                  aPath.c_str(), s.mPrevious.c_str(), s.mWhy.c_str());
          break;
      }
    }
  }
}

LeftAloneFile GameApp::heldUserFile() {
  if (m_profileData == nullptr || GetAppDataFolder().empty()) return LeftAloneFile();
  // The profiles first: the file every player's progress goes through.
  std::vector<std::string> aPaths;
  for (const std::string& aName : mDataFolderSaves) aPaths.push_back(GetAppDataFolder() + aName);
  return FirstLeftAlone(aPaths);
}

void GameApp::tellLeftAloneFile() {
  if (!heldUserFile().mPath.empty()) tellSaveFailed();
}

bool GameApp::canSaveProgress() {
  return !GetAppDataFolder().empty() && !mDataFolderReadOnly && heldUserFile().mPath.empty();
}

void GameApp::tellRefusedProfiles() {
  const ProfileData* p = m_profileData;
  if (m_toldRefusedProfiles || p == nullptr || p->refusedPath().empty()) return;
  const KeptAsideSet& aKept = p->refusedKept();
  if (aKept.mKeptAs.empty() && aKept.mStoppedBy.empty()) return;
  m_toldRefusedProfiles = true;
  // Each path on a line of its own: the box does not wrap a long line.
  TeskString aText =
      GetString("PROFILES_REFUSED", L"The players' file\n") + Utf8ToTeskString(p->refusedPath());
  if (!aKept.mKeptAs.empty()) {
    aText += GetString("PROFILES_REFUSED_KEPT", L"\nis damaged and cannot be read. It is kept aside as\n") +
             Utf8ToTeskString(aKept.mKeptAs) + L"\n";
    if (!aKept.mWith.empty())
      aText += GetString("PROFILES_REFUSED_SAVES", L"with its saves beside it, each named after it.\n");
  } else {
    // Nothing of the set moved: the player hears why, and that the run saves nothing.
    m_toldCannotSave = true;
    aText += GetString("PROFILES_NOT_KEPT",
                       L"\nis damaged and cannot be read. It could not be kept aside with its saves:\n") +
             Utf8ToTeskString(aKept.mStoppedBy) + L"\n" + Utf8ToTeskString(aKept.mWhy) + L".\n";
    if (!aKept.mNotPutBack.empty()) {
      aText +=
          GetString("PROFILES_NOT_PUT_BACK", L"These of its saves could not be put back and stay aside:\n");
      for (const std::string& aSave : aKept.mWith) aText += Utf8ToTeskString(aSave) + L"\n";
    }
    aText += GetString("PROFILES_NOT_KEPT_END",
                       L"It is left as it is with its saves, and nothing of this run is saved.\n");
  }
  aText += GetString("PROFILES_REFUSED_END", L"The game starts with no players.");
  const TeskString aTitle = aKept.mKeptAs.empty()
                                ? GetString("PROFILES_NOT_KEPT_TITLE", L"Players left as they are")
                                : GetString("PROFILES_REFUSED_TITLE", L"Players kept aside");
  MsgBox(aText, aTitle, MB_OK | MB_ICONEXCLAMATION);
}

void GameApp::tellSaveFailed() {
  const TeskString aTitle = GetString("SAVE_FAILED_TITLE", L"Not saved");
  if (canSaveProgress()) {
    MsgBox(GetString("SAVE_FAILED", L"Your progress could not be saved in\n") +
               Utf8ToTeskString(GetAppDataFolder()) +
               GetString("SAVE_FAILED_KEPT", L"\nWhat was saved before is kept."),
           aTitle, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // No save of the run can be written: the player hears it once, not at every save.
  if (m_toldCannotSave) return;
  m_toldCannotSave = true;
  // Each path on a line of its own: the box does not wrap a long line.
  const TeskString aFolder = Utf8ToTeskString(GetAppDataFolder());
  TeskString aText;
  const LeftAloneFile aHeld = heldUserFile();
  if (GetAppDataFolder().empty()) {
    aText = GetString("SAVE_NO_FOLDER",
                      L"Your progress cannot be saved: no folder for the players' files could be made\n"
                      L"(set XDG_DATA_HOME or HOME).");
  } else if (mDataFolderReadOnly) {
    aText = GetString("SAVE_READ_ONLY_FOLDER",
                      L"Your progress cannot be saved: the folder for the players' files,\n") +
            aFolder +
            GetString("SAVE_READ_ONLY_FOLDER_END", L"\ncannot be written. What was saved before is kept.");
  } else if (aHeld.mFor == LeftAloneFor::NotPutBack) {
    aText = GetString("SAVE_NOT_PUT_BACK", L"Your progress could not be saved in\n") + aFolder;
    if (!aHeld.mKeptAs.empty()) {
      aText += GetString("SAVE_NOT_PUT_BACK_KEPT",
                         L"\nand the save it was to replace could not be put back. That save is kept as\n") +
               Utf8ToTeskString(aHeld.mKeptAs);
    }
    aText += GetString("SAVE_NOT_PUT_BACK_END", L"\nNothing more of this run is saved.");
  } else if (aHeld.mFor == LeftAloneFor::NotKeptAside) {
    aText = GetString("SAVE_NOT_KEPT_ASIDE", L"Your progress cannot be saved: the players' file\n") +
            Utf8ToTeskString(aHeld.mPath);
    if (aHeld.mStoppedBy == aHeld.mPath) {
      aText +=
          GetString("SAVE_NOT_KEPT_ASIDE_WHY", L"\nis damaged and could not be kept aside: ") +
          Utf8ToTeskString(aHeld.mWhy) +
          GetString("SAVE_NOT_KEPT_ASIDE_END", L".\nIt is left as it is, and nothing is written over it.");
    } else {
      aText += GetString("SAVE_NOT_KEPT_ASIDE_WITH",
                         L"\nis damaged and could not be kept aside with the files that go with it:\n") +
               Utf8ToTeskString(aHeld.mStoppedBy) + L"\n" + Utf8ToTeskString(aHeld.mWhy) +
               GetString("SAVE_NOT_KEPT_ASIDE_WITH_END",
                         L".\nThey are left as they are, and nothing is written over them.");
    }
    aText += GetString("SAVE_KEPT", L"\nWhat was saved before is kept.");
  } else {
    aText =
        GetString("SAVE_UNREADABLE_FILE", L"Your progress cannot be saved: the players' file\n") +
        Utf8ToTeskString(aHeld.mPath) +
        GetString("SAVE_UNREADABLE_FILE_END",
                  L"\ncannot be read, so it is left as it is and nothing is written over it.\nWhat was saved "
                  L"before is kept.");
  }
  MsgBox(aText, aTitle, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace Tesk
