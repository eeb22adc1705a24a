/*
 * Reads and edits the recorded demo files used in tests. The file has a header, then a 2-byte
 * length at offset 12, then a block whose 4-byte length comes first, then 4 more bytes. After
 * these comes a bit-packed stream of commands. Each command has 4 bits of ticks since the one
 * before, a short flag, a 1- or 5-bit number, and fields sized by that number. WithCommandBefore
 * walks the stream and splices a new long command in front of the first one due at or after a
 * given update, keeping every later command's timing.
 */
#include "support/DemoFixture.h"

#include <algorithm>
#include <cstdint>

#include "app/DemoCharField.h"
#include "app/DemoCommands.h"
#include "core/Buffer.h"
#include "core/Registry.h"

namespace TeskTest {

namespace {

// Assembles theCount bytes starting at theAt, least significant first, so a count of at most 4
// fits the result.
uint32_t Little(const std::string& theBytes, size_t theAt, int theCount) {
  uint32_t aValue = 0;
  for (int i = 0; i < theCount; ++i)
    aValue |= static_cast<uint32_t>(static_cast<uint8_t>(theBytes[theAt + i])) << (8 * i);
  return aValue;
}

// Copies the bits [theFrom, theTo) of theSource to the end of theTarget.
void CopyBits(const Tesk::Buffer& theSource, int32_t theFrom, int32_t theTo, Tesk::Buffer* theTarget) {
  // mReadBitPos is set on a const Buffer, so the member must be mutable, and the source's read
  // position is moved.
  theSource.mReadBitPos = theFrom;
  while (theSource.mReadBitPos < theTo) {
    // Copies in chunks of at most 8 bits, so copying bits 0 to 21 goes 8, 8, 5.
    const int aCount = std::min(8, static_cast<int>(theTo - theSource.mReadBitPos));
    theTarget->WriteNumBits(theSource.ReadNumBits(aCount, false), aCount);
  }
}

}  // namespace

size_t DemoStreamStart(const std::string& theBytes) {
  // 0 means the file is too short or truncated. A real start is at least 14 + 4 + 4 = 22, so 0
  // cannot be mistaken for one.
  if (theBytes.size() < 14) return 0;
  // For example, if bytes 12 and 13 hold 10, the length block begins at 24, and the stream starts
  // 4 bytes past it plus the block's length plus 4 more.
  const size_t aMarkersAt = 14 + Little(theBytes, 12, 2);
  if (theBytes.size() < aMarkersAt + 4) return 0;
  const size_t aStart = aMarkersAt + 4 + Little(theBytes, aMarkersAt, 4) + 4;
  return aStart <= theBytes.size() ? aStart : 0;
}

std::string WithCommandBefore(const std::string& theBytes, int theUpdate, int theNumber, uint32_t theField,
                              int theFieldBits, int* theDueAt) {
  const size_t aStart = DemoStreamStart(theBytes);
  if (aStart == 0) return std::string();
  Tesk::Buffer aStream;
  aStream.WriteBytes(reinterpret_cast<const uint8_t*>(theBytes.data() + aStart),
                     static_cast<int>(theBytes.size() - aStart));
  aStream.SeekFront();
  int aDue = 0;
  int32_t aFound = -1;
  int aFoundTicks = 0;
  // Each command, its fields passed over; the last byte's padding is all that is left at the end.
  while (aStream.mDataBitSize - aStream.mReadBitPos >= 8) {
    const int32_t aCommandAt = aStream.mReadBitPos;
    const int aTicks = aStream.ReadNumBits(4, false);
    aDue += aTicks;
    const bool isShort = aStream.ReadNumBits(1, false) != 0;
    const int aNumber = aStream.ReadNumBits(isShort ? 1 : 5, false);
    // Only the first command with a running total at or past theUpdate is taken. For ticks 3, 2, 5
    // and an update of 4, the second command is taken with totals 3 then 5, and *theDueAt becomes
    // 5. *theDueAt is left untouched when no command is due.
    if (aFound < 0 && aDue >= theUpdate) {
      aFound = aCommandAt;
      aFoundTicks = aTicks;
      *theDueAt = aDue;
    }
    int aBits = 0;
    if (isShort) {
      aBits = aNumber == Tesk::DEMO_MOUSE_SHORTMOVE ? 12 : 4;
    } else if (aNumber == Tesk::DEMO_MOUSE_POSITION) {
      aBits = 24;
    } else if (aNumber == Tesk::DEMO_ACTIVATE_APP || aNumber == Tesk::DEMO_REGISTRY_WRITE) {
      aBits = 1;
    } else if (aNumber == Tesk::DEMO_SIZE || aNumber == Tesk::DEMO_KEY_DOWN || aNumber == Tesk::DEMO_KEY_UP ||
               aNumber == Tesk::DEMO_MOUSE_WHEEL) {
      aBits = 8;
    } else if (aNumber == Tesk::DEMO_KEY_CHAR) {
      uint32_t aChar = 0;
      // ReadDemoChar moves the stream past the character itself, so aBits stays 0.
      Tesk::ReadDemoChar(aStream, &aChar);
    } else if (aNumber == Tesk::DEMO_VIDEO_DATA) {
      aBits = 16;
    } else if (aNumber == Tesk::DEMO_SYNC) {
      // A sync carries a 32-bit byte count followed by that many bytes.
      aBits = aStream.ReadNumBits(32, false) * 8;
    } else if (aNumber == Tesk::DEMO_REGISTRY_READ && aStream.ReadNumBits(1, false) != 0) {
      aStream.ReadNumBits(32, false);
      aBits = aStream.ReadNumBits(32, false) * 8;
    }
    aStream.mReadBitPos += aBits;
  }
  if (aFound < 0) return std::string();
  // The end is where the last command finished, so the old padding is dropped.
  const int32_t anEnd = aStream.mReadBitPos;

  Tesk::Buffer anAltered;
  CopyBits(aStream, 0, aFound, &anAltered);
  // The new command takes the found command's ticks, and the 4 zero bits written after it replace
  // the found command's own ticks. Both are then due at the same update, so every later time is
  // unchanged.
  anAltered.WriteNumBits(aFoundTicks, 4);
  anAltered.WriteNumBits(0, 1);
  anAltered.WriteNumBits(theNumber, 5);
  anAltered.WriteNumBits(static_cast<int>(theField), theFieldBits);
  anAltered.WriteNumBits(0, 4);
  CopyBits(aStream, aFound + 4, anEnd, &anAltered);
  // The header bytes are kept as they were, and only the stream after them is replaced.
  return theBytes.substr(0, aStart) +
         std::string(reinterpret_cast<const char*>(anAltered.GetDataPtr()), anAltered.GetDataLen());
}

std::string WithPreferenceWriteBefore(const std::string& theBytes, int theUpdate, int* theDueAt) {
  // A registry write whose single field bit is 1.
  return WithCommandBefore(theBytes, theUpdate, Tesk::DEMO_REGISTRY_WRITE, 1, 1, theDueAt);
}

}  // namespace TeskTest
