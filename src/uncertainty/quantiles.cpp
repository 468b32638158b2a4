#include "uncertainty/quantiles.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vardel::uncertainty {

double QuantileOfSorted(std::span<const double> sorted, double p) {
  if (sorted.empty()) throw std::invalid_argument("a quantile of no values");
  if (!(p >= 0 && p <= 1)) throw std::invalid_argument("a quantile's probability must be 0 to 1");
  const double h = static_cast<double>(sorted.size() - 1) * p;
  const double j = std::floor(h);
  const auto index = static_cast<std::size_t>(j);
  if (index + 1 >= sorted.size()) return sorted.back();
  // std::lerp is exact at the ends and never leaves [x[j], x[j + 1]], so the
  // quantiles stay in the order of their probabilities.
  return std::lerp(sorted[index], sorted[index + 1], h - j);
}

Interval CentralIntervalOfSorted(std::span<const double> sorted, double level) {
  const Interval p = CentralProbabilities(level);
  return {QuantileOfSorted(sorted, p.low), QuantileOfSorted(sorted, p.high)};
}

MemberSummary SummariseMembers(std::vector<double> values, std::span<const double> levels) {
  if (std::any_of(values.begin(), values.end(), [](double v) { return !std::isfinite(v); })) {
    throw std::invalid_argument("a member's value is not a finite number");
  }
  std::sort(values.begin(), values.end());
  MemberSummary summary{values.size(), QuantileOfSorted(values, 0.5), {}, 0};
  for (double level : levels) summary.intervals.push_back(CentralIntervalOfSorted(values, level));
  if (values.size() > 1) {
    double mean = 0;
    for (const double v : values) mean += v;
    mean /= static_cast<double>(values.size());
    for (const double v : values) summary.variance += (v - mean) * (v - mean);
    summary.variance /= static_cast<double>(values.size() - 1);
  }
  return summary;
}

}  // namespace vardel::uncertainty
