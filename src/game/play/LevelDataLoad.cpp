// Building a level from its files: each location's image block and object file, the object
// names of the language in use, the pickups the profile has not taken, and the find lists.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/TeskAppBase.h"
#include "core/ByteReader.h"
#include "core/Common.h"
#include "core/MTRand.h"
#include "core/MacUtils.h"
#include "display/DDImage.h"
#include "game/play/InGame.h"
#include "game/play/LevelData.h"
#include "game/play/LocationRules.h"
#include "game/play/PlayConstants.h"
#include "game/shell/GameLog.h"
#include "game/shell/ProfileData.h"
#include "game/shell/ScreenImages.h"
#include "resources/ImageLib.h"

using Tesk::k_sideBarWidth;

namespace {

// Positions larger than this are rejected as damaged records.
constexpr int k_maxCoord = 8191;  // coordinates are signed 14-bit fields
constexpr int k_maxKindMembers = FindInfo::k_maxParts;

using Rules = LocationRules;

struct ObjectRecord {
  TeskString mName;
  int mGroup;
  int mKind;  // the file's byte, or the text entry's when one replaces it
  int mRenderOrder;
  int mX;
  int mY;
};

// A short read, whether from end of file or an error, gives false.
bool ReadFully(FILE* theFile, void* theOut, size_t theSize) {
  return std::fread(theOut, 1, theSize, theFile) == theSize;
}

// A whole file of at most theMax bytes; false when it cannot be opened or is longer.
bool ReadSmallFile(const std::string& theName, size_t theMax, std::string* theBytes, bool* isTooLong) {
  *isTooLong = false;
  FILE* aFile = Mac_fopen(theName.c_str(), "rb");
  if (aFile == nullptr) return false;
  // One byte more than theMax is asked for, so a longer file shows up as a read of theMax + 1
  // without reading all of it. The bytes are cut back to theMax either way.
  theBytes->assign(theMax + 1, '\0');
  const size_t aRead = std::fread(&(*theBytes)[0], 1, theBytes->size(), aFile);
  std::fclose(aFile);
  *isTooLong = aRead > theMax;
  theBytes->resize(std::min(aRead, theMax));
  return !*isTooLong;
}

std::string LocationFileName(const char* thePattern, int theId) {
  std::string aName = thePattern;  // "builddata/l00....": the digits at 11 and 12
  // Only the two low decimal digits are written. Id 7 gives "l07" and id 12 gives "l12".
  aName[11] = static_cast<char>('0' + theId / 10 % 10);
  aName[12] = static_cast<char>('0' + theId % 10);
  return aName;
}

// A pickup of one part: shown and listed in its own entry when active, hidden otherwise; it is
// the location's pickup of its kind either way.
void placePickup(Selectable& theObject, int theKind, const TeskString& theName, bool isActive,
                 FindInfo& theInfo, Selectable*& theSlot) {
  // The object always gets the pickup's kind and the location's slot. Only an active pickup fills
  // its entry, and that entry then has one part.
  theObject.setKind(theKind);
  if (isActive) {
    theInfo.setActive(true);
    theInfo.setCount(1);
    theInfo.m_parts[0] = &theObject;
    theInfo.setKind(theKind);
    theInfo.m_name = theName;
  }
  theObject.setVisible(isActive);
  theObject.setToFind(isActive);
  theSlot = &theObject;
  theObject.m_findInfo = &theInfo;
}

}  // namespace

// A location's working data while it loads, discarded afterwards.
struct LocationCandidates {
  struct Candidate {
    TeskString mName;
    Selectable* mObject;  // null once used
  };
  // Per ordinary kind, the indices of its objects in file order.
  int8_t mMembers[LevelData::k_maxKinds][k_maxKindMembers];
  int mNumMembers[LevelData::k_maxKinds];
  Candidate mCandidates[3][LevelData::k_maxCandidates];
  int mNumCandidates[3];

