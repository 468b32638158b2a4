#include "uncertainty/sobol_sequence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace vardel::uncertainty {
namespace {

// The first points of the first two dimensions, before the shift.
TEST(SobolSequenceTest, FirstPoints) {
  const SobolSequence sequence(2, 1);
  const double expected[8][2] = {{0, 0},         {0.5, 0.5},     {0.75, 0.25},   {0.25, 0.75},
                                 {0.375, 0.375}, {0.875, 0.875}, {0.625, 0.125}, {0.125, 0.625}};
  for (std::uint32_t j = 0; j < 8; ++j) {
    for (std::size_t d = 0; d < 2; ++d) {
      EXPECT_EQ(expected[j][d], sequence.UnshiftedBits(j, d) * 0x1p-32) << j << ", " << d;
    }
  }
}

// In every dimension the first 2^m points put one point in each of the 2^m
// cells of [0, 1) (each direction number odd and in range, the recurrence
// right), and so do the shifted points.
TEST(SobolSequenceTest, EveryDimensionFillsItsCells) {
  constexpr int m = 10;
  const SobolSequence sequence(SobolSequence::kMaxDimensions, 7);
  std::vector<double> point(SobolSequence::kMaxDimensions);
  std::vector<std::vector<int>> unshifted(point.size(), std::vector<int>(1 << m));
  std::vector<std::vector<int>> shifted = unshifted;
  for (std::uint32_t j = 0; j < (1u << m); ++j) {
    sequence.Point(j, point);
    for (std::size_t d = 0; d < point.size(); ++d) {
      ++unshifted[d][sequence.UnshiftedBits(j, d) >> (32 - m)];
      ++shifted[d][static_cast<int>(std::floor(point[d] * (1 << m)))];
      EXPECT_GT(point[d], 0);
      EXPECT_LT(point[d], 1);
    }
  }
  for (std::size_t d = 0; d < point.size(); ++d) {
    EXPECT_EQ(std::vector<int>(1 << m, 1), unshifted[d]) << "dimension " << d + 1;
    EXPECT_EQ(std::vector<int>(1 << m, 1), shifted[d]) << "dimension " << d + 1;
  }
}

// The first two dimensions form a (0, 2)-sequence: the first 2^8 points put
// one point in each box of 2^-k by 2^(k-8).
TEST(SobolSequenceTest, FirstTwoDimensionsFillEveryElementaryBox) {
  constexpr int m = 8;
  const SobolSequence sequence(2, 3);
  std::vector<double> point(2);
  for (int k = 0; k <= m; ++k) {
    std::vector<int> boxes(1 << m);
    for (std::uint32_t j = 0; j < (1u << m); ++j) {
      sequence.Point(j, point);
      const int column = static_cast<int>(std::floor(point[0] * (1 << k)));
      const int row = static_cast<int>(std::floor(point[1] * (1 << (m - k))));
      ++boxes[(column << (m - k)) + row];
    }
    EXPECT_EQ(std::vector<int>(1 << m, 1), boxes) << "boxes of 2^-" << k;
  }
}

TEST(SobolSequenceTest, SeedsShiftThePoints) {
  std::vector<double> a(3), b(3), c(3);
  SobolSequence(3, 1).Point(5, a);
  SobolSequence(3, 1).Point(5, b);
  SobolSequence(3, 2).Point(5, c);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_THROW(SobolSequence(0, 1), std::invalid_argument);
  EXPECT_THROW(SobolSequence(SobolSequence::kMaxDimensions + 1, 1), std::invalid_argument);
}

}  // namespace
}  // namespace vardel::uncertainty
