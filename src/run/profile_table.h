#pragma once

#include <optional>
#include <string>

#include "engine/event_profile.h"
#include "textio/clock_time.h"

namespace vardel::run {

/// The profile as a tab-separated table: a header line of the column names
/// with their units, then a row for each place in order: distance_m, place,
/// xi, peak_height_m, peak_time_s, peak_velocity_m_s,
/// h_v_m2_s, then peak_discharge_m3_s (with a width),
/// lead_time_s (a calibrated event), duration_above_s (with a
/// threshold_height), impact_pressure_kpa, dynamic_pressure_kpa, h_v2_m3_s2, and note; with the
/// extras' `inceptionClock`, the clock time of the theoretical inception,
/// also peak_clock_time after peak_time_s (ISO 8601 in its offset), and with
/// their `slope` and a width, empirical_velocity_m_s before the note:
/// 2.1 Q^0.33 S^0.33 (Rickenmann 1999). Every
/// number is the shortest decimal that reads back to its single; a place
/// without a peak has empty cells and its note.
/// The rows are written in blocks, each in `loop` (so on threads, where it
/// runs them so); the same text whatever the loop.
struct ProfileTableExtras {
  std::optional<ClockTime> inceptionClock;
  std::optional<double> slope;
};
std::string ProfileTable(const EventProfile& profile, const ProfileRequest& request,
                         const RowLoop& loop = {}, const ProfileTableExtras& extras = {});

}  // namespace vardel::run