  void clear() {
    // sizeof counts bytes, which for int8_t equals the number of elements.
    std::fill(&mMembers[0][0], &mMembers[0][0] + sizeof(mMembers), int8_t{-1});
    std::fill(mNumMembers, mNumMembers + LevelData::k_maxKinds, 0);
    std::fill(mNumCandidates, mNumCandidates + 3, 0);
  }
  void markUsed(const Selectable* theObject) {
    // Every list: an item whose parts sit in different groups is still listed once.
    for (int g = 0; g < 3; ++g) {
      for (int i = 0; i < mNumCandidates[g]; ++i) {
        if (mCandidates[g][i].mObject == theObject) {
          mCandidates[g][i].mObject = nullptr;
          break;
        }
      }
    }
  }
  // Used objects stay in the list with a null object, so this count is what drawFindList may still
  // pick from.
  int unused(int theGroup) const {
    int aCount = 0;
    for (int i = 0; i < mNumCandidates[theGroup]; ++i) aCount += mCandidates[theGroup][i].mObject != nullptr;
    return aCount;
  }
};

FILE* LevelData::openObjectText(int theLanguage) {
  // Language 0 never opens a file, and the names come from the object file.
  if (theLanguage == 0) return nullptr;
  if (FILE* aFile = Mac_fopen("objtext.dat", "rb")) return aFile;
  static const char* const k_byLanguage[5] = {nullptr, "_RUSSIAN_objtext.dat", "_FRENCH_objtext.dat",
                                              "_german_objtext.dat", "_KOREAN_objtext.dat"};
  const char* aName = theLanguage >= 1 && theLanguage <= 4 ? k_byLanguage[theLanguage] : "objtext.dat";
  return Mac_fopen(aName, "rb");
}

bool LevelData::fail(const std::string& theWhy) {
  // Callers return the false this gives, with the reason kept for getLoadError().
  m_loadError = theWhy;
  Tesk::GameLog("level data: %s", theWhy.c_str());
  return false;
}

Tesk::Image* LevelData::makeImage(ImageLib::Image* theImage) {
  return Tesk::gTeskAppBase != nullptr ? Tesk::gTeskAppBase->GetImage(theImage, true) : nullptr;
}

// Frees the location through deleteLocation, then marks it empty with id -1. This also drops every
// pointer into its selectables, so a shorter level cannot reach the objects of a longer one.
void LevelData::clearLocation(LocationData& theLocation) {
  deleteLocation(theLocation);
  theLocation.m_id = -1;
  theLocation.m_numOpen = 0;
  theLocation.m_numObjects = 0;
  theLocation.m_numCoins = 0;
  theLocation.m_visitCount = 0;
  // The pickups' entries too: a location without an active pickup must not keep the last
  // level's.
  for (FindInfo* anInfo : {&theLocation.m_repelInfo, &theLocation.m_coinInfo, &theLocation.m_runestoneInfo,
                           &theLocation.m_revealInfo}) {
    anInfo->m_flags = 0;
    std::fill(anInfo->m_parts, anInfo->m_parts + FindInfo::k_maxParts, nullptr);
  }
  for (FindInfo& anInfo : theLocation.m_findInfo) {
    anInfo.m_flags = 0;
    std::fill(anInfo.m_parts, anInfo.m_parts + FindInfo::k_maxParts, nullptr);
  }
  theLocation.m_repelObject = theLocation.m_runestoneObject = theLocation.m_revealObject = nullptr;
  std::fill(theLocation.m_coinObjects, theLocation.m_coinObjects + LocationData::k_maxCoins, nullptr);
  for (Selectable& s : theLocation.m_selectables) {
    s.m_findInfo = nullptr;
    s.m_flags = 0;
    s.m_position = 0;
  }
}

