#pragma once

#include <sys/types.h>

#include <chrono>

namespace vardel::testing {

/// Waits until the process `pid` sleeps inside the system call `number`
/// (SYS_openat, SYS_read, ...); false at the deadline.
bool WaitUntilBlockedIn(pid_t pid, long number,
                        std::chrono::milliseconds deadline = std::chrono::seconds(5));

/// Waits until the process `pid` has read at least `bytes` bytes by system
/// calls (files and pipes alike); false at the deadline.
bool WaitUntilRead(pid_t pid, long long bytes,
                   std::chrono::milliseconds deadline = std::chrono::seconds(5));

}  // namespace vardel::testing
