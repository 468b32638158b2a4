#include "import/robust_statistics.h"

#include <algorithm>
#include <cmath>

namespace vardel::import {
namespace {

// The median absolute deviation of normal noise times this is its standard
// deviation; a second difference of white noise has 6 times its variance.
constexpr double kDeviationPerMad = 1.4826;
constexpr double kSecondDifferenceVariance = 6.0;

}  // namespace

double MedianOf(std::vector<double>& values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  const double upper = *middle;
  if (values.size() % 2 == 1) return upper;
  const double lower = *std::max_element(values.begin(), middle);
  return lower + (upper - lower) / 2;
}

double NoiseLevel(const std::vector<double>& heights) {
  if (heights.size() < 3) return 0;
  std::vector<double> differences(heights.size() - 2);
  for (std::size_t i = 0; i + 2 < heights.size(); ++i) {
    differences[i] = heights[i + 2] - 2 * heights[i + 1] + heights[i];
  }
  const double centre = MedianOf(differences);
  for (double& difference : differences) difference = std::fabs(difference - centre);
  return kDeviationPerMad * MedianOf(differences) / std::sqrt(kSecondDifferenceVariance);
}

}  // namespace vardel::import
