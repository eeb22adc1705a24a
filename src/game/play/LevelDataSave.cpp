// The level save: a header, the find lists and taken objects of every location slot, and the
// darkness and repel state of the level dynamics. A save is read whole and checked against the
// loaded level before any of it is applied, so a damaged file leaves the fresh level as it was.
#include <algorithm>
#include <bitset>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/Common.h"
#include "core/UserFile.h"
#include "game/play/InGame.h"
#include "game/play/LevelData.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameLog.h"
#include "game/shell/ProfileData.h"

namespace {

constexpr int k_maxHidden = LocationData::k_maxObjects;
constexpr uint32_t k_maxNameUnit = 0xFFFF;  // names come from 8-bit records or 16-bit object text
constexpr int k_maxNameLength = LevelData::k_maxSavedNameLength;
constexpr int k_maxRunestones = 4;
// A repel spell starts darkness clearing by one step per update, as the spell's timer steps
// down: while it clears, the timer is at least this much above the darkness.
constexpr int k_clearingTimerLead = LevelData::k_maxRepelTimer - 255;

// Every field of the level body and what play can write into it. The reader checks each field
// against its row and names the row in its reason; a value outside is refused.
enum Field {
  k_fieldRunestones,
  k_fieldMaxObjects,
  k_fieldLocationId,
  k_fieldOpen,
  k_fieldPartCount,
  k_fieldActive,
  k_fieldNameLength,
  k_fieldName,
  k_fieldPart,
  k_fieldToFind,
  k_fieldHidden,
  k_fieldDarkness,
  k_fieldCounter,
  k_fieldClearing,
  k_fieldRepelTimer,
  k_fieldEnd,
  k_numFields
};

struct FieldRule {
  const char* mName;
  const char* mValues;
};

constexpr FieldRule k_fieldRules[k_numFields] = {
    {"runestones found", "0 before the last chapter; 0 to 4 in it (the level counts the profile's when higher)"},
    {"maximum objects", "the level table's count for the profile's chapter"},
    {"location id", "the chapter's location for the slot, -1 where it has none"},
    {"open entries", "0 in an empty slot, else the number of active entries"},
    {"part count", "0 to 12, 0 exactly when the entry is not active, 0 throughout the last chapter"},
    {"active flag", "0 or 1"},
    {"name length", "1 to 34 characters with the closing zero"},
    {"name", "characters 1 to 65535 (255 in the headerless layout), then one zero"},
    {"part reference", "16 x an ordinary visible object, all of one kind that no other entry lists, every "
                       "object of that kind that is not hidden"},
    {"to-find flag", "1: only parts still to find are written"},
    {"hidden object", "ascending object indices of the location, never a cover"},
    {"darkness", "255 where the location is not in the chapter, 0 while its spell runs and it is not clearing"},
    {"darkness counter", "0, or 1 while darkness comes back (not clearing, no spell, below 255)"},
    {"clearing flag", "0 or 1; 1 only in the location's spell's first 255 updates, not where it is not in "
                      "the chapter"},
    {"repel timer", "0 to 4000; 0 for index 0 and for locations not in the chapter"},
    {"bytes after the level dynamics", "none"},
};

std::string Refusal(Field theField, const std::string& theWhere, const std::string& theValue,
                    const std::string& theWhy) {
  return Tesk::StrFormat("%s of %s is %s, %s", k_fieldRules[theField].mName, theWhere.c_str(), theValue.c_str(),
                         theWhy.c_str());
}

struct SavedEntry {
  uint8_t mCount = 0;
  bool mActive = false;
  TeskString mName;
  uint32_t mParts[FindInfo::k_maxParts] = {};  // object indices
  bool mToFind[FindInfo::k_maxParts] = {};
};

struct SavedLocation {
  uint32_t mOpen = 0;
  int32_t mId = -1;
  SavedEntry mEntries[LocationData::k_findListSize];
  std::vector<uint32_t> mHidden;
};

// The level-dynamics block, field by field as the file holds it.
struct SavedDynamics {
  uint8_t mDarkness[2] = {255, 255};  // locations 9 and 12
  int32_t mCounter[2] = {0, 0};
  bool mClearing[2] = {false, false};
  uint16_t mRepelTimers[13] = {};
};

struct SavedLevel {
  uint8_t mRunestonesFound = 0;
  uint8_t mMaxObjects = 0;
  SavedLocation mLocations[k_maxLocations];
  SavedDynamics mDynamics;
};

// A click on a pickup, a cover or the placeholder never reaches the find list.
bool IsListedKind(int theKind) {
  return (theKind < Selectable::k_kindCoin0 || theKind > Selectable::k_kindReveal) &&
         theKind != Selectable::k_kindRepel;
}

// Reads the body from theIn against the level it is for (theLevel, its slots as loaded); false
// with the reason when it is cut short or a field holds what play never writes there.
class BodyReader {
 public:
  BodyReader(Tesk::ByteReader& theIn, bool wideNames, int theLevel, const LocationData* theLoaded,
             std::string* theError)
      : mIn(theIn), mWide(wideNames), mLevel(theLevel), mLoaded(theLoaded), mError(theError) {}

