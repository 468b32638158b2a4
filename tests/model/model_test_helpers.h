#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vardel::testing {

inline std::uint32_t Bits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

/// 2^(e log2 b) for b > 0, written out independently of the code under test.
/// Volatile keeps the compiler from folding it with its own, differently
/// rounded, logarithm.
inline long double LiteralPower(long double base, long double exponent) {
  volatile long double b = base;
  volatile long double e = exponent;
  return std::exp2(e * std::log2(b));
}

/// One store to single, to nearest from the extended value.
inline float Stored(long double value) { return static_cast<float>(value); }

}  // namespace vardel::testing
