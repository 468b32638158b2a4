#include "textio/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "errors/interruption.h"

namespace vardel {
namespace {

// Pieces of this size are read at a time.
constexpr std::size_t kPieceSize = 64 * 1024;

void AfterInterruption(Interruptions interruptions) {
  if (interruptions == Interruptions::kChecked) BreakCheck();
}

WholeFile Failed(int error) { return {WholeFile::Outcome::kFailed, error, {}}; }

}  // namespace

OpenedFile OpenFile(const std::string& path, int flags, Interruptions interruptions) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0) return {FileDescriptor(fd), 0};
    if (errno != EINTR) return {FileDescriptor(), errno};
    AfterInterruption(interruptions);
  }
}

WholeFile ReadWholeFile(const std::string& path, std::size_t cap, Interruptions interruptions) {
  const OpenedFile opened = OpenFile(path, O_RDONLY, interruptions);
  if (opened.error != 0) return Failed(opened.error);
  struct stat info {};
  if (fstat(opened.fd.get(), &info) != 0) return Failed(errno);
  if (S_ISDIR(info.st_mode)) return {WholeFile::Outcome::kDirectory, 0, {}};
  WholeFile file;
  char buffer[kPieceSize];
  for (;;) {
    const ssize_t got = ::read(opened.fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      AfterInterruption(interruptions);
      continue;
    }
    if (got < 0) return Failed(errno);
    if (got == 0) return file;
    file.bytes.append(buffer, static_cast<std::size_t>(got));
    if (file.bytes.size() > cap) {
      file.outcome = WholeFile::Outcome::kTooLarge;
      return file;
    }
  }
}

}  // namespace vardel
