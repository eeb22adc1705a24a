// A screenshot reads the display's draw surface into the next numbered PNG file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "framework/display/DDImageTestSupport.h"
#include "app/DemoTimeLeft.h"
#include "app/TeskAppBase.h"
#include "resources/ImageLib.h"
#include "support/FullDisk.h"
#include "support/TestTemp.h"

using namespace DDImageTest;

namespace {

class ShotApp : public Tesk::TeskAppBase {
 public:
  // Clears mDDInterface before the base destructor runs, because each test points it at a
  // TestDisplay on its own stack that the app did not create.
  ~ShotApp() override { mDDInterface = nullptr; }
};

}  // namespace

// The names taken are image1, image7 and the unnumbered imageX, so the expected file is image8:
// one past the largest number, not the first free one (image2), and names without a number are
// left out.
TEST(Screenshot, WritesTheDrawSurfaceAsTheNextNumberedPng) {
  const std::string aData = TeskTest::MakeTempDir("screenshot");
  const char* anOld = std::getenv("XDG_DATA_HOME");
  const std::string anOldValue = anOld != nullptr ? anOld : "";
  setenv("XDG_DATA_HOME", aData.c_str(), 1);
  const std::string aFolder = aData + "/_screenshots/";
  Tesk::MkDir(aFolder);
  for (const char* aName : {"image1.png", "image7.png", "imageX.png"}) {
    ASSERT_TRUE(TeskTest::WriteFile(aFolder + aName, "x"));
  }

  ShotApp anApp;
  TestDisplay aDisplay;
  DDImage aScreen(&aDisplay);
  // Bits 16 to 23 hold x * 40 and the low byte y * 80, so every pixel differs; (4, 2) gives
  // 0xFFA000A0.
  SetPixels(aScreen, 5, 3,
            [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x * 40 << 16 | y * 80); });
  ASSERT_TRUE(aScreen.GenerateDDSurface());
  DIRECTDRAWSURFACE3* aSurface = aScreen.GetSurface();
  aDisplay.mDrawSurface = aSurface;
  anApp.mDDInterface = &aDisplay;

  anApp.TakeScreenshot();

  EXPECT_EQ(aDisplay.mDrawSurface, aSurface);
  std::unique_ptr<ImageLib::Image> aShot(ImageLib::GetPNGImage(aFolder + "image8.png"));
  ASSERT_NE(aShot, nullptr);
  ASSERT_EQ(aShot->mWidth, 5);
  ASSERT_EQ(aShot->mHeight, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      // Only the low 24 bits are compared, so whatever alpha the PNG comes back with does not
      // matter.
      EXPECT_EQ(aShot->mBits[y * 5 + x] & 0xFFFFFFu, static_cast<uint32_t>(x * 40 << 16 | y * 80));
    }
  }

  // Without a draw surface nothing is written.
  aDisplay.mDrawSurface = nullptr;
  // A file written by this call would take the next number, 9; reading that file back empty is
  // taken to mean nothing was written.
  anApp.TakeScreenshot();
  EXPECT_TRUE(TeskTest::ReadFile(aFolder + "image9.png").empty());
  aDisplay.mDrawSurface = aSurface;

  // On a full disk the screenshot is not taken, and no file is left that looks like one.
  {
    Tesk::MkDir(aData + "/full/");
    // A data folder of its own with no screenshots in it, so any file this call left behind would
    // be image1.
    TeskTest::FullDisk aDisk(aData + "/full");
    setenv("XDG_DATA_HOME", (aData + "/full").c_str(), 1);
    Tesk::MkDir(aData + "/full/_screenshots/");
    ASSERT_TRUE(aDisk.Fill()) << aDisk.Way();
    anApp.TakeScreenshot();
    aDisk.Free();
    EXPECT_FALSE(std::filesystem::exists(aData + "/full/_screenshots/image1.png")) << aDisk.Way();
  }

  // Puts XDG_DATA_HOME back as it was, unset if it had been unset, so later tests in the process
  // see the same environment.
  if (anOld != nullptr) {
    setenv("XDG_DATA_HOME", anOldValue.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

TEST(DemoTimeLeft, ShowsTheRecordingsRemainingTime) {
  ShotApp anApp;
  TestDisplay aDisplay;
  anApp.mDDInterface = &aDisplay;
  anApp.mPlayingDemoBuffer = true;
  anApp.mFrameTime = 10;
  // Between the update count and the demo's length lie 372500 updates; at 10 ms each that is
  // 3725000 ms.
  anApp.mDemoLength = 372500 + 40;
  anApp.mUpdateCount = 40;  // 3725 s left: 01:02:05
  anApp.CalculateDemoTimeLeft();
  ASSERT_NE(Tesk::gDemoTimeLeftImage, nullptr);
  DDImage& anImage = *Tesk::gDemoTimeLeftImage;
  EXPECT_EQ(anImage.mWidth, 50);
  const uint32_t* aBits = anImage.GetBits();
  ASSERT_NE(aBits, nullptr);
  int aLit = 0;
  for (int i = 0; i < anImage.mWidth * anImage.mHeight; ++i) aLit += (aBits[i] & 0xFFFFFF) != 0;
  // More than 20 coloured pixels show that the time was drawn, not just an empty image made.
  EXPECT_GT(aLit, 20);
  // Within a second nothing is drawn again.
  std::vector<uint32_t> aFirst(aBits, aBits + anImage.mWidth * anImage.mHeight);
  anApp.mUpdateCount = 100000;
  anApp.CalculateDemoTimeLeft();
  aBits = anImage.GetBits();
  EXPECT_TRUE(std::equal(aFirst.begin(), aFirst.end(), aBits));
  Tesk::DeleteDemoTimeLeftImage();
  anApp.mDDInterface = nullptr;
}
