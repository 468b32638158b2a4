#include "engine/event_evaluation.h"

#include <utility>

#include "engine/model_failure.h"

namespace vardel {
namespace {

void BuildPeaks(EventEvaluation& evaluation, std::span<const HydrographRequest> requests) {
  evaluation.peaks.resize(requests.size());
  for (std::size_t i = 0; i < requests.size(); ++i) {
    try {
      EventHydrograph hydrograph =
          HydrographAt(evaluation.model, requests[i].place, requests[i].points,
                       {.points = requests[i].keepPoints});
      evaluation.peaks[i] = {true,
                             hydrograph.xi,
                             hydrograph.hp,
                             hydrograph.peakTime,
                             std::move(hydrograph.time),
                             std::move(hydrograph.height)};
    } catch (const ModelFailure& failure) {
      if (!evaluation.fault) evaluation.fault = failure.fault();
    }
  }
}

}  // namespace

EventEvaluation EvaluateRecordedEvent(const RecordedInputs& inputs, const RecordedSeries& recordA,
                                      std::span<const HydrographRequest> requests) {
  EventEvaluation evaluation;
  try {
    CalibratedEvent event = CalibrateEvent(inputs, recordA);
    evaluation.model = event.model;
    evaluation.fit = event.fit;
    evaluation.outcome = event.outcome;
  } catch (const ModelFailure& failure) {
    evaluation.fault = failure.fault();
    evaluation.peaks.resize(requests.size());
    return evaluation;
  }
  evaluation.modelKnown = true;
  if (!evaluation.outcome.settled) {
    evaluation.unsettled = true;
    evaluation.peaks.resize(requests.size());
    return evaluation;
  }
  BuildPeaks(evaluation, requests);
  return evaluation;
}

EventEvaluation EvaluateOwnEvent(const OwnInputs& inputs,
                                 std::span<const HydrographRequest> requests) {
  EventEvaluation evaluation;
  try {
    evaluation.model = OwnParameterModel(inputs);
  } catch (const ModelFailure& failure) {
    evaluation.fault = failure.fault();
    evaluation.peaks.resize(requests.size());
    return evaluation;
  }
  evaluation.modelKnown = true;
  BuildPeaks(evaluation, requests);
  return evaluation;
}

}  // namespace vardel
