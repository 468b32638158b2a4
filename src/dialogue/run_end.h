#pragma once

#include <functional>

namespace vardel {

class Console;
class ChannelTable;
class ConsoleBackend;

/// How the run ended.
struct RunOutcome {
  int status = 0;             // the process exit status
  bool terminalLost = false;  // after a hang-up nothing more can be shown
};

/// Runs the program and turns every way out of it into the end of the run:
/// the untrapped-error report or "*Break*" at the cursor, every channel closed
/// with its data written, and the "Hit any key to return to system" wait when
/// neither input nor output is redirected. Exit statuses: 0 for the normal
/// end, the fatal report and a break; 255 after an untrapped error; 1 when the
/// input ended at a question; 128 + the signal after SIGTERM or SIGHUP.
RunOutcome RunToEnd(Console& console, ConsoleBackend& backend, ChannelTable& channels,
                    const std::function<void()>& program);

}  // namespace vardel
