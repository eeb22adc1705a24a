/*
 * Converts one Unicode character to UTF-16 units, and reads one character back from them.
 */
#include "platform/coreservices/Utf16.h"

#include "platform/coreservices/Utf8.h"

size_t PutUtf16(uint32_t theChar, uint16_t* theUnits) {
  if (theChar > 0x10FFFF || IsHighSurrogate(theChar) || IsLowSurrogate(theChar)) theChar = kReplacementChar;
  if (theChar < 0x10000) {
    theUnits[0] = static_cast<uint16_t>(theChar);
    return 1;
  }
  // U+1F989 less 0x10000 is 0xF989: its top ten bits give 0xD83E and its low ten bits give 0xDD89.
  theChar -= 0x10000;
  theUnits[0] = static_cast<uint16_t>(0xD800 | (theChar >> 10));
  theUnits[1] = static_cast<uint16_t>(0xDC00 | (theChar & 0x3FF));
  return 2;
}

uint32_t NextUtf16Char(const uint16_t* theUnits, size_t theCount, size_t* thePos) {
  const uint32_t aUnit = theUnits[(*thePos)++];
  if (IsLowSurrogate(aUnit)) return kReplacementChar;
  if (!IsHighSurrogate(aUnit)) return aUnit;
  // A high surrogate with no low surrogate after it consumes only itself, so the unit that follows
  // reads on its own.
  if (*thePos == theCount || !IsLowSurrogate(theUnits[*thePos])) return kReplacementChar;
  const uint32_t aLow = theUnits[(*thePos)++];
  return 0x10000 + ((aUnit - 0xD800) << 10) + (aLow - 0xDC00);
}
