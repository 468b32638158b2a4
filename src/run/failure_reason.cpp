#include "run/failure_reason.h"

#include "engine/failure_text.h"

namespace vardel::run {
namespace {

std::string TextOf(const FailurePoint& point) { return FailurePointText(point); }

std::string TextOf(const UnsettledCalibration& unsettled) {
  return unsettled.repeating
             ? "the calibration did not settle: its estimates of K came back to an earlier one"
             : "the calibration did not settle: its estimates of K still differed after " +
                   std::to_string(unsettled.passes) + " passes";
}

std::string TextOf(const UnusableDraw& draw) {
  const std::string name(kEventInputNames[static_cast<std::size_t>(draw.input)]);
  return draw.infinite ? "a drawn " + name + " was beyond the range of a single"
                       : "a drawn " + name + " was not above 0";
}

}  // namespace

FailureReason ReasonOf(const EventEvaluation& evaluation) {
  if (evaluation.fault) return evaluation.fault->point;
  // A calibration that came back to an earlier estimate is one reason,
  // whatever the pass it came back in.
  const CalibrationOutcome& outcome = evaluation.outcome;
  return UnsettledCalibration{outcome.repeating, outcome.repeating ? 0 : outcome.passes};
}

std::string ReasonText(const FailureReason& reason) {
  return std::visit([](const auto& why) { return TextOf(why); }, reason);
}

}  // namespace vardel::run
