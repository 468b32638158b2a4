#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/extended_bits.h"

namespace vardel {

// The latest results of a function of extended numbers, each kept under the
// bits of its arguments in one of 512 places chosen by them. A calibration
// takes the logarithms of the same heights again pass after pass; a result
// found here is the one the function gave for exactly these arguments.
// Arguments whose bits are all zero must not be looked up: they are what an
// empty place holds.
template <std::size_t kArity>
class RecentResults {
 public:
  using Arguments = std::array<ExtendedBits, kArity>;

  /// True, with the result, when these arguments' result is kept.
  bool Find(const Arguments& arguments, long double& result) const {
    const Entry& entry = entries_[PlaceOf(arguments)];
    if (!(entry.arguments == arguments)) return false;
    result = entry.result;
    return true;
  }

  /// Keeps the result in place of the one that had the same place.
  void Keep(const Arguments& arguments, long double result) {
    entries_[PlaceOf(arguments)] = {arguments, result};
  }

 private:
  static constexpr int kPlaceBits = 9;

  struct Entry {
    Arguments arguments;
    long double result;
  };

  // A multiplicative hash: every bit of the arguments reaches the top bits.
  static std::size_t PlaceOf(const Arguments& arguments) {
    constexpr std::uint64_t kGoldenRatio = 0x9e3779b97f4a7c15;
    std::uint64_t hash = 0;
    for (const ExtendedBits& bits : arguments) {
      hash = (hash ^ bits.significand ^ bits.signAndExponent) * kGoldenRatio;
    }
    return static_cast<std::size_t>(hash >> (64 - kPlaceBits));
  }

  std::array<Entry, std::size_t{1} << kPlaceBits> entries_{};
};

}  // namespace vardel
