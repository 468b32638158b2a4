#include "errors/interruption.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <initializer_list>

#include "errors/program_end.h"

namespace vardel {
namespace {

// Signal handlers may touch only these: flags and the pipe's descriptors.
// The flags are lock-free atomics, so that a handler may set them and the
// threads of a sweep read them.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> breakPending = 0;
std::atomic<int> terminationSignal = 0;
std::atomic<int> resizePending = 0;
std::atomic<int> continuedPending = 0;
int wakePipe[2] = {-1, -1};

void Wake() {
  if (wakePipe[1] >= 0) {
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] auto written = write(wakePipe[1], &byte, 1);
    errno = saved;
  }
}

void OnSignal(int signal) {
  switch (signal) {
    case SIGINT:
      breakPending = 1;
      break;
    case SIGWINCH:
      resizePending = 1;
      break;
    case SIGCONT:
      continuedPending = 1;
      break;
    default:
      terminationSignal = signal;
      break;
  }
  Wake();
}

void EnsurePipe() {
  if (wakePipe[0] >= 0) return;
  pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

void InstallSignalHandlers(IgnoredSignals ignored) {
  EnsurePipe();
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking call returns with EINTR and the wait loop looks
  // at the flags.
  action.sa_flags = 0;
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT}) {
    // A signal ignored by whoever started the program (nohup, a script's
    // trap '') stays ignored, where the program says so.
    struct sigaction found {};
    if (ignored == IgnoredSignals::kStayIgnored && sigaction(signal, nullptr, &found) == 0 &&
        (found.sa_flags & SA_SIGINFO) == 0 && found.sa_handler == SIG_IGN) {
      continue;
    }
    sigaction(signal, &action, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
}

int SignalWakeDescriptor() {
  EnsurePipe();
  return wakePipe[0];
}

void DrainSignalWakeups() {
  if (wakePipe[0] < 0) return;
  char buffer[64];
  while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

bool SignalPending() { return breakPending || terminationSignal; }

bool TakeResize() { return resizePending.load() != 0 && resizePending.exchange(0) != 0; }

bool TakeContinued() { return continuedPending.load() != 0 && continuedPending.exchange(0) != 0; }

void BreakCheck() {
  if (const int signal = terminationSignal) throw TerminationRequest{signal};
  // Taken by one caller only, whichever thread it is on; the exchange only
  // once one has come, since every step of the model looks.
  if (breakPending.load(std::memory_order_relaxed) != 0 && breakPending.exchange(0) != 0) {
    throw BreakRequest{};
  }
}

void NoteBreak() {
  breakPending = 1;
  Wake();
}

void ClearPendingSignals() {
  breakPending = 0;
  terminationSignal = 0;
  resizePending = 0;
  DrainSignalWakeups();
}

}  // namespace vardel
