#pragma once

#include <string>

#include "run/sweep_table.h"

namespace vardel::run {

/// Runs every member of the sweep on `jobs` threads and returns the table:
/// its header and one row per member in the members' order, whatever the
/// threads. With `progress`, a line on standard error says how far it is.
/// A break or a termination signal stops every thread at once; the call then
/// throws BreakRequest or TerminationRequest, with no table.
std::string RunSweep(const SweepContext& context, int jobs, bool progress);

}  // namespace vardel::run
