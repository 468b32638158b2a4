#pragma once

#include <string>

#include "run/event.h"
#include "run/uncertainty_summary.h"

namespace vardel::run {

/// The profile's `table` (ProfileTable's text) with the uncertainty study's
/// columns before its note: on each row the members that have a peak there
/// (members), then for peak_height_m, peak_time_s and, with `leadTimes`,
/// lead_time_s, then as the profile asks for them peak_discharge_m3_s,
/// impact_pressure_kpa and duration_above_s, the members' median and the ends of each level's
/// central interval ("peak_height_m_median", "peak_height_m_0.95_low", "peak_height_m_0.95_high"),
/// each the shortest decimal that reads back to its single; empty where no member has the quantity.
std::string ProfileTableWithIntervals(const std::string& table, const Event& event,
                                      const UncertaintySummary& summary, bool leadTimes);

}  // namespace vardel::run
