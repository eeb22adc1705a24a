/*
 * Keeps every player profile and the shared header (best level times, hall of fame, option and
 * unlock flags) in memory, and turns them into and out of one fixed-size binary file. loadProfile
 * reads the file, and fromFileBytes parses it into copies, in the current layout or, when the
 * leading magic and version are absent, the older one. makeSafe runs the copies through the row
 * tables before they replace the data in memory; an unreadable or refused file leaves the defaults
 * from resetToDefaults and readHsDefaults instead. Each per-profile accessor works on current(),
 * the record named by the index bits of the header's flags, so setProfileUsing must come first for
 * the intended player. saveProfile writes everything back through toFileBytes, field for field in
 * the order the readers expect.
 */
#include "game/shell/ProfileData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/Common.h"
#include "core/MTRand.h"
#include "core/UserFile.h"
#include "game/play/LevelData.h"
#include "game/play/LevelTables.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameLog.h"

namespace Tesk {

namespace {

// The hall of fame of a new installation; "hsdefaults.txt" may rename the entries.
struct DefaultRank {
  // Copied into the header by resetToDefaults; readHsDefaults may then replace it there.
  const wchar_t* mName;
  float mGrade;
  // Multiplies a whole game's seconds to give the entry's time: with a 3000-second game, 0.88
  // gives 2640.
  float mTimeFactor;
  uint32_t mDifficulty;
};
// From the top rank down, index 0 first; addRankRecord inserts in front of the first entry a new
// one beats.
const DefaultRank k_defaultRanks[ProfileHeader::k_ranks] = {
    {L"Rowan", 1.0f, 0.88f, 1},  {L"Elowen", 1.2f, 0.91f, 2}, {L"Tamsin", 1.6f, 0.94f, 1},
    {L"Corwin", 0.9f, 0.97f, 2}, {L"Maren", 1.2f, 1.0f, 0},   {L"Ansel", 0.2f, 1.03f, 0},
};

// Units kept from each line of the names file, fewer than the name field holds, so CopyName has
// room for its closing zero.
constexpr int k_hsDefaultsNameMax = 9;
// A names file larger than this is not read and the built-in names stay.
constexpr size_t k_hsDefaultsMaxBytes = 64 * 1024;
// Repel charge restored per update: from empty to full takes 18000 updates.
constexpr float k_repelRefillPerUpdate = 1.0f / 18000.0f;
constexpr int k_numRunestones = LevelData::k_numRunestones;
constexpr uint8_t k_runestoneFound = LevelData::k_runestoneFound;
// The readers and the writer all move k_runestones bytes: the stones and one more that the last
// record row requires to be 0.
static_assert(ProfileRecord::k_runestones == k_numRunestones + 1,
              "a record keeps one byte after its runestones");

// Copies at most theUnits - 1 units, stopping at a zero or a null source, then zero-fills the
// rest, so the result always ends in 0 and keeps no units of an older name: "Ann" into 11 units
// leaves 3 units and 8 zeros.
void CopyName(wchar_t* theDest, const wchar_t* theSource, int theUnits) {
  int i = 0;
  for (; i < theUnits - 1 && theSource != nullptr && theSource[i] != 0; ++i) theDest[i] = theSource[i];
  for (; i < theUnits; ++i) theDest[i] = 0;
}

// A damaged file must not carry a value that later indexes a table or divides by nothing.
float ClampLoaded(float theValue, float theMax) {
  if (!(theValue >= 0.0f)) return 0.0f;  // NaN too
  // Otherwise cut to theMax: 3.1 against 2.5 gives 2.5.
  return std::min(theValue, theMax);
}

bool BitOf(uint32_t theWord, int theBit, int theWidth) {
  // A bit outside the word answers false instead of shifting by the width or more.
  return theBit >= 0 && theBit < theWidth && (theWord >> theBit & 1u) != 0;
}

int CountBits(uint64_t theBits) {
  int aCount = 0;
  // Each pass clears the lowest set bit, so 0b1011 takes three passes.
  for (; theBits != 0; theBits &= theBits - 1) ++aCount;
  return aCount;
}

// A level's record before anyone beats it: 0.9 of its allowance at normal difficulty.
uint32_t StartingBestTime(int theLevel) {
  // An allowance of 60000 hundredths starts the record at 54000; the float product is cut, not
  // rounded.
  return static_cast<uint32_t>(0.9f * static_cast<float>(k_levelMaxTimes[theLevel]));
}

// All thirteen levels' allowances at normal difficulty, in whole seconds: the most a game adds up.
uint32_t WholeGameSeconds() {
  // Summed in hundredths and divided once, so no remainder is lost: 150.50 and 99.50 seconds give
  // 250, not 249.
  uint32_t aSum = 0;
  for (int aLevel = 1; aLevel <= k_numLevels; ++aLevel) aSum += k_levelMaxTimes[aLevel];
  return aSum / 100;
}

int32_t DefaultRankSeconds(int theRank) {
  return static_cast<int32_t>(k_defaultRanks[theRank].mTimeFactor * static_cast<float>(WholeGameSeconds()));
}

// The longest time a hall-of-fame entry holds: a default entry's, or a whole game's.
int32_t LongestRankSeconds() {
  // Starting from a whole game keeps a full game's time allowed even if every factor were below 1.
  int32_t aLongest = static_cast<int32_t>(WholeGameSeconds());
  for (int i = 0; i < ProfileHeader::k_ranks; ++i) aLongest = std::max(aLongest, DefaultRankSeconds(i));
  return aLongest;
}

uint32_t FieldOf(uint32_t theFlags, uint32_t theMask, int theShift) {
  // Masks the field, then shifts it down to bit 0.
  return (theFlags & theMask) >> theShift;
}

// Set by startNewGame; cleared by deletion, setNoLevelData and the level row's clamp.
bool IsInProgress(const ProfileRecord& r) { return (r.mFlags & ProfileRecord::k_flagGameInProgress) != 0; }

int DifficultyOf(const ProfileRecord& r) {
  return static_cast<int>(
      FieldOf(r.mFlags, ProfileRecord::k_difficultyMask, ProfileRecord::k_difficultyShift));
}

// The clock the record's level starts with at its difficulty; 0 for no level.
int32_t LevelAllowance(const ProfileRecord& r) {
  return static_cast<int32_t>(levelTimeAllowed(r.mLevelOn, DifficultyOf(r)));
}

// The level whose offers the record's pickups came from; a level past the last (kept only by a
// record that no level explains, which a later row refuses) offers what the last one does.
int OfferLevel(const ProfileRecord& r) { return std::min<int>(r.mLevelOn, k_numLevels); }

// Coin n sits at bit n, matching getCoinBlock's word n / 32, bit n % 32.
uint64_t CoinSetOf(const ProfileRecord& r) { return uint64_t{r.mCoins[1]} << 32 | r.mCoins[0]; }

// The coins the levels up to theLevel put out, at the bits the play scene takes them into.
uint64_t OfferedCoins(int theLevel) {
  uint64_t aBits = 0;
  // Each location offers up to three coins at consecutive bits from coinBitBase; bits from 64 up
  // are skipped so the shift stays defined.
  for (int anId = 1; anId <= k_maxLocations; ++anId) {
    const int aBase = coinBitBase(anId);
    for (int aCoin = 0; aCoin < 3; ++aCoin)
      if (isCoinAvailable(theLevel, anId, aCoin) && aBase + aCoin < 64)
        aBits |= uint64_t{1} << (aBase + aCoin);
  }
  return aBits;
}

uint32_t OfferedRepels(int theLevel) {
  uint32_t aBits = 0;
  // One bit per location id, id 1 at bit 1, the bits getRepelEvilSpellBlock reads.
  for (int anId = 1; anId <= k_maxLocations; ++anId)
    if (isRepelAvailable(theLevel, anId)) aBits |= 1u << anId;
  return aBits;
}

// The runestones of the last level: none drawn before a first game, else distinct location ids,
// each LevelData::k_runestoneFound once found, which happens only on the last level.
bool RunestonesHold(const ProfileRecord& r) {
  const uint8_t* s = r.mRunestones;
  // Before a first game no stones are drawn, so every entry must be 0.
  if (r.mLevelOn == 0) return std::all_of(s, s + k_numRunestones, [](uint8_t anId) { return anId == 0; });
  for (int i = 0; i < k_numRunestones; ++i) {
    // A found stone is allowed only once the record is on the last level.
    if (s[i] == k_runestoneFound) {
      if (r.mLevelOn < k_numLevels) return false;
      continue;
    }
    // Any other entry must be a location id differing from every earlier entry.
    if (s[i] < 1 || s[i] > k_maxLocations) return false;
    for (int j = 0; j < i; ++j)
      if (s[j] == s[i]) return false;
  }
  return true;
}

// Every field of a record, of the shared header and of a hall-of-fame entry, with the values play
// can leave in it: from a slot never used (all zero), through a game in progress, a game ended or
// finished, to a deleted profile (name cleared, the rest kept). The older layout's fields land in
// the same records and go through the same rows. A row with a clamp brings an outside value back
// to a safe one, progress kept; a row without one refuses the file. Rows run in order, so a
// clamp may lean on the rows before it, and a clamp whose field later rows judge by leaves a
// value those rows take.
template <typename T>
struct Field {
  const char* mField;  // as the messages name it
  // The values allowed, as text quoted in refusals and clamp logs.
  const char* mRule;
  // True when the field holds a value play can leave.
  bool (*mHolds)(const T&);
  void (*mClamp)(T&);  // nullptr: an outside value refuses the file
  const char* mNote;   // what the clamp did
};
using RecordField = Field<ProfileRecord>;
using HeaderField = Field<ProfileHeader>;
using RankField = Field<RankRecord>;

// Runs the rows from theRow to theEnd over theValue in order: false at the first row outside
// whose value has no clamp, with the refusal in *theError. Each clamp applied is logged naming
// theWhose; a trial (theWhose null) logs nothing.
template <typename T>
bool RunRows(const Field<T>* theRow, const Field<T>* theEnd, T& theValue, const char* theWhose,
             std::string* theError) {
  // A row's clamp is not checked again: the value it leaves goes straight on to the following
  // rows.
  for (; theRow != theEnd; ++theRow) {
    const Field<T>& f = *theRow;
    if (f.mHolds(theValue)) continue;
    if (f.mClamp == nullptr) {
      // The refusal is written only for a named run with somewhere to put it; a trial leaves
      // *theError untouched.
      if (theError != nullptr && theWhose != nullptr)
        *theError = StrFormat("%s %s holds a value play never writes (%s)", theWhose, f.mField, f.mRule);
      return false;
    }
    f.mClamp(theValue);
    if (theWhose != nullptr)
      GameLog("profile.prof: %s %s was outside %s; %s", theWhose, f.mField, f.mRule, f.mNote);
  }
  return true;
}

// Declared ahead because the level row names it, and it walks k_recordFields itself.
void EndGameAtFittingLevel(ProfileRecord& r);

// Row order carries meaning: difficulty comes before level, since the allowance depends on it, and
// level before the coin, pickup, timer and runestone rows that judge by it.
const RecordField k_recordFields[] = {
    {"name", "11 units ending in 0",
     [](const ProfileRecord& r) { return r.mName[ProfileRecord::k_nameUnits - 1] == 0; },
     [](ProfileRecord& r) { r.mName[ProfileRecord::k_nameUnits - 1] = 0; }, "its last unit ends it"},
    {"flags word", "bits 0-16 (17-31 unused)", [](const ProfileRecord& r) { return r.mFlags >> 17 == 0; },
     nullptr, ""},
    {"difficulty", "0-2", [](const ProfileRecord& r) { return DifficultyOf(r) <= 2; }, nullptr, ""},
    {"level", "1-13 while a game is in progress, else 0-13 (0 before a first game)",
     [](const ProfileRecord& r) {
       // In progress the level must pass isValidLevel; otherwise any level up to the last is kept,
       // 0 meaning no game yet.
       return IsInProgress(r) ? isValidLevel(r.mLevelOn) : r.mLevelOn <= k_numLevels;
     },
     EndGameAtFittingLevel, "its game is ended at the first level the rest of the record fits"},
    {"coin set", "only coins that the levels up to its own put out",
     [](const ProfileRecord& r) { return (CoinSetOf(r) & ~OfferedCoins(OfferLevel(r))) == 0; }, nullptr, ""},
    {"coin count", "the number of coins in its coin set",
     [](const ProfileRecord& r) {
       // The count kept in the flags must equal the coins actually set, the rule setCoinBlock
       // keeps.
       return static_cast<int>(FieldOf(r.mFlags, ProfileRecord::k_coinCountMask,
                                       ProfileRecord::k_coinCountShift)) == CountBits(CoinSetOf(r));
     },
     nullptr, ""},
    {"repel pickups", "only locations whose pickup the levels up to its own put out",
     [](const ProfileRecord& r) { return (r.mRepelPickups & ~OfferedRepels(OfferLevel(r))) == 0; }, nullptr,
     ""},
    {"repel count", "the number of its repel pickups",
     [](const ProfileRecord& r) { return r.mRepelCount == CountBits(r.mRepelPickups); }, nullptr, ""},
    {"reveal pickups", "none: play puts none out",
     [](const ProfileRecord& r) { return r.mRevealPickups == 0; }, nullptr, ""},
    {"hint block", "help messages 0-25", [](const ProfileRecord& r) { return r.mHintBlock >> 26 == 0; },
     nullptr, ""},
    {"reveal charges used", "charges 0-4", [](const ProfileRecord& r) { return r.mHintsUsed >> 5 == 0; },
     nullptr, ""},
    {"level timer", "0 to its level's allowance",
     [](const ProfileRecord& r) { return r.mLevelTimer >= 0 && r.mLevelTimer <= LevelAllowance(r); },
     [](ProfileRecord& r) { r.mLevelTimer = std::clamp<int32_t>(r.mLevelTimer, 0, LevelAllowance(r)); },
     "the clock is brought within it"},
    {"repel charge", "0.0-1.0",
     [](const ProfileRecord& r) { return r.mRepelCharge >= 0.0f && r.mRepelCharge <= 1.0f; },
     [](ProfileRecord& r) { r.mRepelCharge = ClampLoaded(r.mRepelCharge, 1.0f); }, "it is brought within"},
    {"level grade", "0.0-2.0",
     [](const ProfileRecord& r) { return r.mLevelGrade >= 0.0f && r.mLevelGrade <= 2.0f; },
     [](ProfileRecord& r) { r.mLevelGrade = ClampLoaded(r.mLevelGrade, 2.0f); }, "it is brought within"},
    {"plus flags", "bits 0-1", [](const ProfileRecord& r) { return r.mPlusFlags >> 2 == 0; }, nullptr, ""},
    {"save file flag", "0 or 1", [](const ProfileRecord& r) { return r.mHasSaveFile <= 1; }, nullptr, ""},
    {"save in mini-game flag", "0 or 1", [](const ProfileRecord& r) { return r.mSaveInMinigame <= 1; },
     nullptr, ""},
    {"save in mini-game flag", "a set save file flag",
     [](const ProfileRecord& r) { return r.mSaveInMinigame == 0 || r.mHasSaveFile == 1; },
     [](ProfileRecord& r) { r.mSaveInMinigame = 0; }, "there is no save to be in a mini-game"},
    {"average grade", "0.0-2.5",
     [](const ProfileRecord& r) { return r.mGameAvgGrade >= 0.0f && r.mGameAvgGrade <= 2.5f; },
     [](ProfileRecord& r) { r.mGameAvgGrade = ClampLoaded(r.mGameAvgGrade, 2.5f); }, "it is brought within"},
    {"total game time", "0 to the thirteen levels' allowances",
     [](const ProfileRecord& r) { return r.mTotalGameTime <= WholeGameSeconds(); },
     [](ProfileRecord& r) { r.mTotalGameTime = WholeGameSeconds(); }, "it is brought within"},
    {"wand", "0-2",
     [](const ProfileRecord& r) {
       // The wand field must name one of the k_numWands wands; the clamp clears it to wand 0.
       return FieldOf(r.mFlags, ProfileRecord::k_wandMask, ProfileRecord::k_wandShift) <
              static_cast<uint32_t>(ProfileRecord::k_numWands);
     },
     [](ProfileRecord& r) { r.mFlags &= ~ProfileRecord::k_wandMask; }, "the first wand is used"},
    {"runestones",
     "all 0 before a first game, else four distinct ids 1-12, each 255 once found on the last level",
     RunestonesHold, nullptr, ""},
    {"byte after the runestones", "0",
     [](const ProfileRecord& r) { return r.mRunestones[k_numRunestones] == 0; }, nullptr, ""},
};

const HeaderField k_headerFields[] = {
    {"profile in use", "0-3",
     [](const ProfileHeader& h) {
       // The index bits must name a record, as current() indexes the records with them.
       return (h.mFlags & ProfileHeader::k_profileIdxMask) <
              static_cast<uint32_t>(ProfileData::k_maxProfiles);
     },
     [](ProfileHeader& h) { h.mFlags &= ~ProfileHeader::k_profileIdxMask; }, "profile 0 is used"},
    {"header word", "bits 0-6 (7-31 unused)", [](const ProfileHeader& h) { return h.mFlags >> 7 == 0; },
     nullptr, ""},
    {"best level times", "0 to each level's starting record, which only a faster finish lowers",
     [](const ProfileHeader& h) {
       // A best of 0 passes; one above its level's starting record refuses the file.
       for (int aLevel = 1; aLevel <= k_numLevels; ++aLevel)
         if (h.mBestLevelTimes[aLevel - 1] > StartingBestTime(aLevel)) return false;
       return true;
     },
     nullptr, ""},
};

// For each hall-of-fame entry only a missing name end or a grade out of range is repaired; a bad
// time or difficulty refuses the file.
const RankField k_rankFields[] = {
    {"name", "11 units ending in 0",
     [](const RankRecord& r) { return r.mName[RankRecord::k_nameUnits - 1] == 0; },
     [](RankRecord& r) { r.mName[RankRecord::k_nameUnits - 1] = 0; }, "its last unit ends it"},
    {"grade", "0.0-2.5", [](const RankRecord& r) { return r.mGrade >= 0.0f && r.mGrade <= 2.5f; },
     [](RankRecord& r) { r.mGrade = ClampLoaded(r.mGrade, 2.5f); }, "it is brought within"},
    {"time", "0 to the longest of a default entry's and a whole game's",
     [](const RankRecord& r) { return r.mTimeSeconds >= 0 && r.mTimeSeconds <= LongestRankSeconds(); },
     nullptr, ""},
    {"difficulty", "0-2", [](const RankRecord& r) { return r.mDifficulty <= 2; }, nullptr, ""},
};

// The level's clamp. The coins, pickups, runestones and clock are judged by the level, so a
// level play cannot have left is replaced by the first from 0 up at which the rows after the
// level's take the rest of the record (as they would clamp it). A record no level explains keeps
// its level, and the later row that no level satisfies refuses it.
void EndGameAtFittingLevel(ProfileRecord& r) {
  // The game is ended first: with the in-progress flag clear, level 0 is allowed, and with both
  // save flags clear the mini-game row holds.
  r.mFlags &= ~ProfileRecord::k_flagGameInProgress;
  r.mHasSaveFile = 0;
  r.mSaveInMinigame = 0;
  // Finds this clamp's own row by its function pointer, so only the rows after it are tried.
  const RecordField* anAfter = std::begin(k_recordFields);
  while (anAfter->mClamp != EndGameAtFittingLevel) ++anAfter;
  ++anAfter;
  // Each trial works on a copy whose clamps are thrown away; only the first level at which every
  // later row holds or clamps is kept.
  for (int aLevel = 0; aLevel <= k_numLevels; ++aLevel) {
    ProfileRecord aTrial = r;
    aTrial.mLevelOn = static_cast<uint8_t>(aLevel);
    if (RunRows(anAfter, std::end(k_recordFields), aTrial, nullptr, nullptr)) {
      r.mLevelOn = static_cast<uint8_t>(aLevel);
      return;
    }
  }
}

template <typename T, size_t N>
bool CheckRows(const Field<T> (&theRows)[N], T& theValue, const std::string& theWhose,
               std::string* theError) {
  // theWhose leads every log line and refusal, e.g. "profile 2's level".
  return RunRows(std::begin(theRows), std::end(theRows), theValue, theWhose.c_str(), theError);
}

}  // namespace

// Starts from the built-in defaults with names from the names file, the state a run keeps when no
// profile file is found.
ProfileData::ProfileData()
    : mProfileRecords(new ProfileRecord[k_maxProfiles]), mProfileHeader(new ProfileHeader) {
  resetToDefaults();
  readHsDefaults();
}

ProfileData::~ProfileData() = default;

void ProfileData::resetToDefaults() {
  // Every record zeroed has an empty name, so doesProfileExist sees no profiles.
  std::memset(static_cast<void*>(mProfileRecords.get()), 0, sizeof(ProfileRecord) * k_maxProfiles);
  std::memset(static_cast<void*>(mProfileHeader.get()), 0, sizeof(ProfileHeader));
  ProfileHeader& h = *mProfileHeader;
  // Only the help box flag is set; the index bits are 0, so profile 0 is current.
  h.mFlags = ProfileHeader::k_flagHelpBox;
  for (int aLevel = 1; aLevel <= k_numLevels; ++aLevel)
    h.mBestLevelTimes[aLevel - 1] = StartingBestTime(aLevel);
  for (int i = 0; i < ProfileHeader::k_ranks; ++i) {
    RankRecord& r = h.mRankRecords[i];
    CopyName(r.mName, k_defaultRanks[i].mName, RankRecord::k_nameUnits);
    r.mGrade = k_defaultRanks[i].mGrade;
    r.mTimeSeconds = DefaultRankSeconds(i);
    r.mDifficulty = k_defaultRanks[i].mDifficulty;
  }
}

// Each line of the names file replaces one hall-of-fame name in rank order; a file that cannot be
// read or lacks the mark changes nothing.
void ProfileData::readHsDefaults() {
  std::string aBytes;
  if (ReadUserFile(GetAppDataFolder() + k_hsDefaultsName, k_hsDefaultsMaxBytes, &aBytes) != UserFileRead::Ok)
    return;
  ByteReader aIn(aBytes.data(), aBytes.size());
  // The file must open with the byte-order mark U+FEFF as its first 16-bit unit.
  if (aIn.u16() != 0xFEFF || aIn.failed()) return;
  aIn.u16();  // one unit the file carries after the mark, unused
  // Names past the file's last line keep their defaults.
  for (int aLine = 0; aLine < ProfileHeader::k_ranks && aIn.left() >= 2; ++aLine) {
    wchar_t aName[RankRecord::k_nameUnits] = {};
    int aLength = 0;
    while (aIn.left() >= 2) {
      const uint16_t aUnit = aIn.u16();
      // Unit 10 ends a line.
      if (aUnit == 10) break;
      // Units past the ninth are read and dropped, so the next line still starts after the line
      // break.
      if (aLength < k_hsDefaultsNameMax) aName[aLength++] = aUnit;
    }
    CopyName(mProfileHeader->mRankRecords[aLine].mName, aName, RankRecord::k_nameUnits);
  }
}

std::string ProfileData::getProfilePath() { return GetAppDataFolder() + k_fileName; }

// True only when a file was read and accepted; a missing file leaves memory as it is, with nothing
// logged.
bool ProfileData::loadProfile() {
  const std::string aPath = getProfilePath();
  std::string aBytes;
  std::string anError;
  switch (ReadUserFile(aPath, k_fileSize, &aBytes, &anError)) {
    case UserFileRead::Missing:
      return false;
    case UserFileRead::Unreadable:
      // Still the players' file: the run goes on without it and never writes over it.
      GameLog("%s: %s; the game goes on without its profiles and leaves the file as it is", aPath.c_str(),
              anError.c_str());
      // Back to the defaults, whatever an earlier load left in memory.
      resetToDefaults();
      readHsDefaults();
      return false;
    case UserFileRead::TooLarge:
      // An oversize file falls through to be kept aside, as a refused one is.
      anError = "it is longer than a profile file";
      break;
    case UserFileRead::Ok:
      if (fromFileBytes(aBytes, &anError)) return true;
      break;
  }
  // Kept for whoever wants to look at it, beside any file refused before, with the saves of its
  // players: the new set starts afresh and writes over nothing of the old one.
  std::vector<std::string> aSaves;
  for (int i = 0; i < k_maxProfiles; ++i) aSaves.push_back(GetAppDataFolder() + GameApp::getSaveFileName(i));
  mRefusedKept = KeepRefusedUserFileWith(aPath, aSaves);
  mRefusedPath = aPath;
  // An empty kept-as name means the file could not be moved; mNotPutBack and mWith are read in
  // step, one entry per save left under another name.
  if (mRefusedKept.mKeptAs.empty()) {
    GameLog(
        "%s: refused, %s; it could not be kept aside (%s: %s), so it is left as it is with its saves and the "
        "game goes on with a fresh set of profiles that is not saved",
        aPath.c_str(), anError.c_str(), mRefusedKept.mStoppedBy.c_str(), mRefusedKept.mWhy.c_str());
    for (size_t i = 0; i < mRefusedKept.mNotPutBack.size(); ++i)
      GameLog("%s could not be put back: it stays as %s", mRefusedKept.mNotPutBack[i].c_str(),
              mRefusedKept.mWith[i].c_str());
  } else {
    std::string aSavesKept;
    for (const std::string& aSave : mRefusedKept.mWith)
      aSavesKept += (aSavesKept.empty() ? " and its saves as " : ", ") + aSave;
    GameLog("%s: refused, %s; starting with a fresh set of profiles, the old file is kept as %s%s",
            aPath.c_str(), anError.c_str(), mRefusedKept.mKeptAs.c_str(), aSavesKept.c_str());
  }
  // fromFileBytes changes memory only on success, so the defaults are restored here.
  resetToDefaults();
  readHsDefaults();
  return false;
}

bool ProfileData::saveProfile() {
  const std::string aPath = getProfilePath();
  // The whole state goes through toFileBytes on every save.
  if (WriteUserFile(aPath, toFileBytes())) return true;
  GameLog("%s: cannot be written; the profiles stay as they were on disk", aPath.c_str());
  return false;
}

// File layout -----------------------------------------------------------------------------------

void ProfileData::writeRecord(ByteWriter& theOut, const ProfileRecord& r) {
  // Field order here must match readRecord's: each name unit takes 32 bits whatever the size of
  // wchar_t.
  for (wchar_t c : r.mName) theOut.u32(static_cast<uint32_t>(c));
  theOut.u32(r.mFlags);
  theOut.u16(r.mRepelPickups);
  theOut.u16(r.mRevealPickups);
  theOut.u32(r.mCoins[0]);
  theOut.u32(r.mCoins[1]);
  theOut.u32(r.mHintBlock);
  // Written back as it was read; no row judges it.
  theOut.u8(r.mReserved);
  theOut.u8(r.mRepelCount);
  theOut.u8(r.mLevelOn);
  theOut.u8(r.mHintsUsed);
  theOut.i32(r.mLevelTimer);
  theOut.f32(r.mRepelCharge);
  theOut.f32(r.mLevelGrade);
  theOut.u8(r.mPlusFlags);
  theOut.u8(r.mHasSaveFile);
  theOut.u8(r.mSaveInMinigame);
  // Padding, skipped by readRecord.
  theOut.zeros(1);
  theOut.f32(r.mGameAvgGrade);
  theOut.u32(r.mTotalGameTime);
  theOut.u8(r.mNumMisPresses);
  theOut.bytes(r.mRunestones, ProfileRecord::k_runestones);
  // Two pad bytes close the record.
  theOut.zeros(2);
}

// From the coin set to the level grade both layouts agree field for field.
void ProfileData::readProgress(ByteReader& theIn, ProfileRecord& r) {
  r.mCoins[0] = theIn.u32();
  r.mCoins[1] = theIn.u32();
  r.mHintBlock = theIn.u32();
  r.mReserved = theIn.u8();
  r.mRepelCount = theIn.u8();
  r.mLevelOn = theIn.u8();
  r.mHintsUsed = theIn.u8();
  r.mLevelTimer = theIn.i32();
  r.mRepelCharge = theIn.f32();
  r.mLevelGrade = theIn.f32();
}

void ProfileData::readRecord(ByteReader& theIn, ProfileRecord& r) {
  // Each 32-bit name unit is narrowed by the cast to wchar_t.
  for (wchar_t& c : r.mName) c = static_cast<wchar_t>(theIn.u32());
  r.mFlags = theIn.u32();
  r.mRepelPickups = theIn.u16();
  r.mRevealPickups = theIn.u16();
  readProgress(theIn, r);
  r.mPlusFlags = theIn.u8();
  r.mHasSaveFile = theIn.u8();
  r.mSaveInMinigame = theIn.u8();
  theIn.skip(1);
  r.mGameAvgGrade = theIn.f32();
  r.mTotalGameTime = theIn.u32();
  r.mNumMisPresses = theIn.u8();
  theIn.bytes(r.mRunestones, ProfileRecord::k_runestones);
  theIn.skip(2);
}

// Flags, one best time per level, then each hall-of-fame entry; readHeader takes them in the same
// order.
void ProfileData::writeHeader(ByteWriter& theOut, const ProfileHeader& h) {
  theOut.u32(h.mFlags);
  for (uint32_t t : h.mBestLevelTimes) theOut.u32(t);
  for (const RankRecord& r : h.mRankRecords) {
    for (wchar_t c : r.mName) theOut.u32(static_cast<uint32_t>(c));
    theOut.f32(r.mGrade);
    theOut.i32(r.mTimeSeconds);
    theOut.u32(r.mDifficulty);
  }
}

void ProfileData::readHeader(ByteReader& theIn, ProfileHeader& h) {
  h.mFlags = theIn.u32();
  for (uint32_t& t : h.mBestLevelTimes) t = theIn.u32();
  for (RankRecord& r : h.mRankRecords) {
    for (wchar_t& c : r.mName) c = static_cast<wchar_t>(theIn.u32());
    r.mGrade = theIn.f32();
    r.mTimeSeconds = theIn.i32();
    r.mDifficulty = theIn.u32();
  }
}

// Reads the older layout into a copy already holding the in-memory record, so fields this layout
// lacks keep those values; a name byte of 200 becomes -56 before it is widened.
void ProfileData::readLegacyRecord(ByteReader& theIn, ProfileRecord& r) {
  // Names were bytes, widened as signed values as the older game did.
  for (wchar_t& c : r.mName) c = static_cast<wchar_t>(static_cast<int8_t>(theIn.u8()));
  // A byte gives flag bits 0-7 and a word's low nine bits give bits 8-16: 0x05 and 0x0003 give
  // 0x305. The copy's bits from 17 up are kept.
  const uint32_t aLowFlags = theIn.u8();
  const uint32_t aHighFlags = theIn.u16() & 0x1FF;
  r.mFlags = (r.mFlags & ~0x1FFFFu) | aLowFlags | aHighFlags << 8;
  r.mRepelPickups = theIn.u16();
  r.mRevealPickups = theIn.u16();
  // Two bytes with no counterpart in the current record.
  theIn.skip(2);
  readProgress(theIn, r);
  // Only the two plus flags come from the file; the copy's other bits stay.
  r.mPlusFlags = static_cast<uint8_t>((r.mPlusFlags & ~3u) | (theIn.u8() & 3u));
  r.mHasSaveFile = theIn.u8();
  r.mSaveInMinigame = theIn.u8();
  theIn.skip(1);
  r.mGameAvgGrade = theIn.f32();
  r.mTotalGameTime = theIn.u32();
  // The byte where the current layout keeps the mis-press count is skipped; the count stays as the
  // copy had it.
  theIn.skip(1);
  theIn.bytes(r.mRunestones, ProfileRecord::k_runestones);
  theIn.skip(2);
}

void ProfileData::readLegacyHeader(ByteReader& theIn, ProfileHeader& h) {
  // Only header bits 0-6 come from the file, the bits the header row allows.
  h.mFlags = (h.mFlags & ~0x7Fu) | (theIn.u32() & 0x7Fu);
  for (uint32_t& t : h.mBestLevelTimes) t = theIn.u32();
  for (RankRecord& r : h.mRankRecords) {
    for (wchar_t& c : r.mName) c = static_cast<wchar_t>(static_cast<int8_t>(theIn.u8()));
    // One pad byte after each one-byte-per-unit name.
    theIn.skip(1);
    r.mGrade = theIn.f32();
    r.mTimeSeconds = theIn.i32();
    // Only the two low difficulty bits are taken.
    r.mDifficulty = (r.mDifficulty & ~3u) | (theIn.u32() & 3u);
  }
}

// A magic word and a version lead, by which fromFileBytes tells this layout from the older one.
std::string ProfileData::toFileBytes() const {
  ByteWriter anOut;
  anOut.u32(k_versFlag);
  anOut.u32(k_version);
  for (int i = 0; i < k_maxProfiles; ++i) writeRecord(anOut, mProfileRecords[i]);
  writeHeader(anOut, *mProfileHeader);
  return anOut.str();
}

// Memory is replaced only after the size, the reads and makeSafe have all passed.
bool ProfileData::fromFileBytes(const std::string& theBytes, std::string* theError) {
  ByteReader anIn(theBytes.data(), theBytes.size());
  const uint32_t aMagic = anIn.u32();
  const uint32_t aVersion = anIn.u32();
  // A wrong magic or a version of 0 means the older layout, judged by size alone.
  const bool isCurrent = !anIn.failed() && aMagic == k_versFlag && aVersion != 0;
  const size_t aWanted = isCurrent ? k_fileSize : k_legacyFileSize;
  // Sizes must match exactly; a longer or shorter file is refused before any field is parsed.
  if (theBytes.size() != aWanted) {
    if (theError != nullptr) {
      *theError = isCurrent ? StrFormat("it holds %zu bytes where a profile file holds %d", theBytes.size(),
                                        k_fileSize)
                            : StrFormat(
                                  "it holds %zu bytes and is neither a profile file of %d bytes nor an "
                                  "older one of %d",
                                  theBytes.size(), k_fileSize, k_legacyFileSize);
    }
    return false;
  }
  // Read into copies: the data in memory changes only when the whole file has been read.
  std::unique_ptr<ProfileRecord[]> aRecords(new ProfileRecord[k_maxProfiles]);
  // Seeded from memory, so fields the older layout lacks keep their in-memory values.
  std::copy(mProfileRecords.get(), mProfileRecords.get() + k_maxProfiles, aRecords.get());
  ProfileHeader aHeader = *mProfileHeader;
  if (isCurrent) {
    for (int i = 0; i < k_maxProfiles; ++i) readRecord(anIn, aRecords[i]);
    readHeader(anIn, aHeader);
  } else {
    // The older layout has no magic or version, so reading restarts at byte 0.
    anIn.seek(0);
    for (int i = 0; i < k_maxProfiles; ++i) readLegacyRecord(anIn, aRecords[i]);
    readLegacyHeader(anIn, aHeader);
  }
  if (anIn.failed()) {
    if (theError != nullptr) *theError = "it ends inside a record";
    return false;
  }
  // makeSafe clamps the copies; if it refuses, memory is untouched.
  if (!makeSafe(aRecords.get(), aHeader, theError)) return false;
  // The old array is freed as the unique_ptr takes the new one.
  mProfileRecords = std::move(aRecords);
  *mProfileHeader = aHeader;
  return true;
}

// Header first, then each hall-of-fame entry, then each record; the first refusal stops the check,
// and any clamps made so far are lost with the copies.
bool ProfileData::makeSafe(ProfileRecord* theRecords, ProfileHeader& theHeader, std::string* theError) {
  if (!CheckRows(k_headerFields, theHeader, "the shared header's", theError)) return false;
  for (int k = 0; k < ProfileHeader::k_ranks; ++k)
    if (!CheckRows(k_rankFields, theHeader.mRankRecords[k], StrFormat("hall-of-fame entry %d's", k),
                   theError))
      return false;
  for (int i = 0; i < k_maxProfiles; ++i)
    if (!CheckRows(k_recordFields, theRecords[i], StrFormat("profile %d's", i), theError)) return false;
  return true;
}

// Profile management ----------------------------------------------------------------------------

ProfileRecord& ProfileData::current() {
  // setProfileUsing and loading keep the index within the four records.
  return mProfileRecords[mProfileHeader->mFlags & ProfileHeader::k_profileIdxMask];
}

// A slot exists when its name is not empty; deletion clears only the name, so a deleted profile's
// progress stays but counts as absent.
bool ProfileData::doesProfileExist(int theIdx) {
  return theIdx >= 0 && theIdx < k_maxProfiles && mProfileRecords[theIdx].mName[0] != 0;
}

// Compares only with existing profiles, so a deleted profile's cleared name never matches.
bool ProfileData::doesNameExist(const wchar_t* theName) {
  if (theName == nullptr) return false;
  for (int i = 0; i < k_maxProfiles; ++i)
    if (doesProfileExist(i) && std::wcscmp(mProfileRecords[i].mName, theName) == 0) return true;
  return false;
}

int ProfileData::getTotalProfilesLoaded() {
  int aCount = 0;
  for (int i = 0; i < k_maxProfiles; ++i) aCount += doesProfileExist(i) ? 1 : 0;
  return aCount;
}

// -1 when every slot is in use, which setProfileUsing ignores.
int ProfileData::getNextAvailableProfile() {
  for (int i = 0; i < k_maxProfiles; ++i)
    if (!doesProfileExist(i)) return i;
  return -1;
}

// theNth counts existing profiles in slot order: with slots 0 and 2 in use, theNth 1 picks slot 2;
// a count past them changes nothing.
void ProfileData::setAvailableProfileUsing(const int& theNth) {
  for (int i = 0, aSeen = 0; i < k_maxProfiles; ++i) {
    if (!doesProfileExist(i)) continue;
    if (aSeen++ == theNth) {
      setProfileUsing(i);
      return;
    }
  }
}

// The first existing slot becomes current; with none, the choice stays as it was.
void ProfileData::setProfileToNextLoadedProfile() {
  for (int i = 0; i < k_maxProfiles; ++i) {
    if (doesProfileExist(i)) {
      setProfileUsing(i);
      return;
    }
  }
}

// Counts existing profiles as setAvailableProfileUsing does.
void ProfileData::deleteAvailableProfile(const int& theNth) {
  for (int i = 0, aSeen = 0; i < k_maxProfiles; ++i) {
    if (!doesProfileExist(i)) continue;
    if (aSeen++ != theNth) continue;
    ProfileRecord& r = mProfileRecords[i];
    // Ten units cleared; the eleventh is already 0 through CopyName and the name row.
    std::fill(r.mName, r.mName + 10, 0);
    r.mFlags &= ~ProfileRecord::k_flagGameInProgress;
    // A deleted current profile hands over to the first remaining one, or stays current when none
    // remain.
    if (getProfileIdxUsing() == i) setProfileToNextLoadedProfile();
    return;
  }
}

void ProfileData::setProfileUsing(const int& theIdx) {
  // Only a record that exists in memory can be in use; anything else (the -1 of "no free slot")
  // leaves the choice as it was.
  if (theIdx < 0 || theIdx >= k_maxProfiles) return;
  // Only the index bits change; the header's other flags stay.
  mProfileHeader->mFlags =
      (mProfileHeader->mFlags & ~ProfileHeader::k_profileIdxMask) | static_cast<uint32_t>(theIdx);
}

int ProfileData::getProfileIdxUsing() {
  return static_cast<int>(mProfileHeader->mFlags & ProfileHeader::k_profileIdxMask);
}

const wchar_t* ProfileData::getProfileName() { return current().mName; }

const wchar_t* ProfileData::getProfileName(const int& theIdx) {
  // An index outside the records gives an empty name.
  if (theIdx < 0 || theIdx >= k_maxProfiles) return L"";
  return mProfileRecords[theIdx].mName;
}

// Cut to fit the name field with a closing zero; returns the stored copy.
wchar_t* ProfileData::setProfileName(const wchar_t* theName) {
  CopyName(current().mName, theName, ProfileRecord::k_nameUnits);
  return current().mName;
}

void ProfileData::clearProfileUsing() {
  // The whole record, name included, becomes an unused slot.
  std::memset(static_cast<void*>(&current()), 0, sizeof(ProfileRecord));
}

void ProfileData::startNewGame(int theDifficulty) {
  ProfileRecord& r = current();
  // The coin count and difficulty bits are cleared before the new difficulty goes in; other flags,
  // such as the wand, stay.
  r.mFlags &= ~(ProfileRecord::k_coinCountMask | ProfileRecord::k_difficultyMask);
  r.mFlags |= ProfileRecord::k_flagGameInProgress | (static_cast<uint32_t>(theDifficulty) & 3u)
                                                        << ProfileRecord::k_difficultyShift;
  r.mRepelPickups = 0;
  r.mRevealPickups = 0;
  r.mCoins[0] = r.mCoins[1] = 0;
  r.mHintBlock = 0;
  // Level and difficulty are set before the clock line below, which reads both.
  r.mLevelOn = 1;
  r.mRepelCount = 0;
  r.mHasSaveFile = 0;
  r.mSaveInMinigame = 0;
  r.mGameAvgGrade = 0.0f;
  r.mLevelGrade = 0.0f;
  r.mTotalGameTime = 0;
  r.mNumMisPresses = 0;
  // The first chapter's clock, as loading it gives it: the last game's may be more than it allows.
  r.mLevelTimer = LevelAllowance(r);
  for (int i = 0; i < k_numRunestones; ++i) {
    int anId;
    bool isTaken;
    do {
      // Draws ids from 1 to k_maxLocations until one is not among the stones already drawn, so the
      // stones differ; it needs at least as many locations as stones.
      anId = Rand() % k_maxLocations + 1;
      isTaken = std::find(r.mRunestones, r.mRunestones + i, anId) != r.mRunestones + i;
    } while (isTaken);
    r.mRunestones[i] = static_cast<uint8_t>(anId);
  }
}

// Starts a chapter: the clock comes from the caller, and the grade, both plus flags and hint bit
// 16 are cleared.
void ProfileData::setNewLevel(unsigned theLevelTime, int theNumHints, float theRepelCharge) {
  ProfileRecord& r = current();
  r.mLevelTimer = static_cast<int32_t>(theLevelTime);
  static const uint8_t k_usedForHints[6] = {0, 30, 28, 24, 16, 0};
  // theNumHints picks a set of used charges from the table; values outside 1-5 leave the used
  // charges as they were.
  if (theNumHints >= 1 && theNumHints <= 5) r.mHintsUsed = k_usedForHints[theNumHints];
  r.mRepelCharge = theRepelCharge;
  r.mLevelGrade = 0.0f;
  r.mPlusFlags &= static_cast<uint8_t>(~(ProfileRecord::k_plusEarned | ProfileRecord::k_plusDisplayed));
  r.mHintBlock &= ~(1u << 16);
}

void ProfileData::update() {
  ProfileRecord& r = current();
  // The clock stops at 0, where the screens end the chapter.
  if ((r.mFlags & ProfileRecord::k_difficultyMask) != 0 && r.mLevelTimer > 0) r.mLevelTimer -= 1;
  // The charge refills one step per update at any difficulty, capped at 1.0.
  r.mRepelCharge = std::min(r.mRepelCharge + k_repelRefillPerUpdate, 1.0f);
}

// Finds the first entry the new one beats and inserts it there, pushing the last entry out;
// beating none adds nothing.
void ProfileData::addRankRecord(const wchar_t* theName, float theGrade, int theDifficulty,
                                int theTimeSeconds) {
  RankRecord* aRanks = mProfileHeader->mRankRecords;
  int aPos = 0;
  for (; aPos < ProfileHeader::k_ranks; ++aPos) {
    const RankRecord& e = aRanks[aPos];
    const int aMinutes = theTimeSeconds / 60;
    const int anEntryMinutes = e.mTimeSeconds / 60;
    // At difficulty 0 only a higher grade over a difficulty-0 entry ranks.
    if (theDifficulty == 0 && (e.mDifficulty & 3u) == 0 && theGrade > e.mGrade) break;
    // Timed entries compare whole minutes, then grade: 1830 seconds (30 minutes) beats 1900 (31);
    // against 1840 it falls to the grade.
    if (theDifficulty > 0 && aMinutes < anEntryMinutes) break;
    if (theDifficulty > 0 && aMinutes == anEntryMinutes && theGrade > e.mGrade) break;
  }
  if (aPos == ProfileHeader::k_ranks) return;
  // Shifts entries down from the end, so the old last entry is dropped.
  for (int i = ProfileHeader::k_ranks - 1; i > aPos; --i) aRanks[i] = aRanks[i - 1];
  RankRecord& aNew = aRanks[aPos];
  CopyName(aNew.mName, theName, RankRecord::k_nameUnits);
  aNew.mDifficulty = static_cast<uint32_t>(theDifficulty) & 3u;
  aNew.mTimeSeconds = theTimeSeconds;
  aNew.mGrade = theGrade;
}

RankRecord* ProfileData::getRankRecord(int theIdx) {
  if (theIdx < 0 || theIdx >= ProfileHeader::k_ranks) return nullptr;
  return &mProfileHeader->mRankRecords[theIdx];
}

int ProfileData::getBestLevelTime(int theIdx) {
  // An out-of-range index reads the first level's slot.
  if (theIdx < 0 || theIdx >= ProfileHeader::k_levels) theIdx = 0;
  return static_cast<int>(mProfileHeader->mBestLevelTimes[theIdx]);
}

void ProfileData::setBestLevelTime(int theIdx, unsigned theTime) {
  // A level that does not exist has no record to beat; level 1's is left alone.
  if (theIdx < 0 || theIdx >= ProfileHeader::k_levels) return;
  mProfileHeader->mBestLevelTimes[theIdx] = theTime;
}

// The profile in use ----------------------------------------------------------------------------

bool ProfileData::doesLevelDataExist() {
  // A game is under way for the current profile while its in-progress flag is set.
  return (current().mFlags & ProfileRecord::k_flagGameInProgress) != 0;
}

void ProfileData::setNoLevelData() { current().mFlags &= ~ProfileRecord::k_flagGameInProgress; }

int ProfileData::getCointTotal() {
  return static_cast<int>((current().mFlags & ProfileRecord::k_coinCountMask) >>
                          ProfileRecord::k_coinCountShift);
}

// Coin 37 is bit 5 of the second word.
bool ProfileData::getCoinBlock(int theCoin) {
  if (theCoin < 0 || theCoin >= 64) return false;
  return BitOf(current().mCoins[theCoin / 32], theCoin % 32, 32);
}

void ProfileData::setCoinBlock(int theCoin) {
  if (theCoin < 0 || theCoin >= 64) return;
  ProfileRecord& r = current();
  // The count is the number of coins in the set: a coin taken again adds nothing.
  if (getCoinBlock(theCoin)) return;
  r.mCoins[theCoin / 32] |= 1u << (theCoin % 32);
  // The count is masked to the seven bits of its field.
  const uint32_t aCount = (static_cast<uint32_t>(getCointTotal()) + 1) & 0x7Fu;
  r.mFlags = (r.mFlags & ~ProfileRecord::k_coinCountMask) | aCount << ProfileRecord::k_coinCountShift;
}

int ProfileData::getDifficultyLevel() {
  return static_cast<int>((current().mFlags & ProfileRecord::k_difficultyMask) >>
                          ProfileRecord::k_difficultyShift);
}

bool ProfileData::getDistractionsOff() {
  return (current().mFlags & ProfileRecord::k_flagDistractionsOff) != 0;
}

void ProfileData::setDistractionsOff(bool isOff) {
  if (isOff)
    current().mFlags |= ProfileRecord::k_flagDistractionsOff;
  else
    current().mFlags &= ~ProfileRecord::k_flagDistractionsOff;
}

int ProfileData::getWandUsing() {
  return static_cast<int>((current().mFlags & ProfileRecord::k_wandMask) >> ProfileRecord::k_wandShift);
}

void ProfileData::setWandUsing(int theWand) {
  ProfileRecord& r = current();
  // The wand is masked to two bits.
  r.mFlags = (r.mFlags & ~ProfileRecord::k_wandMask) | (static_cast<uint32_t>(theWand) & 3u)
                                                           << ProfileRecord::k_wandShift;
}

int ProfileData::getMapUsing() { return (current().mFlags & ProfileRecord::k_flagMapUsing) != 0 ? 1 : 0; }

void ProfileData::setMapUsing(int theMap) {
  // Only the low bit of theMap counts: an odd value selects the other map.
  if ((theMap & 1) != 0)
    current().mFlags |= ProfileRecord::k_flagMapUsing;
  else
    current().mFlags &= ~ProfileRecord::k_flagMapUsing;
}

bool ProfileData::getRepelEvilSpellBlock(unsigned theLocation) {
  // Locations 16 and up answer false, as the pickups word holds 16 bits.
  return theLocation < 16 && BitOf(current().mRepelPickups, static_cast<int>(theLocation), 16);
}

void ProfileData::setRepelEvilSpellBlock(unsigned theLocation) {
  if (theLocation < 16) current().mRepelPickups |= static_cast<uint16_t>(1u << theLocation);
}

bool ProfileData::getRevealSpellBlock(unsigned theLocation) {
  return theLocation < 16 && BitOf(current().mRevealPickups, static_cast<int>(theLocation), 16);
}

bool ProfileData::getHintBlock(int theHint) { return BitOf(current().mHintBlock, theHint, 32); }

void ProfileData::setHintBlock(int theHint) {
  if (theHint >= 0 && theHint < 32) current().mHintBlock |= 1u << theHint;
}

void ProfileData::increaseRepelCount() {
  // One pickup per location: the count stays within the charge formula's twelve.
  if (current().mRepelCount < k_maxLocations) ++current().mRepelCount;
}

int ProfileData::getLevelOn() { return current().mLevelOn; }

// Reads any slot, not only the current one; an index outside the records reports no save at level
// 0.
ProfileData::NamedSave ProfileData::namedSave(int theIdx) const {
  if (theIdx < 0 || theIdx >= k_maxProfiles) return NamedSave{false, false, 0, 0};
  const ProfileRecord& r = mProfileRecords[theIdx];
  return NamedSave{
      r.mHasSaveFile != 0, r.mSaveInMinigame != 0, r.mLevelOn,
      static_cast<int>((r.mFlags & ProfileRecord::k_difficultyMask) >> ProfileRecord::k_difficultyShift)};
}

void ProfileData::advanceLevelOn() {
  ProfileRecord& r = current();
  // No chapter follows the last.
  if (r.mLevelOn >= k_numLevels) return;
  ++r.mLevelOn;
  // The next chapter's own clock, as loading it gives it: what was left of the last chapter may
  // be more than this one allows.
  r.mLevelTimer = LevelAllowance(r);
}

bool ProfileData::isHintAvailable(int theCharge) {
  // Charges 0-7, one bit each in mHintsUsed; a set bit means used.
  return theCharge >= 0 && theCharge < 8 && !BitOf(current().mHintsUsed, theCharge, 8);
}

void ProfileData::levelHintUsed(int theCharge) {
  if (theCharge >= 0 && theCharge < 8) current().mHintsUsed |= static_cast<uint8_t>(1u << theCharge);
}

int ProfileData::getLevelTimer() { return current().mLevelTimer; }

void ProfileData::adjustLevelTimer(int theDelta) {
  // A penalty larger than what is left empties the clock: the chapter is lost at 0 all the same.
  const int64_t aTimer = int64_t{current().mLevelTimer} + theDelta;
  current().mLevelTimer = static_cast<int32_t>(std::clamp<int64_t>(aTimer, 0, INT32_MAX));
}

float ProfileData::getRepelCharge() { return current().mRepelCharge; }

// Takes the cost getRepelChargePressPowerUsed gives for the current count.
void ProfileData::setRepelChargePressed() { current().mRepelCharge -= getRepelChargePressPowerUsed(); }

float ProfileData::getRepelChargePressPowerUsed() {
  // The more repel pickups, the cheaper a press: 0.98 at a count of 0, 0.65 at 6, 0.32 at 12.
  return 0.32f + static_cast<float>(12 - current().mRepelCount) / 12.0f * 0.66f;
}

float ProfileData::getLevelGrade() { return current().mLevelGrade; }

// Kept within 0.0-2.0, the range the level grade row allows.
void ProfileData::setLevelGrade(float theGrade) { current().mLevelGrade = std::clamp(theGrade, 0.0f, 2.0f); }

bool ProfileData::getLevelGradePlus() { return (current().mPlusFlags & ProfileRecord::k_plusEarned) != 0; }

void ProfileData::setLevelGradePlus() { current().mPlusFlags |= ProfileRecord::k_plusEarned; }

bool ProfileData::getLevelGradePlusDisplayed() {
  return (current().mPlusFlags & ProfileRecord::k_plusDisplayed) != 0;
}

void ProfileData::setLevelGradePlusDisplayed() { current().mPlusFlags |= ProfileRecord::k_plusDisplayed; }

void ProfileData::setHasSaveFile(bool hasSave) { current().mHasSaveFile = hasSave ? 1 : 0; }

bool ProfileData::getHasSaveFile() { return current().mHasSaveFile != 0; }

bool ProfileData::getSaveInMinigame() { return current().mSaveInMinigame != 0; }

void ProfileData::setSaveInMinigame(bool inMinigame) { current().mSaveInMinigame = inMinigame ? 1 : 0; }

float ProfileData::getGameAvgGrade() { return current().mGameAvgGrade; }

void ProfileData::updateAvgGrade() {
  ProfileRecord& r = current();
  // Level 0 never finishes a level; counting it as 1 keeps the division defined.
  const float aLevel = static_cast<float>(std::max<int>(r.mLevelOn, 1));
  const float aGrade = r.mLevelGrade + (getLevelGradePlus() ? 0.5f : 0.0f);
  // A running mean over the chapters so far: on chapter 3 with an average of 1.0 and a grade of
  // 2.0 plus the 0.5 bonus, (2 × 1.0 + 2.5) / 3 = 1.5. The clamp keeps the loaded range 0.0-2.5.
  r.mGameAvgGrade = std::clamp(((aLevel - 1.0f) * r.mGameAvgGrade + aGrade) / aLevel, 0.0f, 2.5f);
}

int ProfileData::getTotalGameTime() { return static_cast<int>(current().mTotalGameTime); }

void ProfileData::updateGameTotalTime(int theSeconds) {
  // getTotalGameTime answers an int: the sum stays within one.
  uint32_t& aTotal = current().mTotalGameTime;
  // Zero or negative seconds add nothing.
  if (theSeconds > 0)
    aTotal = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{aTotal} + theSeconds, INT32_MAX));
}