  bool read(SavedLevel& theLevel) {
    theLevel.mRunestonesFound = mIn.u8();
    theLevel.mMaxObjects = mIn.u8();
    const int aStones = mLevel == k_numLevels ? k_maxRunestones : 0;
    if (!check(theLevel.mRunestonesFound <= aStones, k_fieldRunestones, theLevel.mRunestonesFound,
               aStones == 0 ? "not 0 before the last chapter" : Tesk::StrFormat("more than %d", aStones)) ||
        !check(theLevel.mMaxObjects == k_levelMaxObjects[mLevel], k_fieldMaxObjects, theLevel.mMaxObjects,
               Tesk::StrFormat("not %d in chapter %d", k_levelMaxObjects[mLevel], mLevel)))
      return false;
    for (int i = 0; i < k_maxLocations; ++i) {
      mWhere = Tesk::StrFormat("location slot %d", i);
      if (!readLocation(theLevel.mLocations[i], mLoaded[i])) return false;
    }
    mWhere = "the level dynamics";
    if (!readDynamics(theLevel.mDynamics)) return false;
    mWhere = "the level";
    return check(mIn.left() == 0, k_fieldEnd, static_cast<int64_t>(mIn.left()), "not 0");
  }

 private:
  bool check(bool isOk, Field theField, const std::string& theValue, const std::string& theWhy) {
    if (mIn.failed()) {
      *mError = "it ends inside " + mWhere;
      return false;
    }
    if (!isOk) *mError = Refusal(theField, mWhere, theValue, theWhy);
    return isOk;
  }
  bool check(bool isOk, Field theField, int64_t theValue, const std::string& theWhy) {
    return check(isOk, theField, std::to_string(theValue), theWhy);
  }

  bool readFlag(bool* theFlag, Field theField) {
    const uint8_t aByte = mIn.u8();
    *theFlag = aByte != 0;
    return check(aByte <= 1, theField, aByte, "not 0 or 1");
  }

