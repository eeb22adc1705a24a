// What the play scene relies on in a location's objects, whoever wrote them: the loader
// refuses a location that breaks it, and the asset generator holds its own output to it.
#pragma once

#include <string>
#include <vector>

class LocationRules {
 public:
  // Kind bytes of the object files with a role.
  static constexpr int k_byteRepel = 'U';
  static constexpr int k_byteCoin = 'V';
  static constexpr int k_byteScenery = 'W';
  static constexpr int k_byteCover = 'X';
  static constexpr int k_byteRunestone = 'Y';
  static constexpr int k_byteReveal = 'Z';

  // One object record as the play scene takes it: its kind is the object text's where that
  // replaces the file's.
  struct Object {
    int mGroup;
    int mKind;
    int mRenderOrder;
  };

  static bool isSpecialByte(int theKind) { return theKind >= k_byteRepel && theKind <= k_byteReveal; }
  // An ordinary kind: below 100 and not one that reads as a role's kind once stored.
  static bool isOrdinaryKind(int theKind);
  // The visit counts (0 to 3) with which the levels that draw a find list show location theId.
  static std::vector<int> visitCounts(int theId);
  // How many of the location's coins some level offers.
  static int coinsOffered(int theId);
  // Whether a level asks the player for this location's runestone.
  static bool needsRunestone(int theId);
  // Empty when location theId's objects hold everything its levels draw on; else what breaks.
  static std::string check(int theId, const std::vector<Object>& theObjects);
};
