#pragma once

#include <string>

#include "engine/event_evaluation.h"
#include "engine/model_failure.h"

namespace vardel {

/// The sentence of a failure: the step with its pass, what failed and the
/// inputs it came from ("the calibration failed in pass 3: division by zero
/// in the log-log fit (...); with K = 0.5 and t = 12 s").
std::string FailureText(const ModelFault& fault);

/// The words of a failure without its pass and its inputs: what like
/// failures share ("the calibration failed: division by zero in ...").
std::string FailurePointText(const FailurePoint& point);

/// Why `evaluation` has no hydrographs (its fault, or the calibration that
/// did not settle); empty when it has.
std::string EvaluationFailureText(const EventEvaluation& evaluation);

}  // namespace vardel
