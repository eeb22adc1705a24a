/*
 * Gives the classic system's clock and Gestalt calls on Linux. Time comes from a Clock installed
 * with SetCoreServicesClock, or else from one MonotonicClock. AbsoluteTime counts nanoseconds. A
 * Duration counts milliseconds when it is zero or above and microseconds when it is below zero.
 * Gestalt answers the processor rate and the kernel release, and refuses every other selector.
 */
#include "platform/coreservices/CoreServices.h"

#include <sys/utsname.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/coreservices/backend/MonotonicClock.h"

namespace {

MonotonicClock& SystemClock() {
  static MonotonicClock sClock;
  return sClock;
}

// Null means SystemClock. It is atomic so that a clock set from one thread is seen whole by
// readers on another.
std::atomic<Clock*> sClock{nullptr};

// Only the first "cpu MHz" line counts, and a missing file or line gives 0. A 2400 MHz reading is
// 2.4e9 Hz, which is past INT32_MAX, so it comes back as INT32_MAX.
int32_t ProcessorClockRate() {
  std::FILE* aFile = std::fopen("/proc/cpuinfo", "r");
  if (aFile == nullptr) return 0;
  char aLine[256];
  double aMHz = 0;
  while (std::fgets(aLine, sizeof(aLine), aFile) != nullptr) {
    if (std::strncmp(aLine, "cpu MHz", 7) == 0) {
      const char* aColon = std::strchr(aLine, ':');
      if (aColon != nullptr) aMHz = std::strtod(aColon + 1, nullptr);
      break;
    }
  }
  std::fclose(aFile);
  double aHz = aMHz * 1e6;
  // Written so that a NaN gives 0 too.
  if (!(aHz >= 0)) return 0;
  if (aHz > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(aHz);
}

// Packs the release into four-bit fields: the two decimal digits of major, then minor and patch,
// each clamped to 15. "6.5.0-generic" gives 0x0650, and "5.16.2" gives 0x05F2.
int32_t KernelVersion() {
  utsname aName;
  if (uname(&aName) != 0) return 0;
  // "major.minor.patch" and anything after; each part is held to what its digits of the answer hold.
  unsigned long aParts[3] = {};
  const char* p = aName.release;
  for (int i = 0; i < 3; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(*p))) break;
    char* anEnd = nullptr;
    aParts[i] = std::strtoul(p, &anEnd, 10);
    p = anEnd;
    // A suffix such as "-generic" ends the scan, and any part not reached stays 0.
    if (*p != '.') break;
    ++p;
  }
  const int aMajor = static_cast<int>(std::min(aParts[0], 99ul));
  const int aMinor = static_cast<int>(std::min(aParts[1], 15ul));
  const int aPatch = static_cast<int>(std::min(aParts[2], 15ul));
  return (aMajor / 10 << 12) | (aMajor % 10 << 8) | (aMinor << 4) | aPatch;
}

}  // namespace

Clock& CoreServicesClock() {
  Clock* aClock = sClock.load();
  return aClock != nullptr ? *aClock : SystemClock();
}

void SetCoreServicesClock(Clock* theClock) { sClock.store(theClock); }

AbsoluteTime UpTime() { return CoreServicesClock().Now(); }

Nanoseconds AbsoluteToNanoseconds(AbsoluteTime theTime) { return theTime; }

Nanoseconds AbsoluteDeltaToNanoseconds(AbsoluteTime theLeft, AbsoluteTime theRight) {
  return theLeft > theRight ? theLeft - theRight : 0;
}

// For example, 5,000,000 ns is 5000 µs and becomes -5000. 1e13 ns is too many microseconds for 31
// bits, so it becomes 10,000,000 ms.
Duration NanosecondsToDuration(Nanoseconds theTime) {
  const Nanoseconds aMicros = theTime / 1000;
  if (aMicros <= 0x7FFFFFFF) return -static_cast<Duration>(aMicros);
  const Nanoseconds aMillis = theTime / 1000000;
  return aMillis <= 0x7FFFFFFF ? static_cast<Duration>(aMillis) : 0x7FFFFFFF;
}

AbsoluteTime AddDurationToAbsolute(Duration theDuration, AbsoluteTime theTime) {
  if (theDuration >= 0) return theTime + static_cast<AbsoluteTime>(theDuration) * 1000000;
  const AbsoluteTime aNanos = static_cast<AbsoluteTime>(-static_cast<int64_t>(theDuration)) * 1000;
  return theTime + aNanos;
}

OSErr Gestalt(OSType theSelector, int32_t* theResponse) {
  if (theResponse == nullptr) return gestaltUndefSelectorErr;
  if (theSelector == gestaltProcClkSpeed) {
    *theResponse = ProcessorClockRate();
    return 0;
  }
  if (theSelector == gestaltSystemVersion) {
    *theResponse = KernelVersion();
    return 0;
  }
  return gestaltUndefSelectorErr;
}
