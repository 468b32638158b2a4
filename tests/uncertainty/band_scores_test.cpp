#include "uncertainty/band_scores.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace vardel::uncertainty {
namespace {

// Points 1 and 4 inside, point 2 on the low end (inside), point 3 below: P =
// 3/4. Widths 1, 1, 0.5 and 2, mean 1.125, over the population standard
// deviation of 1, 2, 3, 4, sqrt(1.25).
TEST(BandScoresTest, PFactorAndRFactor) {
  const std::vector<double> low = {0.5, 2, 3.5, 3}, high = {1.5, 3, 4, 5}, recorded = {1, 2, 3, 4};
  const BandScores scores = ScoreBand(low, high, recorded);
  EXPECT_EQ(4u, scores.points);
  EXPECT_DOUBLE_EQ(0.75, scores.pFactor);
  ASSERT_TRUE(scores.rFactor);
  EXPECT_DOUBLE_EQ(1.125 / std::sqrt(1.25), *scores.rFactor);
}

TEST(BandScoresTest, EqualRecordedHeightsHaveNoRFactor) {
  const std::vector<double> low = {0.1, 0.1, 0.1}, high = {0.3, 0.3, 0.3},
                            recorded = {0.1, 0.1, 0.1};
  const BandScores scores = ScoreBand(low, high, recorded);
  EXPECT_DOUBLE_EQ(1, scores.pFactor);
  EXPECT_FALSE(scores.rFactor);
}

TEST(BandScoresTest, RefusesBandsThatDoNotMatchTheRecord) {
  const std::vector<double> two = {1, 2}, three = {1, 2, 3}, none;
  EXPECT_THROW(ScoreBand(two, three, three), std::invalid_argument);
  EXPECT_THROW(ScoreBand(none, none, none), std::invalid_argument);
  const std::vector<double> crossed = {2, 1};
  EXPECT_THROW(ScoreBand(crossed, two, two), std::invalid_argument);
}

}  // namespace
}  // namespace vardel::uncertainty
