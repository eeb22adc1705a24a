/*
 * Builds small synthetic locations in memory, writes them out in the game's file layout, and
 * changes a loaded location as if one of its entries had been found. StandardLocation adds every
 * object record through one lambda, so each record's render order and position follow from its
 * index. It then adds a background image followed by one object image per record, which keeps
 * image k+1 paired with record k. WriteLocationFiles turns such a fixture into the two builddata
 * files named by a two-digit id, and TextEntriesFor derives text entries from the same records.
 */
#include "LocationFixtures.h"

#include <sys/stat.h>

#include <algorithm>

#include "game/play/LevelTables.h"
#include "game/play/LocationData.h"
#include "game/play/LocationRules.h"

namespace TeskTools {

namespace {
// A square with a two-colour palette: index 0 (clear) on the one-pixel border and index 1
// (theColor) inside. For theSize 4 only the four centre pixels take theColor; for sizes 2 or less
// no pixel does.
BlockImage ObjectImage(int theSize, uint32_t theColor) {
  BlockImage anImage;
  anImage.mWidth = theSize;
  anImage.mHeight = theSize;
  anImage.mPalette = {0x00000000, theColor};
  anImage.mIndices.resize(static_cast<size_t>(theSize) * theSize);
  for (int y = 0; y < theSize; ++y)
    for (int x = 0; x < theSize; ++x)
      anImage.mIndices[y * theSize + x] = x > 0 && y > 0 && x < theSize - 1 && y < theSize - 1 ? 1 : 0;
  return anImage;
}
}  // namespace

LocationFixture StandardLocation(int theId, int theItemsPerGroup, int theWidth, int theHeight,
                                 int theObjectSize) {
  LocationFixture aLocation;
  auto Add = [&](const std::string& theName, int theGroup, int theKind) {
    ObjectRecord r;
    r.mName = theName;
    r.mGroup = static_cast<uint8_t>(theGroup);
    r.mKind = static_cast<uint8_t>(theKind);
    // Render order and position both come from the record count before the push, so they follow
    // file order; render order is a uint8_t and wraps after 256 records.
    r.mRenderOrder = static_cast<uint8_t>(aLocation.mRecords.size());
    const int anIndex = static_cast<int>(aLocation.mRecords.size());
    // Positions spread records over the scene by index: index 5 gives (185, 265), and index 20
    // gives (740 % 600, 1060 % 540) = (140, 520).
    r.mX = static_cast<uint16_t>(anIndex * 37 % 600);
    r.mY = static_cast<uint16_t>(anIndex * 53 % 540);
    aLocation.mRecords.push_back(r);
  };
  for (int g = 0; g < 3; ++g) {
    for (int i = 0; i < theItemsPerGroup; ++i) {
      const int aKind = FixtureKind(theItemsPerGroup, g, i);
      const std::string aName = "L" + std::to_string(theId) + " item " + std::to_string(aKind);
      // The second item of group 0 becomes two records and the second item of group 1 three, each
      // part a separate record sharing the item's name and kind; every other item is one record.
      const int aParts = i != 1 ? 1 : g == 0 ? 2 : g == 1 ? 3 : 1;
      for (int p = 0; p < aParts; ++p) Add(aName, g, aKind);
    }
  }
  // The pickups, cover and placeholder all sit in group 0 and use character codes as kinds, which
  // lie above the small numeric kinds of ordinary items.
  for (int c = 0; c < 3; ++c) Add("Coin", 0, 'V');
  Add("Repel spell", 0, 'U');
  Add("Reveal spell", 0, 'Z');
  Add("Runestone", 0, 'Y');
  Add("Archway", 0, 'X');
  Add("Hidden", 0, 'W');
  // A group with fewer items than a visit of the location lists is filled up here, after the
  // records above, so that a small fixture still loads and keeps its record numbers.
  int aKind = FixtureKind(theItemsPerGroup, 3, 0);
  for (int g = 0; g < 3; ++g) {
    int aNeeded = 0;
    // aNeeded is the largest count group g has in k_diffSpreads over all the visits this location
    // lists; with 10 items per group and a need of 8 the loop below adds nothing.
    for (int aVisit : LocationRules::visitCounts(theId))
      aNeeded = std::max<int>(aNeeded, k_diffSpreads[aVisit][g]);
    for (int i = theItemsPerGroup; i < aNeeded; ++i, ++aKind)
      Add("L" + std::to_string(theId) + " item " + std::to_string(aKind), g, aKind);
  }

  BlockImage aBackground;
  aBackground.mWidth = theWidth;
  aBackground.mHeight = theHeight;
  // 256 opaque colours whose values are shifted by theId, so the backgrounds of different
  // locations differ.
  for (int i = 0; i < 256; ++i)
    aBackground.mPalette.push_back(0xFF000000u | static_cast<uint32_t>(i * 0x010203 + theId * 0x100000));
  aBackground.mIndices.resize(static_cast<size_t>(theWidth) * theHeight);
  for (size_t i = 0; i < aBackground.mIndices.size(); ++i)
    aBackground.mIndices[i] = static_cast<uint8_t>(i * 7 + i / theWidth * 3);
  aLocation.mImages.push_back(aBackground);
  // One object image per record, pushed after the background, each with its own colour derived
  // from the record index.
  for (size_t i = 0; i < aLocation.mRecords.size(); ++i)
    aLocation.mImages.push_back(
        ObjectImage(theObjectSize, 0xFF000000u | static_cast<uint32_t>(i * 0x050301)));
  return aLocation;
}

// mkdir's result is ignored, so a builddata folder that already exists is used as it is; the
// two-digit name turns id 7 into "07", giving l07objs.dat and l07block.tgab.
bool WriteLocationFiles(const std::string& theDir, int theId, const LocationFixture& theLocation) {
  const std::string aFolder = theDir + "/builddata";
  mkdir(aFolder.c_str(), 0777);
  const std::string aDigits =
      std::string(1, static_cast<char>('0' + theId / 10)) + static_cast<char>('0' + theId % 10);
  // The && stops after a failed object file, so the block file is then not written.
  return WriteBytes(aFolder + "/l" + aDigits + "objs.dat", ObjectRecordsBytes(theLocation.mRecords)) &&
         WriteBytes(aFolder + "/l" + aDigits + "block.tgab", ImageBlockBytes(theLocation.mImages));
}

std::vector<ObjectTextEntry> TextEntriesFor(const std::vector<ObjectRecord>& theRecords,
                                            const std::u16string& thePrefix) {
  std::vector<ObjectTextEntry> anEntries;
  for (const ObjectRecord& r : theRecords) {
    // Records of kind 'X' (the archway in StandardLocation) get no entry, so the result can be
    // shorter than theRecords.
    if (r.mKind == 'X') continue;
    ObjectTextEntry e;
    // Each byte of the name becomes one UTF-16 unit, which keeps ASCII names as they are.
    e.mName = thePrefix + std::u16string(r.mName.begin(), r.mName.end());
    e.mKind = r.mKind;
    anEntries.push_back(e);
  }
  return anEntries;
}

// theEntry must index an existing entry of m_findInfo on a location the game has already loaded.
void FindWholeEntry(LocationData& theLocation, int theEntry) {
  FindInfo& anEntry = theLocation.m_findInfo[theEntry];
  for (Selectable*& aPart : anEntry.m_parts) {
    if (aPart == nullptr) continue;
    aPart->setVisible(false);
    aPart->setToFind(false);
    // Only the entry's pointer is cleared; the Selectable itself stays in the scene, hidden and no
    // longer to be found.
    aPart = nullptr;
  }
  anEntry.setCount(0);
  anEntry.setActive(false);
  // Nothing here checks that the entry was open, so calling this again for the same entry lowers
  // m_numOpen again.
  --theLocation.m_numOpen;
}

}  // namespace TeskTools
