#pragma once

#include <cstdint>

#include "model/arithmetic.h"

namespace vardel {

/// The run's model quantities: one instance for the whole run, passed by
/// reference. Each field keeps its last value until it is entered or
/// computed again. Lengths in m, times in s, velocities in m/s.
struct ModelState {
  // Entered in the own-parameter mode (S and K also in the recorded mode).
  Single S;  // slope of the channel (dimensionless)
  Single K;  // exponent of the hydraulic radius (dimensionless); replaced by the calibration
  Single C;  // flow coefficient of u = C h^K S^0.5
  Single H;  // height of the initial debris mass (m)

  // Derived in both modes.
  Single L;   // length scale of the model, H / S (m)
  Single uH;  // flow velocity at depth H, C H^K S^0.5 (m/s)

  // The target of a hydrograph.
  Single x;   // distance from the theoretical point of inception (m): the
              // first station's after the two-station derivation, else the typed target's
  Single xi;  // dimensionless distance of the target, x / L
  Single a;   // (K + 1) / (2K), from the last distance computation
  Single b;   // (1 - K) / (2K), from the last distance computation
  Single hp;  // peak height at the target (m)

  // Derived from the two stations.
  Single xi1;   // dimensionless distance of the first station
  Single tau1;  // dimensionless time of the peak at the first station
  Single t;     // time from the theoretical inception to the peak at the first station (s)

  // Entered in the recorded mode.
  Single D;   // distance between the two gauging stations (m)
  Single h1;  // peak height at the first station (m)
  Single h2;  // peak height at the second station (m)
  Single U;   // mean velocity in the reach (m/s)

  std::int16_t n = 0;  // number of points of a hydrograph
};

}  // namespace vardel
