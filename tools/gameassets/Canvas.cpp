/*
 * Wraps a Cairo ARGB32 image surface and the one drawing context every method shares. Ellipse and
 * RoundRect only add paths, and the gradient helpers only set the source, so a fill or paint must
 * follow them; Fill and Glow fill for themselves. Noise, Blur, Pixels and SetPixels work on the
 * surface memory directly, flushing before and marking dirty after, so Cairo and the raw bytes
 * stay in step. The surface stores premultiplied pixels, and Pixels and SetPixels convert to and
 * from straight alpha. Each text call sets its own FreeType face on the context, and that font
 * stays set afterwards.
 */
#include "Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>

namespace GameAssets {

// Splits 0xRRGGBB into three channels scaled to 0..1 and ignores the top byte. Example: 0x336699
// gives 51/255, 102/255 and 153/255, that is 0.2, 0.4 and 0.6.
Rgb Hex(uint32_t theRgb) {
  return {((theRgb >> 16) & 0xFF) / 255.0, ((theRgb >> 8) & 0xFF) / 255.0, (theRgb & 0xFF) / 255.0};
}
// Blends each channel linearly: t 0 yields a and t 1 yields b. t is not clamped, so values outside
// 0..1 go past either colour.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// No clamping: a k above 1 can push channels past 1.
Rgb Scale(const Rgb& c, double k) { return {c.r * k, c.g * k, c.b * k}; }

// Stop i sits at i / theCount and takes theEven when i is even, so both ends get theEven. Example:
// theCount 4 gives stops at 0, 0.25, 0.5, 0.75 and 1, coloured even, odd, even, odd, even, each at
// the default alpha 1.
std::vector<Stop> Bands(int theCount, const Rgb& theEven, const Rgb& theOdd) {
  std::vector<Stop> aStops;
  for (int i = 0; i <= theCount; ++i)
    aStops.push_back({static_cast<double>(i) / theCount, i % 2 ? theOdd : theEven});
  return aStops;
}

namespace {

// A value outside the enum falls through to an empty path.
const char* FaceFile(Face theFace) {
  switch (theFace) {
    case Face::Serif:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    case Face::SerifBold:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
    case Face::SerifItalic:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf";
    case Face::SerifCondensedBold:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed-Bold.ttf";
    case Face::Sans:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case Face::SansBold:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  }
  return "";
}

// Faces live as long as the program: Cairo keeps them in its own caches.
cairo_font_face_t* FontFace(Face theFace) {
  // One FreeType library serves all faces. It is created by the first call that misses the cache.
  static FT_Library sLibrary = nullptr;
  // Only faces that loaded are stored, so a face that failed is tried again on the next request.
  static std::map<Face, cairo_font_face_t*> sFaces;
  auto anIt = sFaces.find(theFace);
  if (anIt != sFaces.end()) return anIt->second;
  // If the library fails to start, the call returns nullptr and nothing is cached.
  if (!sLibrary && FT_Init_FreeType(&sLibrary) != 0) return nullptr;
  FT_Face aFace = nullptr;
  // Loads face index 0 of the file. On failure the call returns nullptr, and SetFont then leaves
  // the context's current face in place.
  if (FT_New_Face(sLibrary, FaceFile(theFace), 0, &aFace) != 0) return nullptr;
  // Every later request for this Face returns this Cairo face, made with no extra load flags.
  cairo_font_face_t* aCairoFace = cairo_ft_font_face_create_for_ft_face(aFace, 0);
  sFaces[theFace] = aCairoFace;
  return aCairoFace;
}

// Every text method calls this, so the font of the last call stays set on the context.
void SetFont(cairo_t* cr, Face theFace, double theSize) {
  cairo_font_face_t* aFace = FontFace(theFace);
  if (aFace) cairo_set_font_face(cr, aFace);
  cairo_set_font_size(cr, theSize);
  cairo_font_options_t* anOptions = cairo_font_options_create();
  // Hinting is off for outlines and metrics, so advances are not snapped to pixels. Widths from
  // TextWidth therefore scale linearly with size and agree with what Text draws.
  cairo_font_options_set_hint_style(anOptions, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(anOptions, CAIRO_HINT_METRICS_OFF);
  // Grey antialiasing keeps subpixel colour fringes out of the baked pixels.
  cairo_font_options_set_antialias(anOptions, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, anOptions);
  cairo_font_options_destroy(anOptions);
}

// Box-blurs each row in place with a running sum per byte lane. The window is 2r+1 pixels wide,
// the clamp repeats the edge pixel, and each output is the window sum divided with rounding. Alpha
// gets the same treatment as colour, so premultiplied input stays premultiplied.
void BoxBlurRows(std::vector<uint32_t>& thePixels, int w, int h, int r) {
  std::vector<uint32_t> aRow(w);
  const int aSpan = 2 * r + 1;
  for (int y = 0; y < h; ++y) {
    uint32_t* p = &thePixels[static_cast<size_t>(y) * w];
    // The row is copied first because outputs overwrite p while later sums still need the original
    // values.
    std::copy(p, p + w, aRow.begin());
    int s[4] = {0, 0, 0, 0};
    auto Add = [&](int x, int k) {
      const uint32_t v = aRow[std::clamp(x, 0, w - 1)];
      for (int c = 0; c < 4; ++c) s[c] += k * static_cast<int>((v >> (8 * c)) & 0xFF);
    };
    // Primes the window for x 0 with pixels -r..r; the negative positions read pixel 0.
    for (int x = -r; x <= r; ++x) Add(x, 1);
    for (int x = 0; x < w; ++x) {
      uint32_t v = 0;
      // Rounded division. Example: with r 3 the span is 7, so a lane sum of 10 gives (10 + 3) / 7
      // = 1.
      for (int c = 0; c < 4; ++c) v |= static_cast<uint32_t>((s[c] + aSpan / 2) / aSpan) << (8 * c);
      p[x] = v;
      // Slides the window one step: the pixel at x + r + 1 enters and the one at x - r leaves,
      // both clamped at the edges.
      Add(x + r + 1, 1);
      Add(x - r, -1);
    }
  }
}

// Turns a w by h image into h by w, so the row blur can run down the columns.
std::vector<uint32_t> Transposed(const std::vector<uint32_t>& thePixels, int w, int h) {
  std::vector<uint32_t> anOut(thePixels.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) anOut[static_cast<size_t>(x) * h + y] = thePixels[static_cast<size_t>(y) * w + x];
  return anOut;
}

}  // namespace

// Cairo starts the surface fully transparent.
Canvas::Canvas(int theWidth, int theHeight)
    : mWidth(theWidth),
      mHeight(theHeight),
      mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, theWidth, theHeight)),
      mCr(cairo_create(mSurface)) {
  // Sets antialiasing for shapes; text uses the options that SetFont sets.
  cairo_set_antialias(mCr, CAIRO_ANTIALIAS_GOOD);
}

