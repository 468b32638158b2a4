#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vardel {

class Console;
class ChannelTable;
class ConsoleBackend;

/// How the run ended.
struct RunOutcome {
  int status = 0;  // the process exit status
  /// Lines for standard error. Written while the full screen stands, they
  /// would vanish with it: they wait until the terminal is given back.
  std::vector<std::string> heldMessages;
};

/// Runs the program and turns every way out of it into the end of the run:
/// the untrapped-error report or "*Break*" at the cursor, every channel closed
/// with its data written, and the "Hit any key to return to system" wait when
/// neither input nor output is redirected. Exit statuses: 0 for the normal
/// end, the fatal report and a break; 255 after an untrapped error; 1 when the
/// input ended at a question; 128 + the signal after SIGTERM or SIGHUP. A file
/// whose data could not all be written at the last close gets a held message,
/// and a status of 0 becomes 1.
RunOutcome RunToEnd(Console& console, ConsoleBackend& backend, ChannelTable& channels,
                    const std::function<void()>& program);

/// Writes the held messages to standard error, one line each; call once the
/// console is finished.
void WriteHeldMessages(const RunOutcome& outcome);

}  // namespace vardel
