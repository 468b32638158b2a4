#pragma once

#include "run/event.h"
#include "run/event_table.h"

namespace vardel::run {

/// The [uncertainty] table of an event of `mode` with the [[hydrograph]]
/// tables `hydrographs`: its members, seed and levels, the error of each
/// measured input (normal { sd = ... } or uniform { half_width = ... }, in
/// the input's unit or as a percentage "3 %" of its value), written as a
/// quoted dotted key or in nested tables, the station-A record's resampling
/// and the band files, for which every member's hydrographs are kept: at most
/// kMostBandPoints points in all. Throws EventError.
UncertaintyPlan ReadUncertainty(const EventTable& table, EventMode mode,
                                const std::vector<HydrographEntry>& hydrographs);

/// The most points of the members' hydrographs that band files may keep.
inline constexpr std::int64_t kMostBandPoints = 20'000'000;

/// The [sensitivity] table: the base samples, the bootstrap of the
/// confidence intervals, the figure; its seed is that of `uncertainty`
/// unless it gives its own. Throws EventError, also when no input of
/// `uncertainty` has an error above 0 and the record is not resampled.
SensitivityPlan ReadSensitivity(const EventTable& table, const UncertaintyPlan& uncertainty);

}  // namespace vardel::run