// The context goes first, then the surface. Copying is deleted, so no pair is destroyed twice.
Canvas::~Canvas() {
  cairo_destroy(mCr);
  cairo_surface_destroy(mSurface);
}

// Returns straight-alpha pixels as w*h entries in row order, without the stride padding.
std::vector<uint32_t> Canvas::Pixels() const {
  // Flushing makes pending Cairo drawing visible in the raw data before it is read.
  cairo_surface_flush(mSurface);
  const unsigned char* aData = cairo_image_surface_get_data(mSurface);
  const int aStride = cairo_image_surface_get_stride(mSurface);
  std::vector<uint32_t> anOut(static_cast<size_t>(mWidth) * mHeight);
  for (int y = 0; y < mHeight; ++y) {
    const uint32_t* aRow = reinterpret_cast<const uint32_t*>(aData + static_cast<size_t>(y) * aStride);
    for (int x = 0; x < mWidth; ++x) {
      const uint32_t p = aRow[x];
      const uint32_t a = p >> 24;
      uint32_t v = 0;
      // Opaque pixels need no conversion, and fully transparent ones stay 0.
      if (a == 255) {
        v = p;
      } else if (a != 0) {
        // Un-premultiplies with rounding, capped at 255. Example: alpha 128 and a stored channel
        // of 64 give (64*255 + 64) / 128 = 128.
        auto Un = [&](int s) { return std::min<uint32_t>(255, (((p >> s) & 0xFF) * 255 + a / 2) / a) << s; };
        v = a << 24 | Un(16) | Un(8) | Un(0);
      }
      anOut[static_cast<size_t>(y) * mWidth + x] = v;
    }
  }
  return anOut;
}