bool LevelData::load(int theLevel, bool fromSave) {
  m_loadError.clear();
  // Every slot is cleared before any check, so a failed load leaves no part of the previous level.
  for (LocationData& aLocation : m_locations) clearLocation(aLocation);
  // Every per-level table has 14 rows; anything else would read past them.
  if (!isValidLevel(theLevel)) return fail(Tesk::StrFormat("there is no level %d", theLevel));
  if (m_profileData == nullptr) return fail("there is no profile to load a level for");

  m_maxObjects = k_levelMaxObjects[theLevel];
  setTotalLevelTime();
  const uint8_t* aStones = m_profileData->getFinalLevelRunestones();
  // Each stone already found is stored as k_runestoneFound, so counting that value gives the
  // number found.
  m_runestonesFound = static_cast<uint8_t>(std::count(aStones, aStones + k_numRunestones, k_runestoneFound));

  std::unique_ptr<FILE, int (*)(FILE*)> anObjectText(openObjectText(Tesk::TeskAppBase::s_languageUsing),
                                                     &std::fclose);
  if (anObjectText == nullptr) anObjectText.release();  // unique_ptr must not fclose null
  std::vector<LocationCandidates> aWork(k_maxLocations);
  bool isLoaded = true;
  for (int i = 0; i < k_maxLocations && isLoaded; ++i) {
    // 255 marks a level slot with no location.
    const int anId = s_levelDataMapping[theLevel][i];
    if (anId == 255) continue;
    LocationData& aLocation = m_locations[i];
    int aVisits = 0;
    // The visit count is how often the location appears in the levels before this one. For
    // example, a location in levels 1 and 3 has 2 visits when level 5 loads.
    for (int j = 1; j < theLevel; ++j)
      aVisits +=
          static_cast<int>(std::count(s_levelDataMapping[j], s_levelDataMapping[j] + k_maxLocations, anId));
    aLocation.m_visitCount = static_cast<uint8_t>(aVisits);
    if (anObjectText != nullptr) {
      uint8_t anOffset[4];
      // The object-text file begins with a table of 4-byte offsets, one for each location id from
      // 1. The file is positioned at the location's entries before loadLocation reads them in
      // record order.
      if (std::fseek(anObjectText.get(), 4 * (anId - 1), SEEK_SET) != 0 ||
          !ReadFully(anObjectText.get(), anOffset, 4) ||
          std::fseek(anObjectText.get(), Tesk::ByteReader(anOffset, 4).u32(), SEEK_SET) != 0) {
        isLoaded = fail(Tesk::StrFormat("the object-text file has no entry for location %d", anId));
        break;
      }
    }
    isLoaded = loadLocation(anObjectText.get(), theLevel, anId, aLocation, aWork[i]);
    if (isLoaded) aLocation.m_id = anId;
  }
  anObjectText.reset();
  if (!isLoaded) {
    // A failure in any location empties them all, which keeps a level from being half loaded.
    for (LocationData& aLocation : m_locations) clearLocation(aLocation);
    return false;
  }
  // The dynamics are reset before the save is read, because the save restores their darkness and
  // repel state.
  Tesk::InGame::m_levelDynamics.reset(this);

  if (fromSave) {
    if (loadlevelData()) return true;
    // No usable save: fresh find lists, and the profile's clock goes on where it was.
    Tesk::GameLog("level data: the level save could not be restored; the find lists are drawn anew");
  }
  // aWork still holds each location's candidates here. That lets a failed restore fall back to
  // fresh lists.
  for (int i = 0; i < k_maxLocations; ++i)
    if (m_locations[i].m_id != -1) drawFindList(m_locations[i], theLevel, aWork[i]);
  // Only a new level sets the profile's clock and hints. A restore keeps them.
  if (!fromSave)
    m_profileData->setNewLevel(m_totalLevelTime, static_cast<int>(k_levelMaxHints[theLevel]), 1.0f);
  return true;
}

bool LevelData::loadALevel(FILE* theObjectText, const int& theLocationId, LocationData& theLocation,
                           int theVisitCount, bool fromSave) {
  m_loadError.clear();
  if (m_profileData == nullptr) return fail("there is no profile to load a location for");
  const int aLevel = m_profileData->getLevelOn();
  if (!isValidLevel(aLevel)) return fail(Tesk::StrFormat("there is no level %d", aLevel));
  // The location id is checked at once. It names the files and indexes the object-text table.
  if (theLocationId < 1 || theLocationId > k_maxLocations)
    return fail(Tesk::StrFormat("there is no location %d", theLocationId));
  clearLocation(theLocation);
  theLocation.m_visitCount = static_cast<uint8_t>(theVisitCount);
  auto aWork = std::make_unique<LocationCandidates>();
  if (!loadLocation(theObjectText, aLevel, theLocationId, theLocation, *aWork)) {
    clearLocation(theLocation);
    return false;
  }
  // A restore leaves the find lists to the level save.
  if (!fromSave) drawFindList(theLocation, aLevel, *aWork);
  return true;
}

