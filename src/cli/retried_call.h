#pragma once

#include <functional>

namespace vardel::cli {

/// Runs a system call that may block until someone else acts (a FIFO's
/// reader, another run's lock) and returns its result, trying it again when
/// a signal interrupts it; a signal that the program noted as ending the
/// run (errors/interruption) raises its request instead (BreakCheck).
int RetriedAfterSignals(const std::function<int()>& call);

}  // namespace vardel::cli
