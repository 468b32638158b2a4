#include "support/wave_solver.h"

#include <algorithm>
#include <cmath>

namespace vardel::testing {

std::vector<GaugeRecord> SolveWave(const WaveChannel& channel, const std::vector<double>& distances,
                                   double endTime) {
  const double L = channel.H / channel.S;
  const double farthest = *std::max_element(distances.begin(), distances.end());
  const auto cells = static_cast<std::size_t>(std::ceil(farthest / channel.cell)) + 2;
  const double dx = channel.cell;
  const double coefficient = channel.C * std::sqrt(channel.S);  // q = coefficient·h^(K+1)

  std::vector<double> h(cells, 0.0);
  for (std::size_t i = 0; i < cells; ++i) {
    const double centre = (static_cast<double>(i) + 0.5) * dx;
    if (centre < L) h[i] = channel.H * centre / L;
  }
  std::vector<GaugeRecord> gauges;
  std::vector<std::size_t> gaugeCell;
  for (double distance : distances) {
    gauges.push_back({distance});
    gaugeCell.push_back(static_cast<std::size_t>(distance / dx));
  }

  std::vector<double> q(cells, 0.0);
  // Only the cells between the first one with flow and the front change.
  std::size_t front = static_cast<std::size_t>(L / dx) + 1;
  for (double time = 0; time < endTime;) {
    const std::size_t last = std::min(front + 1, cells - 1);
    double highest = 0;
    for (std::size_t i = 0; i <= last; ++i) {
      q[i] = h[i] > 0 ? coefficient * std::pow(h[i], channel.K + 1) : 0.0;
      highest = std::max(highest, h[i]);
    }
    // The step follows the fastest wave there is now, (K+1)·q/h at the highest h.
    const double fastest = (channel.K + 1) * coefficient * std::pow(highest, channel.K);
    const double dt = channel.courant * dx / fastest;
    // The flux through the upstream face of cell i is q[i-1]; nothing enters cell 0.
    for (std::size_t i = last; i > 0; --i) h[i] -= dt / dx * (q[i] - q[i - 1]);
    h[0] -= dt / dx * q[0];
    if (h[last] > 0 && front + 2 < cells) ++front;
    for (std::size_t g = 0; g < gauges.size(); ++g) {
      const double height = h[gaugeCell[g]];
      GaugeRecord& gauge = gauges[g];
      if (height > gauge.peakHeight) {
        gauge.peakHeight = height;
        gauge.peakTime = time + dt;
      }
      // The discharge through the gauge cell's downstream face.
      gauge.volume += q[gaugeCell[g]] * dt;
      if (channel.aboveHeight > 0 && height > channel.aboveHeight) gauge.timeAbove += dt;
    }
    time += dt;
  }
  return gauges;
}

}  // namespace vardel::testing
