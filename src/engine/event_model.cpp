#include "engine/event_model.h"

#include "engine/failure_cause.h"
#include "engine/model_failure.h"
#include "model/peak_height.h"
#include "model/two_stations.h"
#include "textio/shortest_decimal.h"

namespace vardel {
namespace {

// The record of every pass, counting the passes for the messages.
class CountedCopy final : public RecordSource {
 public:
  explicit CountedCopy(const RecordedSeries& record) : copy_(record) {}
  void Fill(RecordedSeries& series) override {
    ++passes_;
    copy_.Fill(series);
  }
  int passes() const { return passes_; }

 private:
  RecordCopy copy_;
  int passes_ = 0;
};

ModelState StationModel(const RecordedInputs& inputs) {
  ModelState m;
  m.S = inputs.S;
  m.D = inputs.D;
  m.U = inputs.U;
  m.K = inputs.K;
  m.h1 = inputs.h1;
  m.h2 = inputs.h2;
  return m;
}

CalibratedEvent CalibrateFrom(const RecordedInputs& inputs, const RecordedSeries& recordA,
                              int maxPasses) {
  CalibratedEvent event;
  event.attempt = inputs.K;
  ModelState& m = event.model;
  m = StationModel(inputs);
  try {
    ComputeTwoStationParameters(m, inputs.cFrom);
  } catch (const BasicError& error) {
    throw ModelFailure(DerivationFailure(error, m, 0));
  }
  CountedCopy record(recordA);
  try {
    event.outcome = RefineK(m, record, event.shiftedA, event.fit, maxPasses, inputs.cFrom);
    if (inputs.settleCycles) {
      SettleInCycle(m, record, event.shiftedA, event.fit, event.outcome, inputs.cFrom);
    }
  } catch (const BasicError& error) {
    // A new K is derived at the end of a pass, so the pass that failed there
    // is the one whose estimate it was.
    if (RaisedByDerivation(error)) throw ModelFailure(DerivationFailure(error, m, record.passes()));
    throw ModelFailure(CalibrationFailure(error, m, event.shiftedA, record.passes()));
  }
  return event;
}

}  // namespace

CalibratedEvent CalibrateEvent(const RecordedInputs& inputs, const RecordedSeries& recordA,
                               int maxPasses) {
  RecordedInputs attempt = inputs;
  for (const float later : inputs.laterAttempts) {
    try {
      CalibratedEvent event = CalibrateFrom(attempt, recordA, maxPasses);
      if (event.outcome.settled) return event;
    } catch (const ModelFailure&) {
      // Another attempt follows.
    }
    attempt.K = later;
  }
  return CalibrateFrom(attempt, recordA, maxPasses);
}

std::string UnsettledCalibrationText(const CalibrationOutcome& outcome,
                                     const std::vector<std::string>& implausible) {
  std::string text = "the calibration did not settle: after " + std::to_string(outcome.passes) +
                     (outcome.passes == 1 ? " pass " : " passes ");
  text += outcome.repeating
              ? "the estimate of K came back to a value it had before, so further passes would "
                "only repeat themselves"
              : "the estimates of K still differ by more than the tolerance of 0.00001";
  text += "; the last estimates of K:";
  for (int i = 0; i < outcome.estimates; ++i) {
    text += (i == 0 ? " " : ", ") + ShortestDecimal(outcome.lastEstimates[i]);
  }
  if (!implausible.empty()) {
    text += "; first check the inputs, which few flows have:";
    for (const std::string& what : implausible) text += " " + what + ";";
    return text + " then try another attempt_k";
  }
  return text + "; try another attempt_k";
}

ModelState OwnParameterModel(const OwnInputs& inputs) {
  ModelState m;
  m.S = inputs.S;
  m.K = inputs.K;
  m.C = inputs.C;
  m.H = inputs.H;
  try {
    ComputeDerivedParameters(m);
  } catch (const BasicError& error) {
    throw ModelFailure(OwnParametersFailure(error, m));
  }
  return m;
}

}  // namespace vardel
