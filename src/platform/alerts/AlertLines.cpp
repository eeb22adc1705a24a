#include "platform/alerts/AlertLines.h"

#include <vector>

namespace {

bool IsContinuationByte(char theByte) { return (static_cast<unsigned char>(theByte) & 0xC0) == 0x80; }

// theLine (no line break in it) broken onto theOut.
void WrapLine(const std::string& theLine, size_t theColumns, std::string* theOut) {
  // Where each character starts, and the end.
  std::vector<size_t> aStarts;
  for (size_t i = 0; i < theLine.size(); ++i)
    if (!IsContinuationByte(theLine[i])) aStarts.push_back(i);
  aStarts.push_back(theLine.size());
  size_t aFirst = 0;  // the character the current line starts with
  while (aStarts.size() - 1 - aFirst > theColumns) {
    const size_t aLimit = aFirst + theColumns;  // the first character that does not fit
    size_t aBreak = 0, aNext = 0;               // the line ends before aBreak, the next starts at aNext
    for (size_t c = aLimit; c > aFirst; --c) {
      if (theLine[aStarts[c]] == ' ') {
        aBreak = c;
        aNext = c + 1;
        break;
      }
    }
    for (size_t c = aLimit; aBreak == 0 && c > aFirst + 1; --c) {
      if (theLine[aStarts[c - 1]] == '/') aBreak = aNext = c;
    }
    if (aBreak == 0) aBreak = aNext = aLimit;
    theOut->append(theLine, aStarts[aFirst], aStarts[aBreak] - aStarts[aFirst]);
    theOut->push_back('\n');
    aFirst = aNext;
  }
  theOut->append(theLine, aStarts[aFirst], std::string::npos);
}

}  // namespace

std::string WrapAlertLines(const std::string& theText, size_t theColumns) {
  if (theColumns == 0) return theText;
  std::string aWrapped;
  size_t aStart = 0;
  while (true) {
    const size_t anEnd = theText.find('\n', aStart);
    WrapLine(theText.substr(aStart, anEnd == std::string::npos ? std::string::npos : anEnd - aStart), theColumns,
             &aWrapped);
    if (anEnd == std::string::npos) return aWrapped;
    aWrapped.push_back('\n');
    aStart = anEnd + 1;
  }
}
