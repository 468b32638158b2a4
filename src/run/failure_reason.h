#pragma once

#include <string>
#include <tuple>
#include <variant>

#include "engine/event_evaluation.h"
#include "engine/model_failure.h"
#include "run/event.h"

namespace vardel::run {

/// A calibration that ran to its end without settling.
struct UnsettledCalibration {
  bool repeating = false;  // K came back to an earlier estimate
  int passes = 0;          // of one that still differed; 0 when repeating

  friend bool operator<(const UnsettledCalibration& a, const UnsettledCalibration& b) {
    return std::tie(a.repeating, a.passes) < std::tie(b.repeating, b.passes);
  }
};

/// A drawn input that the model cannot take: not above 0, or infinite.
struct UnusableDraw {
  EventInput input{};
  bool infinite = false;

  friend bool operator<(const UnusableDraw& a, const UnusableDraw& b) {
    return std::tie(a.input, a.infinite) < std::tie(b.input, b.infinite);
  }
};

/// Why a run of a study failed, in what it shares with failures like it:
/// the step, the place, the formula and the cause, not the pass nor the
/// numbers. Runs are counted by these fields; the words are made for the
/// reports (ReasonText).
using FailureReason = std::variant<FailurePoint, UnsettledCalibration, UnusableDraw>;

/// The reason of an evaluation that is not complete.
FailureReason ReasonOf(const EventEvaluation& evaluation);

/// "the calibration failed: division by zero in ...", "the calibration did
/// not settle: its estimates of K came back to an earlier one", "a drawn
/// slope was not above 0".
std::string ReasonText(const FailureReason& reason);

}  // namespace vardel::run
