#include "import/surge_alignment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "support/sanitized.h"

namespace vardel::import {
namespace {

// A surge of `rows` rows 10 ms apart: a steep front, then a falling limb,
// with a ripple of a few seconds on it; station B's is the same, `lag`
// seconds later and lower.
struct SurgePair {
  std::vector<Nanoseconds> timeA, timeB;
  std::vector<double> heightA, heightB;
};

double Shape(double t, double length) {
  if (t < 0 || t > length) return 0;
  const double front = std::min(1.0, t / (0.02 * length));
  return front * std::exp(-3 * t / length) * (1 + 0.05 * std::sin(t * 2.1));
}

SurgePair MakePair(std::size_t rows, double lag) {
  SurgePair pair;
  const double step = 0.01;
  const double length = static_cast<double>(rows) * step * 0.8;
  for (std::size_t row = 0; row < rows; ++row) {
    const double t = static_cast<double>(row) * step;
    const auto ns = static_cast<Nanoseconds>(std::llround(t * 1e9));
    pair.timeA.push_back(ns);
    pair.heightA.push_back(3 * Shape(t, length));
    pair.timeB.push_back(ns + static_cast<Nanoseconds>(std::llround(lag * 1e9)));
    pair.heightB.push_back(2 * Shape(t, length));
  }
  return pair;
}

TEST(SurgeAlignmentTest, FindsTheLagOfLongAndShortSurgesQuickly) {
  struct Case {
    std::size_t rows;
    double lag;
  };
  const std::size_t longest = testing::kSanitized ? 200'000 : 700'000;
  for (const Case& c : {Case{2'000, 7.256}, Case{60'000, 67.0}, Case{longest, 123.456}}) {
    const SurgePair pair = MakePair(c.rows, c.lag);
    const auto start = std::chrono::steady_clock::now();
    const double lag =
        AlignmentLag({pair.timeA, pair.heightA, 0, c.rows}, {pair.timeB, pair.heightB, 0, c.rows});
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_NEAR(c.lag, lag, 0.005) << c.rows << " rows";
    // Each row of A is read a few dozen times, not once for every fine lag.
    EXPECT_LT(seconds, 2.0) << c.rows << " rows";
  }
}

}  // namespace
}  // namespace vardel::import
