#include "support/Waits.h"

#include <thread>

namespace TeskTest {

std::chrono::steady_clock::time_point WaitDeadline() {
  return std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
}

bool WaitFor(const std::function<bool()>& theDone) {
  const auto anEnd = WaitDeadline();
  while (!theDone()) {
    if (std::chrono::steady_clock::now() >= anEnd) return theDone();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string TimeoutPrefix() {
  // A program that takes the polite signal and goes on anyway is killed a little later.
  return "timeout -k " + std::to_string(kTimeoutGraceSeconds) + " " + std::to_string(kWaitSeconds) + " ";
}

}  // namespace TeskTest
