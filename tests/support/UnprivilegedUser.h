// A player who is not root, for a test's program to run as: a test run as root gives its program
// uid and gid 65534 ("nobody", "nogroup") and no other group, as a player who installed the game
// has no more; a test run by anyone else gives it that user, already no administrator. The player
// gets a home of their own on a path they can walk, what they must read where they can read it (a
// build in a folder closed to others, a clone in a private temporary folder, reaches them as a
// copy of links in that home), and this process's X cookies, for a display that asks for one.
#pragma once

#include <sys/types.h>

#include <string>

namespace TeskTest {

class UnprivilegedUser {
 public:
  static constexpr uid_t k_nobody = 65534;
  static constexpr gid_t k_noGroup = 65534;

  UnprivilegedUser();
  ~UnprivilegedUser();  // the home and everything in it removed
  UnprivilegedUser(const UnprivilegedUser&) = delete;
  UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

  // Why the player is not there (empty when they are): what a test stands on.
  const std::string& Error() const { return mError; }
  uid_t Uid() const { return mUid; }
  // The player is another user than this process: it is root, and they are uid 65534.
  bool IsOther() const;
  // A folder of the player's own, which they can reach.
  const std::string& Home() const { return mHome; }

  // Whether the player may theMode (access(2)'s R_OK, W_OK, X_OK) thePath, asked by a process that
  // has become them.
  bool May(const std::string& thePath, int theMode) const;
  // The folder thePath where the player can read it: itself, or a copy of links in their home.
  std::string Readable(const std::string& thePath);
  // Makes thePath (not what is in it) the player's.
  bool Give(const std::string& thePath) const;

  // This program as the player can start it: /proc/self/exe, or a copy of links in their home
  // with the libraries it loads from the build beside it.
  const std::string& Program() const { return mProgram; }
  // In a child process that is about to start Program(): becomes the player for good, at home,
  // with the environment that finds what was copied; false (errno set) when it could not.
  bool Become() const;

 private:
  // What a process that became the player found: 0 it may theMode thePath, 1 it may not, 2 it
  // could not become the player.
  int Ask(const std::string& thePath, int theMode) const;
  bool Drop() const;
  void CopyProgram();
  void GiveDisplayCookie();

  uid_t mUid = 0;
  gid_t mGid = 0;
  std::string mError;
  std::string mHome;
  std::string mProgram = "/proc/self/exe";
  std::string mLibraries;      // where the copied program's libraries are, when it was copied
  std::string mDisplayCookie;  // the player's copy of this process's X cookies, when it has some
};

}  // namespace TeskTest
