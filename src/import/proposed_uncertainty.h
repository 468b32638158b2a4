#pragma once

#include <string>

#include "import/logger_record.h"
#include "import/station_event.h"
#include "import/travel_velocity.h"

namespace vardel::import {

/// An [uncertainty] table of vardel-run from what the import measured, each
/// line commented out with the source of its figure: each peak height's
/// error from the noise of the quiet stretch and from the sampling of the
/// front, U's from the rows' intervals over the travel time, and the block
/// of the record's resampling from the autocorrelation of the residuals of
/// station A's pairs about their log-log line.
std::string ProposedUncertainty(const LoggerRecord& a, const StationEvent& atA,
                                const LoggerRecord& b, const StationEvent& atB,
                                const TravelVelocity& velocity);

}  // namespace vardel::import
