// UTF-16, the Unicode text that keyboard events carry (kEventParamKeyUnicodes): a character
// past U+FFFF is a high surrogate followed by a low one.
#pragma once

#include <cstddef>
#include <cstdint>

inline bool IsHighSurrogate(uint32_t theUnit) { return theUnit >= 0xD800 && theUnit <= 0xDBFF; }
inline bool IsLowSurrogate(uint32_t theUnit) { return theUnit >= 0xDC00 && theUnit <= 0xDFFF; }

// theChar as one or two units into theUnits, which has room for two; how many it took. A value
// that is not a Unicode scalar value is written as U+FFFD.
size_t PutUtf16(uint32_t theChar, uint16_t* theUnits);
// The character at *thePos of theUnits[0, theCount), *thePos < theCount; *thePos moves past it.
// A surrogate without its partner reads as U+FFFD on its own.
uint32_t NextUtf16Char(const uint16_t* theUnits, size_t theCount, size_t* thePos);
