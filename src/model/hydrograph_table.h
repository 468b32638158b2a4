#pragma once

#include "model/arithmetic.h"
#include "model/checked_array.h"

namespace vardel {

/// The most points a theoretical hydrograph has.
inline constexpr int kMaxPoints = 150;

/// The points of the last theoretical hydrograph: rows 1 to n hold column 1
/// `tau` (dimensionless time) and column 2 `eta` (dimensionless height). Row 0
/// and column 0 are never used. A call overwrites rows 1 to n only.
struct HydrographTable {
  static constexpr int kTauColumn = 1;
  static constexpr int kEtaColumn = 2;
  CheckedArray<CheckedArray<Single, 3>, kMaxPoints + 1> cells;
};

}  // namespace vardel
