#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "run/event.h"
#include "run/event_table.h"

namespace vardel::run {

/// The [profile] table of an event of `mode`: the origin its distances count
/// from, its distances (from, to and step, or a list), its named places (by
/// distance, below_a or below_b), the quantities it works out (width,
/// density, the thresholds) and its files, each value checked; at most
/// kMostProfileRows distances and places together. Throws EventError.
ProfilePlan ReadProfile(const EventTable& profile, EventMode mode);

/// The distances from `from` to `to` (m, from <= to) `step` apart (m, above
/// 0), `to` itself the last where the steps reach it; none when they would
/// be more than `most`.
std::optional<std::vector<float>> SteppedDistances(double from, double to, double step,
                                                   std::size_t most);

}  // namespace vardel::run
