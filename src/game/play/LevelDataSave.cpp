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
#include "game/play/LevelDynamics.h"
#include "game/play/MiniGame.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameLog.h"
#include "game/shell/ProfileData.h"

namespace {

constexpr int k_maxHidden = LocationData::k_maxObjects;
constexpr uint32_t k_maxNameUnit = 0xFFFF;  // names come from 8-bit records or 16-bit object text
constexpr uint32_t k_maxNarrowUnit = 0xFF;  // the headerless layout's 8-bit names
constexpr int k_maxNameLength = LevelData::k_maxSavedNameLength;
constexpr int k_fullDarkness = LevelDynamics::k_fullDarkness;
constexpr int k_repelTimers = LevelDynamics::k_numRepelTimers;  // index = location id, 0 unused
// A repel spell starts darkness clearing by one step per update, as the spell's timer steps
// down: while it clears, the timer is at least this much above the darkness.
constexpr int k_clearingTimerLead = LevelData::k_maxRepelTimer - k_fullDarkness;

struct SavedEntry {
  uint8_t mCount = 0;
  uint8_t mActive = 0;
  TeskString mName;
  uint32_t mParts[FindInfo::k_maxParts] = {};  // part references as stored: 16 x the object index
  uint8_t mToFind[FindInfo::k_maxParts] = {};
};

struct SavedLocation {
  uint32_t mOpen = 0;
  int32_t mId = -1;
  SavedEntry mEntries[LocationData::k_findListSize];
  std::vector<uint32_t> mHidden;
};

// The level-dynamics block, field by field as the file holds it.
struct SavedDynamics {
  uint8_t mDarkness[2] = {k_fullDarkness, k_fullDarkness};  // of LevelDynamics::k_darkIds, in order
  int32_t mCounter[2] = {0, 0};
  uint8_t mClearing[2] = {0, 0};
  uint16_t mRepelTimers[k_repelTimers] = {};
};

struct SavedLevel {
  uint8_t mRunestonesFound = 0;
  uint8_t mMaxObjects = 0;
  SavedLocation mLocations[k_maxLocations];
  SavedDynamics mDynamics;
  size_t mLeft = 0;  // bytes after the dynamics
};

// Where the walk through a save is when a row is held to it: the level the save is for (its
// chapter and its slots as loaded), the body read so far, and the slot, entry, part or name
// character at hand.
struct Walk {
  int mLevel = 0;
  bool mWide = true;
  const LocationData* mLoaded = nullptr;
  const SavedLevel* mSaved = nullptr;
  std::string mWhere = "the level";
  int mSlot = 0;
  int mEntry = 0;
  int mPart = 0;
  int mUnitAt = 0;
  uint32_t mUnit = 0;

