/*
 * Checks a location's object list against what the level tables will ask of it: the visit counts
 * under which its levels draw a find list, the coins those levels offer and the final level's
 * runestone. check returns an empty string when all rules hold, or else the first broken rule as
 * text. It tests each object's fields in one pass and the totals afterwards, so the message names
 * the earliest failure in that order.
 */
#include "game/play/LocationRules.h"

#include <algorithm>

#include "core/Common.h"
#include "game/play/LevelData.h"
#include "game/play/LevelTables.h"

namespace {

// Callers pass only levels 1-13, and the 255 fillers never equal an id 1-12.
bool IsOnLevel(int theLevel, int theId) {
  const uint8_t* aRow = s_levelDataMapping[theLevel];
  return std::find(aRow, aRow + k_maxLocations, theId) != aRow + k_maxLocations;
}

}  // namespace

bool LocationRules::isOrdinaryKind(int theKind) {
  return theKind >= 0 && theKind < LevelData::k_maxKinds && !isSpecialByte(theKind) &&
         theKind != Selectable::k_kindCover && theKind != Selectable::k_kindRunestone &&
         theKind != Selectable::k_kindReveal && theKind != Selectable::k_kindRepel;
}

std::vector<int> LocationRules::visitCounts(int theId) {
  std::vector<int> aCounts;
  int aVisits = 0;
  // The last level lists nothing.
  for (int aLevel = 1; aLevel < k_numLevels; ++aLevel) {
    if (!IsOnLevel(aLevel, theId)) continue;
    // The n-th level that shows the location, counting from 0, draws with visit count n, capped at
    // 3. Location 7 sits on levels 1, 3, 7 and 10 before level 13, which gives 0, 1, 2 and 3.
    const int aVisit = std::min(aVisits++, 3);
    if (std::find(aCounts.begin(), aCounts.end(), aVisit) == aCounts.end()) aCounts.push_back(aVisit);
  }
  return aCounts;
}

int LocationRules::coinsOffered(int theId) {
  int aCoins = 0;
  // Gives the highest coin index that some level holding the location offers, plus one, rather
  // than a count of offered coins; unlike visitCounts, it includes level 13.
  for (int aCoin = 0; aCoin < LocationData::k_maxCoins; ++aCoin)
    for (int aLevel = 1; aLevel <= k_numLevels; ++aLevel)
      if (IsOnLevel(aLevel, theId) && isCoinAvailable(aLevel, theId, aCoin)) {
        aCoins = aCoin + 1;
        break;
      }
  return aCoins;
}

// Level 13's row lists all twelve ids, so this is true for every id 1-12.
bool LocationRules::needsRunestone(int theId) { return IsOnLevel(k_numLevels, theId); }

std::string LocationRules::check(int theId, const std::vector<Object>& theObjects) {
  if (theObjects.empty()) return "no objects";
  int aParts[LevelData::k_maxKinds] = {};
  int aLowestGroup[LevelData::k_maxKinds];
  // 3 marks a kind with no object; it stays 3 only for kinds absent from the list.
  std::fill(aLowestGroup, aLowestGroup + LevelData::k_maxKinds, 3);
  int aGroupObjects[3] = {0, 0, 0};
  int aRoles[k_byteReveal - k_byteRepel + 1] = {};
  for (size_t n = 0; n < theObjects.size(); ++n) {
    const Object& o = theObjects[n];
    const int i = static_cast<int>(n);
    // Group and render order are tested before the special-byte branch, so role objects must pass
    // these tests too.
    if (o.mGroup < 0 || o.mGroup > 2)
      return Tesk::StrFormat("object %d is in difficulty group %d", i, o.mGroup);
    if (o.mRenderOrder < 0 || o.mRenderOrder >= LevelData::k_renderArraySize)
      return Tesk::StrFormat("object %d has render order %d", i, o.mRenderOrder);
    // Role objects are only tallied by their byte's offset from 'U'; they count toward no kind,
    // part or group limit.
    if (isSpecialByte(o.mKind)) {
      ++aRoles[o.mKind - k_byteRepel];
      continue;
    }
    if (!isOrdinaryKind(o.mKind))
      return Tesk::StrFormat("object %d has kind %d, which no ordinary object may have", i, o.mKind);
    if (++aParts[o.mKind] > FindInfo::k_maxParts)
      return Tesk::StrFormat("more than %d parts of kind %d", FindInfo::k_maxParts, o.mKind);
    if (++aGroupObjects[o.mGroup] > LevelData::k_maxCandidates)
      return Tesk::StrFormat("more than %d objects in difficulty group %d", LevelData::k_maxCandidates,
                             o.mGroup);
    aLowestGroup[o.mKind] = std::min(aLowestGroup[o.mKind], o.mGroup);
  }

  const int aCoins = aRoles[k_byteCoin - k_byteRepel];
  if (aCoins > LocationData::k_maxCoins)
    return Tesk::StrFormat("more than %d coins", LocationData::k_maxCoins);
  // More than k_maxCoins has already failed, so the coin count must lie between coinsOffered and
  // that limit.
  if (aCoins < coinsOffered(theId))
    return Tesk::StrFormat("%d coins where its levels offer %d", aCoins, coinsOffered(theId));
  // Each pickup has one slot: a second would be shown and counted beside it.
  const struct {
    int mByte;
    const char* mWhat;
  } k_pickups[] = {
      {k_byteRepel, "repel pickups"}, {k_byteReveal, "reveal pickups"}, {k_byteRunestone, "runestones"}};
  for (const auto& p : k_pickups)
    if (aRoles[p.mByte - k_byteRepel] > 1)
      return Tesk::StrFormat("%d %s, more than one", aRoles[p.mByte - k_byteRepel], p.mWhat);
  if (aRoles[k_byteRunestone - k_byteRepel] == 0 && needsRunestone(theId))
    return "no runestone, which the last level may ask for";

  // An item with parts in several groups counts where it is drawn first: by the time a later
  // group draws, it may be gone.
  int anItems[3] = {0, 0, 0};
  // anItems[g] counts the kinds whose lowest group is g. With visit 0's row {7, 3, 0}, group 0
  // needs at least 7 such kinds and group 1 at least 3.
  for (int aKind = 0; aKind < LevelData::k_maxKinds; ++aKind)
    if (aLowestGroup[aKind] < 3) ++anItems[aLowestGroup[aKind]];
  for (int aVisit : visitCounts(theId))
    for (int g = 0; g < 3; ++g)
      if (anItems[g] < k_diffSpreads[aVisit][g])
        return Tesk::StrFormat("difficulty group %d has %d items where visit %d lists %d", g, anItems[g],
                               aVisit, k_diffSpreads[aVisit][g]);
  return "";
}