// thePixels must hold at least w*h straight-alpha entries, in the order Pixels returns.
void Canvas::SetPixels(const std::vector<uint32_t>& thePixels) {
  cairo_surface_flush(mSurface);
  unsigned char* aData = cairo_image_surface_get_data(mSurface);
  const int aStride = cairo_image_surface_get_stride(mSurface);
  for (int y = 0; y < mHeight; ++y) {
    uint32_t* aRow = reinterpret_cast<uint32_t*>(aData + static_cast<size_t>(y) * aStride);
    for (int x = 0; x < mWidth; ++x) {
      const uint32_t p = thePixels[static_cast<size_t>(y) * mWidth + x];
      const uint32_t a = p >> 24;
      // Premultiplies with rounding. Example: channel 200 at alpha 128 becomes (200*128 + 127) /
      // 255 = 100. Alpha 0 makes every channel 0.
      auto Pre = [&](int s) { return ((((p >> s) & 0xFF) * a + 127) / 255) << s; };
      aRow[x] = a << 24 | Pre(16) | Pre(8) | Pre(0);
    }
  }
  // Tells Cairo the memory changed outside its own drawing calls.
  cairo_surface_mark_dirty(mSurface);
}

// Fills and consumes the current path. The solid colour stays as the source afterwards.
void Canvas::Fill(const Rgb& c, double a) const {
  Color(c, a);
  cairo_fill(mCr);
}

namespace {
// Sets thePattern, with theStops added, as the source; the context keeps it from then on.
void SetGradient(cairo_t* cr, cairo_pattern_t* thePattern, const std::vector<Stop>& theStops) {
  for (const Stop& s : theStops)
    cairo_pattern_add_color_stop_rgba(thePattern, s.mAt, s.mColour.r, s.mColour.g, s.mColour.b, s.mAlpha);
  cairo_set_source(cr, thePattern);
  // Drops this function's reference; the context took its own in cairo_set_source.
  cairo_pattern_destroy(thePattern);
}
}  // namespace

void Canvas::LinearGradient(double x0, double y0, double x1, double y1,
                            const std::vector<Stop>& theStops) const {
  SetGradient(mCr, cairo_pattern_create_linear(x0, y0, x1, y1), theStops);
}

void Canvas::RadialGradient(double x0, double y0, double r0, double x1, double y1, double r1,
                            const std::vector<Stop>& theStops) const {
  SetGradient(mCr, cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1), theStops);
}

// Both ends share x 0, so the colour changes only along y.
void Canvas::LinearV(double y0, double y1, const Rgb& c0, const Rgb& c1, double a0, double a1) const {
  LinearGradient(0, y0, 0, y1, {{0, c0, a0}, {1, c1, a1}});
}

// The middle stop at 0.45 is weighted toward a1. Example: a0 1 and a1 0 give alpha 1 at the
// centre, 0.45 at 0.45 r and 0 at the edge. A straight ramp would give 0.55 at 0.45 r.
void Canvas::Radial(double x, double y, double r, const Rgb& c, double a0, double a1) const {
  RadialGradient(x, y, 0, x, y, r, {{0, c, a0}, {0.45, c, a0 * 0.45 + a1 * 0.55}, {1, c, a1}});
}

