/*
 * Reads a resource manifest, an XML file of Resources sections, into image, sound and font
 * records. ParseResourcesFile takes the lock and keeps any walk already in progress.
 * DoParseResourcesFile opens the file and expects a ResourceManifest root, and DoParseResources
 * takes each Resources section as the current group. ParseResources hands each child to the parser
 * for its type, and ParseCommonResource fills the shared fields and files the record both in its
 * type's map by id and in the group's list. Only the first failure is kept, with the parser's line
 * and file, and the maps own their records until the destructor frees them.
 */
#include "resources/ResourceManager.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cwchar>

#include "core/AutoCrit.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "graphics/ImageRegistry.h"
#include "resources/XMLParser.h"
#include "sound/DSoundTypes.h"

namespace Tesk {

namespace {

std::string Narrow(const TeskString& theText) { return WStringToString(theText); }

// Only presence counts: nopal="false" still turns palettising off.
bool Has(const XMLElement& theElement, const wchar_t* theName) {
  return theElement.mAttributes.find(theName) != theElement.mAttributes.end();
}

// The attribute's value, or null when it is absent.
const TeskString* Find(const XMLElement& theElement, const wchar_t* theName) {
  auto anItr = theElement.mAttributes.find(theName);
  return anItr == theElement.mAttributes.end() ? nullptr : &anItr->second;
}

// Bounds that keep one attribute from costing gigabytes or overflowing the animation's total
// time: a cel is at least a pixel of an image no wider or taller than 16384 pixels, and
// 32768 frames of at most 65535 ticks each still add up inside an int.
constexpr int k_MaxRowsCols = 16384;
constexpr int k_MaxFrames = 32768;
constexpr int k_MaxFrameDelay = 65535;

bool DelayAllowed(int theDelay) { return theDelay <= k_MaxFrameDelay; }

}  // namespace

// Each comma starts a new number, read by _wtoi from where it begins, so the result always has at
// least one entry: "" gives {0}, "1,,3" gives {1, 0, 3}, "5, 6" gives {5, 6}, and a trailing comma
// adds a 0.
void ReadIntVector(const TeskString& theValue, std::vector<int>& theVector) {
  theVector.clear();
  size_t aPos = 0;
  for (;;) {
    theVector.push_back(_wtoi(theValue.c_str() + aPos));
    size_t aComma = theValue.find(L',', aPos);
    if (aComma == TeskString::npos) break;
    aPos = aComma + 1;
  }
}

ResourceManager::ResourceManager(ResourceHost* theApp) : mApp(theApp) {}

// Each map's records are freed through DeleteMap; the lists in mResGroupMap hold the same pointers
// and are not walked here.
ResourceManager::~ResourceManager() {
  AutoCrit aLock(mCritSect);
  delete mXMLParser;
  DeleteMap(mImageMap);
  DeleteMap(mSoundMap);
  DeleteMap(mFontMap);
}

// Each record first frees what it loaded through DeleteResource and is then deleted itself; the
// map owns its records.
void ResourceManager::DeleteMap(ResMap& theMap) {
  for (auto& anEntry : theMap) {
    anEntry.second->DeleteResource();
    delete anEntry.second;
  }
  theMap.clear();
}

bool ResourceManager::HadError() const {
  AutoCrit aLock(mCritSect);
  return mHasFailed;
}

std::string ResourceManager::GetErrorText() const {
  AutoCrit aLock(mCritSect);
  return mError;
}

bool ResourceManager::Fail(const std::string& theErrorText) {
  AutoCrit aLock(mCritSect);
  if (mHasFailed) return false;
  mHasFailed = true;
  mError = theErrorText;
  if (mXMLParser != nullptr) {
    int aLine = mXMLParser->GetCurrentLineNum();
    if (aLine > 0) mError += " on Line " + std::to_string(aLine);
    if (!mXMLParser->GetFileName().empty()) mError += " in File '" + mXMLParser->GetFileName() + "'";
  }
  return false;
}

bool ResourceManager::ParseResourcesFile(const std::string& theFilename) {
  AutoCrit aLock(mCritSect);
  // Parsing moves the current group; a walk the loading thread has started keeps its place.
  const bool aWalking = mWalkStarted;
  const Walk aWalk = SaveWalk();
  const bool aParsed = DoParseResourcesFile(theFilename);
  if (aWalking) RestoreWalk(aWalk);
  return aParsed;
}

bool ResourceManager::DoParseResourcesFile(const std::string& theFilename) {
  delete mXMLParser;
  mXMLParser = new XMLParser();
  // A missing file is recorded but the steps below still run; Fail keeps this first message over
  // any that follow.
  if (!mXMLParser->OpenFile(theFilename)) Fail("Resource file not found: " + theFilename);

  XMLElement anElement;
  bool aFoundStart = false;
  while (mXMLParser->NextElement(&anElement)) {
    if (anElement.mType == XMLElement::TYPE_START) {
      aFoundStart = true;
      break;
    }
  }
  // An input that simply ended records an empty text: only the line and file remain.
  if (!aFoundStart) Fail(Narrow(mXMLParser->GetErrorText()));

  // Only a ResourceManifest root goes on to its sections.
  if (aFoundStart && anElement.mValue == L"ResourceManifest") return DoParseResources();
  Fail("Expecting ResourceManifest tag");
  // Even after a failure, DoParseResources runs and deletes the parser; the result is false
  // regardless.
  DoParseResources();
  return false;
}

// Walks the elements after the root. Each start element must be Resources with a non-empty id,
// which becomes mCurResGroup. Text is an error, and other element types are passed over.
bool ResourceManager::DoParseResources() {
  if (!mXMLParser->HasFailed()) {
    XMLElement anElement;
    while (mXMLParser->NextElement(&anElement)) {
      if (anElement.mType == XMLElement::TYPE_START) {
        if (anElement.mValue != L"Resources") {
          Fail("Invalid Section '" + Narrow(anElement.mValue) + "'");
          break;
        }
        const TeskString* anId = Find(anElement, L"id");
        mCurResGroup = anId ? Narrow(*anId) : std::string();
        if (mCurResGroup.empty()) {
          Fail("No id specified.");
          break;
        }
        // operator[] makes the group on first use, so a second section with the same id appends to
        // the same list.
        mCurResGroupList = &mResGroupMap[mCurResGroup];
        if (!ParseResources()) break;
      } else if (anElement.mType == XMLElement::TYPE_TEXT) {
        Fail("Element Not Expected '" + Narrow(anElement.mValue) + "'");
        break;
      }
    }
  }
  // A parser error ends the loops without a message of its own, so it is recorded here; if a
  // failure was already recorded, this adds nothing.
  if (mXMLParser->HasFailed()) Fail(Narrow(mXMLParser->GetErrorText()));
  delete mXMLParser;
  mXMLParser = nullptr;
  return !mHasFailed;
}

// Reads the children of one Resources section up to its end tag. Each child must be Image, Sound,
// Font or SetDefaults and must be followed at once by its own end tag, so a resource element has
// no content. Input that runs out returns false without a message, and DoParseResources then
// reports the parser's error.
bool ResourceManager::ParseResources() {
  XMLElement anElement;
  for (;;) {
    if (!mXMLParser->NextElement(&anElement)) return false;
    if (anElement.mType == XMLElement::TYPE_START) {
      bool aParsed;
      if (anElement.mValue == L"Image")
        aParsed = ParseImageResource(anElement);
      else if (anElement.mValue == L"Sound")
        aParsed = ParseSoundResource(anElement);
      else if (anElement.mValue == L"Font")
        aParsed = ParseFontResource(anElement);
      else if (anElement.mValue == L"SetDefaults")
        aParsed = ParseSetDefaults(anElement);
      else
        return Fail("Invalid Section '" + Narrow(anElement.mValue) + "'");
      if (!aParsed) return false;
      if (!mXMLParser->NextElement(&anElement)) return false;
      if (anElement.mType != XMLElement::TYPE_END) return Fail("Unexpected element found.");
    } else if (anElement.mType == XMLElement::TYPE_TEXT) {
      return Fail("Element Not Expected '" + Narrow(anElement.mValue) + "'");
    } else if (anElement.mType == XMLElement::TYPE_END) {
      return true;
    }
  }
}

// Defaults hold for every later element in document order, across sections. The path is stored
// after RemoveTrailingSlash with one '/' appended; the prefix is stored after RemoveTrailingSlash
// with nothing added.
bool ResourceManager::ParseSetDefaults(XMLElement& theElement) {
  if (const TeskString* aPath = Find(theElement, L"path"))
    mDefaultPath = RemoveTrailingSlash(Narrow(*aPath)) + "/";
  if (const TeskString* aPrefix = Find(theElement, L"idprefix"))
    mDefaultIdPrefix = RemoveTrailingSlash(Narrow(*aPrefix));
  return true;
}

bool ResourceManager::ParseCommonResource(XMLElement& theElement, BaseRes* theRes, ResMap& theMap) {
  const TeskString* aPath = Find(theElement, L"path");
  // A path must be present and non-empty.
  if (aPath == nullptr || aPath->empty()) return Fail("No path specified.");

  theRes->mXMLAttributes = theElement.mAttributes;
  std::string aPathText = Narrow(*aPath);
  // Paths starting with '!' are kept as written, without mDefaultPath, and exactly "!program"
  // marks the record as coming from the program.
  if (aPathText[0] == '!') {
    theRes->mPath = aPathText;
    theRes->mFromProgram = aPathText == "!program";
  } else {
    theRes->mPath = mDefaultPath + aPathText;
  }

  const TeskString* anId = Find(theElement, L"id");
  // The id defaults to GetFileName of the full path, and mDefaultIdPrefix goes in front either
  // way: prefix "IMAGE_" and id "LOGO" give "IMAGE_LOGO".
  std::string aFullId = mDefaultIdPrefix + (anId ? Narrow(*anId) : GetFileName(theRes->mPath, true));
  theRes->mResGroup = mCurResGroup;
  theRes->mId = aFullId;

  // The map insert comes before the group list, so a duplicate id in this type's map fails before
  // the record reaches any list, and the caller deletes it.
  if (!theMap.insert({aFullId, theRes}).second) return Fail("Resource already defined.");
  mCurResGroupList->push_back(theRes);
  return true;
}

bool ResourceManager::ParseImageResource(XMLElement& theElement) {
  ImageRes* aRes = new ImageRes();
  // Until ParseCommonResource succeeds, the record is this function's to delete. After that the
  // map owns it, so the failures below return without deleting it.
  if (!ParseCommonResource(theElement, aRes, mImageMap)) {
    delete aRes;
    return false;
  }
  // Asked of the application object (through its image-registry side) while parsing.
  bool is3D = gImageRegistry != nullptr && gImageRegistry->Is3DAccelerated();
  aRes->mPalletize = !Has(theElement, L"nopal");
  aRes->mA4R4G4B4 = Has(theElement, L"a4r4g4b4");
  aRes->mA8R8G8B8 = Has(theElement, L"a8r8g8b8");
  aRes->mDDSurface = Has(theElement, L"ddsurface");
  // nobits always applies, while nobits3d and nobits2d apply only when the registry's 3-D state
  // matches.
  aRes->mPurgeBits = Has(theElement, L"nobits") || (is3D && Has(theElement, L"nobits3d")) ||
                     (!is3D && Has(theElement, L"nobits2d"));
  aRes->mMinimizeSubdivisions = Has(theElement, L"minsubdivide");
  aRes->mAutoFindAlpha = !Has(theElement, L"noalpha");
  if (const TeskString* aValue = Find(theElement, L"alphaimage"))
    aRes->mAlphaImage = mDefaultPath + Narrow(*aValue);
  if (const TeskString* aValue = Find(theElement, L"alphacolor")) {
    // Hexadecimal as "%x" reads it; digits past 32 bits are no colour, where they wrapped into one.
    wchar_t* anEnd = nullptr;
    errno = 0;
    const unsigned long long aColor = std::wcstoull(aValue->c_str(), &anEnd, 16);
    // "FF00FF" and "0xff00ff" both give 0xFF00FF. "1FFFFFFFF", text without hex digits, or an
    // out-of-range value leave mAlphaColor as it was.
    if (anEnd != aValue->c_str() && errno == 0 && aColor <= 0xFFFFFFFFu)
      aRes->mAlphaColor = static_cast<uint32_t>(aColor);
  }
  if (const TeskString* aValue = Find(theElement, L"variant")) aRes->mVariant = Narrow(*aValue);
  if (const TeskString* aValue = Find(theElement, L"alphagrid"))
    aRes->mAlphaGridImage = mDefaultPath + Narrow(*aValue);
  if (const TeskString* aValue = Find(theElement, L"rows")) aRes->mRows = _wtoi(aValue->c_str());
  if (const TeskString* aValue = Find(theElement, L"cols")) aRes->mCols = _wtoi(aValue->c_str());
  // Each count is bounded at 16384 after _wtoi, which reads non-numeric text as 0.
  if (aRes->mRows > k_MaxRowsCols) return Fail("Invalid rows value.");
  if (aRes->mCols > k_MaxRowsCols) return Fail("Invalid cols value.");

  if (const TeskString* anAnim = Find(theElement, L"anim")) {
    int aType;
    // Names compare without case, so "Loop" and "LOOP" both mean loop; any other name fails the
    // resource.
    if (wcsicmp(anAnim->c_str(), L"none") == 0)
      aType = AnimType_None;
    else if (wcsicmp(anAnim->c_str(), L"once") == 0)
      aType = AnimType_Once;
    else if (wcsicmp(anAnim->c_str(), L"pingpong") == 0)
      aType = AnimType_PingPong;
    else if (wcsicmp(anAnim->c_str(), L"loop") == 0)
      aType = AnimType_Loop;
    else
      return Fail("Invalid animation type.");
    aRes->mAnimInfo.mAnimType = aType;
    // Delays and frame maps are read only for an animated type; "none" keeps just the type.
    if (aType != AnimType_None) {
      int aBeginDelay = 0;
      int anEndDelay = 0;
      if (const TeskString* aValue = Find(theElement, L"framedelay"))
        aRes->mAnimInfo.mFrameDelay = _wtoi(aValue->c_str());
      if (const TeskString* aValue = Find(theElement, L"begindelay")) aBeginDelay = _wtoi(aValue->c_str());
      if (const TeskString* aValue = Find(theElement, L"enddelay")) anEndDelay = _wtoi(aValue->c_str());
      if (const TeskString* aValue = Find(theElement, L"perframedelay"))
        ReadIntVector(*aValue, aRes->mAnimInfo.mPerFrameDelay);
      if (const TeskString* aValue = Find(theElement, L"framemap"))
        ReadIntVector(*aValue, aRes->mAnimInfo.mFrameMap);
      const std::vector<int>& aPerFrame = aRes->mAnimInfo.mPerFrameDelay;
      // Every delay, the per-frame ones included, must be at most 65535 ticks, and a frame map may
      // have at most 32768 entries.
      if (!DelayAllowed(aRes->mAnimInfo.mFrameDelay) || !DelayAllowed(aBeginDelay) ||
          !DelayAllowed(anEndDelay) || !std::all_of(aPerFrame.begin(), aPerFrame.end(), DelayAllowed))
        return Fail("Invalid frame delay.");
      if (aRes->mAnimInfo.mFrameMap.size() > static_cast<size_t>(k_MaxFrames))
        return Fail("Invalid frame map.");
      // The count passed is the larger of rows and cols, so a strip of 1 row by 8 columns passes
      // 8.
      aRes->mAnimInfo.Compute(std::max(aRes->mRows, aRes->mCols), aBeginDelay, anEndDelay);
    }
  }
  return true;
}

bool ResourceManager::ParseSoundResource(XMLElement& theElement) {
  SoundRes* aRes = new SoundRes();
  if (!ParseCommonResource(theElement, aRes, mSoundMap)) {
    delete aRes;
    return false;
  }
  if (const TeskString* aValue = Find(theElement, L"volume")) {
    // A volume that is no finite number (nan, or one past a double) is not given.
    double aVolume;
    // swscanf reads a leading double, so "0.5" gives 0.5. "nan", "inf", an overflowing value, or
    // text without a number leave mVolume as it was.
    if (swscanf(aValue->c_str(), L"%lf", &aVolume) == 1 && std::isfinite(aVolume)) aRes->mVolume = aVolume;
  }
  if (const TeskString* aValue = Find(theElement, L"pan")) {
    // Held to the speakers' ends, so that it adds to a sound's own pan without overflowing.
    // A pan without digits reads as 0, the default.
    aRes->mPanning = std::clamp<int>(_wtol(aValue->c_str()), DSBPAN_LEFT, DSBPAN_RIGHT);
  }
  return true;
}

bool ResourceManager::ParseFontResource(XMLElement& theElement) {
  FontRes* aRes = new FontRes();
  if (!ParseCommonResource(theElement, aRes, mFontMap)) {
    delete aRes;
    return false;
  }
  if (const TeskString* aValue = Find(theElement, L"image")) aRes->mImagePath = Narrow(*aValue);
  if (const TeskString* aValue = Find(theElement, L"tags")) aRes->mTags = Narrow(*aValue);
  // A path such as "!sys:Arial" names a system font: the prefix is cut, leaving "Arial" in mPath.
  // Because the path starts with '!', mDefaultPath was never added to it.
  if (aRes->mPath.compare(0, 5, "!sys:") == 0) {
    aRes->mSysFont = true;
    aRes->mPath.erase(0, 5);
    const TeskString* aSize = Find(theElement, L"size");
    // A system font needs a positive size, and bold, italic, shadow and underline are set by the
    // attribute's presence alone.
    if (aSize == nullptr || _wtoi(aSize->c_str()) <= 0) return Fail("SysFont needs point size");
    aRes->mSize = _wtoi(aSize->c_str());
    aRes->mBold = Has(theElement, L"bold");
    aRes->mItalic = Has(theElement, L"italic");
    aRes->mShadow = Has(theElement, L"shadow");
    aRes->mUnderline = Has(theElement, L"underline");
  }
  return true;
}

}  // namespace Tesk