  bool readLocation(SavedLocation& s, const LocationData& l) {
    s.mOpen = mIn.u32();
    s.mId = mIn.i32();
    if (!check(s.mId == l.m_id, k_fieldLocationId, s.mId, Tesk::StrFormat("not %d in chapter %d", l.m_id, mLevel)))
      return false;
    if (s.mId == -1) return check(s.mOpen == 0, k_fieldOpen, s.mOpen, "not 0 in an empty slot");
    mWhere = Tesk::StrFormat("location %d", s.mId);
    if (!check(s.mOpen <= LocationData::k_findListSize, k_fieldOpen, s.mOpen,
               Tesk::StrFormat("more than %d", LocationData::k_findListSize)))
      return false;
    for (SavedEntry& e : s.mEntries)
      if (!readEntry(e, l)) return false;
    // The hidden objects run to the end marker; a file that ends first is damaged, not a
    // reason to wait for more.
    int64_t aPrevious = -1;
    for (;;) {
      const uint32_t aValue = mIn.u32();
      if (!check(true, k_fieldHidden, 0, "")) return false;
      if (aValue == LevelData::k_saveEndMarker) return true;
      if (!check(aValue < l.m_numObjects && aValue < LocationData::k_maxObjects, k_fieldHidden, aValue,
                 Tesk::StrFormat("not one of its %u objects", l.m_numObjects)) ||
          !check(aValue > aPrevious, k_fieldHidden, aValue, Tesk::StrFormat("not above %lld", static_cast<long long>(aPrevious))) ||
          !check(l.m_selectables[aValue].getKind() != Selectable::k_kindCover, k_fieldHidden, aValue,
                 "a cover, which is always shown") ||
          !check(static_cast<int>(s.mHidden.size()) < k_maxHidden, k_fieldHidden, aValue,
                 Tesk::StrFormat("one more than %d", k_maxHidden)))
        return false;
      aPrevious = aValue;
      s.mHidden.push_back(aValue);
    }
  }

  bool readEntry(SavedEntry& e, const LocationData& l) {
    e.mCount = mIn.u8();
    const int aMaxParts = mLevel == k_numLevels ? 0 : FindInfo::k_maxParts;
    if (!check(e.mCount <= aMaxParts, k_fieldPartCount, e.mCount,
               Tesk::StrFormat("more than %d in chapter %d", aMaxParts, mLevel)) ||
        !readFlag(&e.mActive, k_fieldActive) ||
        !check(e.mActive == (e.mCount != 0), k_fieldPartCount, e.mCount,
               e.mActive ? "0 in an active entry" : "not 0 in an entry no longer active"))
      return false;
    const int aLength = mIn.u8();
    if (!check(aLength >= 1 && aLength <= k_maxNameLength, k_fieldNameLength, aLength,
               Tesk::StrFormat("not 1 to %d", k_maxNameLength)))
      return false;
    e.mName.clear();
    const uint32_t aMaxUnit = mWide ? k_maxNameUnit : 0xFF;
    for (int c = 0; c < aLength; ++c) {
      const uint32_t aChar = mWide ? mIn.u32() : mIn.u8();
      const bool isLast = c == aLength - 1;
      if (!check(isLast ? aChar == 0 : aChar != 0 && aChar <= aMaxUnit, k_fieldName,
                 Tesk::StrFormat("character %u at %d", aChar, c),
                 isLast ? "where it ends with 0" : Tesk::StrFormat("not 1 to %u", aMaxUnit)))
        return false;
      if (!isLast) e.mName.push_back(static_cast<wchar_t>(aChar));
    }
    for (int k = 0; k < e.mCount; ++k) {
      const uint32_t aReference = mIn.u32();
      if (!check(aReference % LevelData::k_savedObjectStride == 0 &&
                     aReference / LevelData::k_savedObjectStride < l.m_numObjects &&
                     aReference / LevelData::k_savedObjectStride < LocationData::k_maxObjects,
                 k_fieldPart, Tesk::StrFormat("byte %u", aReference),
                 Tesk::StrFormat("not 16 x one of its %u objects", l.m_numObjects)))
        return false;
      e.mParts[k] = aReference / LevelData::k_savedObjectStride;
      if (!readFlag(&e.mToFind[k], k_fieldToFind) ||
          !check(e.mToFind[k], k_fieldToFind, 0, "where only parts still to find are written"))
        return false;
    }
    return true;
  }

