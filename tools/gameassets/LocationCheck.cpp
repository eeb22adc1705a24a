/*
 * Validates the generated game files by parsing raw bytes into object records and palette images,
 * then applying layout rules to them. ReadObjectRecords and ReadBlock turn bytes into
 * LocationFiles. CheckLocation applies the game's own LocationRules first and its stricter layout
 * rules after, calling CoveredShare for each findable object. CheckObjectText compares the shared
 * name table with every location's records. CheckResourceFolder walks the whole folder in a fixed
 * order and stops at the first failure, and every check returns an empty string on success or one
 * message saying where it broke.
 */
#include "LocationCheck.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/play/LocationRules.h"

namespace GameAssets {

namespace {

// Kinds 85 to 90 are the special kinds tallied by character in CheckLocation. Everything outside
// that range is ordinary, including 91 and above, which CheckLocation then refuses.
bool IsOrdinary(uint8_t k) { return k < 85 || k > 90; }
// Records of kind 'W' or 'X' are exempt from the covered-share check; every other kind, ordinary
// or special, must stay mostly visible.
bool IsFindable(uint8_t k) { return k != 'W' && k != 'X'; }

std::string Fmt(const char* theFormat, ...) __attribute__((format(printf, 1, 2)));
// Formats into a fixed 512-byte buffer; vsnprintf cuts longer messages to 511 characters instead
// of writing past it.
std::string Fmt(const char* theFormat, ...) {
  char aBuf[512];
  va_list anArgs;
  va_start(anArgs, theFormat);
  std::vsnprintf(aBuf, sizeof(aBuf), theFormat, anArgs);
  va_end(anArgs);
  return aBuf;
}

// Little-endian read with no bounds check, so the caller must ensure o + 3 is inside b; bytes 01
// 02 03 04 give 0x04030201.
uint32_t U32(const std::string& b, size_t o) {
  return static_cast<uint8_t>(b[o]) | static_cast<uint8_t>(b[o + 1]) << 8 | static_cast<uint8_t>(b[o + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[o + 3])) << 24;
}
// Little-endian 16-bit read; the caller must ensure o + 1 is inside b.
uint16_t U16(const std::string& b, size_t o) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[o]) | static_cast<uint8_t>(b[o + 1]) << 8);
}

// A pixel is visible when the top byte of its palette entry is nonzero. x and y must be inside the
// image and its index inside the palette, which CheckImage establishes.
bool Alpha(const TeskTools::BlockImage& theImage, int x, int y) {
  return (theImage.mPalette[theImage.mIndices[static_cast<size_t>(y) * theImage.mWidth + x]] >> 24) != 0;
}

// theOk reports only whether the file opened; the contents come back as raw bytes because the
// stream is binary.
std::string ReadFile(const std::string& thePath, bool* theOk) {
  std::ifstream aFile(thePath, std::ios::binary);
  *theOk = static_cast<bool>(aFile);
  std::ostringstream aStream;
  aStream << aFile.rdbuf();
  return aStream.str();
}

// Returns a fragment that callers append after naming the image, or empty when the image is
// usable. A palette of 1 to 256 entries can cover every byte index, and the index scan keeps
// Alpha's palette lookup in range.
std::string CheckImage(const TeskTools::BlockImage& theImage) {
  if (theImage.mPalette.empty() || theImage.mPalette.size() > 256) return "has a palette of " + std::to_string(theImage.mPalette.size());
  if (theImage.mWidth <= 0 || theImage.mHeight <= 0) return "is empty";
  for (uint8_t k : theImage.mIndices)
    if (k >= theImage.mPalette.size()) return "uses a colour index beyond its palette";
  return "";
}

}  // namespace

