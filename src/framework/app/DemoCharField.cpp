/*
 * Writes and reads one demo character as a width bit followed by one 8-bit unit or one or two
 * 16-bit UTF-16 units. ReadDemoChar checks the bits left before every read, so a stream that ends
 * inside the field gives kCutShort without reading past it.
 */
#include "app/DemoCharField.h"

#include "platform/coreservices/Utf16.h"

namespace Tesk {

void WriteDemoChar(Buffer& theStream, uint32_t theChar) {
  uint16_t aUnits[2];
  const size_t aCount = PutUtf16(theChar, aUnits);
  // Only a single unit up to 0xFF is narrow: U+00E9 is bit 0 then 8 bits, and U+20AC is bit 1 then
  // 16 bits.
  const bool isWide = aCount == 2 || aUnits[0] > 0xFF;
  theStream.WriteNumBits(isWide ? 1 : 0, 1);
  for (size_t i = 0; i < aCount; ++i) theStream.WriteNumBits(aUnits[i], isWide ? 16 : 8);
}

DemoCharRead ReadDemoChar(const Buffer& theStream, uint32_t* outChar) {
  auto aHas = [&theStream](int theBits) { return theStream.mDataBitSize - theStream.mReadBitPos >= theBits; };
  if (!aHas(1)) return DemoCharRead::kCutShort;
  const bool isWide = theStream.ReadNumBits(1, false) != 0;
  const int aBits = isWide ? 16 : 8;
  if (!aHas(aBits)) return DemoCharRead::kCutShort;
  uint16_t aUnits[2] = {static_cast<uint16_t>(theStream.ReadNumBits(aBits, false)), 0};
  size_t aCount = 1;
  // Half of a pair alone is never recorded.
  if (IsLowSurrogate(aUnits[0])) return DemoCharRead::kUnknown;
  if (IsHighSurrogate(aUnits[0])) {
    if (!aHas(16)) return DemoCharRead::kCutShort;
    aUnits[aCount++] = static_cast<uint16_t>(theStream.ReadNumBits(16, false));
    if (!IsLowSurrogate(aUnits[1])) return DemoCharRead::kUnknown;
  }
  size_t aPos = 0;
  *outChar = NextUtf16Char(aUnits, aCount, &aPos);
  return DemoCharRead::kRead;
}

}  // namespace Tesk
