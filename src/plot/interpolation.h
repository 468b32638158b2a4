#pragma once

#include <optional>
#include <vector>

namespace vardel::plot {

/// The y of a line through the points (`x` increasing) at `at`, linearly
/// between its two neighbours; none outside the first to the last x (or
/// when `y` does not hold a value for each x).
std::optional<double> InterpolateAt(const std::vector<double>& x, const std::vector<double>& y,
                                    double at);

}  // namespace vardel::plot
