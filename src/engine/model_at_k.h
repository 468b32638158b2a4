#pragma once

#include "engine/study_inputs.h"
#include "model/model_state.h"

namespace vardel {

/// The two-station model of `inputs` at the exponent `K` (the attempt value
/// of `inputs` unused): H, x, L, C, uH and t derived from the typed inputs
/// as each pass of the calibration derives them. Throws ModelFailure.
ModelState ModelAtK(const RecordedInputs& inputs, float K);

/// The same model with the flow coefficient `C` in place of the derived one
/// (a forecast from other surges' K and C): H, x and L are ModelAtK's, uH
/// and t follow from `C`. Throws ModelFailure.
ModelState ModelAtKAndC(const RecordedInputs& inputs, float K, float C);

}  // namespace vardel
