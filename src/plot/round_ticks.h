#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace vardel::plot {

/// An axis from `low` to `high` in steps of 1, 2 or 5 times a power of ten,
/// both ends on a tick.
struct RoundAxis {
  double low = 0;
  double high = 1;
  double step = 1;
  std::vector<double> ticks;  // low, low + step, ..., high; on a log axis 1, 2, 5 or decades
  bool logarithmic = false;
  // The ticks' labels where they are not numbers (clock times of seconds).
  std::function<std::string(double)> labeller;

  /// Where `value` lies on the axis: 0 at low, 1 at high (on a log axis
  /// `value` is above 0).
  double Fraction(double value) const {
    if (logarithmic) return std::log10(value / low) / std::log10(high / low);
    return (value - low) / (high - low);
  }
  /// A tick's label with as many decimals as the step needs ("0.5", "200"),
  /// or the labeller's.
  std::string Label(double tick) const;
};

/// The axis with the smallest round step that covers `min` to `max` in at
/// most `maxSteps` steps. An empty range is widened around its value.
RoundAxis MakeRoundAxis(double min, double max, int maxSteps);

/// An axis of seconds shown as times of day: `secondsOfDayAtZero` is the
/// time of day (s after midnight) of the value 0; the ticks stand at round
/// clock times (every 1, 2, 5, 10, 15, 20 or 30 s, 1, 2, 5, 10, 15, 20 or 30
/// min, 1, 2, 3, 6 or 12 h), the fewest steps of at most `maxSteps`, and are
/// labelled "16:40" or "16:40:30". With `exact` the axis ends at `min` and
/// `max`, its ticks inside them.
RoundAxis MakeClockAxis(double min, double max, int maxSteps, double secondsOfDayAtZero,
                        bool exact);

/// The axis from exactly `min` to `max` with the round ticks of
/// MakeRoundAxis's step that lie inside them (the ends as ticks when fewer
/// than two do).
RoundAxis MakeRoundAxisWithin(double min, double max, int maxSteps);

/// A logarithmic axis from the decade at or below `min` to the one at or
/// above `max` (both above 0), its ticks at 1, 2 and 5 times each power of
/// ten where at most `maxSteps` of them fit, else at decades, every second
/// or third one where needed.
RoundAxis MakeLogAxis(double min, double max, int maxSteps);

}  // namespace vardel::plot