bool LevelData::loadLocation(FILE* theObjectText, int theLevel, int theLocationId, LocationData& theLocation,
                             LocationCandidates& theWork) {
  const std::string aBlockName = LocationFileName("builddata/l00block.tgab", theLocationId);
  const std::string anObjectsName = LocationFileName("builddata/l00objs.dat", theLocationId);

  // The object records first: a damaged file costs no image decoding.
  std::string aBytes;
  bool isTooLong = false;
  // This is one byte short of k_maxObjects + 1 records. A file holding a whole extra record counts
  // as too long, and an extra record that is cut short fails the check below.
  const size_t aMaxBytes = size_t{LocationData::k_maxObjects + 1} * k_objectRecordSize - 1;
  if (!ReadSmallFile(anObjectsName, aMaxBytes, &aBytes, &isTooLong)) {
    return fail(isTooLong ? anObjectsName + " holds more than 100 objects"
                          : anObjectsName + " cannot be read");
  }
  // A record cut short is a cut file, and what is missing with it cannot be told.
  const int aNumRecords = static_cast<int>(aBytes.size() / k_objectRecordSize);
  if (aBytes.size() % k_objectRecordSize != 0)
    return fail(Tesk::StrFormat("%s is cut short inside object %d (%d of its %d bytes)",
                                anObjectsName.c_str(), aNumRecords,
                                static_cast<int>(aBytes.size() % k_objectRecordSize), k_objectRecordSize));
  std::vector<ObjectRecord> aRecords(aNumRecords);
  Tesk::ByteReader anIn(aBytes.data(), aBytes.size());
  // Each record is 27 bytes: a 20-byte name ended by a zero, group, kind and render order of one
  // byte each, then x and y of two bytes each. X is moved right past the side bar.
  for (int n = 0; n < aNumRecords; ++n) {
    ObjectRecord& r = aRecords[n];
    char aName[k_objectNameSize];
    anIn.bytes(aName, k_objectNameSize);
    const char* anEnd = std::find(aName, aName + k_objectNameSize, '\0');
    if (anEnd == aName + k_objectNameSize)
      return fail(Tesk::StrFormat("%s: object %d's name has no end within its %d bytes",
                                  anObjectsName.c_str(), n, k_objectNameSize));
    r.mName = Tesk::StringToWString(std::string(aName, static_cast<size_t>(anEnd - aName)));
    r.mGroup = anIn.u8();
    r.mKind = anIn.u8();
    r.mRenderOrder = anIn.u8();
    r.mX = anIn.u16() + k_sideBarWidth;
    r.mY = anIn.u16();
    if (r.mX > k_maxCoord || r.mY > k_maxCoord)
      return fail(Tesk::StrFormat("%s: object %d lies at (%d, %d), off any screen", anObjectsName.c_str(), n,
                                  r.mX, r.mY));
    // Cover objects have no entry in the object text. Each other object's entry is a 2-byte unit
    // count, then 2 bytes for each unit, then a kind byte. For example, 5 units read 11 bytes,
    // with the kind at aText[10].
    if (theObjectText != nullptr && r.mKind != Rules::k_byteCover) {
      uint8_t aCount[2];
      if (!ReadFully(theObjectText, aCount, 2))
        return fail(
            Tesk::StrFormat("the object-text file ends before object %d of location %d", n, theLocationId));
      const int aUnits = aCount[0] | aCount[1] << 8;
      if (aUnits > k_MAX_NAME_SIZE)
        return fail(
            Tesk::StrFormat("the object-text file gives object %d of location %d a name of %d units, more "
                            "than %d",
                            n, theLocationId, aUnits, k_MAX_NAME_SIZE));
      uint8_t aText[2 * k_MAX_NAME_SIZE + 1];
      if (!ReadFully(theObjectText, aText, 2 * aUnits + 1))
        return fail(
            Tesk::StrFormat("the object-text file ends inside object %d of location %d", n, theLocationId));
      r.mName.clear();
      // At most 33 units are kept. A zero unit ends the name early, and the kind byte is still
      // read from after every unit.
      for (int u = 0; u < aUnits && u < k_MAX_NAME_SIZE - 1; ++u) {
        const wchar_t aUnit = aText[2 * u] | aText[2 * u + 1] << 8;
        if (aUnit == 0) break;
        r.mName.push_back(aUnit);
      }
      r.mKind = aText[2 * aUnits];
    }
  }
  std::vector<Rules::Object> anObjects;
  for (const ObjectRecord& r : aRecords) anObjects.push_back({r.mGroup, r.mKind, r.mRenderOrder});
  // The records are checked as a whole against the location's rules before any image is decoded.
  const std::string aBroken = Rules::check(theLocationId, anObjects);
  if (!aBroken.empty()) return fail(anObjectsName + ": " + aBroken);

  int64_t aFileCount = 0;
  std::unique_ptr<ImageLib::Image> aDecoded[k_maxBlockImages + 1];
  ImageLib::Image* aRead[k_maxBlockImages + 1] = {};
  const int aNumImages = Tesk::readBlockImages(aBlockName, aRead, k_maxBlockImages + 1, &aFileCount);
  // Each decoded image goes into aDecoded, so every return below releases them.
  for (int i = 0; i < aNumImages; ++i) aDecoded[i].reset(aRead[i]);
  if (aFileCount < 0) return fail(aBlockName + " cannot be read");
  if (aFileCount > k_maxBlockImages)
    return fail(Tesk::StrFormat("%s holds %lld images, more than the %d a location can use",
                                aBlockName.c_str(), static_cast<long long>(aFileCount), k_maxBlockImages));
  if (aNumImages < aFileCount)
    return fail(Tesk::StrFormat("%s: image %d of %lld is damaged or cut short", aBlockName.c_str(),
                                aNumImages, static_cast<long long>(aFileCount)));
  // The block holds the background first, then one image for each object in record order.
  if (aNumImages != aNumRecords + 1)
    return fail(Tesk::StrFormat("%s holds %d images for a background and the %d objects of %s",
                                aBlockName.c_str(), aNumImages, aNumRecords, anObjectsName.c_str()));

  theLocation.m_background.reset(makeImage(aDecoded[0].get()));
  if (theLocation.m_background == nullptr) return fail("no application to make the location's images");
  theLocation.m_coinBitBase = static_cast<uint32_t>(coinBitBase(theLocationId));
  theLocation.m_numObjects = 0;
  theLocation.m_numCoins = 0;
  theWork.clear();

  for (int n = 0; n < aNumRecords; ++n) {
    const ObjectRecord& r = aRecords[n];
    Selectable& s = theLocation.m_selectables[n];
    s.m_image.reset(makeImage(aDecoded[n + 1].get()));
    s.setPosition(r.mX, r.mY);
    // The render order takes the low bits and the group sits above k_groupShift. setUpRenderArray
    // reads the order back.
    s.m_flags = static_cast<uint32_t>(r.mRenderOrder) | static_cast<uint32_t>(r.mGroup)
                                                            << Selectable::k_groupShift;
    s.setKind(r.mKind);
    switch (r.mKind) {
      case Rules::k_byteRepel:
        placePickup(s, Selectable::k_kindRepel, r.mName,
                    !m_profileData->getRepelEvilSpellBlock(static_cast<unsigned>(theLocationId)) &&
                        isRepelAvailable(theLevel, theLocationId),
                    theLocation.m_repelInfo, theLocation.m_repelObject);
        break;
      case Rules::k_byteCoin: {
        // Coins take their kind and blocking bit from their order in the file. The third coin is
        // k_kindCoin0 + 2 and uses bit coinBitBase + 2.
        const int aCoin = static_cast<int>(theLocation.m_numCoins);
        s.setKind(Selectable::k_kindCoin0 + aCoin);
        const bool isActive =
            !m_profileData->getCoinBlock(static_cast<int>(theLocation.m_coinBitBase) + aCoin) &&
            isCoinAvailable(theLevel, theLocationId, aCoin);
        FindInfo& anInfo = theLocation.m_coinInfo;
        // Every active coin becomes a part of the one coin entry, so they are listed together.
        if (isActive) {
          anInfo.setActive(true);
          anInfo.m_parts[anInfo.getCount()] = &s;
          anInfo.setCount(anInfo.getCount() + 1);
          anInfo.setKind(s.getKind());
          anInfo.m_name = r.mName;
        }
        s.setVisible(isActive);
        s.setToFind(isActive);
        theLocation.m_coinObjects[aCoin] = &s;
        s.m_findInfo = &anInfo;
        ++theLocation.m_numCoins;
        break;
      }
      case Rules::k_byteScenery:
        s.setKind(Selectable::k_kindScenery);
        break;
      case Rules::k_byteCover:
        s.setKind(Selectable::k_kindCover);
        s.setVisible(true);
        break;
      case Rules::k_byteRunestone: {
        const uint8_t* aStones = m_profileData->getFinalLevelRunestones();
        // Runestones are only active on the last level, and only in a location still named in the
        // profile's list.
        placePickup(
            s, Selectable::k_kindRunestone, r.mName,
            theLevel == k_numLevels && std::count(aStones, aStones + k_numRunestones, theLocationId) > 0,
            theLocation.m_runestoneInfo, theLocation.m_runestoneObject);
        break;
      }
      case Rules::k_byteReveal:
        placePickup(s, Selectable::k_kindReveal, r.mName,
                    !m_profileData->getRevealSpellBlock(static_cast<unsigned>(theLocationId)),
                    theLocation.m_revealInfo, theLocation.m_revealObject);
        break;
      default: {
        s.setVisible(true);
        // The rules keep both within their tables.
        theWork.mCandidates[r.mGroup][theWork.mNumCandidates[r.mGroup]++] = {r.mName, &s};
        theWork.mMembers[r.mKind][theWork.mNumMembers[r.mKind]++] = static_cast<int8_t>(n);
        break;
      }
    }
    ++theLocation.m_numObjects;
  }
  return true;
}