int ProfileData::getNumMisPresses() { return current().mNumMisPresses; }

void ProfileData::increaseNumMisPresses() {
  // Stops at 255 instead of wrapping.
  if (current().mNumMisPresses < UINT8_MAX) ++current().mNumMisPresses;
}

uint8_t* ProfileData::getFinalLevelRunestones() { return current().mRunestones; }

// Marks each stone with id theId as found and answers whether every stone is now found; an id not
// among them changes nothing but still reports the total.
bool ProfileData::setFinalLevelRunestoneFound(int theId) {
  uint8_t* aStones = current().mRunestones;
  bool allFound = true;
  for (int i = 0; i < k_numRunestones; ++i) {
    if (aStones[i] == theId) aStones[i] = k_runestoneFound;
    allFound = allFound && aStones[i] == k_runestoneFound;
  }
  return allFound;
}

// Shared header ---------------------------------------------------------------------------------

bool ProfileData::getHelpBox() { return (mProfileHeader->mFlags & ProfileHeader::k_flagHelpBox) != 0; }

void ProfileData::setHelpBox(bool isOn) {
  if (isOn)
    mProfileHeader->mFlags |= ProfileHeader::k_flagHelpBox;
  else
    mProfileHeader->mFlags &= ~ProfileHeader::k_flagHelpBox;
}

bool ProfileData::isExtraHardDiffUnlocked() {
  return (mProfileHeader->mFlags & ProfileHeader::k_flagExtraHard) != 0;
}

void ProfileData::setExtraHardDiffUnlocked() { mProfileHeader->mFlags |= ProfileHeader::k_flagExtraHard; }

bool ProfileData::isOtherMapUnlocked() {
  return (mProfileHeader->mFlags & ProfileHeader::k_flagOtherMap) != 0;
}

void ProfileData::setOtherMapUnlocked() { mProfileHeader->mFlags |= ProfileHeader::k_flagOtherMap; }

bool ProfileData::areWandsUnlocked() { return (mProfileHeader->mFlags & ProfileHeader::k_flagWands) != 0; }

void ProfileData::setWandsUnlocked() { mProfileHeader->mFlags |= ProfileHeader::k_flagWands; }

}  // namespace Tesk
