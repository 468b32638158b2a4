#pragma once

#include <cstdint>
#include <cstring>

namespace vardel::testing {

inline std::uint32_t Bits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

/// One store to single, to nearest from the extended value.
inline float Stored(long double value) { return static_cast<float>(value); }

}  // namespace vardel::testing