void LevelData::drawFindList(LocationData& theLocation, int theLevel, LocationCandidates& theWork) {
  int aPicks[3] = {0, 0, 0};
  // The final level draws no ordinary items. Other levels take a per-group count from
  // k_diffSpreads, using the visit count capped at 3.
  if (theLevel != k_numLevels) {
    const int aVisit = std::min<int>(theLocation.m_visitCount, 3);
    for (int g = 0; g < 3; ++g) aPicks[g] = k_diffSpreads[aVisit][g];
  }
  int e = 0;
  for (int g = 0; g < 3; ++g) {
    for (; aPicks[g] != 0; --aPicks[g]) {
      // Too few items in the group: list what there is rather than wait for one forever.
      if (theWork.unused(g) == 0) {
        Tesk::GameLog("level data: location %d has too few items in difficulty group %d; it lists %d",
                      theLocation.m_id, g, e);
        break;
      }
      int r;
      // Picks are made at random until an unused candidate turns up. unused() above guarantees
      // there is one.
      do {
        r = Tesk::Rand() % theWork.mNumCandidates[g];
      } while (theWork.mCandidates[g][r].mObject == nullptr);
      LocationCandidates::Candidate& aCandidate = theWork.mCandidates[g][r];
      Selectable* anObject = aCandidate.mObject;
      FindInfo& anEntry = theLocation.m_findInfo[e];
      anEntry.setActive(true);
      anEntry.m_parts[0] = anObject;
      anEntry.setCount(1);
      anEntry.m_name = aCandidate.mName;
      anEntry.setKind(anObject->getKind());
      ++theLocation.m_numOpen;
      anObject->setToFind(true);
      anObject->m_findInfo = &anEntry;
      theWork.markUsed(anObject);
      const int aKind = anObject->getKind();
      // Every other object of the chosen kind joins the same entry as a part, and is then marked
      // used in every group. That way a multi-part item is listed once, and all of its parts must
      // be found.
      for (int m = 0; m < theWork.mNumMembers[aKind]; ++m) {
        Selectable* aPart = &theLocation.m_selectables[theWork.mMembers[aKind][m]];
        if (aPart == anObject) continue;
        anEntry.m_parts[anEntry.getCount()] = aPart;
        anEntry.setCount(anEntry.getCount() + 1);
        aPart->setToFind(true);
        aPart->m_findInfo = &anEntry;
        theWork.markUsed(aPart);
      }
      ++e;
    }
  }
}
