#include "import/front_peak.h"

#include <gtest/gtest.h>

#include <vector>

namespace vardel::import {
namespace {

constexpr Nanoseconds kMillisecond = kNanosecondsPerSecond / 1000;

struct Record {
  std::vector<Nanoseconds> time;
  std::vector<double> height;
};

// Rows every `step` ms of a front that rises from 0 to 3 m over `rise` ms
// ending at 10.4 s, then falls by 0.1 m a second.
Record Front(Nanoseconds step, Nanoseconds rise) {
  Record record;
  for (Nanoseconds t = 0; t <= 20'000; t += step) {
    const double since = static_cast<double>(t - 10'400) / 1000;
    const double start = -static_cast<double>(rise) / 1000;
    double h = 0;
    if (since >= 0) {
      h = 3 - 0.1 * since;
    } else if (since > start) {
      h = 3 * (since - start) / -start;
    }
    record.time.push_back(t * kMillisecond);
    record.height.push_back(h);
  }
  return record;
}

FrontPeak PeakOf(const Record& record) {
  std::size_t peak = 0;
  for (std::size_t row = 1; row < record.height.size(); ++row) {
    if (record.height[row] > record.height[peak]) peak = row;
  }
  const std::vector<double> limb(record.height.begin() + static_cast<std::ptrdiff_t>(peak),
                                 record.height.end());
  return PeakAtFront(record.time, record.height, peak, limb);
}

TEST(FrontPeakTest, AJumpBetweenRowsIsTakenWhereItCrossesHalfAndTheLimbCarriedBack) {
  const struct {
    Nanoseconds step;  // ms
    Nanoseconds rise;  // ms
    bool interpolated;
    Nanoseconds time;  // ms
    double height;     // m
  } cases[] = {
      // At 1 Hz the jump at 10.4 s lies between the rows at 10 and 11 s.
      {1000, 0, true, 10'500, 3 - 0.1 * 0.1},
      // At 50 Hz the jump lies between 10.38 and 10.40 s.
      {20, 0, true, 10'390, 3 + 0.1 * 0.01},
      // A front of 1 s at 100 Hz: the rows follow it, the peak row stays.
      {10, 1000, false, 10'400, 3},
      // Rows 3 s apart cannot carry the limb back.
      {3000, 0, false, 12'000, 3 - 0.1 * 1.6},
  };
  for (const auto& c : cases) {
    const FrontPeak peak = PeakOf(Front(c.step, c.rise));
    EXPECT_EQ(c.interpolated, peak.interpolated) << c.step;
    EXPECT_EQ(c.time * kMillisecond, peak.time) << c.step;
    EXPECT_NEAR(c.height, peak.height, 1e-9) << c.step;
  }
}

}  // namespace
}  // namespace vardel::import
