#pragma once

#include "support/single_bits.h"

namespace vardel::testing {

/// One store to single, to nearest from the extended value.
inline float Stored(long double value) { return static_cast<float>(value); }

}  // namespace vardel::testing
