#include "support/UnprivilegedUser.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

namespace TeskTest {

namespace fs = std::filesystem;

namespace {

// theFrom at theTo, for a reader who is not its owner: a second name of the same file where the
// file lets others read it and both are on one disk, a copy that does otherwise (a file's own mode
// is never changed for the player).
bool LinkOrCopy(const std::string& theFrom, const std::string& theTo) {
  struct stat anInfo;
  if (stat(theFrom.c_str(), &anInfo) != 0) return false;
  if ((anInfo.st_mode & S_IROTH) != 0 && link(theFrom.c_str(), theTo.c_str()) == 0) return true;
  std::error_code anError;
  if (!fs::copy_file(theFrom, theTo, fs::copy_options::overwrite_existing, anError)) return false;
  return chmod(theTo.c_str(), (anInfo.st_mode & S_IXUSR) != 0 ? 0755 : 0644) == 0;
}

// The folder theFrom at theTo the same way, its folders open to everyone.
bool LinkOrCopyFolder(const std::string& theFrom, const std::string& theTo) {
  std::error_code anError;
  if (!fs::create_directory(theTo, anError) || chmod(theTo.c_str(), 0755) != 0) return false;
  for (fs::recursive_directory_iterator anIt(theFrom, anError), anEnd; !anError && anIt != anEnd;
       anIt.increment(anError)) {
    const std::string aTo = theTo + "/" + fs::relative(anIt->path(), theFrom).string();
    const bool isCopied = anIt->is_directory() ? fs::create_directory(aTo) && chmod(aTo.c_str(), 0755) == 0
                                               : LinkOrCopy(anIt->path().string(), aTo);
    if (!isCopied) return false;
  }
  return !anError;
}

std::string FolderOf(const std::string& thePath) { return fs::path(thePath).parent_path().string(); }

}  // namespace

UnprivilegedUser::UnprivilegedUser() {
  const bool isRoot = geteuid() == 0;
  mUid = isRoot ? k_nobody : getuid();
  mGid = isRoot ? k_noGroup : getgid();
  // Not under the build: a clone in a private folder would keep the player out.
  std::error_code anError;
  std::string aTemplate = (fs::temp_directory_path(anError) / "tesk-player-XXXXXX").string();
  if (anError || mkdtemp(aTemplate.data()) == nullptr) {
    mError = "no home could be made in the system's temporary folder: " + std::string(std::strerror(errno));
    return;
  }
  mHome = aTemplate;
  const std::string aScratch = mHome + "/tmp";
  if (chmod(mHome.c_str(), 0755) != 0 || mkdir(aScratch.c_str(), 0755) != 0 || !Give(mHome) ||
      !Give(aScratch)) {
    mError = "the home " + mHome + " could not be made uid " + std::to_string(mUid) + "'s";
    return;
  }
  switch (Ask(aScratch, R_OK | W_OK | X_OK)) {
    case 0:
      break;
    case 2:
      mError = "this process is root but could not become uid " + std::to_string(mUid) +
               " (setgroups, setgid, setuid refused)";
      return;
    default:
      mError = "uid " + std::to_string(mUid) + " cannot reach its home " + mHome +
               " (a temporary folder closed to others? TMPDIR names another)";
      return;
  }
  CopyProgram();
  GiveDisplayCookie();
}

UnprivilegedUser::~UnprivilegedUser() {
  std::error_code anError;
  if (!mHome.empty()) fs::remove_all(mHome, anError);
}

bool UnprivilegedUser::IsOther() const { return mUid != getuid(); }

bool UnprivilegedUser::May(const std::string& thePath, int theMode) const {
  return Ask(thePath, theMode) == 0;
}

std::string UnprivilegedUser::Readable(const std::string& thePath) {
  if (May(thePath, R_OK | X_OK)) return thePath;
  const std::string aCopy = mHome + "/" + fs::path(thePath).filename().string();
  if (!LinkOrCopyFolder(thePath, aCopy) && mError.empty())
    mError = thePath + " could not be copied to " + aCopy;
  return aCopy;
}

bool UnprivilegedUser::Give(const std::string& thePath) const {
  return lchown(thePath.c_str(), mUid, mGid) == 0;
}

bool UnprivilegedUser::Become() const {
  if (IsOther() && !Drop()) return false;
  setenv("HOME", mHome.c_str(), 1);
  // The tests' scratch folders: the build's may be closed to the player.
  setenv("TESK_TEST_TMP", (mHome + "/tmp").c_str(), 1);
  if (!mLibraries.empty()) setenv("LD_LIBRARY_PATH", mLibraries.c_str(), 1);
  if (!mDisplayCookie.empty()) setenv("XAUTHORITY", mDisplayCookie.c_str(), 1);
  return chdir(mHome.c_str()) == 0;
}

int UnprivilegedUser::Ask(const std::string& thePath, int theMode) const {
  if (!IsOther()) return access(thePath.c_str(), theMode) == 0 ? 0 : 1;
  const pid_t aChild = fork();
  if (aChild == 0) {
    if (!Drop()) _exit(2);
    _exit(access(thePath.c_str(), theMode) == 0 ? 0 : 1);
  }
  int aStatus = 0;
  if (aChild < 0 || waitpid(aChild, &aStatus, 0) != aChild || !WIFEXITED(aStatus)) return 2;
  return WEXITSTATUS(aStatus);
}

void UnprivilegedUser::GiveDisplayCookie() {
  // An X server that asks for a cookie (a desktop's) lets in whoever shows this process's; the
  // tests' own Xvfb asks for none, and there is nothing to give.
  const char* aCookies = std::getenv("XAUTHORITY");
  const char* aUserHome = std::getenv("HOME");
  const std::string aFrom = aCookies != nullptr    ? aCookies
                            : aUserHome != nullptr ? std::string(aUserHome) + "/.Xauthority"
                                                   : "";
  const std::string aTo = mHome + "/.Xauthority";
  std::error_code anError;
  if (!IsOther() || aFrom.empty() || !fs::copy_file(aFrom, aTo, anError) || !Give(aTo)) return;
  mDisplayCookie = aTo;
}

bool UnprivilegedUser::Drop() const {
  // The groups first: once the user has gone, so has the right to change them.
  return setgroups(0, nullptr) == 0 && setgid(mGid) == 0 && setuid(mUid) == 0;
}

void UnprivilegedUser::CopyProgram() {
  std::error_code anError;
  const std::string aProgram = fs::read_symlink("/proc/self/exe", anError).string();
  if (anError || May(aProgram, R_OK | X_OK)) return;
  // The program, the libraries it opens from its own folder (the music library), and those the
  // loader took from folders the player cannot reach (the build's), all in one folder that the
  // loader is told of.
  const std::string aFolder = mHome + "/program";
  std::set<std::string> aFiles{aProgram};
  for (const fs::directory_entry& anEntry : fs::directory_iterator(FolderOf(aProgram), anError))
    if (anEntry.path().extension() == ".so") aFiles.insert(anEntry.path().string());
  std::ifstream aMaps("/proc/self/maps");
  std::map<std::string, bool> aReached;
  for (std::string aLine; std::getline(aMaps, aLine);) {
    const size_t aStart = aLine.find('/');
    if (aStart == std::string::npos || aLine.find(".so", aStart) == std::string::npos) continue;
    const std::string aLibrary = aLine.substr(aStart);
    const std::string aLibraryFolder = FolderOf(aLibrary);
    if (aReached.count(aLibraryFolder) == 0) aReached[aLibraryFolder] = May(aLibraryFolder, X_OK);
    if (!aReached[aLibraryFolder]) aFiles.insert(aLibrary);
  }
  bool isCopied = mkdir(aFolder.c_str(), 0755) == 0;
  for (const std::string& aFile : aFiles)
    isCopied = isCopied && LinkOrCopy(aFile, aFolder + "/" + fs::path(aFile).filename().string());
  if (!isCopied) {
    mError = "this program could not be copied for uid " + std::to_string(mUid) + " to " + aFolder;
    return;
  }
  mProgram = aFolder + "/" + fs::path(aProgram).filename().string();
  mLibraries = aFolder;
}

}  // namespace TeskTest
