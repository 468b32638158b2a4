#pragma once

namespace vardel::uncertainty {

/// An interval of values, ends included.
struct Interval {
  double low = 0;
  double high = 0;
};

/// Whether `level` can be the level of an interval: 0 < level < 1.
bool IsLevel(double level);

/// The probabilities that bound the central interval of `level`: (1 - level)/2
/// and (1 + level)/2, so that the interval leaves out as much below as above.
/// Raises std::invalid_argument unless IsLevel(level).
Interval CentralProbabilities(double level);

}  // namespace vardel::uncertainty
