#pragma once

#include <cstdint>
#include <vector>

#include "model/two_stations.h"

namespace vardel {

// The numbers a study starts from, as the singles the model stores: a front
// end gathers them (from questions, a file, a sample) and hands them over.

/// A recorded event: the reach between two gauging stations.
struct RecordedInputs {
  float S = 0;   // slope of the channel
  float D = 0;   // distance from station A down to station B (m)
  float U = 0;   // mean velocity of the peak between the stations (m/s)
  float K = 0;   // the attempt value the calibration starts from
  float h1 = 0;  // peak height at station A (m)
  float h2 = 0;  // peak height at station B (m)
  CoefficientRule cFrom = CoefficientRule::kMeanHeight;  // where C comes from
  bool settleCycles = false;  // passes that cycle within 0.0001 settle at their mean
  std::vector<float>
      laterAttempts{};  // Ks tried in turn where the calibration from K does not settle
};

/// An event with the model's own parameters.
struct OwnInputs {
  float S = 0;  // slope of the channel
  float K = 0;  // exponent of the hydraulic radius
  float C = 0;  // flow coefficient
  float H = 0;  // height of the initial debris mass (m)
};

/// Where a theoretical hydrograph is drawn: at a station, at a distance from
/// the theoretical point of inception, or (a recorded event) at a distance
/// below station A, a place that stays where it is on the ground whatever x
/// the calibration finds.
struct HydrographPlace {
  enum class Kind { kStationA, kStationB, kDistance, kBelowStationA };
  Kind kind = Kind::kDistance;
  float distance = 0;  // m from the inception (kDistance) or below station A (kBelowStationA)
};

}  // namespace vardel
