#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/event_hydrograph.h"
#include "engine/event_model.h"
#include "engine/model_failure.h"
#include "engine/study_inputs.h"

namespace vardel {

/// A hydrograph a study asks for: where, with how many points, and whether
/// its points are kept.
struct HydrographRequest {
  HydrographPlace place;
  std::int16_t points = 1;
  bool keepPoints = false;
};

/// The peak of one requested hydrograph, when it could be built.
struct HydrographPeak {
  bool computed = false;
  float xi = 0;
  float hp = 0;        // m
  float peakTime = 0;  // s from the theoretical inception
  // With keepPoints: the dimensional points in the generator's order (the
  // peak last).
  std::vector<float> time, height;
};

/// A whole event evaluated from values: what a member of a sweep (or of an
/// uncertainty run) is. Nothing is written and nothing is shared, so that
/// members may run on any thread.
struct EventEvaluation {
  /// The model the hydrographs were built on: a recorded event's after its
  /// calibration (as it stopped, when it did not settle), or the own one.
  ModelState model;
  LogLogFit fit;               // recorded events
  CalibrationOutcome outcome;  // recorded events
  bool modelKnown = false;     // the calibration ran to its end, settled or not (own: derived)
  std::vector<HydrographPeak> peaks;  // one per request, in order
  bool unsettled = false;             // the calibration ran to its end without settling
  std::optional<ModelFault> fault;    // the first failure; none when none

  /// Whether the hydrographs were built: no fault, the calibration settled.
  bool Complete() const { return !fault && !unsettled; }
};

/// Calibrates a recorded event on `recordA` and builds each requested
/// hydrograph (all of them, even after one has failed); none after a
/// calibration that failed or did not settle.
EventEvaluation EvaluateRecordedEvent(const RecordedInputs& inputs, const RecordedSeries& recordA,
                                      std::span<const HydrographRequest> requests);

/// The same for an event of own parameters.
EventEvaluation EvaluateOwnEvent(const OwnInputs& inputs,
                                 std::span<const HydrographRequest> requests);

}  // namespace vardel