  const SavedLocation& location() const { return mSaved->mLocations[mSlot]; }
  const LocationData& loaded() const { return mLoaded[mSlot]; }
  const SavedEntry& entry() const { return location().mEntries[mEntry]; }
};

// One field of the level body: its name in refusals, what play writes into it, and the check that
// holds a save to that: "" when the field holds what play writes, else the refusal after the name
// ("of location 7 is 13, more than 12 in chapter 1"). The walk holds each field to its row as soon
// as its bytes are read, and the rows that tie a field to later ones once the body is read; rows
// run in the order of the table, so a check may lean on the rows before it.
struct Row {
  const char* mName;
  std::string mValues;
  std::string (*mCheck)(const Walk& w);
};

// The refusal after a field's name: theValue where the walk is, and why play never writes it.
std::string Is(const std::string& theWhere, const std::string& theValue, const std::string& theWhy) {
  return Tesk::StrFormat("of %s is %s, %s", theWhere.c_str(), theValue.c_str(), theWhy.c_str());
}
std::string Is(const std::string& theWhere, int64_t theValue, const std::string& theWhy) {
  return Is(theWhere, std::to_string(theValue), theWhy);
}
std::string LocationWhere(int theId) { return Tesk::StrFormat("location %d", theId); }

// A click on a pickup, a cover or the placeholder never reaches the find list.
bool IsListedKind(int theKind) {
  return (theKind < Selectable::k_kindCoin0 || theKind > Selectable::k_kindReveal) &&
         theKind != Selectable::k_kindRepel;
}

// The object a stored part reference names in location l, or -1.
int ObjectOf(uint32_t theReference, const LocationData& l) {
  const uint32_t anIndex = theReference / LevelData::k_savedObjectStride;
  const bool isObject = theReference % LevelData::k_savedObjectStride == 0 && anIndex < l.m_numObjects &&
                        anIndex < LocationData::k_maxObjects;
  return isObject ? static_cast<int>(anIndex) : -1;
}

// Why the find lists of a location as saved are not what play leaves: an entry is made with every
// object of one ordinary kind, and each find takes the object out of the entry and hides it.
std::string PartsNotPlayed(const Walk& w) {
  const SavedLocation& s = w.location();
  const LocationData& l = w.loaded();
  const std::string aWhere = LocationWhere(l.m_id);
  for (const SavedEntry& e : s.mEntries) {
    for (int k = 0; k < e.mCount; ++k)
      if (ObjectOf(e.mParts[k], l) < 0)
        return Is(aWhere, Tesk::StrFormat("byte %u", e.mParts[k]),
                  Tesk::StrFormat("not %u x one of its %u objects", LevelData::k_savedObjectStride,
                                  l.m_numObjects));
  }
  bool isHidden[LocationData::k_maxObjects] = {};
  for (uint32_t anIndex : s.mHidden) isHidden[anIndex] = true;
  bool isListed[LocationData::k_maxObjects] = {};
  std::bitset<Selectable::k_kindMask / (1u << Selectable::k_kindShift) + 1> isKindListed;
  for (const SavedEntry& e : s.mEntries) {
    if (e.mActive == 0) continue;
    const int aKind = l.m_selectables[ObjectOf(e.mParts[0], l)].getKind();
    for (int k = 0; k < e.mCount; ++k) {
      const int anIndex = ObjectOf(e.mParts[k], l);
      const std::string aValue = Tesk::StrFormat("object %d", anIndex);
      const int aPartKind = l.m_selectables[anIndex].getKind();
      if (!IsListedKind(aPartKind)) return Is(aWhere, aValue, "a pickup, cover or placeholder");
      if (aPartKind != aKind)
        return Is(aWhere, aValue, Tesk::StrFormat("of kind %d in an entry of kind %d", aPartKind, aKind));
      if (isListed[anIndex]) return Is(aWhere, aValue, "listed twice");
      if (isHidden[anIndex]) return Is(aWhere, aValue, "hidden, so it cannot be found");
      isListed[anIndex] = true;
    }
    if (isKindListed[static_cast<size_t>(aKind)])
      return Is(aWhere, Tesk::StrFormat("kind %d", aKind), "listed by two open entries");
    isKindListed[static_cast<size_t>(aKind)] = true;
  }
  for (uint32_t i = 0; i < l.m_numObjects && i < LocationData::k_maxObjects; ++i) {
    const int aKind = l.m_selectables[i].getKind();
    if (isKindListed[static_cast<size_t>(aKind)] && !isListed[i] && !isHidden[i])
      return Is(aWhere, Tesk::StrFormat("kind %d", aKind),
                Tesk::StrFormat("without object %u, neither listed nor found", i));
  }
  return std::string();
}

// Whether location theId is one of the chapter's: a level starts dark with no spell, a spell runs
// only where the player is, and updates step timers and darkness only of the chapter's locations.
bool IsInChapter(const Walk& w, int theId) {
  for (int i = 0; i < k_maxLocations; ++i)
    if (w.mSaved->mLocations[i].mId == theId) return true;
  return false;
}

// The fields of the level body, in the order they are checked.
enum Field {
  k_fieldRunestones,
  k_fieldMaxObjects,
  k_fieldLocationId,
  k_fieldActive,
  k_fieldPartCount,
  k_fieldNameLength,
  k_fieldName,
  k_fieldToFind,
  k_fieldHidden,
  k_fieldEnd,
  k_fieldPart,
  k_fieldOpen,
  k_fieldRepelTimer,
  k_fieldClearing,
  k_fieldDarkness,
  k_fieldCounter,
  k_numFields
};

const Row k_fieldRows[k_numFields] = {
    {"runestones found",
     Tesk::StrFormat("0 before the last chapter; 0 to %d in it (the level counts the profile's when higher)",
                     LevelData::k_numRunestones),
     [](const Walk& w) {
       const int aFound = w.mSaved->mRunestonesFound;
       if (w.mLevel != k_numLevels)
         return aFound == 0 ? std::string() : Is(w.mWhere, aFound, "not 0 before the last chapter");
       return aFound <= LevelData::k_numRunestones
                  ? std::string()
                  : Is(w.mWhere, aFound, Tesk::StrFormat("more than %d", LevelData::k_numRunestones));
     }},
    {"maximum objects", "the level table's count for the profile's chapter",
     [](const Walk& w) {
       const int aMax = k_levelMaxObjects[w.mLevel];
       return w.mSaved->mMaxObjects == aMax ? std::string()
                                            : Is(w.mWhere, w.mSaved->mMaxObjects,
                                                 Tesk::StrFormat("not %d in chapter %d", aMax, w.mLevel));
     }},
    {"location id", "the chapter's location for the slot, -1 where it has none",
     [](const Walk& w) {
       const int anId = w.loaded().m_id;
       return w.location().mId == anId
                  ? std::string()
                  : Is(w.mWhere, w.location().mId, Tesk::StrFormat("not %d in chapter %d", anId, w.mLevel));
     }},
    {"active flag", "0 or 1",
     [](const Walk& w) {
       return w.entry().mActive <= 1 ? std::string() : Is(w.mWhere, w.entry().mActive, "not 0 or 1");
     }},
    {"part count",
     Tesk::StrFormat("0 to %d, 0 exactly when the entry is not active, 0 throughout the last chapter",
                     FindInfo::k_maxParts),
     [](const Walk& w) {
       const SavedEntry& e = w.entry();
       const int aMax = w.mLevel == k_numLevels ? 0 : FindInfo::k_maxParts;
       if (e.mCount > aMax)
         return Is(w.mWhere, e.mCount, Tesk::StrFormat("more than %d in chapter %d", aMax, w.mLevel));
       if ((e.mActive != 0) != (e.mCount != 0))
         return Is(w.mWhere, e.mCount,
                   e.mActive != 0 ? "0 in an active entry" : "not 0 in an entry no longer active");
       return std::string();
     }},
    {"name length", Tesk::StrFormat("1 to %d characters with the closing zero", k_maxNameLength),
     [](const Walk& w) {
       const size_t aLength = w.entry().mName.size();  // the units the walk is to read
       return aLength >= 1 && aLength <= static_cast<size_t>(k_maxNameLength)
                  ? std::string()
                  : Is(w.mWhere, static_cast<int64_t>(aLength),
                       Tesk::StrFormat("not 1 to %d", k_maxNameLength));
     }},
    {"name",
     Tesk::StrFormat("characters 1 to %u (%u in the headerless layout), then one zero", k_maxNameUnit,
                     k_maxNarrowUnit),
     [](const Walk& w) {
       const uint32_t aMax = w.mWide ? k_maxNameUnit : k_maxNarrowUnit;
       const bool isLast = w.mUnitAt == static_cast<int>(w.entry().mName.size()) - 1;
       if (isLast ? w.mUnit == 0 : w.mUnit != 0 && w.mUnit <= aMax) return std::string();
       return Is(w.mWhere, Tesk::StrFormat("character %u at %d", w.mUnit, w.mUnitAt),
                 isLast ? "where it ends with 0" : Tesk::StrFormat("not 1 to %u", aMax));
     }},
    {"to-find flag", "1: only parts still to find are written",
     [](const Walk& w) {
       const uint8_t aFlag = w.entry().mToFind[w.mPart];
       if (aFlag > 1) return Is(w.mWhere, aFlag, "not 0 or 1");
       return aFlag == 1 ? std::string() : Is(w.mWhere, 0, "where only parts still to find are written");
     }},
    {"hidden object", "ascending object indices of the location, never a cover",
     [](const Walk& w) {
       const std::vector<uint32_t>& aHidden = w.location().mHidden;
       const LocationData& l = w.loaded();
       const uint32_t aValue = aHidden.back();
       const int64_t aPrevious = aHidden.size() < 2 ? int64_t{-1} : int64_t{aHidden[aHidden.size() - 2]};
       if (aValue >= l.m_numObjects || aValue >= LocationData::k_maxObjects)
         return Is(w.mWhere, aValue, Tesk::StrFormat("not one of its %u objects", l.m_numObjects));
       if (aValue <= aPrevious)
         return Is(w.mWhere, aValue, Tesk::StrFormat("not above %lld", static_cast<long long>(aPrevious)));
       if (l.m_selectables[aValue].getKind() == Selectable::k_kindCover)
         return Is(w.mWhere, aValue, "a cover, which is always shown");
       if (aHidden.size() > static_cast<size_t>(k_maxHidden))
         return Is(w.mWhere, aValue, Tesk::StrFormat("one more than %d", k_maxHidden));
       return std::string();
     }},
    {"bytes after the level dynamics", "none",
     [](const Walk& w) {
       return w.mSaved->mLeft == 0 ? std::string()
                                   : Is(w.mWhere, static_cast<int64_t>(w.mSaved->mLeft), "not 0");
     }},
    {"part reference",
     Tesk::StrFormat(
         "%u x an ordinary visible object, all of one kind that no other entry lists, every object of "
         "that kind that is not hidden",
         LevelData::k_savedObjectStride),
     [](const Walk& w) { return w.location().mId == -1 ? std::string() : PartsNotPlayed(w); }},
    {"open entries",
     Tesk::StrFormat("0 in an empty slot, else the number of active entries (at most %d)",
                     LocationData::k_findListSize),
     [](const Walk& w) {
       const SavedLocation& s = w.location();
       if (s.mId == -1)
         return s.mOpen == 0
                    ? std::string()
                    : Is(Tesk::StrFormat("location slot %d", w.mSlot), s.mOpen, "not 0 in an empty slot");
       const std::string aWhere = LocationWhere(s.mId);
       if (s.mOpen > LocationData::k_findListSize)
         return Is(aWhere, s.mOpen, Tesk::StrFormat("more than %d", LocationData::k_findListSize));
       uint32_t anActive = 0;
       for (const SavedEntry& e : s.mEntries) anActive += e.mActive;
       return s.mOpen == anActive
                  ? std::string()
                  : Is(aWhere, s.mOpen, Tesk::StrFormat("not its %u active entries", anActive));
     }},
    {"repel timer",
     Tesk::StrFormat("0 to %d; 0 for index 0 and for locations not in the chapter",
                     LevelData::k_maxRepelTimer),
     [](const Walk& w) {
       for (int i = 0; i < k_repelTimers; ++i) {
         const int aTimer = w.mSaved->mDynamics.mRepelTimers[i];
         const int aMax = i != 0 && IsInChapter(w, i) ? LevelData::k_maxRepelTimer : 0;
         if (aTimer > aMax)
           return Is(
               LocationWhere(i), aTimer,
               aMax == 0 ? "not 0 where it is not in the chapter" : Tesk::StrFormat("more than %d", aMax));
       }
       return std::string();
     }},
    {"clearing flag",
     Tesk::StrFormat(
         "0 or 1; 1 only in the location's spell's first %d updates, not where it is not in the chapter",
         k_fullDarkness),
     [](const Walk& w) {
       const SavedDynamics& d = w.mSaved->mDynamics;
       for (uint8_t aFlag : d.mClearing)
         if (aFlag > 1) return Is("the level dynamics", aFlag, "not 0 or 1");
       for (int n = 0; n < 2; ++n) {
         const int anId = LevelDynamics::k_darkIds[n];
         if (d.mClearing[n] == 0) continue;
         if (!IsInChapter(w, anId)) return Is(LocationWhere(anId), 1, "not 0 where it is not in the chapter");
         const int aTimer = d.mRepelTimers[anId];
         if (aTimer < d.mDarkness[n] + k_clearingTimerLead)
           return Is(
               LocationWhere(anId), 1,
               Tesk::StrFormat("with darkness %d but %d updates of its spell left", d.mDarkness[n], aTimer));
       }
       return std::string();
     }},
    {"darkness",
     Tesk::StrFormat(
         "%d where the location is not in the chapter, 0 while its spell runs and it is not clearing",
         k_fullDarkness),
     [](const Walk& w) {
       const SavedDynamics& d = w.mSaved->mDynamics;
       for (int n = 0; n < 2; ++n) {
         const int anId = LevelDynamics::k_darkIds[n];
         if (!IsInChapter(w, anId) && d.mDarkness[n] != k_fullDarkness)
           return Is(LocationWhere(anId), d.mDarkness[n],
                     Tesk::StrFormat("not %d where it is not in the chapter", k_fullDarkness));
         if (d.mClearing[n] == 0 && d.mRepelTimers[anId] != 0 && d.mDarkness[n] != 0)
           return Is(LocationWhere(anId), d.mDarkness[n],
                     "not 0 while its spell runs and it is not clearing");
       }
       return std::string();
     }},
    {"darkness counter", "0, or 1 while darkness comes back (not clearing, no spell, not full)",
     [](const Walk& w) {
       const SavedDynamics& d = w.mSaved->mDynamics;
       for (int n = 0; n < 2; ++n) {
         const int anId = LevelDynamics::k_darkIds[n];
         const int32_t aCounter = d.mCounter[n];
         if (d.mClearing[n] != 0) {
           if (aCounter != 0) return Is(LocationWhere(anId), aCounter, "not 0 while it clears");
           continue;
         }
         const bool isReturning = d.mRepelTimers[anId] == 0 && d.mDarkness[n] < k_fullDarkness;
         if (aCounter != 0 && !(aCounter == 1 && isReturning))
           return Is(LocationWhere(anId), aCounter,
                     isReturning ? "not 0 or 1" : "not 0 unless darkness comes back");
       }
       return std::string();
     }},
};

// Walks the body from theIn in the order the file holds it, against the level it is for
// (theLevel, its slots as loaded): each field is held to its row as soon as its bytes are read,
// the rows that tie fields together once the body is read. False with the reason when the bytes
// end inside a field or a field holds what play never writes there.
class BodyReader {
 public:
  BodyReader(Tesk::ByteReader& theIn, bool wideNames, int theLevel, const LocationData* theLoaded,
             SavedLevel& theSaved, std::string* theError)
      : mIn(theIn), mSaved(theSaved), mError(theError) {
    mWalk.mLevel = theLevel;
    mWalk.mWide = wideNames;
    mWalk.mLoaded = theLoaded;
    mWalk.mSaved = &theSaved;
  }

