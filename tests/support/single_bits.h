#pragma once

#include <bit>
#include <cstdint>

namespace vardel::testing {

/// The bits of a single, for comparing two of them exactly (NaNs and the sign
/// of zero included).
inline std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

}  // namespace vardel::testing
