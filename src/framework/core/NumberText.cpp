#include "core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "core/CFileFind.h"
#include "core/Common.h"

namespace Tesk {

namespace {

constexpr int k_largestInt = std::numeric_limits<int>::max();

bool IsDigit(char theChar) { return theChar >= '0' && theChar <= '9'; }

// theText without a leading '+', which from_chars does not take; empty where a second sign or
// anything but a digit or a point follows it.
std::string_view WithoutPlus(std::string_view theText) {
  if (theText.empty() || theText[0] != '+') return theText;
  theText.remove_prefix(1);
  if (theText.empty() || !(IsDigit(theText[0]) || theText[0] == '.')) return std::string_view();
  return theText;
}

// theText whole as a T (after an optional '+') from theMin to theMax.
template <typename T>
bool ReadWhole(std::string_view theText, T theMin, T theMax, T* theValue) {
  const std::string_view aText = WithoutPlus(theText);
  if (aText.empty()) return false;
  T aValue = 0;
  const std::from_chars_result aResult = std::from_chars(aText.data(), aText.data() + aText.size(), aValue);
  if (aResult.ec != std::errc() || aResult.ptr != aText.data() + aText.size()) return false;
  // Written so that a NaN, which compares false with everything, is refused too.
  if (!(aValue >= theMin && aValue <= theMax)) return false;
  *theValue = aValue;
  return true;
}

}  // namespace

bool ReadInteger(std::string_view theText, int theMin, int theMax, int* theValue) {
  return ReadWhole(theText, theMin, theMax, theValue);
}

bool ReadDecimal(std::string_view theText, double theMin, double theMax, double* theValue) {
  return ReadWhole(theText, theMin, theMax, theValue);
}

size_t ReadLeadingInt(std::string_view theText, int* theValue) {
  size_t aStart = 0;
  while (aStart < theText.size() &&
         (theText[aStart] == ' ' || (theText[aStart] >= '\t' && theText[aStart] <= '\r')))
    ++aStart;
  const bool hasSign = aStart < theText.size() && (theText[aStart] == '+' || theText[aStart] == '-');
  const size_t aDigits = aStart + (hasSign ? 1 : 0);
  if (aDigits == theText.size() || !IsDigit(theText[aDigits])) return 0;
  // from_chars takes a '-' itself, and no '+'.
  const size_t aFrom = hasSign && theText[aStart] == '-' ? aStart : aDigits;
  int aValue = 0;
  const std::from_chars_result aResult =
      std::from_chars(theText.data() + aFrom, theText.data() + theText.size(), aValue);
  if (aResult.ec != std::errc()) return 0;
  *theValue = aValue;
  return static_cast<size_t>(aResult.ptr - theText.data());
}

std::vector<int> FileNumbers(const std::string& theStem, const std::string& theExtension) {
  // The search answers bare names, so the number is read after the stem's own name part.
  const std::string aName = GetFileName(theStem);
  std::vector<int> aNumbers;
  WIN32_FIND_DATA aData;
  HANDLE aFind = FindFirstFile((theStem + "*" + theExtension).c_str(), &aData);
  if (aFind == nullptr) return aNumbers;
  do {
    const std::string_view aFound = aData.cFileName;
    int aNumber = 0;
    if (aFound.compare(0, aName.size(), aName) == 0 &&
        ReadLeadingInt(aFound.substr(aName.size()), &aNumber) > 0)
      aNumbers.push_back(aNumber);
  } while (FindNextFile(aFind, &aData));
  FindClose(aFind);
  return aNumbers;
}

int NextFileNumber(std::vector<int> theTaken) {
  // 0 stands below the first file, so that numbering begins at 1 and a run that began again
  // there has somewhere to go on from.
  theTaken.push_back(0);
  theTaken.erase(std::remove_if(theTaken.begin(), theTaken.end(), [](int n) { return n < 0; }),
                 theTaken.end());
  std::sort(theTaken.begin(), theTaken.end());
  theTaken.erase(std::unique(theTaken.begin(), theTaken.end()), theTaken.end());
  for (size_t i = theTaken.size(); i-- > 0;) {
    const int aNumber = theTaken[i];
    if (aNumber < k_largestInt && (i + 1 == theTaken.size() || theTaken[i + 1] != aNumber + 1))
      return aNumber + 1;
  }
  // Every number from 1 to the largest int taken: no folder holds that many files.
  return 0;
}

int NewestFileNumber(std::vector<int> theTaken) {
  if (theTaken.empty()) return 0;
  const int aLargest = *std::max_element(theTaken.begin(), theTaken.end());
  if (aLargest < k_largestInt) return aLargest;
  // The number before the next is the newest of the run that began again, unless no run did.
  const int aBefore = NextFileNumber(std::move(theTaken)) - 1;
  return aBefore >= 1 ? aBefore : aLargest;
}

int OldestFileNumber(std::vector<int> theTaken) {
  if (theTaken.empty()) return 0;
  const int aNewest = NewestFileNumber(theTaken);
  std::sort(theTaken.begin(), theTaken.end());
  const auto anAbove = std::upper_bound(theTaken.begin(), theTaken.end(), aNewest);
  return anAbove != theTaken.end() ? *anAbove : theTaken.front();
}

long long FileNumberBefore(std::vector<int> theTaken, int theBack) {
  const bool hasTaken = !theTaken.empty();
  const int aLargest = hasTaken ? *std::max_element(theTaken.begin(), theTaken.end()) : 0;
  const int aNewest = NewestFileNumber(std::move(theTaken));
  const long long aBefore = static_cast<long long>(aNewest) - theBack;
  // Only a numbering that began again goes on below 1: round from the largest int, down to the
  // numbers above the newest.
  if (aBefore >= 1 || aNewest == aLargest) return aBefore;
  const long long aWrapped = static_cast<long long>(k_largestInt) + aBefore;
  return aWrapped > aNewest ? aWrapped : aBefore;
}

uint32_t ReadSecondsVariable(const char* theName) {
  const char* aValue = std::getenv(theName);
  if (aValue == nullptr || aValue[0] == '\0') return 0;
  constexpr double k_largestMillis = std::numeric_limits<uint32_t>::max();
  double aSeconds = 0;
  // The range is checked on the milliseconds, where the count's limit is exact.
  if (!ReadDecimal(aValue, 0.0, k_largestMillis / 1000.0 + 1.0, &aSeconds) ||
      !(aSeconds * 1000.0 <= k_largestMillis)) {
    std::fprintf(stderr, "%s=%s is not a number of seconds from 0 to 4294967.295; it is ignored\n", theName,
                 aValue);
    return 0;
  }
  return static_cast<uint32_t>(aSeconds * 1000.0);
}

}  // namespace Tesk
