#pragma once

#include "model/model_state.h"

namespace vardel {

/// Where the flow coefficient C of the two-station derivation comes from.
enum class CoefficientRule {
  /// The dialogue's: the velocity law at the mean of h1 and h2 gives U.
  kMeanHeight,
  /// The model's time of the peak from station A to station B is D / U:
  /// uH = L (tau2 - tau1) U / D, then C = uH / (H^K S^0.5).
  kTravelTime,
};

/// From D, S, h1, h2, K and U derives, in this order, H, x, L, xi1, tau1, C,
/// uH and t (with kTravelTime uH before C). The first failing step ends it:
/// 11 for h1 = h2, h1 or h2 = 0, K = 0 or U = 0; 5 for a negative radicand
/// or S < 0; 11 at 1/S for S = 0 unless the root has already failed.
void ComputeTwoStationParameters(ModelState& m, CoefficientRule rule);
/// The dialogue's derivation: C by kMeanHeight.
void ComputeTwoStationParameters(ModelState& m);

/// The dimensionless time of the peak at the second station,
/// (1 - eta2^2) / (2K eta2^(K + 1)) with eta2 = h2 / H, as tau1 is at the first.
Ext SecondStationPeakTime(const ModelState& m);

/// C = U / (((h1 + h2) / 2)^K S^0.5): the velocity law at the mean peak height.
void ComputeFlowCoefficient(ModelState& m);

/// From H, S, K and a peak height in h1: x, the distance from the theoretical
/// point of inception at which the peak relation gives that peak (the
/// derivation's second step alone). Raises 11 for h1 = 0, K = 0 or S = 0.
void LocatePeakHeight(ModelState& m);

}  // namespace vardel
