#include "uncertainty/block_bootstrap.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace vardel::uncertainty {

std::vector<std::size_t> MovingBlockOrder(std::size_t n, std::size_t block, RandomStream& stream) {
  if (block < 1 || block > n) {
    throw std::invalid_argument("a block of " + std::to_string(block) + " points for a series of " +
                                std::to_string(n));
  }
  const std::size_t starts = n - block + 1;
  if (starts > std::numeric_limits<std::uint32_t>::max()) {
    throw std::invalid_argument("a series too long for the block bootstrap");
  }
  std::vector<std::size_t> order;
  order.reserve(n);
  while (order.size() < n) {
    const std::size_t start = stream.Below(static_cast<std::uint32_t>(starts));
    for (std::size_t k = 0; k < block && order.size() < n; ++k) order.push_back(start + k);
  }
  return order;
}

std::vector<double> ResampleAboutFit(std::span<const double> observed,
                                     std::span<const double> fitted, std::size_t block,
                                     RandomStream& stream) {
  if (observed.size() != fitted.size()) {
    throw std::invalid_argument("a series and its fit of different lengths");
  }
  const std::vector<std::size_t> order = MovingBlockOrder(observed.size(), block, stream);
  std::vector<double> resampled(observed.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    resampled[i] = fitted[i] + (observed[order[i]] - fitted[order[i]]);
  }
  return resampled;
}

}  // namespace vardel::uncertainty
