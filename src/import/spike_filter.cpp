#include "import/spike_filter.h"

#include <algorithm>
#include <cmath>

namespace vardel::import {
namespace {

constexpr double kDeviationPerMad = 1.4826;
// The least spread (m): a record written in centimetres and quiet at one
// reading has no noise to measure, and a step of its last digit is no spike.
constexpr double kLeastSpread = 0.0025;
// After a spike the record comes back to within this share of the spike's
// size of where it was before it.
constexpr double kReturnShare = 0.25;

// The median of a window's few values, sorted in place: insertion sorts
// them faster than a selection for a handful.
double SortedMedian(std::vector<double>& values) {
  for (std::size_t i = 1; i < values.size(); ++i) {
    const double value = values[i];
    std::size_t j = i;
    for (; j > 0 && values[j - 1] > value; --j) values[j] = values[j - 1];
    values[j] = value;
  }
  const std::size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return values[middle];
  return values[middle - 1] + (values[middle] - values[middle - 1]) / 2;
}

}  // namespace

std::vector<Spike> FindSpikes(const std::vector<double>& height, double noise,
                              const SpikeSettings& settings) {
  std::vector<Spike> candidates;
  const std::size_t half = settings.halfWindow;
  std::vector<double> neighbours;
  neighbours.reserve(2 * half);
  noise = std::max(noise, kLeastSpread);
  const double least = settings.deviations * noise;
  for (std::size_t row = 0; row < height.size(); ++row) {
    const std::size_t first = row >= half ? row - half : 0;
    const std::size_t end = std::min(height.size(), row + half + 1);
    // The spread is never below the noise: a window whose heights all lie
    // within that many noise deviations holds no spike. Most rows end here.
    double lowest = height[row];
    double highest = height[row];
    for (std::size_t other = first; other < end; ++other) {
      lowest = std::min(lowest, height[other]);
      highest = std::max(highest, height[other]);
    }
    if (highest - lowest <= least || end - first < 3) continue;
    neighbours.clear();
    for (std::size_t other = first; other < end; ++other) {
      if (other != row) neighbours.push_back(height[other]);
    }
    const double median = SortedMedian(neighbours);
    const double apart = std::fabs(height[row] - median);
    if (apart <= least) continue;
    for (double& value : neighbours) value = std::fabs(value - median);
    const double deviation = std::max(kDeviationPerMad * SortedMedian(neighbours), noise);
    if (apart > settings.deviations * deviation) candidates.push_back({row, height[row], median});
  }
  // A run of rows far from their neighbours is a spike when it is short and
  // the record comes back after it to where it was before; a surge that the
  // sampling catches in a row or two stays up after it.
  std::vector<Spike> spikes;
  for (std::size_t begin = 0; begin < candidates.size();) {
    std::size_t end = begin + 1;
    while (end < candidates.size() && candidates[end].row == candidates[end - 1].row + 1) ++end;
    const std::size_t before = candidates[begin].row;
    const std::size_t after = candidates[end - 1].row + 1;
    double apart = 0;
    for (std::size_t i = begin; i < end; ++i) {
      apart = std::max(apart, std::fabs(candidates[i].value - candidates[i].median));
    }
    const bool comesBack = before == 0 || after == height.size() ||
                           std::fabs(height[after] - height[before - 1]) <= kReturnShare * apart;
    if (end - begin <= half && comesBack) {
      spikes.insert(spikes.end(), candidates.begin() + static_cast<std::ptrdiff_t>(begin),
                    candidates.begin() + static_cast<std::ptrdiff_t>(end));
    }
    begin = end;
  }
  return spikes;
}

}  // namespace vardel::import
