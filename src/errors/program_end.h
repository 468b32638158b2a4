#pragma once

namespace vardel {

// Ways out of the run. Each is thrown to the top of the program, which closes
// every channel, restores the terminal and ends the process with the status.

/// The normal end (the end screen) and the end after the fatal report.
struct ProgramExit {
  int status = 0;
};

/// CTRL+BREAK (Ctrl+C) acted on by BreakCheck.
struct BreakRequest {};

/// SIGTERM or SIGHUP: the run ends without a report.
struct TerminationRequest {
  int signal = 0;
};

/// Standard input ended while the program waited for a reply or a key.
struct InputEnded {};

}  // namespace vardel
