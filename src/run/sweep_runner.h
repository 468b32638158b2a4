#pragma once

#include <functional>
#include <string_view>

#include "run/sweep_table.h"

namespace vardel::run {

/// Where the table goes, piece by piece in its order; called by one thread
/// at a time.
using TableSink = std::function<void(std::string_view)>;

/// Runs every member of the sweep on `jobs` threads and gives the table to
/// `sink`: its header, then one row per member in the members' order as
/// soon as the rows before it are done, whatever the threads. Rows done
/// ahead of their turn wait in memory, and no member runs further ahead
/// than a bounded window, so that what is held does not grow with the
/// members. With `progress`, a line on standard error says how far it is.
/// A break or a termination signal stops every thread at once; the call
/// then throws BreakRequest or TerminationRequest.
void RunSweep(const SweepContext& context, int jobs, bool progress, const TableSink& sink);

}  // namespace vardel::run
