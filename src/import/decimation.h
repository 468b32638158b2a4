#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace vardel::import {

/// The points of a curve kept to draw it with fewer.
struct Decimation {
  std::vector<std::size_t> kept;  // indices into the curve, in order, first and last included
  double largestDeviation = 0;    // of the line through the kept points from the curve
};

/// Keeps at most `budget` (at least 2) points of the curve (`time` strictly
/// increasing) so that the line through them, at the heights `written`
/// gives each kept point, strays little from every height of the curve:
/// starting from the first and the last point, the point where the line
/// strays most is kept next, until the budget is spent or the line meets
/// every point. A curve of no more points than the budget is kept whole.
/// `largestDeviation` includes the kept points' own distance from their
/// written heights.
Decimation Decimate(const std::vector<double>& time, const std::vector<double>& height,
                    std::size_t budget, const std::function<double(double)>& written);

}  // namespace vardel::import
