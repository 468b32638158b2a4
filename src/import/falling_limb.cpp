#include "import/falling_limb.h"

#include <algorithm>
#include <limits>

#include "import/sliding_line_fit.h"

namespace vardel::import {
namespace {

std::size_t FindPeak(const std::vector<Nanoseconds>& time, const std::vector<double>& height,
                     const Surge& surge, double half) {
  if (half <= 0) return surge.highest;
  SlidingLineFit before(time, height, time[surge.highest]);
  SlidingLineFit after(time, height, time[surge.highest]);
  std::size_t best = surge.highest;
  double bestScore = -std::numeric_limits<double>::infinity();
  for (std::size_t row = surge.begin; row <= surge.end; ++row) {
    before.MoveTo(FirstRowFrom(time, row, half), row + 1);
    after.MoveTo(row, EndOfRowsTo(time, row, half));
    const double score = std::min(before.ValueAt(row), after.ValueAt(row));
    if (score > bestScore) {
      bestScore = score;
      best = row;
    }
  }
  return best;
}

}  // namespace

FallingLimb TakeFallingLimb(const std::vector<Nanoseconds>& time, const std::vector<double>& height,
                            const Surge& surge, std::optional<std::size_t> nextSurge,
                            const LimbOptions& options) {
  const double half = options.smoothSeconds / 2;
  FallingLimb limb;
  limb.peak = FindPeak(time, height, surge, half);
  const std::size_t end = nextSurge.value_or(height.size());
  const bool untilFirst = options.endRow && *options.endRow < end;
  const std::size_t stop = untilFirst ? *options.endRow : end;
  SlidingLineFit fit(time, height, time[limb.peak]);
  auto smoothed = [&](std::size_t row) {
    if (half <= 0) return height[row];
    fit.MoveTo(std::max(limb.peak, FirstRowFrom(time, row, half)),
               std::min(stop, EndOfRowsTo(time, row, half)));
    return fit.ValueAt(row);
  };
  limb.height.push_back(smoothed(limb.peak));
  limb.cut = options.cut.value_or(kDefaultCutShare * limb.height.front());
  std::size_t lowest = 0;
  for (std::size_t row = limb.peak + 1; row < stop; ++row) {
    limb.height.push_back(smoothed(row));
    if (limb.height.back() < limb.height[lowest]) lowest = limb.height.size() - 1;
    if (limb.height.back() < limb.cut) {
      limb.end = row;
      limb.endedBy = FallingLimb::End::kCut;
      return limb;
    }
  }
  if (untilFirst) {
    limb.endedBy = FallingLimb::End::kUntil;
  } else if (nextSurge) {
    // The next surge comes before the cut: the limb ends where the record is
    // lowest between the two.
    limb.height.resize(lowest + 1);
    limb.endedBy = FallingLimb::End::kNextSurge;
  }
  limb.end = limb.peak + limb.height.size() - 1;
  return limb;
}

std::optional<LimbRise> FindLimbRise(const std::vector<double>& limb, double share) {
  std::optional<LimbRise> rise;
  double largest = share * (limb.empty() ? 0 : limb.front());
  std::size_t lowest = 0;
  for (std::size_t row = 1; row < limb.size(); ++row) {
    if (limb[row] < limb[lowest]) lowest = row;
    if (limb[row] - limb[lowest] > largest) {
      largest = limb[row] - limb[lowest];
      rise = LimbRise{lowest, row};
    }
  }
  return rise;
}

}  // namespace vardel::import
