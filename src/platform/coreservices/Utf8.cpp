/*
 * Decodes and encodes UTF-8 one character at a time. ValidUtf8 runs every byte of a text through
 * NextUtf8Char and re-encodes what it gets, so bad bytes come out as U+FFFD.
 */
#include "platform/coreservices/Utf8.h"

namespace {

bool IsScalarValue(uint32_t theChar) { return theChar <= 0x10FFFF && (theChar < 0xD800 || theChar > 0xDFFF); }

}  // namespace

uint32_t NextUtf8Char(const std::string& theText, size_t* thePos) {
  const auto* aBytes = reinterpret_cast<const unsigned char*>(theText.data()) + *thePos;
  const size_t aLeft = theText.size() - *thePos;
  // Moving past the lead byte first means each rejection consumes exactly one byte. Only a
  // well-formed sequence moves on by its remaining bytes, below.
  ++*thePos;
  const unsigned char aLead = aBytes[0];
  if (aLead < 0x80) return aLead;
  size_t aLength = 0;
  uint32_t aChar = 0;
  uint32_t aLeast = 0;
  // 0xC0, 0xC1 and 0xF5 up only ever start overlong or out-of-range forms.
  if (aLead >= 0xC2 && aLead <= 0xDF) {
    aLength = 2;
    aChar = aLead & 0x1F;
    aLeast = 0x80;
  } else if (aLead >= 0xE0 && aLead <= 0xEF) {
    aLength = 3;
    aChar = aLead & 0x0F;
    aLeast = 0x800;
  } else if (aLead >= 0xF0 && aLead <= 0xF4) {
    aLength = 4;
    aChar = aLead & 0x07;
    aLeast = 0x10000;
  } else {
    return kReplacementChar;
  }
  if (aLength > aLeft) return kReplacementChar;
  for (size_t i = 1; i < aLength; ++i) {
    // A byte that is not a continuation byte is left unread, so it starts the next character.
    if ((aBytes[i] & 0xC0) != 0x80) return kReplacementChar;
    aChar = (aChar << 6) | (aBytes[i] & 0x3F);
  }
  // Catches what the lead-byte ranges cannot: E0 80 80 decodes to 0, below 0x800; ED A0 80 decodes
  // to the surrogate 0xD800; F4 90 80 80 decodes to 0x110000.
  if (aChar < aLeast || !IsScalarValue(aChar)) return kReplacementChar;
  *thePos += aLength - 1;
  return aChar;
}

void AppendUtf8(uint32_t theChar, std::string* theText) {
  if (!IsScalarValue(theChar)) theChar = kReplacementChar;
  if (theChar < 0x80) {
    *theText += static_cast<char>(theChar);
  } else if (theChar < 0x800) {
    *theText += static_cast<char>(0xC0 | (theChar >> 6));
    *theText += static_cast<char>(0x80 | (theChar & 0x3F));
  } else if (theChar < 0x10000) {
    *theText += static_cast<char>(0xE0 | (theChar >> 12));
    *theText += static_cast<char>(0x80 | ((theChar >> 6) & 0x3F));
    *theText += static_cast<char>(0x80 | (theChar & 0x3F));
  } else {
    *theText += static_cast<char>(0xF0 | (theChar >> 18));
    *theText += static_cast<char>(0x80 | ((theChar >> 12) & 0x3F));
    *theText += static_cast<char>(0x80 | ((theChar >> 6) & 0x3F));
    *theText += static_cast<char>(0x80 | (theChar & 0x3F));
  }
}

std::string ValidUtf8(const std::string& theText) {
  std::string aResult;
  // Only a guess at the size: each rejected byte grows to the three bytes of U+FFFD.
  aResult.reserve(theText.size());
  for (size_t aPos = 0; aPos < theText.size();) AppendUtf8(NextUtf8Char(theText, &aPos), &aResult);
  return aResult;
}
