#pragma once

#include <vector>

namespace vardel::testing {

/// A kinematic wave ∂h/∂t + ∂q/∂x = 0 with q = C·S^0.5·h^(K+1) per metre of
/// width, solved numerically, apart from the model's closed form, as a check
/// of it: a conservative first-order upwind finite-volume scheme (the wave
/// moves downstream only), in double precision, from the initial wedge of
/// debris h(x, 0) = H·x/L on 0 < x < L (L = H/S) with its front at x = L.
struct WaveChannel {
  double S;
  double K;
  double C;
  double H;
  double cell = 0.5;       // m
  double courant = 0.9;    // of the fastest wave speed (K+1)·C·S^0.5·H^K
  double aboveHeight = 0;  // m: the gauges time how long they stand above it (0: not asked)
};

/// What a gauge at a distance sees of the numerical solution.
struct GaugeRecord {
  double distance;        // m from the point of inception
  double peakHeight = 0;  // m, the highest cell average
  double peakTime = 0;    // s, when it was highest
  double volume = 0;      // m², the discharge per metre of width summed over time
  double timeAbove = 0;   // s the cell average stood above the channel's aboveHeight
};

/// Runs the solution until `endTime` (s) and records a gauge at each of the
/// distances (the cell that holds the distance).
std::vector<GaugeRecord> SolveWave(const WaveChannel& channel, const std::vector<double>& distances,
                                   double endTime);

}  // namespace vardel::testing
