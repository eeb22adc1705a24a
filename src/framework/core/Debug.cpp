/*
 * Holds the flag that marks a failed assertion being reported, and reports one on standard error
 * before aborting.
 */
#include <cstdio>
#include <cstdlib>

#include "core/Common.h"

namespace Tesk {

std::atomic<int> gInAssert{0};

void AssertFailed(const char* theFile, unsigned theLine, const char* theText) {
  gInAssert = 1;
  std::fprintf(stderr, "%s:%u: failed assertion `%s'\n", theFile, theLine, theText);
  std::fflush(stderr);
  std::abort();
}

void OutputDebug(const wchar_t*, ...) {}

}  // namespace Tesk
