#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/event_model.h"
#include "records/recorded_series.h"
#include "run/event.h"
#include "run/station_misfit.h"

namespace vardel::run {

/// The objective that chooses the event's K: the first it names, else the
/// log-log calibration.
Objective ChoosingObjective(const Event& event);

/// What an objective is, in words: "the RMSE against station A's record".
std::string ObjectiveWords(Objective objective);

/// The model whose K is the minimum of `objective` (not the log-log one)
/// against `recordA` over `range`, the rest derived at that K; the fit is the
/// log-log line of the record shifted by its t, as the results screen shows
/// it. Throws RunFailure when no K of the range has a model that the record
/// can be compared with, ModelFailure when the fit at the chosen K fails.
CalibratedEvent ChooseK(const RecordedInputs& inputs, const RecordedSeries& recordA,
                        Objective objective, const KRange& range);

/// The line that every output of a run whose K is chosen by another
/// objective than the calibration carries; empty for the calibration.
std::string ObjectiveNote(const Event& event, const ModelState& model);

/// One objective's model and how it does at the stations.
struct ObjectiveRow {
  Objective objective = Objective::kLogLog;
  std::string error;  // the model that could not be found, and why; empty: found
  ModelState model;
  StationScores a;
  std::optional<StationScores> b;  // where the event has station B's record
};

/// Each of the event's objectives (`event.objectives`, two or more) run on
/// the records (station B's none: not scored), in their order.
std::vector<ObjectiveRow> CompareObjectives(const Event& event, const RecordedSeries& recordA,
                                            const RecordedSeries* recordB);

/// The table of the objectives for standard output: K, H, C, the RMSE at
/// station A and station B's scores.
std::string ObjectivesText(const std::vector<ObjectiveRow>& rows);

}  // namespace vardel::run