// Walks every visible pixel of record theIndex in scene coordinates. For each, it looks for any
// other non-'W' record with a higher render order whose picture is visible at that spot, counting
// the pixel once however many records hide it. Images are offset by one because mImages[0] is the
// background. An image with no visible pixel returns 1.0, so it fails the limit. For example, 100
// visible pixels with 61 hidden give 0.61, above k_maxCoveredShare.
double CoveredShare(const LocationFiles& theFiles, size_t theIndex) {
  const TeskTools::ObjectRecord& r = theFiles.mRecords[theIndex];
  const TeskTools::BlockImage& anImage = theFiles.mImages[theIndex + 1];
  long aVisible = 0, aCovered = 0;
  for (int y = 0; y < anImage.mHeight; ++y)
    for (int x = 0; x < anImage.mWidth; ++x) {
      if (!Alpha(anImage, x, y)) continue;
      ++aVisible;
      const int sx = r.mX + x, sy = r.mY + y;
      for (size_t j = 0; j < theFiles.mRecords.size(); ++j) {
        const TeskTools::ObjectRecord& o = theFiles.mRecords[j];
        if (j == theIndex || o.mKind == 'W' || o.mRenderOrder <= r.mRenderOrder) continue;
        const TeskTools::BlockImage& anOther = theFiles.mImages[j + 1];
        // Position of the scene pixel inside the other picture; outside its bounds that picture
        // cannot hide the pixel.
        const int ox = sx - o.mX, oy = sy - o.mY;
        if (ox < 0 || oy < 0 || ox >= anOther.mWidth || oy >= anOther.mHeight) continue;
        if (Alpha(anOther, ox, oy)) {
          ++aCovered;
          break;
        }
      }
    }
  return aVisible == 0 ? 1.0 : static_cast<double>(aCovered) / aVisible;
}