  bool read() {
    mSaved.mRunestonesFound = mIn.u8();
    mSaved.mMaxObjects = mIn.u8();
    if (!holds(k_fieldRunestones) || !holds(k_fieldMaxObjects)) return false;
    for (int i = 0; i < k_maxLocations; ++i) {
      mWalk.mSlot = i;
      mWalk.mWhere = Tesk::StrFormat("location slot %d", i);
      if (!readLocation(mSaved.mLocations[i])) return false;
    }
    mWalk.mWhere = "the level dynamics";
    SavedDynamics& d = mSaved.mDynamics;
    for (uint8_t& aDarkness : d.mDarkness) aDarkness = mIn.u8();
    for (int32_t& aCounter : d.mCounter) aCounter = mIn.i32();
    for (uint8_t& aFlag : d.mClearing) aFlag = mIn.u8();
    for (uint16_t& aTimer : d.mRepelTimers) aTimer = mIn.u16();
    if (!whole()) return false;
    mWalk.mWhere = "the level";
    mSaved.mLeft = mIn.left();
    if (!holds(k_fieldEnd)) return false;
    // What ties the fields together, now that all are read.
    for (int i = 0; i < k_maxLocations; ++i) {
      mWalk.mSlot = i;
      if (!holds(k_fieldPart) || !holds(k_fieldOpen)) return false;
    }
    for (int f = k_fieldRepelTimer; f <= k_fieldCounter; ++f)
      if (!holds(static_cast<Field>(f))) return false;
    return true;
  }

