#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace vardel::uncertainty {

/// A member's hydrograph at one place: heights (m) at times (s) in increasing
/// order. Its first point is the front, the peak of the model's flow: before
/// it the flow has not arrived and the height is 0.
struct Hydrograph {
  std::vector<double> time;
  std::vector<double> height;
};

/// The common time grid of a band: `points` (2 or more) times evenly spaced
/// from the earliest front of the members to the earliest end, the part of
/// time where every member says what its height is, and among them the
/// members' fronts at which a quantile of `probabilities` leaves 0, with
/// every 200th share of the fronts between: a band's front is the jump the
/// members' fronts make, not a ramp of the grid's spacing. Raises
/// std::invalid_argument for no members, an empty hydrograph or fewer than 2 points.
std::vector<double> BandGrid(std::span<const Hydrograph> members, std::size_t points,
                             std::span<const double> probabilities);

/// The pointwise quantiles of members' hydrographs: for each probability, the
/// quantile (QuantileOfSorted) of the members' heights at each time of the grid.
struct HydrographBand {
  std::vector<double> time;
  std::vector<std::vector<double>> height;  // [probability][time]
};

/// An error multiplied into member `member`'s heights on the grid before the
/// quantiles are taken (a predictive band's); it may not keep references.
using MemberError = std::function<void(std::size_t member, const Hydrograph& hydrograph,
                                       std::span<const double> grid, std::span<double> heights)>;

/// The band of the members on `grid` (times in increasing order), each member
/// interpolated linearly between its points and 0 before its front, and with
/// `error` multiplied by it. Raises std::invalid_argument for no members, a
/// hydrograph that is empty or out of time order, or a grid time after the
/// end of a member.
HydrographBand PointwiseQuantiles(std::span<const Hydrograph> members, std::vector<double> grid,
                                  std::span<const double> probabilities,
                                  const MemberError& error = {});

}  // namespace vardel::uncertainty
