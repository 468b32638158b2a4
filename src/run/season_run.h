#pragma once

#include <optional>
#include <string>
#include <vector>

#include "run/event.h"
#include "run/event_study.h"
#include "run/season_reader.h"
#include "run/station_misfit.h"
#include "run/uncertainty_summary.h"
#include "uncertainty/random_effects.h"

namespace vardel::run {

/// A surge forecast from the others: station B of the model with the
/// median K and C of the other surges that ran, H and x from its own h1, h2,
/// U, D and S, scored against its own record (its peak height is h2 by
/// that derivation: the peak's time and the shape are what it tests).
struct LeaveOneOut {
  double K = 0;
  double C = 0;
  std::string failure;  // the model could not be derived; empty: scored
  StationScores scores;
};

/// One surge of a season: its event, and what its run and its study gave,
/// or why it failed.
struct SurgeResult {
  std::string file;     // the event file, as the season names it
  Event event;          // as read, with the season's [uncertainty] where it has none
  std::string failure;  // empty: it ran
  ModelState model;     // recorded events: after the calibration
  CalibrationOutcome outcome;
  std::optional<UncertaintySummary> study;  // with an [uncertainty] table
  EventRecords records;                     // as read (station B's when the event has it)
  std::optional<StationScores> stationB;    // the calibrated model against station B's record
  std::optional<LeaveOneOut> leftOut;       // where the surge ran and has station B's record
};

/// A trend of a result against a surge quantity.
struct SeasonTrend {
  std::string result;   // "K", "C"
  std::string against;  // "volume", "h1", "date"
  uncertainty::LinearTrend fit;
};

/// What the season's surges say together.
struct SeasonSummary {
  std::vector<SurgeResult> surges;  // in the season's order
  std::size_t ran = 0;              // the surges that ran
  // Over the surges that ran: the median of their K and C and the central
  // 95 % interval of the surges' values.
  uncertainty::MemberSummary k, c;
  // With a study of every surge that ran: the spread of K and of C split
  // into the surges' own uncertainty and a real difference between surges.
  std::optional<uncertainty::VarianceSplit> kSplit, cSplit;
  std::vector<SeasonTrend> trends;
  std::vector<std::string> warnings;
};

/// The volume of a surge's event: H²/(2S), times the width when given.
double SurgeVolume(const SurgeResult& surge, double width);

/// Reads every event of the season: a mistake in one ends the season with
/// its EventError.
std::vector<SurgeResult> ReadSurges(const SeasonPlan& plan);

/// Runs each of the season's `surges` (the calibration and its study, on
/// one thread each) on up to `jobs` threads, and summarises them: the same
/// results whatever the threads. A surge whose model fails or whose
/// calibration does not settle is a row that says why; the season stands
/// over the others (at least 2).
SeasonSummary RunSeason(const SeasonPlan& plan, std::vector<SurgeResult> surges, int jobs,
                        bool progress);

}  // namespace vardel::run