  bool readDynamics(SavedDynamics& d) {
    for (uint8_t& aDarkness : d.mDarkness) aDarkness = mIn.u8();
    for (int32_t& aCounter : d.mCounter) aCounter = mIn.i32();
    for (bool& isClearing : d.mClearing)
      if (!readFlag(&isClearing, k_fieldClearing)) return false;
    for (uint16_t& aTimer : d.mRepelTimers) aTimer = mIn.u16();
    return check(true, k_fieldEnd, 0, "");
  }

  Tesk::ByteReader& mIn;
  bool mWide;
  int mLevel;
  const LocationData* mLoaded;
  std::string* mError;
  std::string mWhere = "the level";
};

// Why the find lists of location l as s saves them are not what play leaves: an entry is made
// with every object of one ordinary kind, and each find takes the object out of the entry and
// hides it; the entry closes, and the open count drops, when the last is found.
std::string WhyNotPlayed(const SavedLocation& s, const LocationData& l) {
  const std::string aWhere = Tesk::StrFormat("location %d", l.m_id);
  bool isHidden[LocationData::k_maxObjects] = {};
  for (uint32_t anIndex : s.mHidden) isHidden[anIndex] = true;
  bool isListed[LocationData::k_maxObjects] = {};
  std::bitset<Selectable::k_kindMask / (1u << Selectable::k_kindShift) + 1> isKindListed;
  uint32_t anOpen = 0;
  for (const SavedEntry& e : s.mEntries) {
    if (!e.mActive) continue;
    ++anOpen;
    const int aKind = l.m_selectables[e.mParts[0]].getKind();
    for (int k = 0; k < e.mCount; ++k) {
      const uint32_t anIndex = e.mParts[k];
      const std::string aValue = Tesk::StrFormat("object %u", anIndex);
      const int aPartKind = l.m_selectables[anIndex].getKind();
      if (!IsListedKind(aPartKind)) return Refusal(k_fieldPart, aWhere, aValue, "a pickup, cover or placeholder");
      if (aPartKind != aKind)
        return Refusal(k_fieldPart, aWhere, aValue, Tesk::StrFormat("of kind %d in an entry of kind %d", aPartKind, aKind));
      if (isListed[anIndex]) return Refusal(k_fieldPart, aWhere, aValue, "listed twice");
      if (isHidden[anIndex]) return Refusal(k_fieldPart, aWhere, aValue, "hidden, so it cannot be found");
      isListed[anIndex] = true;
    }
    if (isKindListed[static_cast<size_t>(aKind)])
      return Refusal(k_fieldPart, aWhere, Tesk::StrFormat("kind %d", aKind), "listed by two open entries");
    isKindListed[static_cast<size_t>(aKind)] = true;
  }
  for (uint32_t i = 0; i < l.m_numObjects && i < LocationData::k_maxObjects; ++i) {
    const int aKind = l.m_selectables[i].getKind();
    if (isKindListed[static_cast<size_t>(aKind)] && !isListed[i] && !isHidden[i])
      return Refusal(k_fieldPart, aWhere, Tesk::StrFormat("kind %d", aKind),
                     Tesk::StrFormat("without object %u, neither listed nor found", i));
  }
  if (s.mOpen != anOpen)
    return Refusal(k_fieldOpen, aWhere, std::to_string(s.mOpen), Tesk::StrFormat("not its %u active entries", anOpen));
  return std::string();
}

// Why the dynamics block is not what play leaves in a level of the locations theIds: a level
// starts dark with no spell; a spell runs only where the player is, and updates step timers and
// darkness only of locations in the level.
std::string WhyNotPlayed(const SavedDynamics& d, const std::bitset<k_maxLocations + 1>& isInLevel) {
  for (int i = 0; i < 13; ++i) {
    const int aMax = isInLevel[static_cast<size_t>(i)] ? LevelData::k_maxRepelTimer : 0;
    if (d.mRepelTimers[i] > aMax)
      return Refusal(k_fieldRepelTimer, Tesk::StrFormat("location %d", i), std::to_string(d.mRepelTimers[i]),
                     aMax == 0 ? "not 0 where it is not in the chapter" : Tesk::StrFormat("more than %d", aMax));
  }
  const int k_darkIds[2] = {9, 12};
  for (int n = 0; n < 2; ++n) {
    const int anId = k_darkIds[n];
    const std::string aWhere = Tesk::StrFormat("location %d", anId);
    const int aDarkness = d.mDarkness[n];
    const int32_t aCounter = d.mCounter[n];
    const int aTimer = d.mRepelTimers[anId];
    if (!isInLevel[static_cast<size_t>(anId)]) {
      if (aDarkness != 255) return Refusal(k_fieldDarkness, aWhere, std::to_string(aDarkness), "not 255 where it is not in the chapter");
      if (d.mClearing[n]) return Refusal(k_fieldClearing, aWhere, "1", "not 0 where it is not in the chapter");
    }
    if (d.mClearing[n]) {
      if (aTimer < aDarkness + k_clearingTimerLead)
        return Refusal(k_fieldClearing, aWhere, "1", Tesk::StrFormat("with darkness %d but %d updates of its spell left", aDarkness, aTimer));
      if (aCounter != 0) return Refusal(k_fieldCounter, aWhere, std::to_string(aCounter), "not 0 while it clears");
      continue;
    }
    if (aTimer != 0 && aDarkness != 0)
      return Refusal(k_fieldDarkness, aWhere, std::to_string(aDarkness), "not 0 while its spell runs and it is not clearing");
    const bool isReturning = aTimer == 0 && aDarkness < 255;
    if (aCounter != 0 && !(aCounter == 1 && isReturning))
      return Refusal(k_fieldCounter, aWhere, std::to_string(aCounter),
                     isReturning ? "not 0 or 1" : "not 0 unless darkness comes back");
  }
  return std::string();
}

void writeDynamics(Tesk::ByteWriter& theOut, const LevelDynamics& d) {
  theOut.u8(d.m_darkness9);
  theOut.u8(d.m_darkness12);
  theOut.i32(d.m_darknessCounter9);
  theOut.i32(d.m_darknessCounter12);
  theOut.u8(d.m_darknessClearing9 ? 1 : 0);
  theOut.u8(d.m_darknessClearing12 ? 1 : 0);
  for (uint16_t aTimer : d.m_repelTimers) theOut.u16(aTimer);
}

void applyDynamics(const SavedDynamics& s, LevelDynamics& d) {
  d.m_darkness9 = s.mDarkness[0];
  d.m_darkness12 = s.mDarkness[1];
  d.m_darknessCounter9 = s.mCounter[0];
  d.m_darknessCounter12 = s.mCounter[1];
  d.m_darknessClearing9 = s.mClearing[0];
  d.m_darknessClearing12 = s.mClearing[1];
  std::copy(s.mRepelTimers, s.mRepelTimers + 13, d.m_repelTimers);
}

// The rest of theFile from its position, at most theMax bytes; false when there is more.
bool readRest(FILE* theFile, size_t theMax, std::string* theBytes) {
  theBytes->assign(theMax + 1, '\0');
  const size_t aRead = theFile != nullptr ? std::fread(&(*theBytes)[0], 1, theBytes->size(), theFile) : 0;
  theBytes->resize(std::min(aRead, theMax));
  return aRead <= theMax;
}

}  // namespace

