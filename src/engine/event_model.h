#pragma once

#include <string>
#include <vector>

#include "engine/study_inputs.h"
#include "model/model_state.h"
#include "records/calibration.h"
#include "records/log_log_fit.h"
#include "records/recorded_series.h"

namespace vardel {

/// A recorded event after its calibration: the model of the last pass (K,
/// its derived parameters), the fit of that pass, how the passes went, and
/// the station-A record with the times of that pass.
struct CalibratedEvent {
  ModelState model;
  LogLogFit fit;
  CalibrationOutcome outcome;
  RecordedSeries shiftedA;
  float attempt = 0;  // the attempt K of the calibration returned
};

/// Derives the two-station parameters from `inputs` and refines K on the
/// station-A record `recordA` (as read; it is copied for every pass). A
/// calibration that does not settle is returned as it stopped; then each of
/// the later attempts is tried in turn until one settles (a failure of one
/// is passed over where another follows). Throws ModelFailure when the
/// derivation or a pass of the last attempt tried fails.
CalibratedEvent CalibrateEvent(const RecordedInputs& inputs, const RecordedSeries& recordA,
                               int maxPasses = kMaxCalibrationPasses);

/// Why a calibration did not settle, with its passes and last estimates;
/// the inputs that few flows have, `implausible`, come before the advice to
/// try another attempt K.
std::string UnsettledCalibrationText(const CalibrationOutcome& outcome,
                                     const std::vector<std::string>& implausible = {});

/// The model of own parameters, L and uH derived. Throws ModelFailure.
ModelState OwnParameterModel(const OwnInputs& inputs);

}  // namespace vardel
