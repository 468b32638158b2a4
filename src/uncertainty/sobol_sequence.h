#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vardel::uncertainty {

/// The Sobol' low-discrepancy sequence in up to 32 dimensions, with the
/// direction numbers of Joe and Kuo (2008), randomised by a digital shift (an
/// exclusive or of each coordinate's bits with a word of its own) drawn from
/// the seed. The shift keeps every net property of the sequence; any point
/// can be had alone, in any order.
class SobolSequence final {
 public:
  static constexpr std::size_t kMaxDimensions = 32;

  /// Raises std::invalid_argument for no dimensions or more than kMaxDimensions.
  SobolSequence(std::size_t dimensions, std::uint64_t seed);

  std::size_t dimensions() const { return directions_.size(); }

  /// Coordinate `dimension` of point `index` (0 to 2^32 - 1) as 32 bits,
  /// before the shift: the sequence in Gray-code order, as Joe and Kuo give it.
  std::uint32_t UnshiftedBits(std::uint32_t index, std::size_t dimension) const;

  /// Point `index` into `point` of dimensions() numbers: for each coordinate's
  /// shifted bits x, (2x + 1) / 2^33, the middle of its cell, never 0 or 1.
  void Point(std::uint32_t index, std::span<double> point) const;

 private:
  std::vector<std::array<std::uint32_t, 32>> directions_;
  std::vector<std::uint32_t> shift_;
};

}  // namespace vardel::uncertainty
