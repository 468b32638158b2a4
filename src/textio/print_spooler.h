#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "textio/file_descriptor.h"

namespace vardel {

/// The system's print spooler `lp` on PATH, or none.
std::optional<std::string> FindPrintSpooler();

/// One print job handed to the spooler: the spooler runs with the job's
/// bytes on its standard input (no shell between) and takes the job when
/// that input closes. Its own output goes nowhere, so that it never writes
/// over the screen.
class SpoolerJob final {
 public:
  /// Starts the spooler; none when it cannot be started.
  static std::optional<SpoolerJob> Start(const std::string& spooler);

  SpoolerJob(SpoolerJob&& other) noexcept;
  SpoolerJob& operator=(SpoolerJob&& other) noexcept;
  /// A job that was never finished is cancelled: the spooler is ended.
  ~SpoolerJob();

  /// The descriptor that takes the job's bytes; the channel owns it.
  FileDescriptor TakeInput() { return std::move(input_); }

  /// Waits for the spooler, its input closed; true when it took the job. A
  /// break or a termination during the wait ends the spooler and is acted on.
  bool Finish();

 private:
  SpoolerJob(pid_t pid, FileDescriptor input) : pid_(pid), input_(std::move(input)) {}
  void Cancel();

  pid_t pid_ = -1;
  FileDescriptor input_;
};

}  // namespace vardel
