/*
 * Round-trips images through the library's PNG, JPEG, TGA and GIF readers. Each test writes a file
 * with test-side writers or byte builders, reads it back with ImageLib and compares the 32-bit
 * pixels with what the format can keep. Lossless formats must match exactly after a per-format
 * mapping, such as opaque alpha where the format has none or a grey taken from green for grey PNG.
 * JPEG is held to a per-channel tolerance. Indexed TGA keeps its palette and indices instead of
 * pixels, and the PNG writer is also tried on a missing folder and on a full disk.
 */
#include <cstdlib>
#include <filesystem>

#include "ImageLibFixture.h"
#include "ImageWriters.h"
#include "support/FullDisk.h"
#include "support/TestTemp.h"

using namespace TeskTools;

namespace {

class ImageReadersTest : public ImageLibFixture {};

// Expected read-back for the grey PNG kinds: the green byte fills all three channels with full
// alpha, so 0x12345678 gives 0xFF565656.
uint32_t Grey(uint32_t p) {
  const uint32_t g = (p >> 8) & 0xFF;
  return 0xFF000000 | g << 16 | g << 8 | g;
}

TEST_F(ImageReadersTest, PngRoundTripsEveryKind) {
  const int w = 19, h = 13;
  const std::vector<uint32_t> aPixels = Pattern(w, h);
  // Few colours for the palette kind, some of them translucent.
  std::vector<uint32_t> aPaletted(aPixels.size());
  // Alpha cycles through 0, 0x40, 0x80 and 0xC0 and the colour through seven multiples of
  // 0x102030, so at most 28 distinct values occur; i = 5 gives 0x4050A0F0.
  for (size_t i = 0; i < aPixels.size(); ++i) aPaletted[i] = 0x40000000u * (i % 4) + 0x00102030u * (i % 7);
  struct Case {
    const char* mName;
    PngOptions mOptions;
    const std::vector<uint32_t>* mInput;
    // Captureless lambdas convert to this plain function pointer; the rgb kinds force alpha to
    // 0xFF, and grey alpha keeps the input alpha with Grey's colour.
    uint32_t (*mExpect)(uint32_t);
  } k_Cases[] = {
      {"rgba", {PngKind::Rgba, false, false}, &aPixels, [](uint32_t p) { return p; }},
      {"rgba interlaced", {PngKind::Rgba, true, false}, &aPixels, [](uint32_t p) { return p; }},
      {"rgba 16-bit", {PngKind::Rgba, false, true}, &aPixels, [](uint32_t p) { return p; }},
      {"rgb", {PngKind::Rgb, false, false}, &aPixels, [](uint32_t p) { return p | 0xFF000000; }},
      {"rgb 16-bit interlaced",
       {PngKind::Rgb, true, true},
       &aPixels,
       [](uint32_t p) { return p | 0xFF000000; }},
      {"grey", {PngKind::Grey, false, false}, &aPixels, Grey},
      {"grey alpha",
       {PngKind::GreyAlpha, false, false},
       &aPixels,
       [](uint32_t p) { return (Grey(p) & 0xFFFFFF) | (p & 0xFF000000); }},
      {"palette with transparency",
       {PngKind::Palette, false, false},
       &aPaletted,
       [](uint32_t p) { return p; }},
      {"palette interlaced", {PngKind::Palette, true, false}, &aPaletted, [](uint32_t p) { return p; }},
  };
  for (const Case& aCase : k_Cases) {
    SCOPED_TRACE(aCase.mName);
    // Every case overwrites the same a.png before reading it.
    ASSERT_TRUE(WritePngFile(Path("a.png"), w, h, aCase.mInput->data(), aCase.mOptions));
    ImagePtr anImage(ImageLib::GetPNGImage(Path("a.png")));
    ASSERT_TRUE(anImage);
    // Every PNG kind, paletted and grey included, must come back as a 32-bit image.
    EXPECT_EQ(anImage->GetBitCount(), 32);
    ASSERT_EQ(anImage->GetWidth(), w);
    ASSERT_EQ(anImage->GetHeight(), h);
    std::vector<uint32_t> anExpected(aCase.mInput->size());
    for (size_t i = 0; i < anExpected.size(); ++i) anExpected[i] = aCase.mExpect((*aCase.mInput)[i]);
    EXPECT_EQ(Pixels(*anImage), anExpected);
  }
}

TEST_F(ImageReadersTest, WritePngImageReadsBackTheSamePixels) {
  ImageLib::Image anImage;
  anImage.mWidth = 7;
  anImage.mHeight = 5;
  std::vector<uint32_t> aPixels = Pattern(7, 5);
  anImage.mBits = new uint32_t[aPixels.size()];
  std::copy(aPixels.begin(), aPixels.end(), anImage.mBits);
  ASSERT_TRUE(ImageLib::WritePNGImage(Path("shot.png"), &anImage));
  ImagePtr aBack(ImageLib::GetPNGImage(Path("shot.png")));
  ASSERT_TRUE(aBack);
  EXPECT_EQ(Pixels(*aBack), aPixels);
  // Writing into a folder that does not exist must fail.
  EXPECT_FALSE(ImageLib::WritePNGImage(Path("missing-dir/shot.png"), &anImage));

  // A disk with no room: the write fails and leaves no file that looks like a picture.
  const std::string aFull = TeskTest::MakeTempDir("png-full-disk");
  TeskTest::FullDisk aDisk(aFull);
  // Way() is printed with each check so a failure shows how the disk was filled.
  ASSERT_TRUE(aDisk.Fill()) << aDisk.Way();
  EXPECT_FALSE(ImageLib::WritePNGImage(aFull + "/shot.png", &anImage)) << aDisk.Way();
  aDisk.Free();
  // Checked after Free: the failed write must not have left a file behind even once space is back.
  EXPECT_FALSE(std::filesystem::exists(aFull + "/shot.png")) << aDisk.Way();
}

TEST_F(ImageReadersTest, JpegRoundTripsWithinTolerance) {
  const int w = 32, h = 24;
  std::vector<uint32_t> aPixels(static_cast<size_t>(w) * h);
  // Smooth gradients survive the lossy coding closely.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) aPixels[y * w + x] = 0x12000000u | (x * 8) << 16 | (y * 10) << 8 | 128;
  ASSERT_TRUE(WriteJpegFile(Path("a.jpg"), w, h, aPixels.data(), 95));
  ImagePtr anImage(ImageLib::GetJPEGImage(Path("a.jpg")));
  ASSERT_TRUE(anImage);
  ASSERT_EQ(anImage->GetWidth(), w);
  ASSERT_EQ(anImage->GetHeight(), h);
  int aWorst = 0;
  for (size_t i = 0; i < aPixels.size(); ++i) {
    const uint32_t p = anImage->mBits[i];
    // The input alpha of 0x12 is lost; every decoded pixel must be opaque.
    EXPECT_EQ(p >> 24, 0xFFu);
    // Keeps the largest per-channel error over blue, green and red; a drift of 8 out of 255 is
    // allowed.
    for (int aShift : {0, 8, 16})
      aWorst = std::max(aWorst, std::abs(static_cast<int>((p >> aShift) & 0xFF) -
                                         static_cast<int>((aPixels[i] >> aShift) & 0xFF)));
  }
  EXPECT_LE(aWorst, 8);
}

TEST_F(ImageReadersTest, GreyJpegOf128IsOpaqueGrey) {
  // A flat mid-grey 8 × 8 image, a single JPEG block, must decode exactly, alpha included.
  std::vector<uint32_t> aPixels(64, 0xFF808080);
  ASSERT_TRUE(WriteJpegFile(Path("g.jpg"), 8, 8, aPixels.data(), 100, true));
  ImagePtr anImage(ImageLib::GetJPEGImage(Path("g.jpg")));
  ASSERT_TRUE(anImage);
  EXPECT_EQ(Pixels(*anImage), aPixels);
}

TEST_F(ImageReadersTest, TgaBothOrientationsAnd24BitDecodeTheSame) {
  const int w = 9, h = 6;
  const std::vector<uint32_t> aPixels = Pattern(w, h);
  struct Case {
    const char* mName;
    bool mTopDown;
    int mBits;
  } k_Cases[] = {{"bottom-up", false, 32}, {"top-down", true, 32}, {"24-bit", false, 24}};
  for (const Case& aCase : k_Cases) {
    SCOPED_TRACE(aCase.mName);
    // TgaBytes builds the file in memory; both row orders and the 24-bit form must give the same
    // pixel vector.
    ASSERT_TRUE(WriteBytes(Path("a.tga"), TgaBytes(w, h, aPixels.data(), aCase.mTopDown, aCase.mBits)));
    ImagePtr anImage(ImageLib::GetTGAImage(Path("a.tga")));
    ASSERT_TRUE(anImage);
    std::vector<uint32_t> anExpected = aPixels;
    // A 24-bit TGA has no alpha, so the expected pixels are made opaque.
    if (aCase.mBits == 24)
      for (uint32_t& p : anExpected) p |= 0xFF000000;
    EXPECT_EQ(Pixels(*anImage), anExpected);
  }
}

TEST_F(ImageReadersTest, EightBitTgaKeepsPaletteAndIndices) {
  const int w = 5, h = 3;
  const std::vector<uint32_t> aPalette = {0x80FF0000, 0xFF00FF00, 0x000000FF};
  // Fifteen indices, one per pixel of the 5 × 3 image, use all three palette entries.
  const std::vector<uint8_t> anIndices = {0, 1, 2, 1, 0, 2, 2, 1, 0, 0, 1, 1, 2, 2, 0};
  for (int aDepth : {24, 32}) {
    for (bool aTopDown : {false, true}) {
      SCOPED_TRACE(testing::Message() << aDepth << (aTopDown ? " top-down" : " bottom-up"));
      ASSERT_TRUE(WriteBytes(Path("p.tga"), TgaBytes8(w, h, anIndices.data(), aPalette, aTopDown, aDepth)));
      ImagePtr anImage(ImageLib::GetTGAImage(Path("p.tga")));
      ASSERT_TRUE(anImage);
      // An 8-bit TGA stays indexed: no 32-bit bits are made, and the indices and palette are kept
      // instead.
      EXPECT_EQ(anImage->GetBitCount(), 8);
      EXPECT_EQ(anImage->GetBits(), nullptr);
      EXPECT_EQ(std::vector<uint8_t>(anImage->mIndexList, anImage->mIndexList + w * h), anIndices);
      for (size_t i = 0; i < aPalette.size(); ++i)
        EXPECT_EQ(anImage->mPal[i], aDepth == 24 ? aPalette[i] | 0xFF000000 : aPalette[i]);
      // Entries past the map are there, black, so any index is safe.
      EXPECT_EQ(anImage->mPal[255], 0u);
    }
  }
}

TEST_F(ImageReadersTest, GifRoundTripsOpaqueTransparentAndInterlaced) {
  const int w = 23, h = 17;
  std::vector<uint32_t> aPalette;
  // Sixteen opaque colours, entry i being i × 0x0F0B07.
  for (int i = 0; i < 16; ++i) aPalette.push_back(0xFF000000u | i * 0x0F0B07u);
  std::vector<uint8_t> anIndices(w * h);
  for (size_t i = 0; i < anIndices.size(); ++i) anIndices[i] = static_cast<uint8_t>((i * 7 / 5) % 16);
  // -1 writes no transparent index; with 3, every pixel of index 3 must read back as 0, fully
  // transparent black.
  for (int aTransparent : {-1, 3}) {
    for (bool anInterlaced : {false, true}) {
      SCOPED_TRACE(testing::Message() << "transparent " << aTransparent << " interlaced " << anInterlaced);
      ASSERT_TRUE(
          WriteBytes(Path("a.gif"), GifBytes(w, h, anIndices.data(), aPalette, aTransparent, anInterlaced)));
      ImagePtr anImage(ImageLib::GetGIFImage(Path("a.gif")));
      ASSERT_TRUE(anImage);
      std::vector<uint32_t> anExpected;
      for (uint8_t i : anIndices) anExpected.push_back(i == aTransparent ? 0u : aPalette[i]);
      EXPECT_EQ(Pixels(*anImage), anExpected);
    }
  }
}

TEST_F(ImageReadersTest, LargeGifWhoseCodeTableFillsAndClears) {
  const int w = 300, h = 280;
  std::vector<uint32_t> aPalette;
  for (int i = 0; i < 256; ++i) aPalette.push_back(0xFF000000u | static_cast<uint32_t>(i) * 0x010203u);
  std::vector<uint8_t> anIndices(w * h);
  // A fixed-seed linear congruential generator gives the same 84000 near-random indices on each
  // run; such data yields many distinct sequences, so GIF's LZW table, capped at 4096 codes, fills
  // long before the end.
  uint32_t aSeed = 12345;
  for (uint8_t& i : anIndices) {
    aSeed = aSeed * 1103515245u + 12345u;
    // Bits 16 to 23 of the state become the index, because the low bits of this kind of generator
    // repeat quickly.
    i = static_cast<uint8_t>(aSeed >> 16);
  }
  for (bool anInterlaced : {false, true}) {
    ASSERT_TRUE(WriteBytes(Path("big.gif"), GifBytes(w, h, anIndices.data(), aPalette, -1, anInterlaced)));
    ImagePtr anImage(ImageLib::GetGIFImage(Path("big.gif")));
    ASSERT_TRUE(anImage);
    std::vector<uint32_t> anExpected;
    for (uint8_t i : anIndices) anExpected.push_back(aPalette[i]);
    EXPECT_EQ(Pixels(*anImage), anExpected);
  }
}

TEST_F(ImageReadersTest, TwoColourGif) {
  const std::vector<uint32_t> aPalette = {0xFF000000, 0xFFFFFFFF};
  const std::vector<uint8_t> anIndices = {0, 1, 1, 0, 1, 0, 0, 0, 1};
  ASSERT_TRUE(WriteBytes(Path("bw.gif"), GifBytes(3, 3, anIndices.data(), aPalette)));
  ImagePtr anImage(ImageLib::GetGIFImage(Path("bw.gif")));
  ASSERT_TRUE(anImage);
  // The two colours exercise the smallest palette, compared entry by entry through mBits.
  for (size_t i = 0; i < anIndices.size(); ++i) EXPECT_EQ(anImage->mBits[i], aPalette[anIndices[i]]);
}

TEST_F(ImageReadersTest, MissingFilesGiveNull) {
  // Each format reader gives null for a file that does not exist.
  for (auto aReader :
       {ImageLib::GetTGAImage, ImageLib::GetPNGImage, ImageLib::GetJPEGImage, ImageLib::GetGIFImage})
    EXPECT_EQ(aReader(Path("none")), nullptr);
  // The generic GetImage, with its flag set, also gives null.
  EXPECT_EQ(ImageLib::GetImage(Path("none"), true), nullptr);
}

}  // namespace
