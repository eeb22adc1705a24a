/*
 * Unshares the mount namespace at most once per process and remembers success; marking /
 * recursively as a slave lets the system's mounts arrive while this process's own stay private.
 */
#include "support/OwnMounts.h"

#include <sched.h>
#include <sys/mount.h>

namespace TeskTest {

bool LeaveTheSystemsMounts() {
  static bool sLeft = false;
  if (sLeft || unshare(CLONE_NEWNS) != 0) return sLeft;
  sLeft = true;
  mount(nullptr, "/", nullptr, MS_REC | MS_SLAVE, nullptr);
  return sLeft;
}

}  // namespace TeskTest
