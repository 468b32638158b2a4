#include "engine/failure_text.h"

namespace vardel {
namespace {

// The step that failed, with the pass in which it failed when `pass` > 0.
std::string StepText(const FailurePoint& point, int pass) {
  const std::string number = std::to_string(pass);
  switch (point.step) {
    case FailedStep::kDerivation:
      return "the two-station derivation failed";
    case FailedStep::kNewEstimate:
      return pass > 0 ? "the two-station derivation with the estimate of K of calibration pass " +
                            number + " failed"
                      : "the two-station derivation failed with a new estimate of K";
    case FailedStep::kCalibration:
      return pass > 0 ? "the calibration failed in pass " + number : "the calibration failed";
    case FailedStep::kOwnParameters:
      return "the derivation of L and uH failed";
    case FailedStep::kHydrograph:
      return "the hydrograph at " + point.place + " failed";
    case FailedStep::kStationB:
      return "the station-B correction failed";
    case FailedStep::kExport:
      return "the export at " + point.place + " failed";
  }
  return "the model failed";
}

std::string WhatFailed(const FailurePoint& point, int pass) {
  return StepText(point, pass) + ": " + std::string(point.cause) + " in " +
         std::string(point.formula);
}

}  // namespace

std::string FailureText(const ModelFault& fault) {
  if (fault.point.step == FailedStep::kExport) {
    return "the export at " + fault.point.place + ": " + fault.detail;
  }
  // A step refused before any formula runs says why in its detail alone.
  if (fault.point.formula.empty()) return StepText(fault.point, fault.pass) + ": " + fault.detail;
  return WhatFailed(fault.point, fault.pass) + "; " + fault.detail;
}

std::string FailurePointText(const FailurePoint& point) {
  if (point.step == FailedStep::kExport || point.formula.empty()) return StepText(point, 0);
  return WhatFailed(point, 0);
}

std::string EvaluationFailureText(const EventEvaluation& evaluation) {
  if (evaluation.fault) return FailureText(*evaluation.fault);
  if (evaluation.unsettled) return UnsettledCalibrationText(evaluation.outcome);
  return "";
}

}  // namespace vardel