 private:
  // False, saying where, when the bytes read so far ran past the end.
  bool whole() {
    if (!mIn.failed()) return true;
    *mError = "it ends inside " + mWalk.mWhere;
    return false;
  }
  bool holds(Field theField) {
    if (!whole()) return false;
    const Row& r = k_fieldRows[theField];
    const std::string aWrong = r.mCheck(mWalk);
    if (aWrong.empty()) return true;
    *mError = std::string(r.mName) + " " + aWrong;
    return false;
  }

  bool readLocation(SavedLocation& s) {
    s.mOpen = mIn.u32();
    s.mId = mIn.i32();
    if (!holds(k_fieldLocationId)) return false;
    if (s.mId == -1) return true;
    mWalk.mWhere = LocationWhere(s.mId);
    for (int n = 0; n < LocationData::k_findListSize; ++n) {
      mWalk.mEntry = n;
      if (!readEntry(s.mEntries[n])) return false;
    }
    // The hidden objects run to the end marker; a file that ends first is damaged, not a
    // reason to wait for more.
    for (;;) {
      const uint32_t aValue = mIn.u32();
      if (!whole()) return false;
      if (aValue == LevelData::k_saveEndMarker) return true;
      s.mHidden.push_back(aValue);
      if (!holds(k_fieldHidden)) return false;
    }
  }

