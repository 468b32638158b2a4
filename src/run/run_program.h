#pragma once

namespace vardel::run {

/// vardel-run as `main` runs it: the command line, the event file, the
/// records, the engine and the outputs. Returns the exit status: 0, 1 when
/// the run cannot be completed (nothing is written then), 2 for a usage
/// error or a mistake in the event file. A break or a termination signal
/// removes what was begun and ends the process by that signal.
int RunProgram(int argc, const char* const* argv);

}  // namespace vardel::run
