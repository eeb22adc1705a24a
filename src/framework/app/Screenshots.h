// Where screenshots go and what the next one is called: "image<N>.png" in the
// "_screenshots" folder of the per-user data folder, N one past the largest taken.
#pragma once

#include <string>
#include <vector>

namespace Tesk {

// The folder's path with a trailing '/', made when missing; empty when the
// per-user data folder cannot be found (no screenshot is taken then).
std::string GetScreenshotFolder();

// The N of each "image<N>.png" file in theDir (a path ending in '/', or empty for the
// working folder) whose N fits an int; none where the folder is missing.
std::vector<int> ScreenshotNumbers(const std::string& theDir);

// The N for the next screenshot in theDir: one past the largest taken, 1 when there is none
// (NextFileNumber: never a wrapped number nor one that is taken).
int NextScreenshotNumber(const std::string& theDir);

}  // namespace Tesk
