#include "game/shell/GameLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "core/Common.h"

namespace Tesk {

void GameLog(const char* theFormat, ...) {
  va_list anArgs;
  va_start(anArgs, theFormat);
  // Whole, however long a path in it is; one write, so lines from two threads never mix.
  const std::string aLine = "game: " + vformat(theFormat, anArgs) + "\n";
  va_end(anArgs);
  std::fwrite(aLine.data(), 1, aLine.size(), stderr);
}

void LogNotBuilt(const char* theWhat) {
  // The loading thread may reach a stub too.
  static std::mutex sLock;
  static std::set<std::string> sSaid;
  std::lock_guard<std::mutex> aGuard(sLock);
  if (!sSaid.insert(theWhat).second) return;
  GameLog("%s is not built yet", theWhat);
}

}  // namespace Tesk