std::string CheckLocation(const LocationFiles& f) {
  const std::string aWhere = Fmt("location %d: ", f.mId);
  const auto& aRecords = f.mRecords;
  // An empty object file parses to zero records, so it is caught here.
  if (aRecords.empty()) return aWhere + "no object records";
  if (aRecords.size() > 100) return aWhere + Fmt("%zu object records (at most 100)", aRecords.size());
  // What the game itself refuses comes first, in its words; then what the generator keeps
  // besides.
  std::vector<LocationRules::Object> anObjects;
  // The game rules see only group, kind and render order; names, positions and images are checked
  // afterwards.
  for (const TeskTools::ObjectRecord& r : aRecords) anObjects.push_back({r.mGroup, r.mKind, r.mRenderOrder});
  const std::string aBroken = LocationRules::check(f.mId, anObjects);
  if (!aBroken.empty()) return aWhere + aBroken;

  // One image per record plus the background at index 0, which the loop below relies on through
  // f.mImages[i + 1].
  if (f.mImages.size() != aRecords.size() + 1)
    return aWhere + Fmt("%zu block images for %zu records (one more expected)", f.mImages.size(), aRecords.size());
  // Validating every image before the pixel checks keeps Alpha's palette lookups in range.
  for (size_t i = 0; i < f.mImages.size(); ++i) {
    const std::string anError = CheckImage(f.mImages[i]);
    if (!anError.empty()) return aWhere + Fmt("block image %zu ", i) + anError;
  }
  if (f.mImages[0].mWidth != 660 || f.mImages[0].mHeight != 600)
    return aWhere + Fmt("background is %dx%d, not 660x600", f.mImages[0].mWidth, f.mImages[0].mHeight);

  std::map<char, int> aSpecial;
  std::set<int> anOrders;
  std::map<int, std::set<int>> aKindGroups;
  for (size_t i = 0; i < aRecords.size(); ++i) {
    const TeskTools::ObjectRecord& r = aRecords[i];
    const std::string aRec = aWhere + Fmt("record %zu (%s): ", i, r.mName.c_str());
    // The 19-character limit matches ReadObjectRecords, which needs the name and its terminator
    // within the first 20 bytes.
    if (r.mName.empty() || r.mName.size() > 19) return aRec + "name must have 1 to 19 characters";
    for (char ch : r.mName)
      if (ch < 32 || ch > 126) return aRec + "name is not printable ASCII";
    if (r.mRenderOrder > 99) return aRec + Fmt("render order %d (at most 99)", r.mRenderOrder);
    // set::insert reports false for a duplicate, so two records sharing a render order fail here.
    if (!anOrders.insert(r.mRenderOrder).second) return aRec + Fmt("render order %d used twice", r.mRenderOrder);
    const TeskTools::BlockImage& anImage = f.mImages[i + 1];
    // 800 - 140 = 660, the background width, so the picture must lie within the background's span.
    // For example, mX 500 with width 161 gives 801 and fails.
    if (r.mX + 140 + anImage.mWidth > 800 || r.mY + anImage.mHeight > 600)
      return aRec + Fmt("picture at %d,%d of %dx%d leaves the scene", r.mX, r.mY, anImage.mWidth, anImage.mHeight);
    // The outermost rows and columns must be fully transparent.
    for (int x = 0; x < anImage.mWidth; ++x)
      if (Alpha(anImage, x, 0) || Alpha(anImage, x, anImage.mHeight - 1)) return aRec + "picture has no clear margin";
    for (int y = 0; y < anImage.mHeight; ++y)
      if (Alpha(anImage, 0, y) || Alpha(anImage, anImage.mWidth - 1, y)) return aRec + "picture has no clear margin";
    // Kind 91 passes IsOrdinary but is still refused below. Valid ordinary kinds are below 85 and
    // are grouped so each item's parts can be compared.
    if (IsOrdinary(r.mKind)) {
      if (r.mKind >= 85) return aRec + Fmt("ordinary kind %d (below 85 expected)", r.mKind);
      aKindGroups[r.mKind].insert(r.mGroup);
    } else {
      // Special kinds are tallied by character for the counts below; a special kind not listed in
      // kSpecials is counted but never limited.
      ++aSpecial[static_cast<char>(r.mKind)];
    }
  }
  const struct {
    char mKind;
    int mMin, mMax;
    const char* mWhat;
  } kSpecials[] = {{'V', 3, 3, "coins"}, {'U', 1, 1, "repel pickups"}, {'Z', 1, 1, "reveal pickups"},
                   {'Y', 1, 1, "runestones"}, {'X', 1, 100, "covers"},   {'W', 1, 100, "placeholders"}};
  // operator[] yields 0 for an absent kind, so a special kind that never appears fails its
  // minimum.
  for (const auto& s : kSpecials) {
    const int n = aSpecial[s.mKind];
    if (n < s.mMin || n > s.mMax) return aWhere + Fmt("%d %s", n, s.mWhat);
  }
  // All records of one ordinary kind are parts of one item and must share a single group.
  for (const auto& [aKind, aGroups] : aKindGroups)
    if (aGroups.size() != 1) return aWhere + Fmt("item of kind %d has parts in several groups", aKind);
  // Runs last because CoveredShare relies on the image count and image validity checked above.
  for (size_t i = 0; i < aRecords.size(); ++i) {
    if (!IsFindable(aRecords[i].mKind)) continue;
    const double aShare = CoveredShare(f, i);
    if (aShare > k_maxCoveredShare)
      return aWhere + Fmt("record %zu (%s) is %.0f%% covered", i, aRecords[i].mName.c_str(), aShare * 100);
  }
  return "";
}

// The block holds a 32-bit image count, then for each image a 32-bit palette size n, 16-bit width
// and height, n 32-bit colours and width times height index bytes, all little-endian. A single 2x2
// image with 3 colours takes 4 + 8 + 12 + 4 = 28 bytes. Trailing bytes are an error, so the count
// must describe the whole block.
bool ReadBlock(const std::string& b, std::vector<TeskTools::BlockImage>* theImages, std::string* theError) {
  theImages->clear();
  if (b.size() < 4) {
    *theError = "image block shorter than its count";
    return false;
  }
  const uint32_t aCount = U32(b, 0);
  size_t o = 4;
  for (uint32_t i = 0; i < aCount; ++i) {
    if (b.size() < o + 8) {
      *theError = Fmt("image block ends in the header of image %u of %u", i, aCount);
      return false;
    }
    TeskTools::BlockImage anImage;
    const uint32_t n = U32(b, o);
    anImage.mWidth = U16(b, o + 4);
    anImage.mHeight = U16(b, o + 6);
    o += 8;
    const size_t aPixels = static_cast<size_t>(anImage.mWidth) * anImage.mHeight;
    // Capping n at 256 before the size test keeps n * 4 small.
    if (n > 256 || b.size() < o + n * 4 + aPixels) {
      *theError = Fmt("image block ends inside image %u of %u", i, aCount);
      return false;
    }
    for (uint32_t k = 0; k < n; ++k) anImage.mPalette.push_back(U32(b, o + 4 * k));
    o += n * 4;
    anImage.mIndices.assign(b.begin() + o, b.begin() + o + aPixels);
    o += aPixels;
    theImages->push_back(std::move(anImage));
  }
  if (o != b.size()) {
    *theError = Fmt("image block has %zu bytes after its last image", b.size() - o);
    return false;
  }
  return true;
}

