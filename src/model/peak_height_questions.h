#pragma once

#include "console/console.h"
#include "model/model_state.h"

namespace vardel {

/// Asks S, K, C and H (no "? "), then derives L and uH. Nothing is validated.
void EnterOwnParameters(Console& console, ModelState& m);

/// Own-parameter mode: asks the target distance x (no "? "), then its peak.
void EnterTargetDistance(Console& console, ModelState& m);

/// After a calibration: asks the target distance x with "? ", overwriting the
/// first station's distance, then its peak.
void TargetDesignatedDistance(Console& console, ModelState& m);

}  // namespace vardel
