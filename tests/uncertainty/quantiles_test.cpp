#include "uncertainty/quantiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace vardel::uncertainty {
namespace {

// Definition 7, as R's quantile(x, p) gives it for x = c(1, 2, 4, 8, 16).
TEST(QuantilesTest, DefinitionSevenOfSortedValues) {
  const std::vector<double> x = {1, 2, 4, 8, 16};
  const struct {
    double p;
    double expected;
  } cases[] = {{0, 1}, {0.1, 1.4}, {0.25, 2}, {0.5, 4}, {0.6, 5.6}, {0.975, 15.2}, {1, 16}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.expected, QuantileOfSorted(x, c.p)) << c.p;
  EXPECT_EQ(3, QuantileOfSorted(std::vector<double>{3}, 0.3));
}

TEST(QuantilesTest, CentralIntervalsLeaveOutAsMuchBelowAsAbove) {
  const Interval p = CentralProbabilities(0.9);
  EXPECT_DOUBLE_EQ(0.05, p.low);
  EXPECT_DOUBLE_EQ(0.95, p.high);
  for (double level : {0.0, 1.0, -0.5, 1.5, std::nan("")}) {
    EXPECT_FALSE(IsLevel(level)) << level;
    EXPECT_THROW(CentralProbabilities(level), std::invalid_argument) << level;
  }
}

// 1 to 101 in a shuffled order: the median 51, the 90 % interval the
// quantiles at 0.05 and 0.95, 6 and 96; the levels keep their order.
TEST(QuantilesTest, SummariseMembersInAnyOrder) {
  std::vector<double> values;
  for (int i = 0; i < 101; ++i) values.push_back((i * 37) % 101 + 1);
  const double levels[] = {0.9, 0.5};
  const MemberSummary summary = SummariseMembers(values, levels);
  EXPECT_EQ(101u, summary.members);
  EXPECT_EQ(51, summary.median);
  ASSERT_EQ(2u, summary.intervals.size());
  EXPECT_NEAR(6, summary.intervals[0].low, 1e-12);  // (1 - 0.9) / 2 is a little below 0.05
  EXPECT_NEAR(96, summary.intervals[0].high, 1e-12);
  EXPECT_DOUBLE_EQ(26, summary.intervals[1].low);
  EXPECT_DOUBLE_EQ(76, summary.intervals[1].high);
}

// Equal neighbours give their value exactly, however the weight rounds.
TEST(QuantilesTest, EqualValuesGiveThemselves) {
  const std::vector<double> x(7, 0.1f);
  for (double p : {0.025, 0.3, 0.5, 0.975}) EXPECT_EQ(double{0.1f}, QuantileOfSorted(x, p));
}

TEST(QuantilesTest, RefusesWhatHasNoQuantile) {
  const double levels[] = {0.95};
  const double badLevels[] = {1.0};
  EXPECT_THROW(SummariseMembers({}, levels), std::invalid_argument);
  EXPECT_THROW(SummariseMembers({1, std::nan(""), 2}, levels), std::invalid_argument);
  EXPECT_THROW(SummariseMembers({1, HUGE_VAL}, levels), std::invalid_argument);
  EXPECT_THROW(SummariseMembers({1, 2}, badLevels), std::invalid_argument);
  EXPECT_THROW(QuantileOfSorted(std::vector<double>{1, 2}, 1.01), std::invalid_argument);
}

}  // namespace
}  // namespace vardel::uncertainty
