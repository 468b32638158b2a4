#pragma once

#include <unistd.h>

namespace vardel {

/// The descriptors a run reads its answers from and shows its screens on.
struct ProgramStreams {
  int input = STDIN_FILENO;
  int output = STDOUT_FILENO;
};

/// The whole program as `main` runs it: the command line, then the run on
/// the terminal (when both streams are the standard ones and a terminal) or
/// on plain streams. Returns the exit status; messages go to standard error.
/// Output that could not be written ends in a message and status 1 (a run
/// ending with another non-zero status keeps it); a usage error gives 2.
int ProgramMain(int argc, const char* const* argv, const ProgramStreams& streams = {});

}  // namespace vardel
