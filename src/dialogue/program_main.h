#pragma once

#include <unistd.h>

#include <functional>
#include <memory>

#include "console/console_backend.h"

namespace vardel {

/// The descriptors a run reads its answers from and shows its screens on, and
/// how the full-screen terminal is opened on the standard ones (none: always
/// the plain streams; a null backend: the standard ones are not a terminal
/// that can be used).
struct ProgramStreams {
  int input = STDIN_FILENO;
  int output = STDOUT_FILENO;
  std::function<std::unique_ptr<ConsoleBackend>()> openTerminal;
};

/// The whole program as `main` runs it: the command line, then the run on
/// the terminal (when both streams are the standard ones and a terminal that
/// opens) or on plain streams. Returns the exit status; messages go to standard error.
/// Output that could not be written ends in a message and status 1 (a run
/// ending with another non-zero status keeps it); a usage error gives 2.
int ProgramMain(int argc, const char* const* argv, const ProgramStreams& streams = {});

}  // namespace vardel