// Each fixed-size record holds a NUL-terminated name in bytes 0 to 19, then group, kind and render
// order bytes at 20 to 22, and little-endian 16-bit X and Y at 23 and 25. An empty input gives
// zero records and succeeds.
bool ReadObjectRecords(const std::string& b, std::vector<TeskTools::ObjectRecord>* theRecords, std::string* theError) {
  theRecords->clear();
  if (b.size() % TeskTools::k_objectRecordSize != 0) {
    *theError = Fmt("object file of %zu bytes is not whole records", b.size());
    return false;
  }
  for (size_t o = 0; o < b.size(); o += TeskTools::k_objectRecordSize) {
    TeskTools::ObjectRecord r;
    // find can run past this record, so a terminator at or beyond byte 20 is rejected the same as
    // none.
    const size_t anEnd = b.find('\0', o);
    if (anEnd == std::string::npos || anEnd >= o + 20) {
      *theError = Fmt("object record %zu has no name terminator", o / TeskTools::k_objectRecordSize);
      return false;
    }
    r.mName = b.substr(o, anEnd - o);
    r.mGroup = static_cast<uint8_t>(b[o + 20]);
    r.mKind = static_cast<uint8_t>(b[o + 21]);
    r.mRenderOrder = static_cast<uint8_t>(b[o + 22]);
    r.mX = U16(b, o + 23);
    r.mY = U16(b, o + 25);
    theRecords->push_back(r);
  }
  return true;
}

// Object records are parsed before the block, so a bad object file is reported even when the block
// is also bad.
std::string CheckLocationBytes(int theId, const std::string& theObjects, const std::string& theBlock) {
  LocationFiles f;
  f.mId = theId;
  std::string anError;
  if (!ReadObjectRecords(theObjects, &f.mRecords, &anError) || !ReadBlock(theBlock, &f.mImages, &anError))
    return Fmt("location %d: ", theId) + anError;
  return CheckLocation(f);
}

// The first 48 bytes are twelve 32-bit offsets, one per location. From each offset, every record
// except kind 'X' takes, in record order, a 16-bit unit count n of at most 34, n 16-bit name units
// and one kind byte. Locations past the twelfth are ignored, and messages number locations from 1.
std::string CheckObjectText(const std::string& b, const std::vector<std::vector<TeskTools::ObjectRecord>>& theLocations) {
  if (b.size() < 48) return "object-text file shorter than its offset table";
  for (size_t l = 0; l < theLocations.size() && l < 12; ++l) {
    size_t o = U32(b, 4 * l);
    for (const TeskTools::ObjectRecord& r : theLocations[l]) {
      if (r.mKind == 'X') continue;
      if (b.size() < o + 2) return Fmt("object text of location %zu ends early", l + 1);
      const uint16_t n = U16(b, o);
      if (n > 34) return Fmt("object text of location %zu has a name of %u units", l + 1, n);
      if (b.size() < o + 2 + 2 * n + 1) return Fmt("object text of location %zu ends early", l + 1);
      std::string aName;
      // The name stops at the first zero unit and each unit is cut to a char, but the cursor below
      // still skips all n units.
      for (uint16_t k = 0; k < n; ++k) {
        const uint16_t u = U16(b, o + 2 + 2 * k);
        if (u == 0) break;
        aName.push_back(static_cast<char>(u));
      }
      if (aName != r.mName) return Fmt("object text of location %zu names %s where the record has %s", l + 1, aName.c_str(), r.mName.c_str());
      if (static_cast<uint8_t>(b[o + 2 + 2 * n]) != r.mKind) return Fmt("object text of location %zu changes the kind of %s", l + 1, r.mName.c_str());
      o += 2 + 2 * n + 1;
    }
  }
  return "";
}

