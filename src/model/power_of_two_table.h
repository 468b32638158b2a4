#pragma once

#include <cstdint>

namespace vardel {

// The points the model's logarithms and exponentials reduce their arguments
// to: 2^(i / 2048) for |i| <= 1024, each as hi + lo within 2^-110 of the
// exact value. They and the buckets below are kept in power_of_two_points.inc
// and power_of_two_buckets.inc, written by tools/power_of_two_table from
// libquadmath.

inline constexpr int kPowerOfTwoSteps = 2048;

struct PowerOfTwoPoint {
  long double hi;  // rounded to nearest
  double lo;
};

extern const PowerOfTwoPoint kPowersOfTwo[kPowerOfTwoSteps + 1];

/// 2^(i / 2048) for |i| <= 1024.
inline const PowerOfTwoPoint& PowerOfTwoAt(int i) { return kPowersOfTwo[i + kPowerOfTwoSteps / 2]; }

// A point near m for m in [sqrt(1/2), sqrt 2), found from the bits of m's
// significand without a logarithm: m's distance from 1 in steps of 2^-13 (the
// buckets), and for each bucket the i of the point nearest to its middle.

inline constexpr int kBucketBits = 13;
inline constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
// The significand of sqrt 2: m is it times 2^-63 below it, times 2^-64 from it up.
inline constexpr std::uint64_t kSqrt2Significand = 0xb504f333f9de6484;
// The buckets below 1 come first.
inline constexpr int kBucketsBelowOne =
    static_cast<int>((0 - kSqrt2Significand) >> (64 - kBucketBits)) + 1;
inline constexpr int kBuckets =
    kBucketsBelowOne + static_cast<int>((kSqrt2Significand - kLeadingBit) >> (63 - kBucketBits)) +
    1;

extern const std::int16_t kPointOfBucket[kBuckets];

/// The bucket of m from its significand.
constexpr int BucketOf(std::uint64_t significand) {
  if (significand < kSqrt2Significand) {
    return kBucketsBelowOne + static_cast<int>((significand - kLeadingBit) >> (63 - kBucketBits));
  }
  return kBucketsBelowOne - 1 - static_cast<int>((0 - significand) >> (64 - kBucketBits));
}

/// The middle of a bucket, the m its point is chosen for.
constexpr long double BucketMiddle(int bucket) {
  constexpr long double kWidth = 1.0L / (1 << kBucketBits);
  return bucket >= kBucketsBelowOne ? 1 + (bucket - kBucketsBelowOne + 0.5L) * kWidth
                                    : 1 - (kBucketsBelowOne - 1 - bucket + 0.5L) * kWidth;
}

/// The i of a point near m, from m's significand.
inline int NearPowerOfTwo(std::uint64_t significand) {
  return kPointOfBucket[BucketOf(significand)];
}

}  // namespace vardel
