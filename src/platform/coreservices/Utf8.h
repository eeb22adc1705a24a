// UTF-8, the system's 8-bit text encoding: file paths and alert texts are in it.
// A byte that does not start a well-formed sequence (a stray continuation byte,
// a sequence cut short, an overlong form, a surrogate, a value past U+10FFFF)
// reads as U+FFFD on its own, so whatever follows it still reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint32_t kReplacementChar = 0xFFFD;

// The character at *thePos, which must be inside theText; *thePos moves past it.
uint32_t NextUtf8Char(const std::string& theText, size_t* thePos);
// A value that is not a Unicode scalar value is written as U+FFFD.
void AppendUtf8(uint32_t theChar, std::string* theText);
// theText as well-formed UTF-8: each byte that does not read becomes U+FFFD.
std::string ValidUtf8(const std::string& theText);