// Reads builddata/lNNobjs.dat and builddata/lNNblock.tgab with a two-digit id, so location 3 reads
// l03. Missing files are reported before any parsing, the object file first.
bool ReadLocation(const std::string& theDir, int theId, LocationFiles* theFiles, std::string* theError) {
  *theFiles = LocationFiles();
  theFiles->mId = theId;
  const std::string anObjectsName = Fmt("builddata/l%02dobjs.dat", theId);
  const std::string aBlockName = Fmt("builddata/l%02dblock.tgab", theId);
  bool anObjectsOk = false, aBlockOk = false;
  const std::string anObjects = ReadFile(theDir + "/" + anObjectsName, &anObjectsOk);
  const std::string aBlock = ReadFile(theDir + "/" + aBlockName, &aBlockOk);
  std::string anError;
  if (!anObjectsOk)
    anError = anObjectsName + " missing";
  else if (!aBlockOk)
    anError = aBlockName + " missing";
  else if (ReadObjectRecords(anObjects, &theFiles->mRecords, &anError) &&
           ReadBlock(aBlock, &theFiles->mImages, &anError))
    return true;
  *theError = Fmt("location %d: ", theId) + anError;
  return false;
}

bool ReadBlockFile(const std::string& theDir, const std::string& theName,
                   std::vector<TeskTools::BlockImage>* theImages, std::string* theError) {
  bool anOk = false;
  const std::string aBytes = ReadFile(theDir + "/" + theName, &anOk);
  if (!anOk) {
    *theError = theName + " missing";
    return false;
  }
  // On a parse failure the reason is prefixed with theName so the message names the file.
  if (ReadBlock(aBytes, theImages, theError)) return true;
  *theError = theName + ": " + *theError;
  return false;
}

// Checks the twelve locations in id order, then the object text against all their records, then
// each fixed block for its image count range and image validity, returning the first message.
std::string CheckResourceFolder(const std::string& theDir) {
  std::vector<std::vector<TeskTools::ObjectRecord>> aAll;
  std::string anError;
  for (int anId = 1; anId <= 12; ++anId) {
    LocationFiles f;
    if (!ReadLocation(theDir, anId, &f, &anError)) return anError;
    anError = CheckLocation(f);
    if (!anError.empty()) return anError;
    // aAll[l] holds location l + 1, which is how CheckObjectText numbers them.
    aAll.push_back(f.mRecords);
  }
  bool anOk = false;
  const std::string aText = ReadFile(theDir + "/objtext.dat", &anOk);
  if (!anOk) return "objtext.dat missing";
  anError = CheckObjectText(aText, aAll);
  if (!anError.empty()) return anError;

  const struct {
    const char* mPath;
    int mMin, mMax;
  } kBlocks[] = {{"builddata/animsblock.tgab", 25, 25},    {"builddata/titleblock.tgab", 4, 10},
                 {"builddata/levelintroblock.tgab", 4, 4}, {"builddata/mapblock.tgab", 40, 40},
                 {"builddata/map2block.tgab", 12, 25},     {"builddata/minigameblock.tgab", 18, 18},
                 {"builddata/minigameblock2.tgab", 92, 92}};
  for (const auto& k : kBlocks) {
    std::vector<TeskTools::BlockImage> anImages;
    if (!ReadBlockFile(theDir, k.mPath, &anImages, &anError)) return anError;
    // Ranges are inclusive, so titleblock.tgab passes with anywhere from 4 to 10 images.
    if (static_cast<int>(anImages.size()) < k.mMin || static_cast<int>(anImages.size()) > k.mMax)
      return Fmt("%s holds %zu images", k.mPath, anImages.size());
    for (size_t i = 0; i < anImages.size(); ++i) {
      anError = CheckImage(anImages[i]);
      if (!anError.empty()) return Fmt("%s image %zu ", k.mPath, i) + anError;
    }
  }
  return "";
}

}  // namespace GameAssets
