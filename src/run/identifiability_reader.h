#pragma once

#include "run/event.h"
#include "run/event_table.h"

namespace vardel::run {

/// Reads [identifiability] (from, to, steps, table, svg) of a recorded event
/// `mode`: 0 < from < to, 1 to kMostIdentifiabilitySteps steps. Throws
/// EventError at the value.
IdentifiabilityPlan ReadIdentifiability(const EventTable& table, EventMode mode,
                                        const toml::node& at);

}  // namespace vardel::run
