#pragma once

#include <string>

#include "engine/event_evaluation.h"
#include "engine/model_failure.h"

namespace vardel {

/// The words of a failure without its pass and its inputs: what like
/// failures share ("the calibration failed: division by zero in ...").
std::string FailurePointText(const FailurePoint& point);

/// Why `evaluation` has no hydrographs (its fault, or the calibration that
/// did not settle); empty when it has.
std::string EvaluationFailureText(const EventEvaluation& evaluation);

}  // namespace vardel
