/*
 * Finds the screenshot folder under the per-user application-support folder, making it when
 * absent, and numbers screenshots by scanning that folder for image<N>.png names.
 */
#include "app/Screenshots.h"

#include "core/NumberText.h"
#include "platform/files/FileManager.h"

namespace Tesk {

std::string GetScreenshotFolder() {
  FSRef aSupport;
  if (FSFindApplicationSupportFolder(true, &aSupport) != 0) return std::string();
  FSRef aFolder;
  // The folder is usually there already, which is fine.
  FSCreateDirectoryUnicode(&aSupport, "_screenshots", &aFolder);
  // The path is built from the support folder's path and does not use aFolder.
  return aSupport.mPath + "/_screenshots/";
}

std::vector<int> ScreenshotNumbers(const std::string& theDir) {
  return FileNumbers(theDir + "image", ".png");
}

int NextScreenshotNumber(const std::string& theDir) { return NextFileNumber(ScreenshotNumbers(theDir)); }

}  // namespace Tesk
