#pragma once

#include <sys/types.h>

#include <chrono>
#include <vector>

namespace vardel::testing {

/// Waits until the process `pid` sleeps inside one of the system calls
/// `numbers` (SYS_openat, SYS_read, ...); false at the deadline.
bool WaitUntilBlockedIn(pid_t pid, const std::vector<long>& numbers,
                        std::chrono::milliseconds deadline = std::chrono::seconds(5));

/// The system calls a poll() may sleep in.
std::vector<long> PollCalls();

/// Waits until the process `pid` has read at least `bytes` bytes by system
/// calls (files and pipes alike); false at the deadline.
bool WaitUntilRead(pid_t pid, long long bytes,
                   std::chrono::milliseconds deadline = std::chrono::seconds(5));

}  // namespace vardel::testing
