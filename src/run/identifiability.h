#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "records/recorded_series.h"
#include "run/event.h"
#include "run/station_misfit.h"

namespace vardel::run {

/// One K of the table: the model derived at it and how it fits the records.
struct IdentifiabilityRow {
  double K = 0;
  bool derived = false;  // the model and its misfits were worked out
  std::string error;     // why the model, a misfit or the next K could not be; empty: none
  ModelState model;
  StationScores a;
  double peakWeightedA = 0;        // m, the peak-weighted RMSE at station A
  std::optional<double> nextK;     // the log-log map's estimate from this K's shifted record
  std::optional<StationScores> b;  // where the event has station B's record
};

/// Where the log-log map K -> next K crosses K, and its slope there: the
/// calibration settles at a fixed point whose slope is between -1 and 1
/// (a contraction), and the nearer 0 the fewer the passes.
struct FixedPoint {
  double K = 0;
  double slope = 0;
};

/// The K of least misfit of one objective over the table's range.
struct ObjectiveMinimum {
  std::string what;         // "RMSE at station A"
  std::optional<double> K;  // none where no K of the range has a misfit
};

struct Identifiability {
  std::vector<IdentifiabilityRow> rows;  // steps + 1, from `from` to `to`
  std::vector<FixedPoint> fixedPoints;   // in increasing K; none in the range: empty
  std::vector<ObjectiveMinimum> minima;
};

/// The table of `plan` for a recorded event and its records (station B's
/// none: not scored).
Identifiability StudyIdentifiability(const Event& event, const IdentifiabilityPlan& plan,
                                     const RecordedSeries& recordA, const RecordedSeries* recordB);

}  // namespace vardel::run
