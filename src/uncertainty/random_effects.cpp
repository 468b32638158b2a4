#include "uncertainty/random_effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "uncertainty/quantiles.h"
#include "uncertainty/random_stream.h"

namespace vardel::uncertainty {
namespace {

struct Moments {
  double total = 0;
  double within = 0;
};

template <typename Pick>
Moments MomentsOf(std::size_t count, Pick pick) {
  double mean = 0;
  double within = 0;
  for (std::size_t i = 0; i < count; ++i) {
    mean += pick(i).value;
    within += pick(i).withinVariance;
  }
  mean /= static_cast<double>(count);
  double squares = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double d = pick(i).value - mean;
    squares += d * d;
  }
  return {squares / static_cast<double>(count - 1), within / static_cast<double>(count)};
}

}  // namespace

VarianceSplit SplitVariance(std::span<const GroupEstimate> groups, std::uint64_t seed,
                            std::int64_t resamples, double level) {
  VarianceSplit split;
  split.groups = groups.size();
  const Moments moments = MomentsOf(groups.size(), [&](std::size_t i) { return groups[i]; });
  split.total = moments.total;
  split.within = moments.within;
  split.between = std::max(0.0, moments.total - moments.within);
  std::vector<double> sds;
  sds.reserve(static_cast<std::size_t>(resamples));
  std::vector<std::size_t> drawn(groups.size());
  for (std::int64_t r = 0; r < resamples; ++r) {
    RandomStream stream(seed, static_cast<std::uint64_t>(r), StreamPurpose::kGroupBootstrap);
    for (std::size_t& index : drawn) {
      index = stream.Below(static_cast<std::uint32_t>(groups.size()));
    }
    const Moments m = MomentsOf(drawn.size(), [&](std::size_t i) { return groups[drawn[i]]; });
    sds.push_back(std::sqrt(std::max(0.0, m.total - m.within)));
  }
  std::sort(sds.begin(), sds.end());
  if (!sds.empty()) split.betweenSd = CentralIntervalOfSorted(sds, level);
  return split;
}

bool FitTrend(std::span<const double> x, std::span<const double> y, LinearTrend& trend) {
  const std::size_t n = std::min(x.size(), y.size());
  if (n < 3) return false;
  double mx = 0;
  double my = 0;
  for (std::size_t i = 0; i < n; ++i) {
    mx += x[i];
    my += y[i];
  }
  mx /= static_cast<double>(n);
  my /= static_cast<double>(n);
  double sxx = 0;
  double sxy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sxx += (x[i] - mx) * (x[i] - mx);
    sxy += (x[i] - mx) * (y[i] - my);
  }
  if (!(sxx > 0)) return false;
  trend.points = n;
  trend.slope = sxy / sxx;
  trend.intercept = my - trend.slope * mx;
  double residuals = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double r = y[i] - trend.intercept - trend.slope * x[i];
    residuals += r * r;
  }
  trend.slopeError = std::sqrt(residuals / static_cast<double>(n - 2) / sxx);
  return true;
}

}  // namespace vardel::uncertainty
