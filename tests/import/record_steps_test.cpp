#include "import/record_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace vardel::import {
namespace {

std::optional<StepGap> GapIn(const std::vector<double>& seconds, const GapRules& rules) {
  return FindStepGap(
      seconds.size(), [&](std::size_t row) { return seconds[row]; }, rules);
}

TEST(RecordStepsTest, GapsAreStepsFarBeyondTheUsualOne) {
  const GapRules both{.manyTimes = 10, .hourJumps = true};
  const struct {
    std::vector<double> seconds;
    GapRules rules;
    std::optional<std::size_t> before;
    bool hour;
  } cases[] = {
      {{0, 1, 2, 3603, 3604, 3605}, both, 2, true},
      {{0, 1, 2, 3603, 3604, 3605}, GapRules{.hourJumps = true}, 2, true},
      {{0, 1, 2, 3, 15, 16, 17}, both, 3, false},
      {{0, 1, 2, 3, 15, 16, 17}, GapRules{.hourJumps = true}, std::nullopt, false},
      // Jitter and a few slow rows are no gap.
      {{0, 1, 2.5, 3, 4, 9, 10, 11}, both, std::nullopt, false},
      // 15-minute rows: an hour and a quarter is a clock put forward.
      {{0, 900, 1800, 6300, 7200}, GapRules{.hourJumps = true}, 2, true},
      // Hourly rows make no hour jumps.
      {{0, 3600, 7200, 10800}, both, std::nullopt, false},
      {{0, 5}, both, std::nullopt, false},
  };
  for (const auto& c : cases) {
    const std::optional<StepGap> gap = GapIn(c.seconds, c.rules);
    ASSERT_EQ(c.before.has_value(), gap.has_value()) << ::testing::PrintToString(c.seconds);
    if (!gap) continue;
    EXPECT_EQ(*c.before, gap->before) << ::testing::PrintToString(c.seconds);
    EXPECT_EQ(c.hour, gap->hour) << ::testing::PrintToString(c.seconds);
  }
}

}  // namespace
}  // namespace vardel::import
