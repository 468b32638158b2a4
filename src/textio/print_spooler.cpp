#include "textio/print_spooler.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <utility>

#include "errors/interruption.h"

namespace vardel {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> FindPrintSpooler() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  std::string_view rest = path;
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    // An empty entry is the current directory, which is no place to look
    // for the system's spooler.
    if (!folder.empty() && folder.front() == '/') {
      std::string candidate = std::string(folder) + "/lp";
      if (IsExecutableFile(candidate)) return candidate;
    }
    if (colon == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(colon + 1);
  }
}

std::optional<SpoolerJob> SpoolerJob::Start(const std::string& spooler) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  FileDescriptor reading(ends[0]);
  FileDescriptor writing(ends[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, reading.get(), STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The program ignores SIGPIPE and catches the others; the spooler starts
  // with every signal as a new program has it, and its own process group,
  // so that a Ctrl+C meant for the dialogue does not cancel the job midway.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, signal);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::string program = spooler;
  char* arguments[] = {program.data(), nullptr};
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, spooler.c_str(), &actions, &attributes, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) return std::nullopt;
  return SpoolerJob(pid, std::move(writing));
}

SpoolerJob::SpoolerJob(SpoolerJob&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), input_(std::move(other.input_)) {}

SpoolerJob& SpoolerJob::operator=(SpoolerJob&& other) noexcept {
  if (this != &other) {
    Cancel();
    pid_ = std::exchange(other.pid_, -1);
    input_ = std::move(other.input_);
  }
  return *this;
}

SpoolerJob::~SpoolerJob() { Cancel(); }

// The spooler is asked to end (so that it removes what it spooled), and
// made to after a second: a cancelled job never holds up the end of a run.
void SpoolerJob::Cancel() {
  if (pid_ < 0) return;
  input_.Close();
  kill(pid_, SIGTERM);
  constexpr int kTries = 100;  // of 10 ms each
  for (int tries = 0; tries < kTries; ++tries) {
    const pid_t reaped = waitpid(pid_, nullptr, WNOHANG);
    if (reaped != 0 && !(reaped < 0 && errno == EINTR)) {
      pid_ = -1;
      return;
    }
    usleep(10000);
  }
  kill(pid_, SIGKILL);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

bool SpoolerJob::Finish() {
  input_.Close();
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0) {
    if (errno != EINTR) {
      pid_ = -1;
      return false;
    }
    BreakCheck();  // a break cancels the job (the destructor ends the spooler)
  }
  pid_ = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vardel
