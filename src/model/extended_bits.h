#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

namespace vardel {

// The model computes in the floating-point unit's 80-bit extended format:
// a 64-bit significand and the exponents of 2^-16382 to 2^16383 (the build
// refuses any other target with its own message).
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::min_exponent == -16381 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the x87 80-bit extended format");

// The fields of an extended number: a 64-bit significand with its leading
// bit, then 16 bits of sign and biased exponent.
struct ExtendedBits {
  std::uint64_t significand;
  std::uint16_t signAndExponent;

  bool operator==(const ExtendedBits&) const = default;
};

inline ExtendedBits BitsOf(long double x) {
  ExtendedBits bits{};
  std::memcpy(&bits.significand, &x, sizeof bits.significand);
  std::memcpy(&bits.signAndExponent,
              reinterpret_cast<const unsigned char*>(&x) + sizeof bits.significand,
              sizeof bits.signAndExponent);
  return bits;
}

}  // namespace vardel