  bool readEntry(SavedEntry& e) {
    e.mCount = mIn.u8();
    e.mActive = mIn.u8();
    if (!holds(k_fieldActive) || !holds(k_fieldPartCount)) return false;
    e.mName.assign(mIn.u8(), L'\0');
    if (!holds(k_fieldNameLength)) return false;
    for (int c = 0; c < static_cast<int>(e.mName.size()); ++c) {
      mWalk.mUnitAt = c;
      mWalk.mUnit = mWalk.mWide ? mIn.u32() : mIn.u8();
      if (!holds(k_fieldName)) return false;
      e.mName[c] = static_cast<wchar_t>(mWalk.mUnit);
    }
    e.mName.pop_back();  // the closing zero
    for (int k = 0; k < e.mCount; ++k) {
      mWalk.mPart = k;
      e.mParts[k] = mIn.u32();
      e.mToFind[k] = mIn.u8();
      if (!holds(k_fieldToFind)) return false;
    }
    return true;
  }

  Tesk::ByteReader& mIn;
  SavedLevel& mSaved;
  std::string* mError;
  Walk mWalk;
};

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
  d.m_darknessClearing9 = s.mClearing[0] != 0;
  d.m_darknessClearing12 = s.mClearing[1] != 0;
  std::copy(s.mRepelTimers, s.mRepelTimers + k_repelTimers, d.m_repelTimers);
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
  return Tesk::GetAppDataFolder() + Tesk::GameApp::getSaveFileName(anIndex);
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
  if (!BodyReader(anIn, wideNames, aLevel, m_locations, *aSaved, theError).read()) return false;

