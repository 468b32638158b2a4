// Start-up to the first screen on a terminal: the built program on a
// pseudo-terminal of 80 x 25 until "press any key to continue" has been
// written, then ended by SIGTERM. The baseline, measured in the same run, is
// an ncurses program that shows that one line and does nothing else.
//
// On a loaded machine a process also waits for a processor; the scheduler
// counts that wait (/proc/PID/schedstat), so each time is given as well with
// the wait taken out ("unqueued"), and the processor time of each process.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace vardel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kFirstScreenText = "press any key to continue";

struct StartTiming {
  bool ok = false;
  double firstScreenMs = 0;      // from fork to the text on the terminal
  double totalMs = 0;            // from fork to the end of the process
  double firstScreenWaitMs = 0;  // of these, the time the process waited for a processor
  double totalWaitMs = 0;
  double cpuMs = 0;  // the time the process ran
};

// The scheduler's count of a process so far: the time it ran and the time it
// was ready but waited for a processor.
struct SchedulerCount {
  double runMs = 0;
  double waitMs = 0;
};

SchedulerCount ReadSchedulerCount(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
  unsigned long long runNs = 0;
  unsigned long long waitNs = 0;
  file >> runNs >> waitNs;
  return {static_cast<double>(runNs) / 1e6, static_cast<double>(waitNs) / 1e6};
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Reads the terminal until `text` has come (when not null) or the other side
// has closed; false at the deadline.
bool ReadTerminal(int master, std::string& output, const char* text) {
  const Clock::time_point end = Clock::now() + std::chrono::seconds(5);
  while (text == nullptr || output.find(text) == std::string::npos) {
    if (Clock::now() > end) return false;
    pollfd watched{master, POLLIN, 0};
    if (poll(&watched, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t count = read(master, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return text == nullptr;  // EIO: every holder of the terminal has closed it
    output.append(buffer, static_cast<std::size_t>(count));
  }
  return true;
}

StartTiming StartAndEnd(const char* program) {
  StartTiming timing;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const Clock::time_point start = Clock::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return timing;
  if (pid == 0) {
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string output;
  const bool shown = ReadTerminal(master, output, kFirstScreenText);
  timing.firstScreenMs = MsSince(start);
  timing.firstScreenWaitMs = ReadSchedulerCount(pid).waitMs;
  kill(pid, SIGTERM);
  ReadTerminal(master, output, nullptr);
  // Ended but not yet reaped, the process still has its counts.
  siginfo_t ended{};
  waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT);
  timing.totalMs = MsSince(start);
  const SchedulerCount count = ReadSchedulerCount(pid);
  timing.totalWaitMs = count.waitMs;
  timing.cpuMs = count.runMs;
  waitpid(pid, nullptr, 0);
  close(master);
  timing.ok = shown;
  return timing;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Runs {
  std::vector<double> firstScreen, total, firstScreenUnqueued, totalUnqueued, cpu;
  void Add(const StartTiming& timing) {
    firstScreen.push_back(timing.firstScreenMs);
    total.push_back(timing.totalMs);
    firstScreenUnqueued.push_back(timing.firstScreenMs - timing.firstScreenWaitMs);
    totalUnqueued.push_back(timing.totalMs - timing.totalWaitMs);
    cpu.push_back(timing.cpuMs);
  }
};

// Each iteration starts the baseline and the program, so that both see the
// same load of the machine, taking turns at going first; the figures are the
// medians of the runs. One untimed pair first brings the files into memory.
void BM_StartUpToFirstScreen(benchmark::State& state) {
  setenv("TERM", "xterm-256color", 1);
  StartAndEnd(VARDEL_EMPTY_CURSES);
  StartAndEnd(VARDEL_BINARY);
  Runs program, baseline;
  bool baselineFirst = true;
  for (auto _ : state) {
    StartTiming baselineRun, programRun;
    if (baselineFirst) {
      baselineRun = StartAndEnd(VARDEL_EMPTY_CURSES);
      programRun = StartAndEnd(VARDEL_BINARY);
    } else {
      programRun = StartAndEnd(VARDEL_BINARY);
      baselineRun = StartAndEnd(VARDEL_EMPTY_CURSES);
    }
    baselineFirst = !baselineFirst;
    if (!baselineRun.ok || !programRun.ok) {
      state.SkipWithError("the first screen was not shown");
      return;
    }
    baseline.Add(baselineRun);
    program.Add(programRun);
    state.SetIterationTime(programRun.firstScreenMs / 1000.0);
  }
  const auto report = [&](const char* name, const std::vector<double>& measured,
                          const std::vector<double>& base) {
    state.counters[std::string(name) + "_ms"] = Median(measured);
    state.counters["baseline_" + std::string(name) + "_ms"] = Median(base);
    state.counters[std::string(name) + "_ratio"] = Median(measured) / Median(base);
  };
  report("first_screen", program.firstScreen, baseline.firstScreen);
  report("start_and_end", program.total, baseline.total);
  report("first_screen_unqueued", program.firstScreenUnqueued, baseline.firstScreenUnqueued);
  report("start_and_end_unqueued", program.totalUnqueued, baseline.totalUnqueued);
  report("cpu", program.cpu, baseline.cpu);
}
BENCHMARK(BM_StartUpToFirstScreen)->Iterations(400)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vardel
