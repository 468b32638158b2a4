#pragma once

#include "console/console.h"
#include "model/model_state.h"

namespace vardel {

// The questions of the model's quantities. Nothing is validated.

/// Asks D, S, h1, h2, the attempt K and U (no "? "); nothing is derived: the
/// caller clears the screen and derives.
void EnterStationData(Console& console, ModelState& m);

/// Asks S, K, C and H (no "? "), then derives L and uH.
void EnterOwnParameters(Console& console, ModelState& m);

/// Own-parameter mode: asks the target distance x (no "? "), then its peak.
void EnterTargetDistance(Console& console, ModelState& m);

/// After a calibration: asks the target distance x with "? ", overwriting the
/// first station's distance, then its peak.
void TargetDesignatedDistance(Console& console, ModelState& m);

}  // namespace vardel