std::string LevelData::getLevelSavePath() {
  const int anIndex = m_profileData != nullptr ? m_profileData->getProfileIdxUsing() : 0;
  return Tesk::GetAppDataFolder() + Tesk::StrFormat("%s%d", Tesk::GameApp::k_LOAD_FILE_STRING, anIndex);
}

std::string LevelData::levelSaveBytes() {
  Tesk::ByteWriter anOut;
  anOut.u32(k_saveMagic);
  anOut.u32(k_saveVersion);
  anOut.u8(m_runestonesFound);
  anOut.u8(m_maxObjects);
  for (LocationData& l : m_locations) {
    anOut.u32(l.m_numOpen);
    anOut.i32(l.m_id);
    if (l.m_id == -1) continue;
    for (const FindInfo& e : l.m_findInfo) {
      // Parts are packed; the count written is the number of parts there are.
      const Selectable* aParts[FindInfo::k_maxParts];
      int aCount = 0;
      for (const Selectable* p : e.m_parts)
        if (p != nullptr && aCount < e.getCount()) aParts[aCount++] = p;
      anOut.u8(static_cast<uint32_t>(aCount));
      anOut.u8(e.isActive() ? 1 : 0);
      const size_t aLength = std::min<size_t>(e.m_name.size(), k_maxSavedNameLength - 1);
      anOut.u8(static_cast<uint32_t>(aLength + 1));
      for (size_t c = 0; c < aLength; ++c) anOut.u32(static_cast<uint32_t>(e.m_name[c]));
      anOut.u32(0);
      for (int k = 0; k < aCount; ++k) {
        anOut.u32(static_cast<uint32_t>(aParts[k] - l.m_selectables) * k_savedObjectStride);
        anOut.u8(aParts[k]->isToFind() ? 1 : 0);
      }
    }
    for (uint32_t i = 0; i < l.m_numObjects && i < LocationData::k_maxObjects; ++i) {
      const Selectable& s = l.m_selectables[i];
      if (s.m_image != nullptr && !s.isVisible()) anOut.u32(i);
    }
    anOut.u32(k_saveEndMarker);
  }
  writeDynamics(anOut, Tesk::InGame::m_levelDynamics);
  return anOut.str();
}

