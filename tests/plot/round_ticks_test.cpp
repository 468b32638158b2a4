#include "plot/round_ticks.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

namespace vardel::plot {
namespace {

TEST(RoundTicksTest, StepsOf1_2And5TimesAPowerOfTen) {
  const struct {
    double min, max;
    int maxSteps;
    double low, high, step;
    const char* firstLabel;
    const char* lastLabel;
  } cases[] = {
      {0, 3, 5, 0, 3, 1, "0", "3"},
      {0, 2.4, 8, 0, 2.5, 0.5, "0.0", "2.5"},
      {235.9, 1103.4, 10, 200, 1200, 100, "200", "1200"},
      {0, 0.037, 5, 0, 0.04, 0.01, "0.00", "0.04"},
      {-1.5, 1.5, 4, -2, 2, 1, "-2", "2"},
      {0, 0, 5, 0, 1, 0.2, "0.0", "1.0"},         // no spread: widened from 0
      {500, 500, 5, 450, 550, 50, "450", "550"},  // around its value
      {0, 1e10, 5, 0, 1e10, 2e9, "0", "10000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + " to " + std::to_string(c.max));
    const RoundAxis axis = MakeRoundAxis(c.min, c.max, c.maxSteps);
    EXPECT_DOUBLE_EQ(c.low, axis.low);
    EXPECT_DOUBLE_EQ(c.high, axis.high);
    EXPECT_DOUBLE_EQ(c.step, axis.step);
    ASSERT_FALSE(axis.ticks.empty());
    EXPECT_LE(axis.ticks.size(), static_cast<std::size_t>(c.maxSteps + 1));
    EXPECT_EQ(c.firstLabel, axis.Label(axis.ticks.front()));
    EXPECT_EQ(c.lastLabel, axis.Label(axis.ticks.back()));
  }
}

TEST(RoundTicksTest, LogAxesRunInDecades) {
  const struct {
    double min, max;
    int maxSteps;
    std::vector<const char*> labels;
  } cases[] = {
      {0.3, 4, 8, {"0.1", "0.2", "0.5", "1", "2", "5", "10"}},
      {0.047, 1.93, 8, {"0.01", "0.1", "1", "10"}},        // 1, 2 and 5 a decade would be 9
      {2e-5, 3e3, 4, {"0.00001", "0.01", "10", "10000"}},  // every third decade
      {5, 5, 8, {"1", "2", "5", "10"}},                    // no spread: its decade
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + " to " + std::to_string(c.max));
    const RoundAxis axis = MakeLogAxis(c.min, c.max, c.maxSteps);
    EXPECT_TRUE(axis.logarithmic);
    EXPECT_LE(axis.low, c.min);
    EXPECT_GE(axis.high, c.max);
    std::vector<std::string> labels;
    for (double tick : axis.ticks) labels.push_back(axis.Label(tick));
    EXPECT_EQ(std::vector<std::string>(c.labels.begin(), c.labels.end()), labels);
    EXPECT_DOUBLE_EQ(0, axis.Fraction(axis.low));
    EXPECT_DOUBLE_EQ(1, axis.Fraction(axis.high));
  }
}

// Whatever the range, the axis covers it with 2 to maxSteps + 1 round ticks,
// and it is found at once: ranges far from 0 against their width (1e20 to
// 1e20 + 1e5), across 0, tiny and huge, as doubles and as the singles that
// the files hold.
TEST(RoundTicksTest, EveryRangeIsCoveredByABoundedNumberOfTicks) {
  std::mt19937_64 random(20261225);
  std::uniform_real_distribution<double> unit(0, 1);
  auto magnitude = [&](double lowest, double highest) {
    return std::pow(10.0, lowest + (highest - lowest) * unit(random));
  };
  const double fixed[][2] = {{1e20, 1e20 + 1e5}, {-1e20 - 1e5, -1e20}, {-1e-30, 1e30},
                             {-3.4e38, 3.4e38},  {1e-300, 2e-300},     {-5, 5}};
  for (int i = 0; i < 20000; ++i) {
    double min = 0;
    double max = 0;
    if (i < static_cast<int>(std::size(fixed))) {
      min = fixed[i][0];
      max = fixed[i][1];
    } else {
      min = (unit(random) < 0.3 ? -1 : 1) * magnitude(-30, 30);
      max = unit(random) < 0.2 ? min : min + std::fabs(min) * magnitude(-18, 3);
      if (unit(random) < 0.2) max = magnitude(-30, 30);  // across 0 or from below
      if (max < min) std::swap(min, max);
      if (i % 2 == 0) {
        min = static_cast<float>(min);
        max = static_cast<float>(max);
      }
    }
    const int maxSteps = 2 + i % 11;
    SCOPED_TRACE(::testing::Message()
                 << std::hexfloat << min << " to " << max << ", " << maxSteps << " steps");
    const RoundAxis axis = MakeRoundAxis(min, max, maxSteps);
    ASSERT_GE(axis.ticks.size(), 2u);
    ASSERT_LE(axis.ticks.size(), static_cast<std::size_t>(maxSteps) + 1);
    ASSERT_TRUE(std::isfinite(axis.step) && axis.step > 0);
    EXPECT_EQ(axis.low, axis.ticks.front());
    EXPECT_EQ(axis.high, axis.ticks.back());
    for (std::size_t t = 1; t < axis.ticks.size(); ++t) ASSERT_LT(axis.ticks[t - 1], axis.ticks[t]);
    // Covered, to within the rounding of the values themselves.
    const double slack = 1e-9 * axis.step + 16 * DBL_EPSILON * std::max(-min, max);
    EXPECT_LE(axis.low, min + slack);
    EXPECT_GE(axis.high, max - slack);
    const double mantissa = axis.step / std::pow(10.0, std::floor(std::log10(axis.step) + 1e-9));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 ||
                std::fabs(mantissa - 5) < 1e-6)
        << axis.step;
    if (HasFailure()) return;
  }
}

TEST(RoundTicksTest, ClockAxesStandAtRoundTimesOfDay) {
  struct Case {
    double min, max, atZero;
    std::vector<std::string> labels;
  };
  // Seconds 100 to 290 of an event whose time 0 is 16:37:11.6: minutes.
  const Case cases[] = {
      {100,
       290,
       16 * 3600 + 37 * 60 + 11.6,
       {"16:38", "16:39", "16:40", "16:41", "16:42", "16:43"}},
      {0,
       40,
       16 * 3600 + 37 * 60 + 11.6,
       {"16:37:10", "16:37:20", "16:37:30", "16:37:40", "16:37:50", "16:38:00"}},
      // Across midnight.
      {-120, 120, 0, {"23:58", "23:59", "00:00", "00:01", "00:02"}},
  };
  for (const Case& c : cases) {
    const RoundAxis axis = MakeClockAxis(c.min, c.max, 6, c.atZero, false);
    std::vector<std::string> labels;
    for (const double tick : axis.ticks) labels.push_back(axis.Label(tick));
    EXPECT_EQ(c.labels, labels) << c.min;
    EXPECT_LE(axis.low, c.min);
    EXPECT_GE(axis.high, c.max);
  }
  const RoundAxis exact = MakeClockAxis(100, 290, 6, 16 * 3600 + 37 * 60 + 11.6, true);
  EXPECT_EQ(100, exact.low);
  EXPECT_EQ(290, exact.high);
  EXPECT_EQ("16:39", exact.Label(exact.ticks.front()));
}

}  // namespace
}  // namespace vardel::plot
