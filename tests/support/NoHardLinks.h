// A system that refuses hard links, as a folder on a file system without them (FAT, some network
// and FUSE mounts) does: from the call on, link() and linkat() fail with EPERM in this process and
// in those it starts, while every other call, rename and unlink among them, works as before.
//
// It cannot be undone: call it only in a process of its own (a forked child, a death test's
// child, or a program a test starts), never in the test binary's own process.
#pragma once

#include <string>

namespace TeskTest {

// Installs the refusal (a seccomp filter, after PR_SET_NO_NEW_PRIVS) for every thread of the
// process; whether it is in place. False, *theWhy (when given) saying why, where the kernel does
// not take such a filter.
bool RefuseHardLinks(std::string* theWhy = nullptr);

}  // namespace TeskTest
