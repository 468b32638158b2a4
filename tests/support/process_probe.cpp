#include "support/process_probe.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>

namespace vardel::testing {
namespace {

std::string ProcFile(pid_t pid, const char* name) {
  return "/proc/" + std::to_string(pid) + "/" + name;
}

template <typename Ready>
bool PollUntil(Ready ready, std::chrono::milliseconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

bool WaitUntilBlockedIn(pid_t pid, const std::vector<long>& numbers,
                        std::chrono::milliseconds deadline) {
  // The first field of /proc/PID/syscall is the number of the call the
  // process sleeps in ("running" while it runs).
  return PollUntil(
      [&] {
        std::ifstream in(ProcFile(pid, "syscall"));
        long current = -1;
        return in >> current && std::find(numbers.begin(), numbers.end(), current) != numbers.end();
      },
      deadline);
}

bool WaitUntilRead(pid_t pid, long long bytes, std::chrono::milliseconds deadline) {
  return PollUntil(
      [&] {
        std::ifstream in(ProcFile(pid, "io"));
        std::string field;
        long long value = 0;
        while (in >> field >> value) {
          if (field == "rchar:") return value >= bytes;
        }
        return false;
      },
      deadline);
}

std::vector<long> PollCalls() {
#ifdef SYS_poll
  return {SYS_poll, SYS_ppoll};
#else
  return {SYS_ppoll};
#endif
}

}  // namespace vardel::testing
