#pragma once

#include <string>

#include "import/logger_record.h"
#include "import/station_event.h"

namespace vardel::import {

/// The mean velocity of the peak between the stations, U = D / travel time.
struct TravelVelocity {
  double seconds = 0;   // the travel time
  double velocity = 0;  // m/s
  std::string source;   // how it was found, for the report and the event file
};

/// From the times of the two peaks. Raises ImportError when the clocks of
/// the two files cannot be compared or the peak at B does not come later.
TravelVelocity VelocityFromPeaks(const LoggerRecord& a, const StationEvent& atA,
                                 const LoggerRecord& b, const StationEvent& atB, double distance);

/// From the lag that best aligns the two surges, each from its rise above
/// the threshold to the end of its limb.
TravelVelocity VelocityFromAlignment(const LoggerRecord& a, const StationEvent& atA,
                                     const LoggerRecord& b, const StationEvent& atB,
                                     double distance);

}  // namespace vardel::import
