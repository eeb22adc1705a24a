/*
 * Makes a uniquely named folder with mkdtemp and removes it recursively. The destructor calls
 * Remove, and Remove empties mPath before it reports, so the folder is removed by whichever runs
 * first and never twice.
 */
#include "ScratchFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace TeskTools {

ScratchFolder::ScratchFolder(const std::string& theName) {
  const char* aTmp = std::getenv("TMPDIR");
  // A relative or unset TMPDIR falls back to /tmp.
  const std::string aParent = aTmp != nullptr && aTmp[0] == '/' ? std::string(aTmp) : std::string("/tmp");
  std::string aTemplate = aParent + "/" + theName + "-XXXXXX";
  // mkdtemp replaces the XXXXXX in place in the string's buffer; on failure mPath stays empty,
  // which callers test.
  if (mkdtemp(aTemplate.data()) == nullptr) {
    mWhy = aParent + ": " + std::strerror(errno);
    return;
  }
  mPath = aTemplate;
}

ScratchFolder::~ScratchFolder() {
  std::string aWhy;
  if (!Remove(&aWhy)) std::fprintf(stderr, "%s\n", aWhy.c_str());
}

bool ScratchFolder::Remove(std::string* theWhy) {
  if (mPath.empty()) return true;
  std::error_code anError;
  std::filesystem::remove_all(mPath, anError);
  // Told once: what stays is not tried again.
  const std::string aPath = std::move(mPath);
  mPath.clear();
  if (!anError) return true;
  *theWhy = "cannot remove the scratch folder " + aPath + ": " + anError.message();
  return false;
}

}  // namespace TeskTools
