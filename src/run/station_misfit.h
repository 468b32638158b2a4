#pragma once

#include <optional>
#include <vector>

#include "model/model_state.h"
#include "records/recorded_series.h"

namespace vardel::run {

enum class Station { kA, kB };

/// A station's record beside the model's hydrograph there: the record's
/// heights, and the model's at the record's times moved to the model's
/// origin (station A's by t, station B's by t + D/U, as the corrected files
/// are), over the record's points inside the hydrograph's time range, as
/// vardel-compare takes them. The model's hydrograph is drawn with
/// kMisfitPoints points.
struct StationHeights {
  std::vector<double> observed, simulated;  // the compared points
  std::size_t outside = 0;                  // the record's points before the front or after the end
  double recordPeakHeight = 0;              // m, the record's highest point (its earliest)
  double recordPeakTime = 0;                // s from the model's origin
  double modelPeakHeight = 0;               // m
  double modelPeakTime = 0;                 // s from the theoretical inception
};

/// The points of the hydrograph a misfit compares: enough that its lines
/// between points differ from the curve by far less than a record's
/// centimetres.
inline constexpr std::int16_t kMisfitPoints = 1000;

/// The heights of `model` (a two-station model) and of `record` at `station`.
/// Throws ModelFailure when the hydrograph cannot be drawn.
StationHeights HeightsAtStation(const ModelState& model, const RecordedSeries& record,
                                Station station);

/// The scores of a station's model against its record: NSE and KGE (empty
/// where undefined), RMSE (m), the peak height's error (%, the model's
/// against the record's) and the peak time's (s, the model's minus the
/// record's).
struct StationScores {
  std::optional<double> nse, kge;
  double rmse = 0;
  std::optional<double> peakHeightError;
  double peakTimeError = 0;
};
StationScores ScoresOf(const StationHeights& heights);

}  // namespace vardel::run