bool LevelData::saveLevelData() {
  const std::string aPath = getLevelSavePath();
  if (!Tesk::WriteUserFile(aPath, levelSaveBytes())) {
    Tesk::GameLog("level save: %s cannot be written; the previous save is kept", aPath.c_str());
    return false;
  }
  return true;
}

bool LevelData::readLevelBody(const std::string& theBytes, size_t theOffset, bool wideNames,
                              std::string* theError) {
  // The save belongs to the chapter the profile is on, whose locations load put in the slots.
  const int aLevel = m_profileData != nullptr ? m_profileData->getLevelOn() : 0;
  if (!isValidLevel(aLevel)) {
    *theError = Tesk::StrFormat("the profile is on no chapter (%d) to resume", aLevel);
    return false;
  }
  Tesk::ByteReader anIn(theBytes.data(), theBytes.size());
  anIn.seek(theOffset);
  auto aSaved = std::make_unique<SavedLevel>();
  if (!BodyReader(anIn, wideNames, aLevel, m_locations, theError).read(*aSaved)) return false;

  std::bitset<k_maxLocations + 1> isInLevel;
  for (int i = 0; i < k_maxLocations; ++i) {
    const SavedLocation& s = aSaved->mLocations[i];
    if (s.mId == -1) continue;
    isInLevel[static_cast<size_t>(s.mId)] = true;
    *theError = WhyNotPlayed(s, m_locations[i]);
    if (!theError->empty()) return false;
  }
  *theError = WhyNotPlayed(aSaved->mDynamics, isInLevel);
  if (!theError->empty()) return false;

  // In the last chapter a runestone taken counts in the level and marks the profile at once,
  // but the two files may be written apart: the profile's stones are hidden by load, the save's
  // by its hidden list, so the level counts whichever found more.
  const uint8_t* aStones = m_profileData->getFinalLevelRunestones();
  const auto aProfileFound = static_cast<uint8_t>(std::count(aStones, aStones + k_maxRunestones, 255));
  m_runestonesFound =
      aLevel == k_numLevels ? std::max(aSaved->mRunestonesFound, aProfileFound) : aSaved->mRunestonesFound;
  m_maxObjects = aSaved->mMaxObjects;
  for (int i = 0; i < k_maxLocations; ++i) {
    const SavedLocation& s = aSaved->mLocations[i];
    LocationData& l = m_locations[i];
    if (s.mId == -1) continue;
    // Ordinary objects as load leaves them, whatever an earlier save applied: shown, on no list.
    for (uint32_t n = 0; n < l.m_numObjects && n < LocationData::k_maxObjects; ++n) {
      Selectable& anObject = l.m_selectables[n];
      if (!IsListedKind(anObject.getKind())) continue;
      anObject.setVisible(true);
      anObject.setToFind(false);
      anObject.m_findInfo = nullptr;
    }
    l.m_numOpen = s.mOpen;
    for (int n = 0; n < LocationData::k_findListSize; ++n) {
      const SavedEntry& e = s.mEntries[n];
      FindInfo& f = l.m_findInfo[n];
      std::fill(f.m_parts, f.m_parts + FindInfo::k_maxParts, nullptr);
      f.setCount(e.mCount);
      f.setActive(e.mActive);
      f.m_name = e.mName;
      for (int k = 0; k < e.mCount; ++k) {
        Selectable& aPart = l.m_selectables[e.mParts[k]];
        f.m_parts[k] = &aPart;
        f.setKind(aPart.getKind());
        aPart.m_findInfo = &f;
        aPart.setToFind(e.mToFind[k]);
      }
    }
    for (uint32_t anIndex : s.mHidden) l.m_selectables[anIndex].setVisible(false);
  }
  applyDynamics(aSaved->mDynamics, Tesk::InGame::m_levelDynamics);
  return true;
}

