// Mounts a test makes for itself: in a mount namespace of this process's own, they are seen by
// no other process and go with the process, so a test that dies leaves none behind.
#pragma once

namespace TeskTest {

// Once per process: a mount namespace of its own, which still receives the system's mounts but
// sends none out. It can only be had while the process has one thread; whether it has it.
bool LeaveTheSystemsMounts();

}  // namespace TeskTest
