#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/event_export.h"
#include "engine/event_hydrograph.h"
#include "run/event.h"

namespace vardel::run {

/// The format's name in the event file ("hecras-u").
std::string_view ExportFormatName(ExportFormat format);

/// The interval name of a HEC-RAS flow hydrograph of `seconds` ("5MIN"), or
/// an empty text when the format has no interval of that length.
std::string_view HecRasInterval(double seconds);

/// The text of the export file of `entry` from its hydrograph at the place,
/// on the `model` whose velocity law gives the heights and velocities.
/// Every format writes the steps' mean discharges: each row carries the
/// volume that passes in its step, with a row of 0 one step before the
/// first and one after the last, so that a reader that holds each value for
/// its step and one that joins the rows by straight lines both find the
/// volume of the steps.
std::string ExportText(const ExportEntry& entry, const ExportedHydrograph& hydrograph,
                       const ModelState& model, const std::optional<TimeOrigin>& origin);

/// A hydrograph's points as a table for analysis: a header, then in
/// increasing time time_s (from the theoretical inception), clock_time
/// (with a time origin), height_m, velocity_m_s (by the velocity law) and
/// unit_discharge_m2_s, every digit of the model's singles.
std::string HydrographCsv(const EventHydrograph& hydrograph, const ModelState& model,
                          const std::optional<TimeOrigin>& origin);

/// A number in fixed notation with `significant` digits at the most and no
/// trailing zeros ("12.3457", "0.000123457", "0").
std::string FixedText(double value, int significant);

}  // namespace vardel::run
