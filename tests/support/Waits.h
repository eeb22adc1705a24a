// How long a test waits for what comes by itself: a window, a frame on the screen, a line from a
// program, a file, a program's end. Such a wait returns as soon as what it waits for has come, so
// its limit costs nothing on an idle machine, and one limit serves every test: long enough for a
// machine of two cores under heavy load, longer under the sanitizers, whose code runs slower.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESK_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TESK_TEST_SANITIZED 1
#endif
#endif

namespace TeskTest {

#if defined(TESK_TEST_SANITIZED)
constexpr int kWaitSeconds = 180;
#else
constexpr int kWaitSeconds = 90;
#endif

// kWaitSeconds from now.
std::chrono::steady_clock::time_point WaitDeadline();

// Looks at theDone every few milliseconds until it holds, at most kWaitSeconds; whether it held.
bool WaitFor(const std::function<bool()>& theDone);

// How long a program that outlived the wait has to end after it is asked to, before it is killed.
constexpr int kTimeoutGraceSeconds = 10;

// "timeout -k G N " for a shell command that ends by itself: a run that outlives the wait is asked
// to end (SIGTERM), and killed where it does not.
std::string TimeoutPrefix();

}  // namespace TeskTest
