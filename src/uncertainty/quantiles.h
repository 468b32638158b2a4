#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "uncertainty/central_interval.h"

namespace vardel::uncertainty {

/// The quantile of probability p (0 to 1) of values sorted in increasing
/// order, by definition 7 of Hyndman and Fan (1996), the default of R's
/// quantile() and NumPy's "linear": with h = (n - 1) p and j = floor h,
/// x[j] + (h - j)(x[j + 1] - x[j]), counting from 0. Raises
/// std::invalid_argument for no values or p outside [0, 1].
double QuantileOfSorted(std::span<const double> sorted, double p);

/// The central interval of `level` of sorted values: their quantiles at
/// CentralProbabilities(level).
Interval CentralIntervalOfSorted(std::span<const double> sorted, double level);

/// What the members of a study say about one result: over how many members it
/// stands, their median and, for each level in the order asked, the central
/// interval.
struct MemberSummary {
  std::size_t members = 0;
  double median = 0;
  std::vector<Interval> intervals;
  double variance = 0;  // the sample variance (0 for one member)
};

/// The summary of the members' values (in any order). Raises
/// std::invalid_argument for no values, a value that is not finite, or a level
/// outside (0, 1).
MemberSummary SummariseMembers(std::vector<double> values, std::span<const double> levels);

}  // namespace vardel::uncertainty
