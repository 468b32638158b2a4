#pragma once

#include <cstdint>
#include <span>

#include "uncertainty/central_interval.h"

namespace vardel::uncertainty {

/// One group's estimate of a quantity and the variance of that estimate
/// within the group (a surge's calibrated K and the spread of its own
/// study's members).
struct GroupEstimate {
  double value = 0;
  double withinVariance = 0;
};

/// How the spread of the groups' estimates splits: the part the groups'
/// own uncertainty explains, and the part that is a real difference between
/// groups (the method of moments of a random-effects model: between² =
/// var(estimates) − mean(within variances), floored at 0).
struct VarianceSplit {
  std::size_t groups = 0;
  double total = 0;    // the estimates' sample variance
  double within = 0;   // the mean of the within variances
  double between = 0;  // the between-group variance, at least 0
  Interval betweenSd;  // the bootstrap interval over groups of sqrt(between)
};

/// The split of `groups` (at least 2), with a bootstrap over groups of
/// `resamples` draws from `seed` for the central interval of `level`.
VarianceSplit SplitVariance(std::span<const GroupEstimate> groups, std::uint64_t seed,
                            std::int64_t resamples, double level);

/// A straight line y = a + b x fitted by least squares, with the standard
/// error of its slope; none when fewer than 3 points or all x are equal.
struct LinearTrend {
  std::size_t points = 0;
  double slope = 0;
  double slopeError = 0;  // the standard error of the slope
  double intercept = 0;
};
bool FitTrend(std::span<const double> x, std::span<const double> y, LinearTrend& trend);

}  // namespace vardel::uncertainty
