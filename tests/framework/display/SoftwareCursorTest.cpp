/*
 * Checks a cursor drawn in software by a DDInterface on a real 320 × 240 window. SetUp fills the
 * draw surface with a pattern that differs from pixel to pixel and installs a 32 × 32 cursor image
 * whose lower-left triangle is opaque. Each test places the cursor through mCursorPos plus Redraw,
 * or through SetCursorPos. It then compares the primary surface with the pattern overlaid by the
 * cursor centred at that point. The tests also check that cursor pixels never reach the draw
 * surface, that a second thread may move the cursor while the main thread presents, and that a
 * move made while mInRedraw is set is only recorded.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "DisplayTestWindow.h"
#include "display/DDInterface.h"

namespace {

using Tesk::DDInterface;

constexpr int k_W = 320, k_H = 240, k_Cursor = 32;

// Opaque pattern that changes from pixel to pixel, so any misplaced or leftover pixel shows up;
// for example Frame(10, 20) is 0xFF1E6433 (red 30, green 100, blue 0x33).
uint32_t Frame(int x, int y) {
  return 0xFF000000u | (uint32_t((x * 3) & 0xFF) << 16) | (uint32_t((y * 5) & 0xFF) << 8) | 0x33u;
}

// An arrow-ish cursor: opaque inside a diagonal, transparent elsewhere.
uint32_t CursorPixel(int x, int y) { return x <= y ? 0xFFFFFFFFu - uint32_t(x + y) : 0x00000000u; }

class SoftwareCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skips before anything is created, so TearDown must cope with a null window and an empty
    // display pointer.
    if (!DisplayTest::HasDisplay()) GTEST_SKIP() << "no display";
    CGTestSetDisplays({});
    mWindow = DisplayTest::MakeWindow(k_W, k_H);
    ASSERT_NE(mWindow, nullptr);
    mDisplay = std::make_unique<DDInterface>(nullptr);
    // Both surfaces are indexed as y * k_W + x throughout, which relies on this view size being
    // set before Init.
    mDisplay->mAppView.mWidth = k_W;
    mDisplay->mAppView.mHeight = k_H;
    ASSERT_EQ(mDisplay->Init(mWindow, true), Tesk::RESULT_OK);
    // Only the draw surface gets the pattern: Redraw is expected to carry it to the primary
    // surface with the cursor on top.
    uint32_t* aBits = mDisplay->mDrawSurface->GetMemory();
    for (int y = 0; y < k_H; ++y)
      for (int x = 0; x < k_W; ++x) aBits[y * k_W + x] = Frame(x, y);
    mCursor.Create(k_Cursor, k_Cursor);
    for (int y = 0; y < k_Cursor; ++y)
      for (int x = 0; x < k_Cursor; ++x) mCursor.GetBits()[y * k_Cursor + x] = CursorPixel(x, y);
    mCursor.BitsChanged();
    // The first call reports a new image; handing over the same image again is expected to report
    // no change.
    EXPECT_TRUE(mDisplay->SetCursorImage(&mCursor));
    EXPECT_FALSE(mDisplay->SetCursorImage(&mCursor));
  }
  void TearDown() override {
    // The display goes first because it was initialised on this window.
    mDisplay.reset();
    if (mWindow != nullptr) DisposeWindow(mWindow);
  }

  // Pixels of the primary surface that differ from the still frame with one cursor at (cx, cy).
  int Differences(int cx, int cy) {
    const uint32_t* aShown = mDisplay->mPrimarySurface->GetMemory();
    int aCount = 0;
    for (int y = 0; y < k_H; ++y) {
      for (int x = 0; x < k_W; ++x) {
        uint32_t anExpected = Frame(x, y);
        // u and v are coordinates inside the cursor image, which is centred on (cx, cy); for (100,
        // 100) the image spans 84 to 115 on both axes.
        int u = x - (cx - k_Cursor / 2), v = y - (cy - k_Cursor / 2);
        // Cursor pixels are either fully opaque or fully transparent, so an opaque one replaces
        // the frame value exactly and a transparent one must leave the frame showing.
        if (u >= 0 && v >= 0 && u < k_Cursor && v < k_Cursor && (CursorPixel(u, v) >> 24) != 0)
          anExpected = CursorPixel(u, v);
        if (aShown[y * k_W + x] != anExpected) ++aCount;
      }
    }
    return aCount;
  }

  WindowRef mWindow = nullptr;
  std::unique_ptr<DDInterface> mDisplay;
  Tesk::MemoryImage mCursor{nullptr};
};

TEST_F(SoftwareCursorTest, FrameCarriesOneCursorAndTheDrawBufferStaysClean) {
  mDisplay->mCursorPos = Tesk::TPoint<int>(100, 100);
  ASSERT_TRUE(mDisplay->Redraw(nullptr));
  EXPECT_EQ(Differences(100, 100), 0);
  // The 32 x 32 image's top-left corner sits at (84, 84).
  EXPECT_EQ(mDisplay->mPrimarySurface->GetMemory()[84 * k_W + 84], CursorPixel(0, 0));
  EXPECT_TRUE(mDisplay->mHasOldCursorArea);
  const uint32_t* aDraw = mDisplay->mDrawSurface->GetMemory();
  // Counts draw-surface pixels that no longer match the pattern, that is, cursor pixels written
  // into the draw buffer.
  int aTrails = 0;
  for (int y = 0; y < k_H; ++y)
    for (int x = 0; x < k_W; ++x)
      if (aDraw[y * k_W + x] != Frame(x, y)) ++aTrails;
  EXPECT_EQ(aTrails, 0);
}

TEST_F(SoftwareCursorTest, MovesLeaveNoTrails) {
  mDisplay->mCursorPos = Tesk::TPoint<int>(100, 100);
  ASSERT_TRUE(mDisplay->Redraw(nullptr));
  struct Move {
    int x, y;
  };
  // Small overlapping steps, a jump with no overlap, the edges and corners, and back.
  const Move kMoves[] = {{110, 100}, {115, 93},  {101, 120}, {300, 40},  {0, 0},    {5, 3},
                         {319, 239}, {250, 230}, {-10, 120}, {160, 120}, {162, 121}};
  // Each move goes through SetCursorPos alone, with no Redraw, so the primary surface must already
  // show the cursor at the new place and nothing at the old one; (-10, 120) puts the image's left
  // edge at -26, partly off-screen.
  for (const Move& m : kMoves) {
    SCOPED_TRACE(testing::Message() << m.x << "," << m.y);
    mDisplay->SetCursorPos(m.x, m.y);
    EXPECT_EQ(Differences(m.x, m.y), 0);
  }
}

TEST_F(SoftwareCursorTest, CursorThreadMovesInMemoryAndTheMainThreadPresents) {
  mDisplay->mCursorPos = Tesk::TPoint<int>(60, 60);
  ASSERT_TRUE(mDisplay->Redraw(nullptr));
  // Moves the cursor 50 times, ending at (207, 109), while the main thread keeps running frames.
  std::thread aCursorThread([&] {
    for (int i = 0; i < 50; ++i) mDisplay->SetCursorPos(60 + i * 3, 60 + i);
  });
  // Frames go on while the cursor moves, each asking first, as the main loop does, whether the
  // cursor has moved since it was drawn.
  for (int i = 0; i < 5; ++i) {
    mDisplay->CursorMovedSinceDrawn();
    mDisplay->PresentPending();
    mDisplay->Redraw(nullptr);
  }
  aCursorThread.join();
  // After the join, one more present and redraw must leave the final position on screen, nothing
  // pending and no move left unseen.
  mDisplay->PresentPending();
  mDisplay->Redraw(nullptr);
  EXPECT_EQ(Differences(60 + 49 * 3, 60 + 49), 0);
  EXPECT_FALSE(mDisplay->mPrimarySurface->IsPresentPending());
  EXPECT_FALSE(mDisplay->CursorMovedSinceDrawn());
}

TEST_F(SoftwareCursorTest, DuringRedrawOnlyThePositionIsStored) {
  mDisplay->mCursorPos = Tesk::TPoint<int>(60, 60);
  ASSERT_TRUE(mDisplay->Redraw(nullptr));
  mDisplay->mInRedraw = true;
  mDisplay->SetCursorPos(200, 150);
  EXPECT_EQ(mDisplay->mCursorPos.Load(), Tesk::TPoint<int>(200, 150));
  // The drawn position still says 60 and the screen is untouched until the next Redraw.
  EXPECT_EQ(mDisplay->mCursorDrawnX, 60);
  EXPECT_EQ(Differences(60, 60), 0);
  mDisplay->mInRedraw = false;
  ASSERT_TRUE(mDisplay->Redraw(nullptr));
  EXPECT_EQ(Differences(200, 150), 0);
}

TEST_F(SoftwareCursorTest, WithoutAnImageNothingIsDrawn) {
  // With the image cleared, Redraw keeps no saved area and a move draws nothing, so the plain
  // frame shows at (40, 40).
  mDisplay->SetCursorImage(nullptr);
  ASSERT_TRUE(mDisplay->Redraw(nullptr));
  EXPECT_FALSE(mDisplay->mHasOldCursorArea);
  mDisplay->SetCursorPos(40, 40);
  const uint32_t* aShown = mDisplay->mPrimarySurface->GetMemory();
  EXPECT_EQ(aShown[40 * k_W + 40], Frame(40, 40));
}

}  // namespace
