#include "MapPlates.h"

#include <algorithm>
#include <cmath>

#include "MapLayout.h"
#include "Props.h"

namespace GameAssets {

namespace {

constexpr Face k_plateFace = Face::SerifBold;
// The least margins and type the plates take: below them the names crowd their panels.
constexpr int k_leastPad = 2;
constexpr int k_leastVPad = 2;
constexpr int k_leastRim = 2;
constexpr double k_leastSize = 9;
// How far above its picture a plate's panel may end.
constexpr int k_plateReach = 8;

int LineStep(double theSize) { return static_cast<int>(std::lround(theSize * 1.25)); }

// The image's size and the first baseline of p as it is set: the letters' ink centred on the
// panel, whatever ascenders and descenders its lines have.
void Measure(PlateLayout& p) {
  Canvas aMeasure(1, 1);
  p.mLineStep = LineStep(p.mSize) + p.mLeading;
  double aWidest = 0, anInkTop = 0, anInkBottom = 0;  // from the first baseline
  for (size_t i = 0; i < p.mLines.size(); ++i) {
    double anAbove = 0, aBelow = 0;
    aMeasure.TextInk(p.mLines[i], k_plateFace, p.mSize, &anAbove, &aBelow);
    const double aBaseline = static_cast<double>(p.mLineStep) * static_cast<double>(i);
    anInkTop = i == 0 ? aBaseline - anAbove : std::min(anInkTop, aBaseline - anAbove);
    anInkBottom = i == 0 ? aBaseline + aBelow : std::max(anInkBottom, aBaseline + aBelow);
    aWidest = std::max(aWidest, aMeasure.TextWidth(p.mLines[i], k_plateFace, p.mSize));
  }
  const int anInkHeight = static_cast<int>(std::ceil(anInkBottom - anInkTop));
  p.mWidth = static_cast<int>(std::ceil(aWidest)) + 2 * (p.mPad + p.mRim);
  p.mHeight = anInkHeight + 2 * (p.mVPad + p.mRim);
  p.mBaseline = p.mRim + p.mVPad + (anInkHeight - (anInkBottom - anInkTop)) / 2 - anInkTop;
}

bool Meets(const PlateLayout& p, const PlateRoom::Clear& c) {
  return c.mLeft < p.mWidth && c.mRight > 0 && c.mTop < p.mHeight && c.mBottom > 0;
}

bool IsTooWide(const PlateLayout& p, const PlateRoom& r) {
  for (const PlateRoom::Clear& c : r.mClear)
    if (!c.mByLowering && Meets(p, c)) return true;
  return p.mWidth - p.mRim > r.mPanelRight;
}

bool IsTooTall(const PlateLayout& p, const PlateRoom& r) {
  for (const PlateRoom::Clear& c : r.mClear)
    if (c.mByLowering && Meets(p, c)) return true;
  return p.mHeight - p.mRim > r.mPanelBottom;
}

// One step narrower: the margin first, then the type (whole pixel sizes: fractional ones space
// the letters unevenly), the rim last of all.
bool Narrower(PlateLayout& p, const PlateRoom& r) {
  const int aLeastRim = std::max(k_leastRim, r.mMinRim);
  if (p.mPad > 5) {
    --p.mPad;
  } else if (p.mSize > 10) {
    p.mSize -= 1;
  } else if (p.mPad > k_leastPad) {
    --p.mPad;
  } else if (p.mRim > aLeastRim) {
    --p.mRim;
  } else if (p.mSize > k_leastSize) {
    p.mSize -= 1;
  } else {
    return false;
  }
  return true;
}

// One step lower: the rim and the margins before the type, two lines a pixel closer before the
// letters come nearest the edges.
bool Lower(PlateLayout& p, const PlateRoom& r) {
  if (p.mRim > std::max(k_leastRim, r.mMinRim)) {
    --p.mRim;
  } else if (p.mVPad > k_leastVPad + 1) {
    --p.mVPad;
  } else if (p.mLines.size() > 1 && p.mLeading > -1) {
    --p.mLeading;
  } else if (p.mVPad > k_leastVPad) {
    --p.mVPad;
  } else if (p.mSize > k_leastSize) {
    p.mSize -= 1;
  } else {
    return false;
  }
  return true;
}

PlateLayout Fit(std::vector<std::string> theLines, const PlateRoom& theRoom) {
  PlateLayout p;
  p.mLines = std::move(theLines);
  p.mRim = std::max(k_plateRim, theRoom.mMinRim);
  for (;;) {
    Measure(p);
    const bool isWide = IsTooWide(p, theRoom);
    if (!isWide && !IsTooTall(p, theRoom)) break;
    if (!(isWide ? Narrower(p, theRoom) : Lower(p, theRoom) || Narrower(p, theRoom))) return p;
  }
  p.mFits = true;
  // Down to its picture: lines as far apart as in the largest type, then margins, the letters
  // staying in the middle.
  while (p.mHeight - p.mRim < theRoom.mLeastPanelBottom) {
    PlateLayout aTaller = p;
    if (p.mLines.size() > 1 && p.mLineStep < LineStep(12))
      ++aTaller.mLeading;
    else
      ++aTaller.mVPad;
    Measure(aTaller);
    if (IsTooWide(aTaller, theRoom) || IsTooTall(aTaller, theRoom)) break;
    p = aTaller;
  }
  return p;
}

// Fitted with the letters clear of the panel's edges: the other number of lines is tried where
// they crowd them.
bool IsRoomy(const PlateLayout& p) { return p.mFits && p.mPad >= 5 && p.mVPad >= 3; }

}  // namespace

PlateRoom MapPlateRoom(int theIndex) {
  const MapSpot& s = MapSpotAt(theIndex);
  PlateRoom r;
  // Any location's seal, as every place is open on the last chapters: a 30 x 30 cell whose
  // circle keeps 3 pixels of margin, bobbing 3 up and down.
  for (int j = 0; j < 12; ++j) {
    const MapSpot& t = MapSpotAt(j);
    const int aLeft = t.mMarkerX + 3 - s.mNameX;
    if (aLeft > 0)
      r.mClear.push_back({aLeft, t.mMarkerY - s.mNameY, aLeft + 24, t.mMarkerY + 30 - s.mNameY, false});
  }
  // The other places' pictures, as a plate on or against one reads as its name; and the hit boxes
  // of the places whose buttons lie above this one's (the later ones), which take a click there.
  auto Clear = [&](const MapRect& a) {
    const int aLeft = a.mX - s.mNameX, aTop = a.mY - s.mNameY;
    if (a.Right() > s.mNameX && a.Bottom() > s.mNameY && (aLeft > 0 || aTop > 0))
      r.mClear.push_back({aLeft, aTop, a.Right() - s.mNameX, a.Bottom() - s.mNameY, aTop > 0});
  };
  for (int j = 0; j < 12; ++j) {
    if (j == theIndex) continue;
    Clear(MapPictureArea(j));
    const MapSpot& t = MapSpotAt(j);
    if (j > theIndex) Clear(MapRect{t.mBoxX, t.mBoxY, t.mBoxW, t.mBoxH});
  }
  // A plate above its own picture reaches down near it, so that the two read as one place.
  const MapRect& anOwn = MapPictureArea(theIndex);
  r.mLeastPanelBottom = std::max(0, anOwn.mY - k_plateReach - s.mNameY);
  // The panel stays a pixel inside the hit box, so that its soft outline does too: every pixel of
  // the plate a player sees takes the click.
  const int anIn = 1;
  r.mMinRim = std::max(0, s.mBoxX + anIn - s.mNameX);
  r.mPanelRight = s.mBoxX + s.mBoxW - anIn - s.mNameX;
  r.mPanelBottom = s.mBoxY + s.mBoxH - anIn - s.mNameY;
  return r;
}

PlateLayout LayOutPlate(const std::string& theName, const PlateRoom& theRoom, bool theTwoLines) {
  const size_t aSpace = theName.find(' ');
  if (aSpace == std::string::npos) return Fit({theName}, theRoom);
  const std::vector<std::string> aOne = {theName};
  const std::vector<std::string> aTwo = {theName.substr(0, aSpace), theName.substr(aSpace + 1)};
  const bool isTwoFirst = theTwoLines || Canvas(1, 1).TextWidth(theName, k_plateFace, 12) > 96;
  const PlateLayout aFirst = Fit(isTwoFirst ? aTwo : aOne, theRoom);
  if (IsRoomy(aFirst)) return aFirst;
  const PlateLayout anOther = Fit(isTwoFirst ? aOne : aTwo, theRoom);
  if (IsRoomy(anOther) || (anOther.mFits && !aFirst.mFits)) return anOther;
  return aFirst;
}

std::unique_ptr<Canvas> NamePlate(const PlateLayout& p, bool theGlow) {
  const int w = p.mWidth, h = p.mHeight, m = p.mRim;
  // A low panel keeps round ends, not a pill.
  const double aRadius = std::min(6.0, (h - 2 * m) / 2.0 - 1);
  auto c = std::make_unique<Canvas>(w, h);
  cairo_t* cr = c->cr();
  auto Baseline = [&p](size_t theLine) { return p.mBaseline + static_cast<double>(p.mLineStep * theLine); };
  if (!theGlow) {
    Panel(*c, m, m, w - 2 * m, h - 2 * m, aRadius, Hex(0xF4E2B4), Hex(0xC8A870), Hex(0x6A4A20), 1.2);
    for (size_t i = 0; i < p.mLines.size(); ++i)
      c->Text(p.mLines[i], w / 2.0, Baseline(i), k_plateFace, p.mSize, Hex(0x3A1E0A), 1.0, true);
    return c;
  }
  // A warm halo around the panel, fading outward, and a lit edge.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  for (int k = 1; k <= m; ++k) {
    c->RoundRect(m - k, m - k, w - 2 * (m - k), h - 2 * (m - k), aRadius + k);
    c->RoundRect(m - k + 1, m - k + 1, w - 2 * (m - k + 1), h - 2 * (m - k + 1), aRadius - 1 + k);
    c->Fill(Hex(0xFFC850), 0.75 - 0.15 * k);
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  c->RoundRect(m + 0.5, m + 0.5, w - 2 * m - 1, h - 2 * m - 1, aRadius);
  cairo_set_line_width(cr, 1.5);
  c->Color(Hex(0xFFE080), 0.8);
  cairo_stroke(cr);
  // A little light on the paper and none on the letters, nor just around them.
  Canvas aWash(w, h);
  aWash.RoundRect(m + 1.5, m + 1.5, w - 2 * m - 3, h - 2 * m - 3, aRadius - 1);
  aWash.Fill(Hex(0xFFE8A0), 0.2);
  Canvas aLetters(w, h);
  for (size_t i = 0; i < p.mLines.size(); ++i)
    aLetters.Text(p.mLines[i], w / 2.0, Baseline(i), k_plateFace, p.mSize, Hex(0xFFFFFF), 1.0, true);
  aLetters.Blur(1);
  cairo_set_operator(aWash.cr(), CAIRO_OPERATOR_DEST_OUT);
  cairo_set_source_surface(aWash.cr(), aLetters.Surface(), 0, 0);
  cairo_paint(aWash.cr());
  c->Paste(aWash, 0, 0);
  return c;
}

}  // namespace GameAssets
