#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>

#include "graphics/AtomicPoint.h"

using Tesk::AtomicPoint;
using Tesk::TPoint;

TEST(AtomicPoint, LoadsThePointStoredWhole) {
  const TPoint<int> kPoints[] = {
      TPoint<int>(0, 0),
      TPoint<int>(799, 599),
      TPoint<int>(-1, 5),  // a negative x does not spill into y
      TPoint<int>(5, -1),
      TPoint<int>(INT_MIN, INT_MAX),
      TPoint<int>(INT_MAX, INT_MIN),
  };
  AtomicPoint aPoint;
  EXPECT_EQ(aPoint.Load(), TPoint<int>(0, 0));
  for (const TPoint<int>& p : kPoints) {
    SCOPED_TRACE(std::to_string(p.mX) + "," + std::to_string(p.mY));
    aPoint = p;
    EXPECT_EQ(aPoint.Load(), p);
    EXPECT_EQ(static_cast<TPoint<int>>(aPoint), p);
    EXPECT_EQ(AtomicPoint(p).Load(), p);
  }
}

// Another thread never sees the x of one store with the y of another.
TEST(AtomicPoint, AnotherThreadLoadsXAndYOfOneStore) {
  constexpr int k_Stores = 100000;
  AtomicPoint aPoint(TPoint<int>(0, 0));
  std::atomic<bool> isReading{false};
  // The stores begin once the loads have: a writer done before the reader starts shows nothing.
  std::thread aWriter([&] {
    while (!isReading) std::this_thread::yield();
    for (int i = 1; i <= k_Stores; ++i) aPoint = TPoint<int>(i, -i);
  });
  int aTorn = 0;
  isReading = true;
  for (TPoint<int> p = aPoint; p.mX < k_Stores; p = aPoint) aTorn += p.mY != -p.mX;
  aWriter.join();
  EXPECT_EQ(aTorn, 0);
}
