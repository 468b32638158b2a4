#include "uncertainty/block_bootstrap.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

namespace vardel::uncertainty {
namespace {

// The order is made of runs of `block` consecutive indices (the last one cut
// at n), each starting from 0 to n - block.
void ExpectBlocks(const std::vector<std::size_t>& order, std::size_t n, std::size_t block) {
  ASSERT_EQ(n, order.size());
  for (std::size_t i = 0; i < n; i += block) {
    EXPECT_LE(order[i], n - block) << i;
    for (std::size_t k = 1; k < block && i + k < n; ++k) {
      EXPECT_EQ(order[i] + k, order[i + k]) << i << " + " << k;
    }
  }
}

TEST(BlockBootstrapTest, OrderIsBlocksOfConsecutivePoints) {
  RandomStream stream(1, 0, StreamPurpose::kMemberRecord);
  const struct {
    std::size_t n, block;
  } cases[] = {{40, 5}, {40, 7}, {100, 1}, {100, 100}, {3, 2}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " points, blocks of " << c.block);
    for (int draw = 0; draw < 20; ++draw)
      ExpectBlocks(MovingBlockOrder(c.n, c.block, stream), c.n, c.block);
  }
}

// Every start from 0 to n - block is drawn, the last one included.
TEST(BlockBootstrapTest, EveryStartCanBeDrawn) {
  RandomStream stream(2, 0, StreamPurpose::kMemberRecord);
  std::set<std::size_t> starts;
  for (int draw = 0; draw < 200; ++draw) {
    const std::vector<std::size_t> order = MovingBlockOrder(40, 5, stream);
    for (std::size_t i = 0; i < order.size(); i += 5) starts.insert(order[i]);
  }
  EXPECT_EQ(36u, starts.size());
  EXPECT_EQ(35u, *starts.rbegin());
}

// A series that lies on its fit comes back unchanged; otherwise each point is
// its fit plus a residual from the series, neighbours kept together.
TEST(BlockBootstrapTest, ResamplesResidualsAboutTheFit) {
  const std::vector<double> fitted = {10, 9, 8, 7, 6, 5};
  RandomStream stream(3, 0, StreamPurpose::kMemberRecord), same(3, 0, StreamPurpose::kMemberRecord);
  EXPECT_EQ(fitted, ResampleAboutFit(fitted, fitted, 2, stream));
  const std::vector<double> observed = {10.1, 8.8, 8.3, 6.9, 5.6, 5.4};
  const std::vector<double> resampled = ResampleAboutFit(observed, fitted, 2, stream);
  MovingBlockOrder(6, 2, same);  // the first resample's draws
  const std::vector<std::size_t> order = MovingBlockOrder(6, 2, same);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(fitted[i] + observed[order[i]] - fitted[order[i]], resampled[i]) << i;
  }
}

TEST(BlockBootstrapTest, RefusesBlocksThatDoNotFit) {
  RandomStream stream(1, 0, StreamPurpose::kMemberRecord);
  EXPECT_THROW(MovingBlockOrder(10, 0, stream), std::invalid_argument);
  EXPECT_THROW(MovingBlockOrder(10, 11, stream), std::invalid_argument);
  EXPECT_THROW(MovingBlockOrder(0, 1, stream), std::invalid_argument);
  const std::vector<double> three = {1, 2, 3}, two = {1, 2};
  EXPECT_THROW(ResampleAboutFit(three, two, 1, stream), std::invalid_argument);
}

}  // namespace
}  // namespace vardel::uncertainty
