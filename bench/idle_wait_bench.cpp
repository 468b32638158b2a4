// The cost of waiting for a key on a real terminal: the processor time an
// idle wait uses, and how soon Ctrl+C is acted on during it. A child process
// runs the console on a pseudo-terminal of its own and waits for a key; this
// process holds the terminal's other end.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/curses_terminal.h"
#include "errors/interruption.h"
#include "errors/program_end.h"

namespace vardel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kWaiting = "waiting for a key";
constexpr const char* kBreak = "*Break*";
constexpr const char* kGotKey = "key taken";

// The child: the console waits for one key and says so when it comes; a break
// shows "*Break*" as the program does. Then the terminal is given back.
[[noreturn]] void RunWaitingConsole(const char* terminalName) {
  setsid();
  int terminal = open(terminalName, O_RDWR);
  if (terminal < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0) _exit(2);
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(terminal, fd);
  close(terminal);
  setenv("TERM", "xterm-256color", 1);
  InstallSignalHandlers();
  std::unique_ptr<CursesTerminal> backend = CursesTerminal::Open();
  if (!backend) _exit(3);
  Console console(*backend);
  int status = 0;
  try {
    console.ClearScreen();
    console.ShowText(kWaiting);
    console.WaitForKey();
    console.ShowText(kGotKey);
    console.Refresh();
  } catch (const BreakRequest&) {
    console.ShowText(kBreak);
    console.Refresh();
    status = 42;
  }
  backend->Finish(console.screen());
  _exit(status);
}

struct Child {
  pid_t pid = -1;
  int master = -1;
  std::string output;
};

Child StartWaitingConsole() {
  Child child;
  child.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (child.master < 0 || grantpt(child.master) != 0 || unlockpt(child.master) != 0) return child;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ioctl(child.master, TIOCSWINSZ, &size);
  const std::string name = ptsname(child.master);
  child.pid = fork();
  if (child.pid == 0) RunWaitingConsole(name.c_str());
  return child;
}

// Reads the child's output until it holds `text`; false at the deadline.
bool ReadUntil(Child& child, const std::string& text, std::chrono::milliseconds deadline) {
  const Clock::time_point end = Clock::now() + deadline;
  while (child.output.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return false;
    pollfd watched{child.master, POLLIN, 0};
    if (poll(&watched, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    ssize_t count = read(child.master, buffer, sizeof buffer);
    if (count <= 0) return false;
    child.output.append(buffer, static_cast<std::size_t>(count));
  }
  return true;
}

void EndChild(Child& child) {
  // Keep reading so that the child's last output never blocks it.
  ReadUntil(child, "\x01never\x01", std::chrono::milliseconds(200));
  kill(child.pid, SIGKILL);
  waitpid(child.pid, nullptr, 0);
  close(child.master);
}

struct CpuTime {
  double ticksMs = 0;    // utime + stime of /proc/PID/stat
  double runtimeMs = 0;  // the scheduler's exact count, /proc/PID/schedstat
};

CpuTime ReadCpuTime(pid_t pid) {
  CpuTime time;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Fields after the command name (which may hold blanks) start at ") ".
  std::size_t after = text.rfind(") ");
  if (after != std::string::npos) {
    unsigned long utime = 0;
    unsigned long stime = 0;
    std::sscanf(text.c_str() + after + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu",
                &utime, &stime);
    time.ticksMs =
        1000.0 * static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  unsigned long long runtimeNs = 0;
  schedstat >> runtimeNs;
  time.runtimeMs = static_cast<double>(runtimeNs) / 1e6;
  return time;
}

// Ctrl+C typed into the terminal; the milliseconds until "*Break*" is shown.
double BreakLatencyMs(Child& child) {
  const Clock::time_point sent = Clock::now();
  if (write(child.master, "\x03", 1) != 1) return -1;
  if (!ReadUntil(child, kBreak, std::chrono::milliseconds(2000))) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
}

// One wait of state.range(0) milliseconds: its processor time, then Ctrl+C.
void BM_IdleKeyWait(benchmark::State& state) {
  const std::chrono::milliseconds idle(state.range(0));
  double cpuTicksMs = 0;
  double cpuRuntimeMs = 0;
  double breakMs = 0;
  double startCpuMs = 0;
  for (auto _ : state) {
    Child child = StartWaitingConsole();
    if (child.pid < 0 || !ReadUntil(child, kWaiting, std::chrono::milliseconds(5000))) {
      state.SkipWithError("the console did not start on the pseudo-terminal");
      return;
    }
    const CpuTime before = ReadCpuTime(child.pid);
    startCpuMs += before.runtimeMs;
    std::this_thread::sleep_for(idle);
    const CpuTime after = ReadCpuTime(child.pid);
    cpuTicksMs += after.ticksMs - before.ticksMs;
    cpuRuntimeMs += after.runtimeMs - before.runtimeMs;
    breakMs += BreakLatencyMs(child);
    EndChild(child);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["idle_cpu_ms"] = cpuRuntimeMs / runs;
  state.counters["idle_cpu_ticks_ms"] = cpuTicksMs / runs;
  state.counters["break_ms"] = breakMs / runs;
  // What starting the console cost, to show that the reading works.
  state.counters["start_cpu_ms"] = startCpuMs / runs;
}
BENCHMARK(BM_IdleKeyWait)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ctrl+C after a short idle wait, many times: the time to "*Break*".
void BM_BreakDuringKeyWait(benchmark::State& state) {
  double worstMs = 0;
  for (auto _ : state) {
    Child child = StartWaitingConsole();
    if (child.pid < 0 || !ReadUntil(child, kWaiting, std::chrono::milliseconds(5000))) {
      state.SkipWithError("the console did not start on the pseudo-terminal");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double latencyMs = BreakLatencyMs(child);
    EndChild(child);
    if (latencyMs < 0) {
      state.SkipWithError("no *Break* after Ctrl+C");
      return;
    }
    worstMs = std::max(worstMs, latencyMs);
    state.SetIterationTime(latencyMs / 1000.0);
  }
  state.counters["worst_break_ms"] = worstMs;
}
BENCHMARK(BM_BreakDuringKeyWait)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// A lone Esc: the terminal cannot tell it from the start of a key's escape
// sequence, so it is taken after the escape delay (25 ms).
void BM_LoneEscape(benchmark::State& state) {
  for (auto _ : state) {
    Child child = StartWaitingConsole();
    if (child.pid < 0 || !ReadUntil(child, kWaiting, std::chrono::milliseconds(5000))) {
      state.SkipWithError("the console did not start on the pseudo-terminal");
      return;
    }
    const Clock::time_point sent = Clock::now();
    const bool taken = write(child.master, "\x1b", 1) == 1 &&
                       ReadUntil(child, kGotKey, std::chrono::milliseconds(2000));
    const double latencyMs = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
    EndChild(child);
    if (!taken) {
      state.SkipWithError("Esc was not taken");
      return;
    }
    state.SetIterationTime(latencyMs / 1000.0);
  }
}
BENCHMARK(BM_LoneEscape)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vardel
