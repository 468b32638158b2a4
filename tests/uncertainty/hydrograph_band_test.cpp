#include "uncertainty/hydrograph_band.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace vardel::uncertainty {
namespace {

// Three falling limbs with fronts at 10, 12 and 8 s, ending at 30, 40 and 35 s.
const std::vector<Hydrograph> kMembers = {
    {{10, 20, 30}, {3, 2, 1}},
    {{12, 22, 40}, {4, 2, 0.5}},
    {{8, 18, 35}, {2, 1.5, 1}},
};

TEST(HydrographBandTest, GridRunsFromTheEarliestFrontToTheEarliestEnd) {
  EXPECT_EQ((std::vector<double>{8, 19, 30}), BandGrid(kMembers, 3));
  EXPECT_EQ((std::vector<double>{10, 30}), BandGrid(std::vector<Hydrograph>{kMembers[0]}, 2));
}

// At 8 s only the third flow has arrived; at 19 s the heights are 2.1, 2.6
// and 1.5 - 0.5/17; at 30 s 1, 2 - 1.5 * 8/18 and 1.5 - 0.5 * 12/17.
TEST(HydrographBandTest, QuantilesOfTheMembersAtEachTime) {
  const double probabilities[] = {0.5, 0, 1};
  const HydrographBand band = PointwiseQuantiles(kMembers, BandGrid(kMembers, 3), probabilities);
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
  EXPECT_THROW(BandGrid(empty, 3), std::invalid_argument);
  EXPECT_THROW(BandGrid(kMembers, 1), std::invalid_argument);
}

}  // namespace
}  // namespace vardel::uncertainty
