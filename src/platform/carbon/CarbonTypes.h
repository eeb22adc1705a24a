// The small set of Carbon types and result codes the framework uses, shaped as it expects them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/coreservices/MacTypes.h"

typedef unsigned char Boolean;
typedef uint32_t UInt32;
typedef int32_t SInt32;
typedef uint16_t UInt16;
typedef int16_t SInt16;
typedef uint16_t UniChar;  // a UTF-16 unit
typedef size_t ByteCount;
// EventTime, EventTimeout and EventTimerInterval count seconds: kEventDurationSecond is 1.0 and a
// millisecond is 0.001.
typedef double EventTime;
typedef double EventTimeout;
typedef double EventTimerInterval;
typedef intptr_t SRefCon;

// 'KWMR' and friends.
constexpr OSType MakeOSType(const char (&theCode)[5]) { return MakeFourCharCode(theCode); }

// Fields run vertical first, so a brace initializer takes the row before the column: Point{30,
// 100} is v 30, h 100.
struct Point {
  int16_t v;
  int16_t h;
};

// Brace order is top, left, bottom, right, and a width is right minus left.
struct Rect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};

struct HIPoint {
  float x;
  float y;
};

struct ProcessSerialNumber {
  UInt32 highLongOfPSN;
  UInt32 lowLongOfPSN;
};

// Every failure code here is negative; only noErr is zero.
enum : OSStatus {
  noErr = 0,
  paramErr = -50,
  memFullErr = -108,
  noScrapErr = -100,
  noTypeErr = -102,
  errAEEventNotHandled = -1708,
  eventParameterNotFoundErr = -9870,
  eventNotHandledErr = -9874,
  eventLoopTimedOutErr = -9875,
  errWindowPropertyNotFound = -5604,
  errInvalidWindowRef = -5600,
};

constexpr EventTimeout kEventDurationNoWait = 0.0;
// Forever is the one negative duration here, set apart from NoWait's 0.0 and from any real
// interval.
constexpr EventTimeout kEventDurationForever = -1.0;
constexpr EventTime kEventDurationSecond = 1.0;
constexpr EventTime kEventDurationMillisecond = 0.001;
