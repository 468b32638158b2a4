#include "uncertainty/hydrograph_band.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace vardel::uncertainty {
namespace {

const double kMedian[] = {0.5};

// Three falling limbs with fronts at 10, 12 and 8 s, ending at 30, 40 and 35 s.
const std::vector<Hydrograph> kMembers = {
    {{10, 20, 30}, {3, 2, 1}},
    {{12, 22, 40}, {4, 2, 0.5}},
    {{8, 18, 35}, {2, 1.5, 1}},
};

TEST(HydrographBandTest, GridRunsFromTheEarliestFrontToTheEarliestEnd) {
  // The members' fronts within it are points of the grid: here all, and a
  // front after the earliest end none.
  EXPECT_EQ((std::vector<double>{8, 10, 12, 19, 30}), BandGrid(kMembers, 3, kMedian));
  const std::vector<Hydrograph> late = {kMembers[0], {{31, 40}, {1, 0.5}}};
  EXPECT_EQ((std::vector<double>{10, 20, 30}), BandGrid(late, 3, kMedian));
  EXPECT_EQ((std::vector<double>{8, 10, 12, 19, 30}), BandGrid(kMembers, 3, {}));
  EXPECT_EQ((std::vector<double>{10, 30}), BandGrid(std::vector<Hydrograph>{kMembers[0]}, 2, {}));
}

// At 8 s only the third flow has arrived; at 19 s the heights are 2.1, 2.6
// and 1.5 - 0.5/17; at 30 s 1, 2 - 1.5 * 8/18 and 1.5 - 0.5 * 12/17.
TEST(HydrographBandTest, QuantilesOfTheMembersAtEachTime) {
  const double probabilities[] = {0.5, 0, 1};
  const HydrographBand band = PointwiseQuantiles(kMembers, {8, 19, 30}, probabilities);
  EXPECT_EQ((std::vector<double>{8, 19, 30}), band.time);
  ASSERT_EQ(3u, band.height.size());
  const double expected[3][3] = {
      {0, 2.1, 1.5 - 0.5 * 12 / 17.0},
      {0, 1.5 - 0.5 / 17, 1},
      {2, 2.6, 2 - 1.5 * 8 / 18.0},
  };
  for (std::size_t p = 0; p < 3; ++p) {
    for (std::size_t g = 0; g < 3; ++g) {
      EXPECT_DOUBLE_EQ(expected[p][g], band.height[p][g])
          << "probability " << probabilities[p] << ", " << band.time[g] << " s";
    }
  }
}

// A band of one member, on a grid of its own times, is the member itself.
TEST(HydrographBandTest, OneMemberIsItsOwnBand) {
  const double median[] = {0.5};
  const HydrographBand band =
      PointwiseQuantiles(std::vector<Hydrograph>{kMembers[1]}, {0, 12, 22, 40}, median);
  EXPECT_EQ((std::vector<double>{0, 4, 2, 0.5}), band.height[0]);
}

TEST(HydrographBandTest, RefusesWhatItCannotBand) {
  const double median[] = {0.5};
  EXPECT_THROW(PointwiseQuantiles(kMembers, {8, 31}, median),
               std::invalid_argument);  // past the first member's end
  EXPECT_THROW(PointwiseQuantiles(kMembers, {19, 8}, median), std::invalid_argument);
  EXPECT_THROW(PointwiseQuantiles({}, {8}, median), std::invalid_argument);
  const std::vector<Hydrograph> backwards = {{{30, 20, 10}, {1, 2, 3}}};
  EXPECT_THROW(PointwiseQuantiles(backwards, {20}, median), std::invalid_argument);
  const std::vector<Hydrograph> empty = {{}};
  EXPECT_THROW(BandGrid(empty, 3, {}), std::invalid_argument);
  EXPECT_THROW(BandGrid(kMembers, 1, {}), std::invalid_argument);
}

// 101 members of one shape whose fronts lie within a second (100 to 101 s)
// and whose peaks run from 2 to 2.1 m, each falling by e every 50 s, on a
// grid of 10 s: the band's median peaks within 3 % of the members' median
// peak (2.05 m) and its front rises from 0 to the peak within a second, as
// every member's does; on the grid's own times it would be a ramp of 10 s
// to 1.70 m.
TEST(HydrographBandTest, MedianKeepsThePeakAndItsFront) {
  std::vector<Hydrograph> members(101);
  for (std::size_t m = 0; m < members.size(); ++m) {
    const double front = 100 + static_cast<double>(m) / 100;
    const double peak = 2 + static_cast<double>((m * 37) % 101) / 1000;  // not with the front
    for (int k = 0; k <= 60; ++k) {
      members[m].time.push_back(front + 5.0 * k);
      members[m].height.push_back(peak * std::exp(-5.0 * k / 50));
    }
  }
  const double probabilities[] = {0.5, 0.025, 0.975};
  const HydrographBand band =
      PointwiseQuantiles(members, BandGrid(members, 31, probabilities), probabilities);
  for (std::size_t p = 0; p < 3; ++p) {
    const std::vector<double>& height = band.height[p];
    const auto top = std::max_element(height.begin(), height.end());
    const double expected[] = {2.05, 2.0025, 2.0975};  // the peaks' quantiles
    EXPECT_NEAR(expected[p], *top, 0.03 * expected[p]) << probabilities[p];
    // The last time at 0 and the first at 90 % of the top lie within a second.
    const auto rise =
        std::find_if(height.begin(), height.end(), [&](double h) { return h >= 0.9 * *top; });
    const auto before = std::find_if(std::make_reverse_iterator(rise), height.rend(),
                                     [](double h) { return h == 0; });
    ASSERT_NE(height.rend(), before) << probabilities[p];
    const double zeroAt = band.time[static_cast<std::size_t>(height.rend() - before) - 1];
    EXPECT_LE(band.time[static_cast<std::size_t>(rise - height.begin())] - zeroAt, 1.0)
        << probabilities[p];
  }
}

}  // namespace
}  // namespace vardel::uncertainty
