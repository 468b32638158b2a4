// Start-up to the first screen on a terminal: the built program on a
// pseudo-terminal of 80 x 25 until "press any key to continue" has been
// written, then ended by SIGTERM. The baseline, measured in the same run, is
// an ncurses program that shows that one line and does nothing else. Besides
// the wall-clock times, the processor time of each process (its own count,
// which the load of the machine disturbs less than the times do).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

namespace vardel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kFirstScreenText = "press any key to continue";

struct StartTiming {
  bool ok = false;
  double firstScreenMs = 0;  // from fork to the text on the terminal
  double totalMs = 0;        // from fork to the end of the process
  double cpuMs = 0;          // user and system time of the process
};

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Ms(const timeval& time) {
  return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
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
  kill(pid, SIGTERM);
  ReadTerminal(master, output, nullptr);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  timing.totalMs = MsSince(start);
  timing.cpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
  close(master);
  timing.ok = shown;
  return timing;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Runs {
  std::vector<double> firstScreen, total, cpu;
  void Add(const StartTiming& timing) {
    firstScreen.push_back(timing.firstScreenMs);
    total.push_back(timing.totalMs);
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
  report("cpu", program.cpu, baseline.cpu);
}
BENCHMARK(BM_StartUpToFirstScreen)->Iterations(400)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vardel
