#pragma once

#include <cstddef>
#include <vector>

namespace vardel::import {

/// A stretch of a record above the threshold: rows `begin` to `end`, both
/// above it, and the row of its greatest height.
struct Surge {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t highest = 0;
};

/// The surges of the heights: stretches above `threshold`, two of them
/// separate only when the heights between them fall below threshold -
/// `hysteresis`, so that noise around the threshold makes no surges.
std::vector<Surge> FindSurges(const std::vector<double>& heights, double threshold,
                              double hysteresis);

}  // namespace vardel::import
