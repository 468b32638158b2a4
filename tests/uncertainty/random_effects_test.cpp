// The split of groups' spread into their own uncertainty and a difference
// between them, and the straight-line trends of a season.
#include "uncertainty/random_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "uncertainty/random_stream.h"

namespace vardel::uncertainty {
namespace {

// Groups whose true values spread with sd `between` about 0.6 and whose
// estimates each carry an error of sd `within`, drawn from `seed`.
std::vector<GroupEstimate> Groups(std::size_t count, double between, double within,
                                  std::uint64_t seed) {
  std::vector<GroupEstimate> groups;
  for (std::size_t i = 0; i < count; ++i) {
    RandomStream stream(seed, i, StreamPurpose::kMemberInputs);
    const double truth = 0.6 + between * stream.Normal();
    groups.push_back({truth + within * stream.Normal(), within * within});
  }
  return groups;
}

TEST(RandomEffectsTest, BetweenGroupSpreadIsRecovered) {
  // Over many seasons of 30 surges, the estimate's mean is near the truth,
  // for no spread between surges and for one as large as the surges' own.
  for (const double between : {0.0, 0.03}) {
    double sum = 0;
    constexpr int kSeasons = 200;
    for (int season = 0; season < kSeasons; ++season) {
      const auto groups = Groups(30, between, 0.027, static_cast<std::uint64_t>(season + 1));
      sum += std::sqrt(SplitVariance(groups, 1, 200, 0.95).between);
    }
    EXPECT_NEAR(between, sum / kSeasons, 0.01) << between;
  }
}

TEST(RandomEffectsTest, SplitOfAKnownSpread) {
  // Values 1, 2, 3 (variance 1) with within variances 0.25: between 0.75.
  const std::vector<GroupEstimate> groups = {{1, 0.25}, {2, 0.25}, {3, 0.25}};
  const VarianceSplit split = SplitVariance(groups, 7, 500, 0.95);
  EXPECT_EQ(3u, split.groups);
  EXPECT_DOUBLE_EQ(1, split.total);
  EXPECT_DOUBLE_EQ(0.25, split.within);
  EXPECT_DOUBLE_EQ(0.75, split.between);
  EXPECT_LE(split.betweenSd.low, std::sqrt(0.75));
  EXPECT_GE(split.betweenSd.high, std::sqrt(0.75));
  // A spread smaller than the groups' own uncertainty is no difference.
  const std::vector<GroupEstimate> noisy = {{1, 4}, {2, 4}, {3, 4}};
  EXPECT_EQ(0, SplitVariance(noisy, 7, 100, 0.95).between);
  // The same seed gives the same interval.
  EXPECT_EQ(split.betweenSd.high, SplitVariance(groups, 7, 500, 0.95).betweenSd.high);
}

TEST(RandomEffectsTest, TrendAndItsStandardError) {
  const std::vector<double> x = {1, 2, 3, 4, 5};
  const std::vector<double> y = {2.1, 3.9, 6.2, 7.8, 10.1};
  LinearTrend trend;
  ASSERT_TRUE(FitTrend(x, y, trend));
  EXPECT_NEAR(1.99, trend.slope, 1e-12);
  EXPECT_NEAR(0.05, trend.intercept, 1e-12);
  // s² = sum of squared residuals / (n - 2), over Sxx = 10.
  double residuals = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    residuals += std::pow(y[i] - 0.05 - 1.99 * x[i], 2);
  }
  EXPECT_NEAR(std::sqrt(residuals / 3 / 10), trend.slopeError, 1e-12);
  const std::vector<double> same = {2, 2, 2};
  EXPECT_FALSE(FitTrend(same, y, trend));
  EXPECT_FALSE(FitTrend(std::vector<double>{1, 2}, std::vector<double>{1, 2}, trend));
}

}  // namespace
}  // namespace vardel::uncertainty
