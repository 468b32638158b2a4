#include "support/fed_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
// Freed memory waits in AddressSanitizer's quarantine (256 MB of it by
// default) and would count as the child's: with a small one, what a child
// keeps is what it measures. The sanitizer options the tests are given still
// apply on top of this.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=1"; }
#endif

namespace vardel::testing {
namespace {

// The resident set of this process now, from the second field of statm.
long ResidentKib() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

FedChild::FedChild(const std::filesystem::path& fifo, const std::function<int()>& body) {
  if (mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  // A child that stops reading must not end the test with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  residentAtForkKib_ = ResidentKib();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    int status = 100;
    try {
      status = body();
    } catch (...) {
      status = 101;
    }
    _exit(status);
  }
  // Opened without waiting, so that a child that ends before it opens the
  // FIFO cannot hold the test up.
  for (;;) {
    writer_ = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer_ >= 0 || errno != ENXIO) break;
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid_) {
      break;
    }
    usleep(1000);
  }
  if (writer_ >= 0) fcntl(writer_, F_SETFL, fcntl(writer_, F_GETFL) & ~O_NONBLOCK);
}

FedChild::~FedChild() {
  if (pid_ > 0) Kill();
}

bool FedChild::Feed(std::string_view bytes, long times) {
  if (writer_ < 0) return false;
  for (long i = 0; i < times; ++i) {
    std::string_view rest = bytes;
    while (!rest.empty()) {
      ssize_t written = write(writer_, rest.data(), rest.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      rest.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  return true;
}

ChildUsage FedChild::Finish() {
  close(std::exchange(writer_, -1));
  return Wait();
}

ChildUsage FedChild::Kill() {
  kill(pid_, SIGKILL);
  if (writer_ >= 0) close(std::exchange(writer_, -1));
  return Wait();
}

ChildUsage FedChild::Wait() {
  int status = 0;
  rusage usage{};
  while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  ChildUsage result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.peakGrowthKib = usage.ru_maxrss - residentAtForkKib_;
  return result;
}

}  // namespace vardel::testing
