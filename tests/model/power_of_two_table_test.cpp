#include "model/power_of_two_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "support/reference_math.h"

namespace vardel {
namespace {

TEST(PowerOfTwoTableTest, EveryPointIsWithinItsBound) {
  for (int i = -kPowerOfTwoSteps / 2; i <= kPowerOfTwoSteps / 2; ++i) {
    const PowerOfTwoPoint& point = PowerOfTwoAt(i);
    EXPECT_LE(testing::RelativeErrorOfPowerOfTwo(point.hi, point.lo, i, kPowerOfTwoSteps), 0x1p-110)
        << i;
    // hi is the rounding of hi + lo.
    EXPECT_LE(std::fabs(point.lo), std::fabs(point.hi) * 0x1p-64L) << i;
  }
}

// The ends of every bucket map to it, and their logarithms lie within
// 0x1.9p-12 (about 2^-11.4) of the bucket's point: log2(1 + r) stays below the
// smallest nonzero whole part of a logarithm, 2^-11, that it is added to.
TEST(PowerOfTwoTableTest, EveryBucketsPointIsNearItsEnds) {
  constexpr std::uint64_t kWidth = std::uint64_t{1} << (63 - kBucketBits);
  for (int bucket = 0; bucket < kBuckets; ++bucket) {
    std::uint64_t first = 0;  // significands
    std::uint64_t last = 0;
    int exponent = 0;  // of m: the significand times 2^exponent
    if (bucket >= kBucketsBelowOne) {
      first = kLeadingBit + static_cast<std::uint64_t>(bucket - kBucketsBelowOne) * kWidth;
      last = std::min(first + kWidth - 1, kSqrt2Significand - 1);
      exponent = -63;
    } else {
      // The distance from 2^64 in steps of 2^51, for a significand times 2^-64.
      const auto step = static_cast<std::uint64_t>(kBucketsBelowOne - 1 - bucket);
      first = std::max(0 - ((step + 1) * 2 * kWidth - 1), kSqrt2Significand);
      last = 0 - std::max(step * 2 * kWidth, std::uint64_t{1});
      exponent = -64;
    }
    const int i = kPointOfBucket[bucket];
    for (const std::uint64_t significand : {first, last}) {
      SCOPED_TRACE(::testing::Message()
                   << "bucket " << bucket << ", significand " << std::hex << significand);
      EXPECT_EQ(bucket, BucketOf(significand));
      const long double m = std::ldexp(static_cast<long double>(significand), exponent);
      EXPECT_LT(std::fabs(std::log2(m) - static_cast<long double>(i) / kPowerOfTwoSteps),
                0x1.9p-12L);
    }
  }
}

}  // namespace
}  // namespace vardel
