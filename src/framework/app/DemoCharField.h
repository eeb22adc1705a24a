// The field of the demo's character command (DEMO_KEY_CHAR): a wide bit, then the character in 8
// bits, or, wide, in 16 bits as UTF-16: a character past U+FFFF is its high surrogate, then its low
// one in 16 more. Recorders before the wide form wrote every character in 8 bits; those read as
// they always did.
#pragma once

#include <cstdint>

#include "core/Buffer.h"

namespace Tesk {

// Writes theChar in the narrowest form that holds it; a value that is not a Unicode scalar value
// as U+FFFD.
void WriteDemoChar(Buffer& theStream, uint32_t theChar);

enum class DemoCharRead {
  kRead,
  kCutShort,  // the stream ends inside the field
  kUnknown,   // a surrogate out of place: nothing the recorder writes
};

// Reads the field at the stream's read position into *outChar.
DemoCharRead ReadDemoChar(const Buffer& theStream, uint32_t* outChar);

}  // namespace Tesk
