#pragma once

#include <cstddef>
#include <vector>

#include "import/logger_time.h"

namespace vardel::import {

/// One station's stretch of heights: rows [first, end) of a record.
struct SurgeStretch {
  const std::vector<Nanoseconds>& time;
  const std::vector<double>& height;
  std::size_t first = 0;
  std::size_t end = 0;
};

/// The lag in seconds by which station B's stretch best repeats station A's:
/// the L at which the sum of a(t) b(t + L) over A's stretch is greatest, B
/// taken as 0 outside its stretch and both interpolated linearly between
/// their rows. Searched on a coarse grid of at most about 2000 steps a
/// stretch, then in steps of the finer sampling interval within two coarse
/// steps of the best (the window halved about its best until its step is
/// the fine one), and last between those steps by a parabola.
double AlignmentLag(const SurgeStretch& a, const SurgeStretch& b);

}  // namespace vardel::import
