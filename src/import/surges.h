#pragma once

#include <cstddef>
#include <vector>

#include "import/logger_time.h"

namespace vardel::import {

/// A stretch of a record above the threshold: rows `begin` to `end`, both
/// above it, and the row of its greatest height.
struct Surge {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t highest = 0;
};

/// What makes a stretch above the threshold a surge.
struct SurgeRule {
  double threshold = 0;   // m
  double hysteresis = 0;  // m: a surge ends below threshold - hysteresis
  double minSeconds = 0;  // a surge lasts this long, and so does its end
};

/// The surges of the heights: stretches above the threshold that last at
/// least `minSeconds` from their first row above it to their last. A surge
/// ends only where the heights stay below threshold - hysteresis for
/// `minSeconds`, so that neither noise around the threshold nor a dip of a
/// few rows splits one surge into many, and a burst of noise or a single
/// row above the threshold makes none.
std::vector<Surge> FindSurges(const std::vector<Nanoseconds>& time,
                              const std::vector<double>& heights, const SurgeRule& rule);

}  // namespace vardel::import
