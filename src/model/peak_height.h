#pragma once

#include "model/model_state.h"

namespace vardel {

// The model's own parameters and the peak height at a target. Nothing is
// validated: arithmetic outside a formula's domain raises its error number.

/// L = H / S, then uH. Raises 11 (6 when H is 0 too) for S = 0, 5 for S < 0.
void ComputeDerivedParameters(ModelState& m);

/// L = H / S, the length scale of the model (m).
void ComputeLengthScale(ModelState& m);

/// uH = C H^K S^0.5, the velocity at depth H (m/s), from the stored H, C, K, S.
void ComputeVelocityAtDepthH(ModelState& m);

/// From x, L, K and H: xi, a, b and the peak height hp at distance x.
/// Raises 11 for L = 0 or K = 0, 11 or 6 for K = 1, 5 where the root has no
/// real value.
void ComputePeakAtDistance(ModelState& m);

/// The first station as target: hp and xi become h1 and xi1, bit for bit.
void TargetFirstStation(ModelState& m);

/// The second station as target: hp becomes h2, xi becomes D / L + xi1.
void TargetSecondStation(ModelState& m);

}  // namespace vardel
