// A point that one thread stores and another loads whole: x and y always come from the same
// store. It is one 64-bit word, which every compiler here reads and writes without a lock (an
// atomic of the two-int point would call the atomic library under clang).
#pragma once

#include <atomic>
#include <cstdint>

#include "graphics/TPoint.h"

namespace Tesk {

class AtomicPoint {
 public:
  explicit AtomicPoint(const TPoint<int>& thePoint = TPoint<int>()) : mPacked(Pack(thePoint)) {}
  AtomicPoint(const AtomicPoint&) = delete;
  AtomicPoint& operator=(const AtomicPoint&) = delete;

  TPoint<int> Load() const { return Unpack(mPacked.load()); }
  void Store(const TPoint<int>& thePoint) { mPacked.store(Pack(thePoint)); }
  operator TPoint<int>() const { return Load(); }
  AtomicPoint& operator=(const TPoint<int>& thePoint) {
    Store(thePoint);
    return *this;
  }

 private:
  static uint64_t Pack(const TPoint<int>& thePoint) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(thePoint.mY)) << 32) |
           static_cast<uint32_t>(thePoint.mX);
  }
  static TPoint<int> Unpack(uint64_t theWord) {
    return TPoint<int>(static_cast<int32_t>(static_cast<uint32_t>(theWord)),
                       static_cast<int32_t>(static_cast<uint32_t>(theWord >> 32)));
  }

  static_assert(std::atomic<uint64_t>::is_always_lock_free, "a point is stored without a lock");
  std::atomic<uint64_t> mPacked;
};

}  // namespace Tesk
