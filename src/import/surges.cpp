#include "import/surges.h"

#include <optional>

namespace vardel::import {

std::vector<Surge> FindSurges(const std::vector<double>& heights, double threshold,
                              double hysteresis) {
  std::vector<Surge> surges;
  std::optional<Surge> open;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    const double height = heights[i];
    if (height > threshold) {
      if (!open) open = Surge{i, i, i};
      open->end = i;
      if (height > heights[open->highest]) open->highest = i;
    } else if (open && height < threshold - hysteresis) {
      surges.push_back(*open);
      open.reset();
    }
  }
  if (open) surges.push_back(*open);
  return surges;
}

}  // namespace vardel::import
