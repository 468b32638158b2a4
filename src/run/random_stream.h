#pragma once

#include <cstdint>

namespace vardel::run {

/// A counter-based stream of random numbers: draw k of stream s under seed
/// x is a fixed function of (x, s, k), so that any member, any input and any
/// thread gets the same numbers in any order (SplitMix64's mixing of a
/// Weyl sequence keyed by the seed and the stream).
class RandomStream {
 public:
  RandomStream(std::uint64_t seed, std::uint64_t stream);

  /// The next 64 random bits.
  std::uint64_t Next();
  /// A uniform number in [0, 1), 53 bits of it.
  double Uniform();
  /// A uniform whole number from 0 to `bound` - 1 (`bound` above 0), unbiased.
  std::uint64_t Below(std::uint64_t bound);

 private:
  std::uint64_t key_;
  std::uint64_t counter_ = 0;
};

}  // namespace vardel::run