bool LevelData::readLevelSave(const std::string& theBytes, std::string* theError) {
  // A file that starts with the magic and a version other than 0 has wide names after the
  // header; anything else is the headerless first layout from its first byte.
  Tesk::ByteReader aHeader(theBytes.data(), theBytes.size());
  const uint32_t aMagic = aHeader.u32();
  const uint32_t aVersion = aMagic == k_saveMagic ? aHeader.u32() : 0;
  if (!aHeader.failed() && aMagic == k_saveMagic && aVersion != 0)
    return readLevelBody(theBytes, 8, true, theError);
  return readLevelBody(theBytes, 0, false, theError);
}

bool LevelData::loadlevelData() {
  const std::string aPath = getLevelSavePath();
  std::string aBytes;
  std::string anError;
  switch (Tesk::ReadUserFile(aPath, k_maxSaveFileSize, &aBytes)) {
    case Tesk::UserFileRead::Missing:
      Tesk::GameLog("level save: there is no save %s", aPath.c_str());
      return false;
    case Tesk::UserFileRead::Unreadable:
      anError = "it cannot be read";
      break;
    case Tesk::UserFileRead::TooLarge:
      anError = Tesk::StrFormat("it is larger than %zu bytes", k_maxSaveFileSize);
      break;
    case Tesk::UserFileRead::Ok:
      if (readLevelSave(aBytes, &anError)) return true;
      break;
  }
  // Out of the way of the next save, beside any save refused before.
  const std::string aKept = Tesk::KeepRefusedUserFile(aPath);
  const std::string aKeptAs = aKept.empty() ? "it could not be kept aside" : "it is kept as " + aKept;
  Tesk::GameLog("level save: %s is damaged (%s); %s and the level goes on with new find lists", aPath.c_str(),
                anError.c_str(), aKeptAs.c_str());
  if (m_profileData != nullptr) {
    m_profileData->setHasSaveFile(false);
    m_profileData->setSaveInMinigame(false);
  }
  return false;
}

bool LevelData::loadlevelDataV1(FILE* theFile) {
  std::string aBytes, anError;
  if (!readRest(theFile, k_maxSaveFileSize, &aBytes)) return false;
  return readLevelBody(aBytes, 0, true, &anError);
}

bool LevelData::loadlevelDataV0(FILE* theFile) {
  std::string aBytes, anError;
  if (!readRest(theFile, k_maxSaveFileSize, &aBytes)) return false;
  return readLevelBody(aBytes, 0, false, &anError);
}
