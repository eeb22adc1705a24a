#include "support/StderrPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace TeskTest {

StderrPipe::StderrPipe() {
  int aPipe[2];
  if (pipe2(aPipe, O_CLOEXEC) != 0) return;
  std::fflush(stderr);
  mSaved = fcntl(2, F_DUPFD_CLOEXEC, 3);
  dup2(aPipe[1], 2);
  close(aPipe[1]);
  mRead = aPipe[0];
  // Read as it comes: a program that says more than a pipe holds would otherwise wait on it.
  mReader = std::thread([this] {
    char aBuf[4096];
    for (ssize_t n; (n = read(mRead, aBuf, sizeof(aBuf))) > 0;) mText.append(aBuf, static_cast<size_t>(n));
  });
}

StderrPipe::~StderrPipe() { Text(); }

std::string StderrPipe::Text() {
  if (mSaved >= 0) {
    std::fflush(stderr);
    // Standard error's own file back in place closes the pipe's last writer: the reader ends.
    dup2(mSaved, 2);
    close(mSaved);
    mSaved = -1;
  }
  if (mReader.joinable()) mReader.join();
  if (mRead >= 0) {
    close(mRead);
    mRead = -1;
  }
  return mText;
}

}  // namespace TeskTest
