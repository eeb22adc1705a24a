#include "support/UnwritableFile.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace TeskTest {

UnwritableFile::UnwritableFile(const std::string& thePath)
    : mFolder(thePath + ".tmp" + std::to_string(getpid())) {
  namespace fs = std::filesystem;
  std::error_code anError;
  // Not empty: a writer that clears its own name first cannot take it away either.
  mHolds = fs::create_directory(mFolder, anError) && fs::create_directory(mFolder + "/in-the-way", anError);
}

UnwritableFile::~UnwritableFile() {
  std::error_code anError;
  std::filesystem::remove_all(mFolder, anError);
}

}  // namespace TeskTest
