#include "import/spike_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vardel::import {
namespace {

// The rows found as spikes.
std::vector<std::size_t> SpikeRows(const std::vector<double>& height) {
  std::vector<std::size_t> rows;
  for (const Spike& spike : FindSpikes(height, 0, SpikeSettings{})) rows.push_back(spike.row);
  return rows;
}

TEST(SpikeFilterTest, ShortExcursionsThatComeBackAreSpikesFrontsAndSurgesAreNot) {
  const struct {
    const char* what;
    std::vector<double> height;
    std::vector<std::size_t> spikes;
  } cases[] = {
      {"one row up", {0, 0, 0, 0, 4, 0, 0, 0, 0}, {4}},
      {"one row down", {1, 1, 1, 1, -3, 1, 1, 1, 1}, {4}},
      {"two rows on a falling limb", {2.0, 1.9, 1.8, 1.7, 5.6, 5.5, 1.4, 1.3, 1.2, 1.1}, {4, 5}},
      {"a jump", {0, 0, 0, 0, 3, 2.9, 2.8, 2.7, 2.6}, {}},
      {"a surge caught in two rows", {0.01, 0.02, 3.0, 2.0, 1.0, 0.2, 0.01}, {}},
      {"four rows up: longer than the window's half", {0, 0, 0, 0, 4, 4, 4, 4, 0, 0, 0, 0}, {}},
      {"at the end", {0, 0, 0, 0, 0, 4}, {5}},
      {"a reading's step on quiet readings", {0, 0, 0, 0.01, 0, 0, 0, 0.01, 0.01, 0}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.spikes, SpikeRows(c.height)) << c.what;
}

TEST(SpikeFilterTest, TheMedianOfTheNeighboursReplacesASpikeOnAStraightLimb) {
  std::vector<double> height;
  for (int row = 0; row < 11; ++row) height.push_back(2.0 - 0.1 * row);
  height[5] = 9.999;
  const std::vector<Spike> spikes = FindSpikes(height, 0.001, SpikeSettings{});
  ASSERT_EQ(1u, spikes.size());
  EXPECT_DOUBLE_EQ(9.999, spikes[0].value);
  EXPECT_NEAR(1.5, spikes[0].median, 1e-12);
}

}  // namespace
}  // namespace vardel::import
