#include "uncertainty/objectives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "uncertainty/bounded_minimum.h"

namespace vardel::uncertainty {
namespace {

const double kInfinity = std::numeric_limits<double>::infinity();

TEST(ObjectivesTest, PeakWeightedRmseWeighsTheHighPointsAndIsTheRmseForEqualHeights) {
  // Equal heights: every weight is 1.
  const std::vector<double> flat{2, 2, 2};
  const std::vector<double> off{1, 2, 3};
  EXPECT_DOUBLE_EQ(std::sqrt(2.0 / 3), PeakWeightedRmse(flat, off));
  // o = 1, 3 (mean 2): weights 3/4 and 5/4; the same error of 1 counts
  // more at the peak.
  const std::vector<double> observed{1, 3};
  EXPECT_DOUBLE_EQ(std::sqrt((0.75 * 1) / 2), PeakWeightedRmse(observed, {{0, 3}}));
  EXPECT_DOUBLE_EQ(std::sqrt((1.25 * 1) / 2), PeakWeightedRmse(observed, {{1, 2}}));
}

TEST(ObjectivesTest, EachMisfitIsTheFitCriterionTurnedToALossAndUndefinedIsInfinite) {
  const std::vector<double> o{1, 2, 3, 4};
  const std::vector<double> s{1.5, 2, 2.5, 4};
  // Sum of squares 0.5 over a spread of 5 about the mean 2.5.
  EXPECT_DOUBLE_EQ(std::sqrt(0.5 / 4), MisfitOf(Misfit::kRmse, o, s));
  EXPECT_DOUBLE_EQ(0.1, MisfitOf(Misfit::kOneMinusNse, o, s));
  EXPECT_NEAR(0, MisfitOf(Misfit::kOneMinusKge, o, o), 1e-12);
  const std::vector<double> flat{2, 2, 2, 2};
  EXPECT_EQ(kInfinity, MisfitOf(Misfit::kOneMinusNse, flat, s));
  EXPECT_EQ(kInfinity, MisfitOf(Misfit::kRmse, {}, {}));
  EXPECT_EQ(kInfinity, MisfitOf(Misfit::kRmse, o, std::span<const double>(flat).first(2)));
}

TEST(BoundedMinimumTest, FindsTheLowestMinimumAndPassesOverUndefinedPoints) {
  struct Case {
    const char* what;
    std::function<double(double)> f;
    double from, to, at;
  };
  const Case cases[] = {
      {"a parabola", [](double x) { return (x - 0.55) * (x - 0.55); }, 0.2, 1.5, 0.55},
      // A shallow local minimum near the start that a search from the
      // middle of the range would settle in.
      {"two minima",
       [](double x) { return std::min(0.1 + (x - 0.3) * (x - 0.3), 10 * (x - 1.2) * (x - 1.2)); },
       0.2, 1.5, 1.2},
      {"undefined below 0.5",
       [](double x) { return x < 0.5 ? std::nan("") : (x - 0.6) * (x - 0.6); }, 0.2, 1.5, 0.6},
      {"least at the end", [](double x) { return x; }, 0.2, 1.5, 0.2},
      {"least at the other end", [](double x) { return -x; }, 0.2, 1.5, 1.5},
  };
  for (const Case& c : cases) {
    const Minimum found = BoundedMinimum(c.f, c.from, c.to);
    EXPECT_NEAR(c.at, found.at, 1e-5) << c.what;
    EXPECT_DOUBLE_EQ(c.f(found.at), found.value) << c.what;
  }
  const Minimum none = BoundedMinimum([](double) { return kInfinity; }, 0.2, 1.5);
  EXPECT_EQ(kInfinity, none.value);
}

}  // namespace
}  // namespace vardel::uncertainty