  // In the last chapter a runestone taken counts in the level and marks the profile at once,
  // but the two files may be written apart: the profile's stones are hidden by load, the save's
  // by its hidden list, so the level counts whichever found more.
  const uint8_t* aStones = m_profileData->getFinalLevelRunestones();
  const auto aProfileFound =
      static_cast<uint8_t>(std::count(aStones, aStones + k_numRunestones, k_runestoneFound));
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
      f.setActive(e.mActive != 0);
      f.m_name = e.mName;
      for (int k = 0; k < e.mCount; ++k) {
        Selectable& aPart = l.m_selectables[e.mParts[k] / k_savedObjectStride];
        f.m_parts[k] = &aPart;
        f.setKind(aPart.getKind());
        aPart.m_findInfo = &f;
        aPart.setToFind(e.mToFind[k] != 0);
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

bool LevelData::startsAsLevelSave(const std::string& theBytes, int theLevel) {
  if (!isValidLevel(theLevel)) return false;
  Tesk::ByteReader anIn(theBytes.data(), theBytes.size());
  const uint32_t aMagic = anIn.u32();
  const uint32_t aVersion = anIn.u32();
  const uint8_t aRunestones = anIn.u8();
  const uint8_t aMaxObjects = anIn.u8();
  const int aMostRunestones = theLevel == k_numLevels ? k_numRunestones : 0;
  return !anIn.failed() && aMagic == k_saveMagic && aVersion == k_saveVersion &&
         aRunestones <= aMostRunestones && aMaxObjects == k_levelMaxObjects[theLevel];
}

bool LevelData::loadlevelData() {
  const std::string aPath = getLevelSavePath();
  std::string aBytes;
  std::string anError;
  switch (m_continueSave.take(aPath, k_maxSaveFileSize, &aBytes, &anError)) {
    case Tesk::UserFileRead::Missing:
      Tesk::GameLog("level save: there is no save %s", aPath.c_str());
      return false;
    case Tesk::UserFileRead::Unreadable:
      // Still the player's save: left as it is, and no save of this run is written over it.
      Tesk::GameLog(
          "level save: %s: %s; it is left as it is and the level goes on with new "
          "find lists",
          aPath.c_str(), anError.c_str());
      if (m_app != nullptr) m_app->tellLeftAloneFile();
      return false;
    case Tesk::UserFileRead::TooLarge:
      anError = Tesk::StrFormat("it is larger than %zu bytes", k_maxSaveFileSize);
      break;
    case Tesk::UserFileRead::Ok:
      if (readLevelSave(aBytes, &anError)) return true;
      if (m_profileData != nullptr && Tesk::MiniGame::isSaveOf(aBytes, m_profileData->getLevelOn(),
                                                               m_profileData->getDifficultyLevel())) {
        // Play wrote it: the chapter's mini-game, saved after the profile last was.
        Tesk::GameLog(
            "level save: %s holds the chapter's mini-game, not its locations (%s); it is left for the "
            "level's next save and the level goes on with new find lists",
            aPath.c_str(), anError.c_str());
        return false;
      }
      break;
  }
  // Out of the way of the next save, beside any save refused before.
  const std::string aKept = Tesk::KeepRefusedUserFile(aPath);
  const std::string aKeptAs = aKept.empty()
                                  ? "it could not be kept aside (" + Tesk::FirstLeftAlone({aPath}).mWhy +
                                        "), so it is left as it is and nothing is written over it,"
                                  : "it is kept as " + aKept;
  Tesk::GameLog("level save: %s is damaged (%s); %s and the level goes on with new find lists", aPath.c_str(),
                anError.c_str(), aKeptAs.c_str());
  if (aKept.empty() && m_app != nullptr) m_app->tellLeftAloneFile();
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
