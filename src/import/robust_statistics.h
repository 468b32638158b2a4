#pragma once

#include <vector>

namespace vardel::import {

/// The median of the values (the mean of the middle two for an even count);
/// 0 for none. Reorders the values.
double MedianOf(std::vector<double>& values);

/// The standard deviation of a record's noise, estimated robustly from the
/// second differences of its heights (1.4826 times their median absolute
/// deviation, over the square root of 6): trends and single steps barely
/// move it. 0 for fewer than 3 heights.
double NoiseLevel(const std::vector<double>& heights);

}  // namespace vardel::import
