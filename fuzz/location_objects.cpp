// Any bytes as a location's object file, loaded with a block of one image per whole record and
// the background: loading either refuses the file or builds a location whose find list and
// pickups point only at its objects.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "LocationFixtures.h"
#include "app/TeskAppBase.h"
#include "core/MTRand.h"
#include "game/play/LevelData.h"
#include "game/shell/ProfileData.h"

namespace {

// Once per process, puts location 7's fixture files in a private working folder, prepares image
// blocks of every size, and moves a new profile eight levels on.
struct Scene {
  Scene() {
    const std::string aDir = "/tmp/fuzz-location-objects-" + std::to_string(getpid());
    Tesk::MkDir(aDir + "/builddata");
    if (chdir(aDir.c_str()) != 0) std::abort();
    TeskTools::LocationFixture aLocation = TeskTools::StandardLocation(7, 10, 2, 2, 2);
    TeskTools::WriteLocationFiles(".", 7, aLocation);
    // Entry 1 is the object image repeated in the blocks; the resize keeps only the background,
    // and each pass adds one more copy after storing the block.
    const TeskTools::BlockImage anObject = aLocation.mImages[1];
    aLocation.mImages.resize(1);
    for (int n = 0; n < LevelData::k_maxBlockImages; ++n) {
      mBlocks.push_back(TeskTools::ImageBlockBytes(aLocation.mImages));
      aLocation.mImages.push_back(anObject);
    }
    mProfile.setProfileName(L"Fuzz");
    mProfile.startNewGame(1);
    for (int i = 1; i < 9; ++i) mProfile.advanceLevelOn();
  }
  std::vector<std::string> mBlocks;  // index n: the background and n object images
  Tesk::TeskAppBase mApp;
  Tesk::ProfileData mProfile;
  LevelData mLevel{nullptr, &mProfile};
  LocationData mLocation;
};

bool Owns(const LocationData& theLocation, const Selectable* theObject) {
  return theObject == nullptr || (theObject >= theLocation.m_selectables &&
                                  theObject < theLocation.m_selectables + theLocation.m_numObjects);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* theData, size_t theSize) {
  static Scene* sScene = new Scene;
  std::FILE* aFile = std::fopen("builddata/l07objs.dat", "wb");
  if (aFile == nullptr) return 0;
  std::fwrite(theData, 1, theSize, aFile);
  std::fclose(aFile);
  // The image count follows the number of whole records in the input and is capped at the largest
  // block: bytes worth 2.5 records give the background and two images.
  const size_t aRecords =
      std::min<size_t>(theSize / LevelData::k_objectRecordSize, sScene->mBlocks.size() - 1);
  if (!TeskTools::WriteBytes("builddata/l07block.tgab", sScene->mBlocks[aRecords])) return 0;
  // Seeding from the size gives each input the same random draws every time it is run.
  Tesk::SRand(static_cast<uint32_t>(theSize));
  LocationData& l = sScene->mLocation;
  // The fourth argument cycles from 0 to 3 with the size; a refused load ends the run before any
  // check.
  if (!sScene->mLevel.loadALevel(nullptr, 7, l, static_cast<int>(theSize % 4), false)) return 0;
  if (l.m_numObjects > LocationData::k_maxObjects || l.m_numOpen > LocationData::k_findListSize ||
      l.m_numCoins > LocationData::k_maxCoins)
    std::abort();
  for (const FindInfo& e : l.m_findInfo)
    for (int p = 0; p < e.getCount(); ++p)
      if (!Owns(l, e.m_parts[p]) || e.m_parts[p] == nullptr) std::abort();
  // Any of these three may be null, which Owns accepts.
  for (const Selectable* s : {l.m_repelObject, l.m_revealObject, l.m_runestoneObject})
    if (!Owns(l, s)) std::abort();
  // The render array starts all null; setting it up from the loaded location is checked only by
  // its not failing.
  Selectable* anOrder[LevelData::k_renderArraySize] = {};
  sScene->mLevel.setUpRenderArray(l, anOrder);
  return 0;
}
