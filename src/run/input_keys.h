#pragma once

#include <array>
#include <span>
#include <string_view>

#include "run/event.h"
#include "run/event_table.h"

namespace vardel::run {

/// Where the numeric inputs are that a table of the event ([sweep],
/// [uncertainty]) names, by EventInput (none where it names none): each
/// written as a quoted dotted key ("stations.distance") or in nested tables
/// (stations.distance = ...). The table's own keys `ownKeys` are left to its
/// reader; any other key is a mistake that names the nearest known key, and
/// so is an input given twice ("the sweep input 'slope' is given twice" for
/// the `noun` "sweep input"). Throws EventError.
std::array<const toml::node*, kEventInputCount> FindInputKeys(
    const EventTable& table, std::span<const std::string_view> ownKeys, std::string_view noun);

/// Refuses the input `input`, written at `node`, unless it is one of an
/// event of `mode`: "the sweep input 'model.k' needs an own-parameter event
/// ([model])". Throws EventError.
/// `settle` of a [sweep] or [uncertainty] table: whether it is "strict" (a
/// member whose calibration's passes cycle fails, as the plain run does)
/// rather than "cycle" (the default: it settles at the cycle's mean).
bool StrictSettle(const EventTable& table);

void RefuseInputOfOtherMode(const EventSource& source, EventInput input, EventMode mode,
                            const toml::node& node, std::string_view noun);

}  // namespace vardel::run
