// Writes level saves of level 1 through the game's own writer, as seeds for the save reader's
// fuzz target: level_save_seeds <out-dir>. The level is built from the fixture locations the
// fuzz target loads.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ImageWriters.h"
#include "LocationFixtures.h"
#include "ScratchFolder.h"
#include "ToolUsage.h"
#include "app/TeskAppBase.h"
#include "core/Common.h"
#include "core/MTRand.h"
#include "game/play/InGame.h"
#include "game/play/LevelData.h"
#include "game/shell/ProfileData.h"

int main(int argc, char** argv) {
  const TeskTools::ToolUsage aUsage("level_save_seeds", "<out-dir>");
  if (const int aStatus = aUsage.Answer(argc, argv); aStatus >= 0) return aStatus;
  if (argc != 2) return aUsage.Refuse();
  std::string anOut = argv[1];
  char aCwd[4096];
  if (anOut[0] != '/' && getcwd(aCwd, sizeof(aCwd)) != nullptr) anOut = std::string(aCwd) + "/" + anOut;
  Tesk::MkDir(anOut);
  // Where the fixture locations are written and read; static, so that a std::exit removes it too.
  static TeskTools::ScratchFolder sWork("level-save-seeds");
  if (sWork.Path().empty()) {
    std::fprintf(stderr, "level_save_seeds: cannot make a scratch folder in %s\n", sWork.Why().c_str());
    return 1;
  }
  Tesk::MkDir(sWork.Path() + "/builddata");
  if (chdir(sWork.Path().c_str()) != 0) return 1;
  for (int anId : {7, 3}) TeskTools::WriteLocationFiles(".", anId, TeskTools::StandardLocation(anId, 2));
  Tesk::TeskAppBase anApp;
  Tesk::ProfileData aProfile;
  aProfile.setProfileName(L"Seeds");
  aProfile.startNewGame(0);
  LevelData aLevel(nullptr, &aProfile);
  Tesk::SRand(11);
  if (!aLevel.load(1, false)) {
    std::fprintf(stderr, "%s\n", aLevel.getLoadError().c_str());
    return 1;
  }
  bool isOk = TeskTools::WriteBytes(anOut + "/level1_fresh.sav", aLevel.levelSaveBytes());

  // A little way in: the first entry of location 7 found as finds leave it, and the repel
  // spell running there (location 7 has no darkness).
  TeskTools::FindWholeEntry(*aLevel.getLocationData(7), 0);
  Tesk::InGame::m_levelDynamics.m_repelTimers[7] = 1500;
  isOk = TeskTools::WriteBytes(anOut + "/level1_in_progress.sav", aLevel.levelSaveBytes()) && isOk;
  return isOk ? 0 : 1;
}
