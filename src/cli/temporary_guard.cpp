#include "cli/temporary_guard.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace vardel::cli {
namespace {

// Paths are copied into slots that the signal handler reads without locking:
// a slot's path is complete before the slot is marked used.
constexpr int kSlots = 1 << 16;
std::array<std::atomic<char*>, kSlots> slots{};

std::mutex registration;
int registered = 0;  // under `registration`

// Every signal whose default action ends the process (or dumps core), the
// real-time ones included.
std::vector<int> EndingSignals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,   SIGTRAP,   SIGABRT,
                              SIGBUS,  SIGFPE,  SIGUSR1, SIGSEGV,  SIGUSR2,   SIGPIPE,
                              SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ,  SIGVTALRM, SIGPROF,
                              SIGPOLL, SIGSYS,  SIGPWR,  SIGSTKFLT};
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

// The signals whose handler this guard set, with what it found.
struct Replaced {
  int signal;
  struct sigaction found;
};
std::vector<Replaced> replaced;  // under `registration`

void RemoveTemporariesAndEnd(int signal) {
  for (std::atomic<char*>& slot : slots) {
    char* path = slot.load();
    if (path != nullptr) unlink(path);
  }
  // The disposition found was the default, or this handler would not be set.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

void InstallHandlers() {
  for (int signal : EndingSignals()) {
    struct sigaction found {};
    if (sigaction(signal, nullptr, &found) != 0) continue;
    const bool isDefault = (found.sa_flags & SA_SIGINFO) == 0 && found.sa_handler == SIG_DFL;
    if (!isDefault) continue;
    struct sigaction handler {};
    handler.sa_handler = RemoveTemporariesAndEnd;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    if (sigaction(signal, &handler, nullptr) == 0) replaced.push_back({signal, found});
  }
}

void RestoreHandlers() {
  for (const Replaced& entry : replaced) sigaction(entry.signal, &entry.found, nullptr);
  replaced.clear();
}

}  // namespace

TemporaryGuard::TemporaryGuard(const std::string& path) {
  char* copy = strdup(path.c_str());
  if (copy == nullptr) return;
  const std::lock_guard lock(registration);
  for (int i = 0; i < kSlots; ++i) {
    char* expected = nullptr;
    if (slots[i].compare_exchange_strong(expected, copy)) {
      slot_ = i;
      break;
    }
  }
  if (slot_ < 0) {
    free(copy);
    return;
  }
  if (registered++ == 0) InstallHandlers();
}

TemporaryGuard::~TemporaryGuard() { Release(); }

void TemporaryGuard::Release() {
  if (slot_ < 0) return;
  const std::lock_guard lock(registration);
  free(slots[slot_].exchange(nullptr));
  slot_ = -1;
  if (--registered == 0) RestoreHandlers();
}

}  // namespace vardel::cli
