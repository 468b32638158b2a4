// Start-up to the first screen on a terminal: the built program on a
// pseudo-terminal of 80 x 25 until "press any key to continue" has been
// written, then ended by SIGTERM. The baseline, measured in the same run, is
// an ncurses program that shows that one line and does nothing else.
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
};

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
  kill(pid, SIGTERM);
  ReadTerminal(master, output, nullptr);
  int status = 0;
  waitpid(pid, &status, 0);
  timing.totalMs = MsSince(start);
  close(master);
  timing.ok = shown;
  return timing;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Each iteration starts the baseline and then the program, so that both see
// the same load of the machine; the figures are the medians of the runs.
void BM_StartUpToFirstScreen(benchmark::State& state) {
  setenv("TERM", "xterm-256color", 1);
  std::vector<double> firstScreen, total, baselineFirstScreen, baselineTotal;
  for (auto _ : state) {
    const StartTiming baseline = StartAndEnd(VARDEL_EMPTY_CURSES);
    const StartTiming program = StartAndEnd(VARDEL_BINARY);
    if (!baseline.ok || !program.ok) {
      state.SkipWithError("the first screen was not shown");
      return;
    }
    baselineFirstScreen.push_back(baseline.firstScreenMs);
    baselineTotal.push_back(baseline.totalMs);
    firstScreen.push_back(program.firstScreenMs);
    total.push_back(program.totalMs);
    state.SetIterationTime(program.firstScreenMs / 1000.0);
  }
  state.counters["first_screen_ms"] = Median(firstScreen);
  state.counters["baseline_first_screen_ms"] = Median(baselineFirstScreen);
  state.counters["first_screen_ratio"] = Median(firstScreen) / Median(baselineFirstScreen);
  state.counters["start_and_end_ms"] = Median(total);
  state.counters["baseline_start_and_end_ms"] = Median(baselineTotal);
  state.counters["start_and_end_ratio"] = Median(total) / Median(baselineTotal);
}
BENCHMARK(BM_StartUpToFirstScreen)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vardel
