#include "import/surges.h"

#include <optional>

namespace vardel::import {

std::vector<Surge> FindSurges(const std::vector<Nanoseconds>& time,
                              const std::vector<double>& heights, const SurgeRule& rule) {
  const auto least = static_cast<Nanoseconds>(rule.minSeconds * kNanosecondsPerSecond);
  std::vector<Surge> surges;
  std::optional<Surge> open;
  std::optional<std::size_t> belowSince;  // the first row of the open surge's quiet end
  auto close = [&] {
    if (time[open->end] - time[open->begin] >= least) surges.push_back(*open);
    open.reset();
  };
  for (std::size_t i = 0; i < heights.size(); ++i) {
    const double height = heights[i];
    if (height > rule.threshold) {
      if (!open) open = Surge{i, i, i};
      open->end = i;
      if (height > heights[open->highest]) open->highest = i;
      belowSince.reset();
    } else if (open) {
      if (height >= rule.threshold - rule.hysteresis) {
        belowSince.reset();
      } else if (!belowSince) {
        belowSince = i;
      }
      if (belowSince && time[i] - time[*belowSince] >= least) close();
    }
  }
  if (open) close();
  return surges;
}

}  // namespace vardel::import
