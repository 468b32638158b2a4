#include "import/falling_limb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "import/surges.h"

namespace vardel::import {
namespace {

constexpr Nanoseconds kCentisecond = kNanosecondsPerSecond / 100;

std::vector<Nanoseconds> Times(std::size_t count, Nanoseconds step) {
  std::vector<Nanoseconds> times;
  for (std::size_t i = 0; i < count; ++i) times.push_back(static_cast<Nanoseconds>(i) * step);
  return times;
}

// Uniform noise of up to `size`, the same on every run.
class Noise {
 public:
  double operator()(double size) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return size * (2.0 * static_cast<double>(state_ >> 11) / 9007199254740992.0 - 1.0);
  }

 private:
  std::uint64_t state_ = 42;
};

TEST(SurgesTest, NoiseAroundTheThresholdMakesNoSurge) {
  // Two surges parted by a fall to 0, each with a tail that hovers at the
  // threshold of 1 m within the noise of 0.1 m.
  const std::vector<double> heights = {0,   2, 1.05, 0.95, 1.05, 0.96, 0,
                                       0.5, 3, 2.5,  0.97, 1.02, 0.2};
  const std::vector<Nanoseconds> times = Times(heights.size(), kNanosecondsPerSecond);
  const std::vector<Surge> surges = FindSurges(times, heights, {1.0, 0.1, 0});
  ASSERT_EQ(2u, surges.size());
  EXPECT_EQ(1u, surges[0].begin);
  EXPECT_EQ(4u, surges[0].end);
  EXPECT_EQ(1u, surges[0].highest);
  EXPECT_EQ(8u, surges[1].begin);
  EXPECT_EQ(11u, surges[1].end);
  EXPECT_EQ(8u, surges[1].highest);
  EXPECT_EQ(4u, FindSurges(times, heights, {1.0, 0, 0}).size());
}

TEST(SurgesTest, ASurgeLastsAndEndsOnlyWhenTheHeightsStayBelow) {
  // At 1 s a row: a single row above the threshold of 1 m, then a surge of
  // 4 s with a dip of 1 s to 0 in it, then noise of 2 rows above it.
  const std::vector<double> heights = {0, 5, 0, 0, 0, 2, 2, 0, 2, 2, 0, 0, 0, 0, 1.2, 1.2, 0, 0};
  const std::vector<Nanoseconds> times = Times(heights.size(), kNanosecondsPerSecond);
  const std::vector<Surge> surges = FindSurges(times, heights, {1.0, 0.1, 2});
  ASSERT_EQ(1u, surges.size());
  EXPECT_EQ(5u, surges[0].begin);
  EXPECT_EQ(9u, surges[0].end);
  // Without a least duration, the dip parts the surge and the single rows count.
  EXPECT_EQ(4u, FindSurges(times, heights, {1.0, 0.1, 0}).size());
}

TEST(FallingLimbTest, EndsAtTheCutTheNextSurgeOrTheRecord) {
  const std::vector<double> heights = {0, 3, 2, 1, 0.5, 0.2, 0.4, 3, 1};
  const std::vector<Nanoseconds> times = Times(heights.size(), kNanosecondsPerSecond);
  const Surge first{1, 3, 1};
  const struct {
    std::optional<double> cut;
    std::optional<std::size_t> next;
    std::optional<std::size_t> until;
    std::size_t end;
    FallingLimb::End endedBy;
  } cases[] = {
      {std::nullopt, 7, std::nullopt, 5, FallingLimb::End::kCut},  // below a tenth of the peak
      {1.5, 7, std::nullopt, 3, FallingLimb::End::kCut},           // the first row below the cut
      {0.1, 7, std::nullopt, 5, FallingLimb::End::kNextSurge},     // the lowest before the next
      {0.1, std::nullopt, std::nullopt, 8, FallingLimb::End::kRecordEnd},
      {0.1, 7, 5, 4, FallingLimb::End::kUntil},  // --until the time of row 5
      {0.1, 4, 6, 3, FallingLimb::End::kNextSurge},
  };
  for (const auto& c : cases) {
    const FallingLimb limb = TakeFallingLimb(times, heights, first, c.next, {0, c.cut, c.until});
    EXPECT_EQ(1u, limb.peak);
    EXPECT_EQ(c.end, limb.end) << c.cut.value_or(-1);
    EXPECT_EQ(c.endedBy, limb.endedBy) << c.cut.value_or(-1);
    EXPECT_EQ(limb.end - limb.peak + 1, limb.height.size());
    EXPECT_EQ(std::vector<double>(heights.begin() + 1, heights.begin() + 1 + limb.height.size()),
              limb.height);
  }
}

TEST(FallingLimbTest, SmoothingFindsASteepFrontUnderNoise) {
  // A front that rises in 0.5 s to 3 m at 10.00 s, then falls by 8 cm a second,
  // with noise of up to 1 cm at 100 Hz: the highest row is a noise spike
  // after the front; the fitted lines find the front and the height within
  // a few millimetres.
  Noise noise;
  const std::vector<Nanoseconds> times = Times(4000, kCentisecond);
  std::vector<double> heights;
  std::vector<double> exact;
  for (std::size_t i = 0; i < times.size(); ++i) {
    const double t = static_cast<double>(i) / 100 - 10.0;
    const double h = t < -0.5 ? 0 : t < 0 ? 3 * (t + 0.5) / 0.5 : 3 - 0.08 * t;
    exact.push_back(h);
    heights.push_back(h + noise(0.01));
  }
  const Surge surge = FindSurges(times, heights, {0.3, 0.03, 0}).front();
  EXPECT_NE(1000u, surge.highest);
  const FallingLimb limb =
      TakeFallingLimb(times, heights, surge, std::nullopt, {1.0, 1.0, std::nullopt});
  EXPECT_NEAR(1000.0, static_cast<double>(limb.peak), 1.0);
  EXPECT_NEAR(3.0, limb.height.front(), 0.003);
  double largest = 0;
  for (std::size_t i = 0; i < limb.height.size(); ++i) {
    largest = std::max(largest, std::fabs(limb.height[i] - exact[limb.peak + i]));
  }
  EXPECT_LT(largest, 0.004);
  EXPECT_EQ(FallingLimb::End::kCut, limb.endedBy);
  EXPECT_NEAR(3500.0, static_cast<double>(limb.end), 2.0);  // 3 - 0.08 t = 1 at t = 25 s
}

}  // namespace
}  // namespace vardel::import
