#include "app/Screenshots.h"

#include <string_view>

#include "core/CFileFind.h"
#include "core/NumberText.h"
#include "platform/files/FileManager.h"

namespace Tesk {

std::string GetScreenshotFolder() {
  FSRef aSupport;
  if (FSFindApplicationSupportFolder(true, &aSupport) != 0) return std::string();
  FSRef aFolder;
  // The folder is usually there already, which is fine.
  FSCreateDirectoryUnicode(&aSupport, "_screenshots", &aFolder);
  return aSupport.mPath + "/_screenshots/";
}

std::vector<int> ScreenshotNumbers(const std::string& theDir) {
  std::vector<int> aNumbers;
  WIN32_FIND_DATA aData;
  HANDLE aFind = FindFirstFile((theDir + "image*.png").c_str(), &aData);
  if (aFind == nullptr) return aNumbers;
  const std::string_view aPrefix = "image";
  do {
    const std::string_view aName = aData.cFileName;
    int aNumber = 0;
    if (aName.compare(0, aPrefix.size(), aPrefix) == 0 &&
        ReadLeadingInt(aName.substr(aPrefix.size()), &aNumber) > 0)
      aNumbers.push_back(aNumber);
  } while (FindNextFile(aFind, &aData));
  FindClose(aFind);
  return aNumbers;
}

int NextScreenshotNumber(const std::string& theDir) { return NextFileNumber(ScreenshotNumbers(theDir)); }

}  // namespace Tesk
