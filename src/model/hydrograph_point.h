#pragma once

#include "model/arithmetic.h"
#include "model/checked_array.h"
#include "model/model_state.h"

namespace vardel {

/// The drop of the dimensionless height from one point to the next, for a
/// hydrograph of n points: hp / ((n + 2) H). Raises 6 when n + 2 leaves the
/// 16-bit range, and the division's errors.
Single HeightStep(const ModelState& m);

/// Point i of n into `row`, from the lowest height (i = 1) to the peak
/// (i = n): its dimensionless height eta and time tau.
void ComputePoint(const ModelState& m, Single step, Single i, CheckedArray<Single, 3>& row);

/// A point in the units of the files: seconds from the inception, metres.
struct DimensionalPoint {
  Single time;
  Single height;
};

/// The point (tau, eta) in seconds and metres: t = tau L / uH, h = eta H.
DimensionalPoint ToDimensional(const ModelState& m, Single tau, Single eta);

}  // namespace vardel
