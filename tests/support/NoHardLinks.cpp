#include "support/NoHardLinks.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace TeskTest {

namespace {

// The system calls' numbers below are this build's: a call made under another numbering is not
// one this process makes, and is stopped rather than read wrong.
#if defined(__x86_64__)
constexpr unsigned k_arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned k_arch = AUDIT_ARCH_AARCH64;
#elif defined(__i386__)
constexpr unsigned k_arch = AUDIT_ARCH_I386;
#else
#error "RefuseHardLinks: no audit arch for this build's system calls"
#endif

#ifdef SECCOMP_RET_KILL_PROCESS
constexpr unsigned k_foreignCall = SECCOMP_RET_KILL_PROCESS;
#else
constexpr unsigned k_foreignCall = SECCOMP_RET_KILL;
#endif

constexpr unsigned k_refused = SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA);

// Newer systems (arm64 among them) have linkat only.
#ifdef __NR_link
constexpr unsigned k_link = __NR_link;
#else
constexpr unsigned k_link = __NR_linkat;
#endif

}  // namespace

bool RefuseHardLinks(std::string* theWhy) {
  const sock_filter kFilter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, k_arch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, k_foreignCall),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, k_link, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, k_refused),
  };
  const sock_fprog aProgram = {static_cast<unsigned short>(sizeof(kFilter) / sizeof(kFilter[0])),
                               const_cast<sock_filter*>(kFilter)};
  auto Refused = [&](const char* theStep) {
    if (theWhy != nullptr) *theWhy = std::string(theStep) + " is refused: " + std::strerror(errno);
    return false;
  };
  // Without it, only a process with CAP_SYS_ADMIN may install a filter.
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return Refused("PR_SET_NO_NEW_PRIVS");
  // Every thread, where the kernel can: a program a test starts may have some already.
  if (syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &aProgram) == 0) return true;
  if (errno != ENOSYS && errno != EINVAL) return Refused("a seccomp filter");
  if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &aProgram, 0, 0) != 0) return Refused("a seccomp filter");
  return true;
}

}  // namespace TeskTest
