#include "uncertainty/hydrograph_band.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "uncertainty/quantiles.h"

namespace vardel::uncertainty {
namespace {

void CheckMember(const Hydrograph& member) {
  if (member.time.empty() || member.time.size() != member.height.size()) {
    throw std::invalid_argument("a member's hydrograph is empty or has times without heights");
  }
  if (!std::is_sorted(member.time.begin(), member.time.end())) {
    throw std::invalid_argument("a member's hydrograph is not in time order");
  }
}

// The member's heights at the grid's times, by one walk along both: 0 before
// the front, linear between its points.
void HeightsOnGrid(const Hydrograph& member, const std::vector<double>& grid,
                   std::vector<double>& heights) {
  std::size_t after = 0;  // the first point later than the grid time
  for (std::size_t g = 0; g < grid.size(); ++g) {
    const double t = grid[g];
    if (t < member.time.front()) {
      heights[g] = 0;
      continue;
    }
    if (t > member.time.back()) {
      throw std::invalid_argument("a band's grid runs past the end of a member's hydrograph");
    }
    while (after < member.time.size() && member.time[after] <= t) ++after;
    if (after == member.time.size()) {
      heights[g] = member.height.back();
      continue;
    }
    const double t0 = member.time[after - 1], t1 = member.time[after];
    heights[g] = std::lerp(member.height[after - 1], member.height[after], (t - t0) / (t1 - t0));
  }
}

// The ranks (from 0, in increasing order, each once) of `count` sorted
// values that QuantileOfSorted reads for the probabilities: floor((n - 1) p)
// and the one after it.
std::vector<std::size_t> RanksOf(std::span<const double> probabilities, std::size_t count) {
  std::vector<std::size_t> ranks;
  for (const double p : probabilities) {
    if (!(p >= 0 && p <= 1)) continue;  // QuantileOfSorted refuses it
    const auto j = static_cast<std::size_t>(std::floor(static_cast<double>(count - 1) * p));
    ranks.push_back(std::min(j, count - 1));
    if (j + 1 < count) ranks.push_back(j + 1);
  }
  std::sort(ranks.begin(), ranks.end());
  ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
  return ranks;
}

// The shares of the members' fronts that are points of a band's grid.
constexpr std::size_t kFrontSteps = 200;

}  // namespace

std::vector<double> BandGrid(std::span<const Hydrograph> members, std::size_t points,
                             std::span<const double> probabilities) {
  if (members.empty()) throw std::invalid_argument("a band of no members");
  if (points < 2) throw std::invalid_argument("a band's grid needs 2 points or more");
  std::vector<double> fronts;
  fronts.reserve(members.size());
  double to = std::numeric_limits<double>::infinity();
  for (const Hydrograph& member : members) {
    CheckMember(member);
    fronts.push_back(member.time.front());
    to = std::min(to, member.time.back());
  }
  std::sort(fronts.begin(), fronts.end());
  const double from = fronts.front();
  std::vector<double> grid(points);
  const double last = static_cast<double>(points - 1);
  for (std::size_t i = 0; i < points; ++i)
    grid[i] = std::lerp(from, to, static_cast<double>(i) / last);
  // A quantile of heights where some members have not arrived is 0 until
  // enough fronts have passed: with h = (n - 1) p and j = floor h, the
  // sorted heights' j-th leaves 0 at the (n - j)-th front and the next one
  // at the (n - j - 1)-th. Those fronts, and every kFrontSteps-th share of
  // the fronts between, are points of the grid, so that each quantile rises
  // at its front as the members do instead of along a step of the grid.
  const std::size_t n = fronts.size();
  const auto addFront = [&](std::size_t index) {
    if (fronts[index] <= to) grid.push_back(fronts[index]);
  };
  for (std::size_t k = 0; k <= kFrontSteps; ++k) {
    addFront(static_cast<std::size_t>(
        std::llround(static_cast<double>(k) * static_cast<double>(n - 1) / kFrontSteps)));
  }
  for (const double p : probabilities) {
    if (!(p >= 0 && p <= 1)) throw std::invalid_argument("a band's probability must be 0 to 1");
    const auto j = static_cast<std::size_t>(std::floor(static_cast<double>(n - 1) * p));
    addFront(n - 1 - j);
    if (j + 2 <= n) addFront(n - 2 - j);
  }
  std::sort(grid.begin(), grid.end());
  grid.erase(std::unique(grid.begin(), grid.end()), grid.end());
  return grid;
}

HydrographBand PointwiseQuantiles(std::span<const Hydrograph> members, std::vector<double> grid,
                                  std::span<const double> probabilities, const MemberError& error) {
  if (members.empty()) throw std::invalid_argument("a band of no members");
  if (!std::is_sorted(grid.begin(), grid.end())) {
    throw std::invalid_argument("a band's grid is not in time order");
  }
  // heights[g * members + m]: the members' heights side by side at each time.
  const std::size_t count = members.size();
  std::vector<double> heights(grid.size() * count);
  std::vector<double> column(grid.size());
  for (std::size_t m = 0; m < count; ++m) {
    CheckMember(members[m]);
    HeightsOnGrid(members[m], grid, column);
    if (error) error(m, members[m], grid, column);
    for (std::size_t g = 0; g < grid.size(); ++g) heights[g * count + m] = column[g];
  }
  HydrographBand band{std::move(grid), std::vector<std::vector<double>>(probabilities.size())};
  for (std::vector<double>& row : band.height) row.resize(band.time.size());
  const std::vector<std::size_t> ranks = RanksOf(probabilities, count);
  for (std::size_t g = 0; g < band.time.size(); ++g) {
    const std::span<double> atTime(heights.data() + g * count, count);
    // Only the ranks the quantiles read are put in their sorted places.
    auto from = atTime.begin();
    for (const std::size_t rank : ranks) {
      const auto at = atTime.begin() + static_cast<std::ptrdiff_t>(rank);
      std::nth_element(from, at, atTime.end());
      from = at + 1;
    }
    for (std::size_t p = 0; p < probabilities.size(); ++p) {
      band.height[p][g] = QuantileOfSorted(atTime, probabilities[p]);
    }
  }
  return band;
}

}  // namespace vardel::uncertainty
