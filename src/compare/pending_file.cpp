#include "compare/pending_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "compare/series.h"

namespace vardel::compare {
namespace {

// The temporary file that a signal must not leave behind; one at a time.
char pendingPath[4096];
volatile std::sig_atomic_t pendingSet = 0;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT};

void RemovePendingAndEnd(int signal) {
  if (pendingSet != 0) unlink(pendingPath);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void GuardAgainstSignals(const std::string& temporary) {
  if (temporary.size() >= sizeof pendingPath) return;
  std::memcpy(pendingPath, temporary.c_str(), temporary.size() + 1);
  pendingSet = 1;
  for (int signal : kEndingSignals) {
    struct sigaction action {};
    action.sa_handler = RemovePendingAndEnd;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

void ReleaseGuard() {
  pendingSet = 0;
  for (int signal : kEndingSignals) std::signal(signal, SIG_DFL);
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void Fail(const std::string& path, int err) {
  throw InputError(path + ": cannot write the figure: " + std::strerror(err));
}

// The mode a new file gets from the process's umask (mkstemp gives 0600).
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

PendingFile::PendingFile(std::string path, std::string_view contents) : path_(std::move(path)) {
  std::string pattern = DirectoryOf(path_) + "/." + FileNameOf(path_) + ".XXXXXX";
  struct stat info {};
  if (stat(path_.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) Fail(path_, EISDIR);
  const int fd = mkstemp(pattern.data());
  if (fd < 0) Fail(path_, errno);
  temporary_ = pattern;
  GuardAgainstSignals(temporary_);
  int err = fchmod(fd, NewFileMode()) == 0 ? 0 : errno;
  while (err == 0 && !contents.empty()) {
    const ssize_t written = write(fd, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      err = written < 0 ? errno : EIO;
      break;
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  if (close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
  if (err != 0) {
    unlink(temporary_.c_str());
    ReleaseGuard();
    Fail(path_, err);
  }
}

PendingFile::~PendingFile() {
  if (!temporary_.empty()) unlink(temporary_.c_str());
  ReleaseGuard();
}

void PendingFile::Commit() {
  if (rename(temporary_.c_str(), path_.c_str()) != 0) Fail(path_, errno);
  temporary_.clear();
  ReleaseGuard();
}

}  // namespace vardel::compare
