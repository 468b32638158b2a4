#pragma once

#include <cstdint>
#include <cstring>

namespace vardel {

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
