#pragma once

#include <vector>

#include "run/event.h"
#include "run/event_table.h"

namespace vardel::run {

/// The [[export]] tables of an event, each value checked against what its
/// format can hold. Throws EventError.
std::vector<ExportEntry> ReadExports(const EventTable& top, EventMode mode);

}  // namespace vardel::run
