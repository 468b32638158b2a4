#pragma once

#include <string>
#include <vector>

namespace vardel::plot {

/// An axis from `low` to `high` in steps of 1, 2 or 5 times a power of ten,
/// both ends on a tick.
struct RoundAxis {
  double low = 0;
  double high = 1;
  double step = 1;
  std::vector<double> ticks;  // low, low + step, ..., high

  /// Where `value` lies on the axis: 0 at low, 1 at high.
  double Fraction(double value) const { return (value - low) / (high - low); }
  /// A tick's label with as many decimals as the step needs ("0.5", "200").
  std::string Label(double tick) const;
};

/// The axis with the smallest round step that covers `min` to `max` in at
/// most `maxSteps` steps. An empty range is widened around its value.
RoundAxis MakeRoundAxis(double min, double max, int maxSteps);

}  // namespace vardel::plot
