#pragma once

#include "run/event.h"
#include "run/event_table.h"

namespace vardel::run {

/// The [sweep] table of an event of `mode`: its method, table and members
/// (and seed), and every input it varies, written as a quoted dotted key
/// ("stations.distance") or in nested tables, as a list of values or a
/// range; each value checked as the event's own. Throws EventError.
SweepPlan ReadSweep(const EventTable& sweepTable, EventMode mode);

}  // namespace vardel::run
