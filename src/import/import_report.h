#pragma once

#include <string>

#include "import/logger_record.h"
#include "import/station_event.h"

namespace vardel::import {

/// What was read: the rows, their times, the columns and the unit.
std::string RecordReport(const LoggerRecord& record);

/// The sensor, the bed, the spikes and the threshold of the surges.
std::string SurgesReport(const LoggerRecord& record, const StationSurges& found);

/// The surges, one a line: the time of the highest row, its height and how
/// long the surge stays above the threshold.
std::string SurgeTable(const LoggerRecord& record, const StationSurges& found);

/// The surge taken, its peak, its limb and the pairs written to `output`.
std::string EventReport(const LoggerRecord& record, const StationEvent& event,
                        const std::string& output, double smoothSeconds);

/// Where the peak row is: "2026-06-12T14:03:00.000+02:00, line 18002".
std::string PeakPlace(const LoggerRecord& record, const StationEvent& event);

}  // namespace vardel::import
