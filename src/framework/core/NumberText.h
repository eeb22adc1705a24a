// Numbers read from text the program does not write itself: options, environment variables, the
// numbers in file names. A number is taken only where all of it fits the range its reader asks
// for, so nothing past an int wraps and no conversion is undefined.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tesk {

// theText whole as a decimal integer (an optional '+' or '-', then digits) from theMin to theMax.
// Anything else (nothing, another character, a value outside the range) answers false and leaves
// *theValue as it was.
bool ReadInteger(std::string_view theText, int theMin, int theMax, int* theValue);

// theText whole as a decimal number (an optional sign, digits with an optional point and
// exponent), finite and from theMin to theMax; false, *theValue as it was, for anything else.
bool ReadDecimal(std::string_view theText, double theMin, double theMax, double* theValue);

// The int at the front of theText as scanf's "%d" finds it (white space, an optional sign, then
// digits): the characters it takes, or 0, *theValue as it was, where there is none or its digits
// do not fit an int.
size_t ReadLeadingInt(std::string_view theText, int* theValue);

// The N of each file named theStem + N + theExtension (theStem a path whose last part begins the
// names; the search, as FindFirstFile's, ignores case, the name part before N does not), N read as
// ReadLeadingInt reads it; none where the folder is missing.
std::vector<int> FileNumbers(const std::string& theStem, const std::string& theExtension);

// The number for a new file beside files numbered theTaken: one past the largest, and 1 where none
// is above 0. Where the largest is the largest int, the numbering goes on from the highest number
// below it whose next number is free (from 1 again when that is only 0), so it never wraps and
// never lands on a taken number, and the smallest number is still the oldest of the new ones.
int NextFileNumber(std::vector<int> theTaken);
// The newest of files numbered theTaken as NextFileNumber numbers them: the largest, and where the
// numbering began again below the largest int, the last number it gave there; 0 when there is none.
int NewestFileNumber(std::vector<int> theTaken);
// The oldest of files numbered theTaken in the order NextFileNumber gives numbers: the smallest
// above the newest (given before the numbering began again below the largest int), else the
// smallest of all; 0 when there is none.
int OldestFileNumber(std::vector<int> theTaken);
// The number theBack places before the newest in that order: down from the newest, and where the
// numbering began again, from the largest int down to the numbers above the newest once it passes
// 1. Further back than that is the newest less theBack, below 1: a number NextFileNumber never
// gives, hence the wider type.
long long FileNumberBefore(std::vector<int> theTaken, int theBack);

// The seconds environment variable theName gives, as milliseconds: a decimal number of seconds from
// 0 to what a 32-bit count of milliseconds holds. 0 where it is not set or empty; a value that is
// not such a number is named on standard error and also gives 0.
uint32_t ReadSecondsVariable(const char* theName);

}  // namespace Tesk
