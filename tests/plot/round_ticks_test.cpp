#include "plot/round_ticks.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vardel::plot
