// The model's closed form against a numerical solution of the kinematic wave
// it stands for: the peak relation and the time of the peak, in double
// precision, apart from the model's own arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "support/wave_solver.h"

namespace vardel::testing {
namespace {

struct ClosedForm {
  double height;
  double time;
};

// The peak at distance x of the wedge's wave: xi = a/eta - b·eta, and the
// characteristic that starts at xi0 = eta, tau = (xi - eta) / ((K+1)·eta^K).
ClosedForm PeakAt(const WaveChannel& c, double x) {
  const double L = c.H / c.S;
  const double uH = c.C * std::pow(c.H, c.K) * std::sqrt(c.S);
  const double a = (c.K + 1) / (2 * c.K);
  const double b = (1 - c.K) / (2 * c.K);
  const double xi = x / L;
  const double eta = (-xi + std::sqrt(xi * xi + 4 * a * b)) / (2 * b);
  const double tau = (xi - eta) / ((c.K + 1) * std::pow(eta, c.K));
  return {eta * c.H, tau * L / uH};
}

TEST(WaveSolutionTest, PeaksOfTheNumericalWaveFollowTheClosedForm) {
  // The example event's calibrated model: S = 0.2, K = 0.5819, C = 8.74,
  // H = 18.26 m; its stations at 720.8 m and 1170.8 m, and 2 km further down.
  const WaveChannel channel{0.2, 0.5819, 8.74, 18.26};
  const std::vector<double> distances = {720.8, 1170.8, 3170.8};
  const std::vector<GaugeRecord> gauges = SolveWave(channel, distances, 700);
  for (const GaugeRecord& gauge : gauges) {
    const ClosedForm peak = PeakAt(channel, gauge.distance);
    EXPECT_NEAR(peak.height, gauge.peakHeight, 0.015 * peak.height) << gauge.distance;
    EXPECT_NEAR(peak.time, gauge.peakTime, 0.005 * peak.time) << gauge.distance;
  }
}

}  // namespace
}  // namespace vardel::testing
