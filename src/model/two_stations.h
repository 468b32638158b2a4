#pragma once

#include "model/model_state.h"

namespace vardel {

/// From D, S, h1, h2, K and U derives, in this order, H, x, L, xi1, tau1, C,
/// uH and t. The first failing step ends it: 11 for h1 = h2, h1 or h2 = 0,
/// K = 0 or U = 0; 5 for a negative radicand or S < 0; 11 at 1/S for S = 0
/// unless the root has already failed.
void ComputeTwoStationParameters(ModelState& m);

/// C = U / (((h1 + h2) / 2)^K S^0.5): the velocity law at the mean peak height.
void ComputeFlowCoefficient(ModelState& m);

/// From H, S, K and a peak height in h1: x, the distance from the theoretical
/// point of inception at which the peak relation gives that peak (the
/// derivation's second step alone). Raises 11 for h1 = 0, K = 0 or S = 0.
void LocatePeakHeight(ModelState& m);

}  // namespace vardel