// The fill is clipped to radius r, where the fade has reached zero.
void Canvas::Glow(double x, double y, double r, const Rgb& c, double a) const {
  Radial(x, y, r, c, a, 0.0);
  cairo_arc(mCr, x, y, r, 0, 2 * M_PI);
  cairo_fill(mCr);
}

// Builds the unit circle under translate and scale, then restores. The path keeps its shape, but a
// later stroke is not stretched by the scale. new_sub_path keeps the arc from joining an earlier
// point. Only the path is made.
void Canvas::Ellipse(double x, double y, double rx, double ry) const {
  cairo_save(mCr);
  cairo_translate(mCr, x, y);
  cairo_scale(mCr, rx, ry);
  cairo_new_sub_path(mCr);
  cairo_arc(mCr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(mCr);
}

// Adds a closed path that starts at the top-right corner and runs clockwise in Cairo's y-down
// space.
void Canvas::RoundRect(double x, double y, double w, double h, double r) const {
  // Keeps the corners from overlapping. Example: w 40, h 20 and r 15 clamp r to 10, so the short
  // sides become half circles.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(mCr);
  cairo_arc(mCr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(mCr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(mCr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(mCr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(mCr);
}

// A negative theW or theH reaches the right or bottom edge. The generator draws one value per
// visited pixel in row order, so the same seed and rectangle always give the same grain.
void Canvas::Noise(uint32_t theSeed, double theAmount, int theX, int theY, int theW, int theH) {
  if (theW < 0) theW = mWidth - theX;
  if (theH < 0) theH = mHeight - theY;
  cairo_surface_flush(mSurface);
  unsigned char* aData = cairo_image_surface_get_data(mSurface);
  const int aStride = cairo_image_surface_get_stride(mSurface);
  Random aRandom(theSeed);
  // Example: theAmount 0.05 gives 12, so raw grain spans -12..12 before the alpha scaling.
  const int aAmp = static_cast<int>(theAmount * 255);
  for (int y = std::max(0, theY); y < std::min(mHeight, theY + theH); ++y) {
    uint32_t* aRow = reinterpret_cast<uint32_t*>(aData + static_cast<size_t>(y) * aStride);
    for (int x = std::max(0, theX); x < std::min(mWidth, theX + theW); ++x) {
      const uint32_t p = aRow[x];
      const int a = static_cast<int>(p >> 24);
      // Grain scaled by coverage keeps premultiplied values valid.
      const int n = (static_cast<int>(aRandom.Next() % (2 * aAmp + 1)) - aAmp) * a / 255;
      // Alpha is kept. Only the three colour lanes get grain, each clamped to 0..alpha.
      uint32_t v = p & 0xFF000000;
      for (int s = 0; s <= 16; s += 8) v |= static_cast<uint32_t>(std::clamp(static_cast<int>((p >> s) & 0xFF) + n, 0, a)) << s;
      aRow[x] = v;
    }
  }
  cairo_surface_mark_dirty(mSurface);
}

// Blurs the premultiplied data with three box passes along rows, then three along columns. A
// radius below 1 does nothing.
void Canvas::Blur(int theRadius) {
  if (theRadius < 1) return;
  cairo_surface_flush(mSurface);
  unsigned char* aData = cairo_image_surface_get_data(mSurface);
  const int aStride = cairo_image_surface_get_stride(mSurface);
  std::vector<uint32_t> aPixels(static_cast<size_t>(mWidth) * mHeight);
  for (int y = 0; y < mHeight; ++y)
    std::copy_n(reinterpret_cast<uint32_t*>(aData + static_cast<size_t>(y) * aStride), mWidth,
                &aPixels[static_cast<size_t>(y) * mWidth]);
  // Example: theRadius 6 gives r 3, a 7-pixel box used three times each way; theRadius 1 still
  // gets r 1.
  const int r = std::max(1, theRadius / 2);
  for (int i = 0; i < 3; ++i) BoxBlurRows(aPixels, mWidth, mHeight, r);
  // Transposing lets the row blur handle the columns; the second transpose restores the layout.
  std::vector<uint32_t> aT = Transposed(aPixels, mWidth, mHeight);
  for (int i = 0; i < 3; ++i) BoxBlurRows(aT, mHeight, mWidth, r);
  aPixels = Transposed(aT, mHeight, mWidth);
  for (int y = 0; y < mHeight; ++y)
    std::copy_n(&aPixels[static_cast<size_t>(y) * mWidth], mWidth,
                reinterpret_cast<uint32_t*>(aData + static_cast<size_t>(y) * aStride));
  cairo_surface_mark_dirty(mSurface);
}

// Paints black over the whole surface. It is clear inside 0.55 of the shorter half side and
// reaches theStrength at the corner distance. Example: 800 by 600 gives centre (400, 300), inner
// radius 165 and outer radius 500.
void Canvas::Vignette(double theStrength) {
  const double cx = mWidth / 2.0, cy = mHeight / 2.0;
  RadialGradient(cx, cy, std::min(cx, cy) * 0.55, cx, cy, std::hypot(cx, cy),
                 {{0, {0, 0, 0}, 0}, {1, {0, 0, 0}, theStrength}});
  cairo_paint(mCr);
}

// Returns the pen advance, not the ink width, and leaves this font set.
double Canvas::TextWidth(const std::string& theText, Face theFace, double theSize) const {
  SetFont(mCr, theFace, theSize);
  cairo_text_extents_t e;
  cairo_text_extents(mCr, theText.c_str(), &e);
  return e.x_advance;
}

void Canvas::TextInk(const std::string& theText, Face theFace, double theSize, double* theAbove,
                     double* theBelow) const {
  SetFont(mCr, theFace, theSize);
  cairo_text_extents_t e;
  // Cairo's y_bearing is negative for ink above the baseline. Example: y_bearing -14 with height
  // 18 gives 14 above and 4 below.
  cairo_text_extents(mCr, theText.c_str(), &e);
  *theAbove = -e.y_bearing;
  *theBelow = e.y_bearing + e.height;
}

void Canvas::Text(const std::string& theText, double theX, double theY, Face theFace, double theSize, const Rgb& c,
                  double a, bool theCentred) const {
  SetFont(mCr, theFace, theSize);
  // Centring moves theX left by half the advance width.
  if (theCentred) theX -= TextWidth(theText, theFace, theSize) / 2;
  cairo_move_to(mCr, theX, theY);
  Color(c, a);
  cairo_show_text(mCr, theText.c_str());
  // Clears the current point that show_text leaves at the end of the text, so the next path does
  // not start there.
  cairo_new_path(mCr);
}

// Draws three passes, each over the last. First a shadow 1.5 down-right in 75% black, then a rim
// 0.6 up-left mixed 60% toward white at half alpha, then the text itself.
void Canvas::EngravedText(const std::string& theText, double theX, double theY, Face theFace, double theSize,
                          const Rgb& c, bool theCentred) const {
  Text(theText, theX + 1.5, theY + 1.5, theFace, theSize, Hex(0x000000), 0.75, theCentred);
  Text(theText, theX - 0.6, theY - 0.6, theFace, theSize, Mix(c, Hex(0xFFFFFF), 0.6), 0.5, theCentred);
  Text(theText, theX, theY, theFace, theSize, c, 1.0, theCentred);
}

// The translate and scale apply to the source too, so theOther's (0, 0) lands at (x, y). Save and
// restore keep the transform and source from leaking.
void Canvas::Paste(const Canvas& theOther, double x, double y, double theScale, double theAlpha) const {
  cairo_save(mCr);
  cairo_translate(mCr, x, y);
  cairo_scale(mCr, theScale, theScale);
  cairo_set_source_surface(mCr, theOther.Surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(mCr), CAIRO_FILTER_GOOD);
  // Outside theOther's extent the surface pattern is transparent, so only that area changes,
  // blended by theAlpha.
  cairo_paint_with_alpha(mCr, theAlpha);
  cairo_restore(mCr);
}

}  // namespace GameAssets
