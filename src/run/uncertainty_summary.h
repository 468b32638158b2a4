#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "run/event.h"
#include "run/model_residuals.h"
#include "run/study_failures.h"
#include "run/study_member.h"
#include "uncertainty/hydrograph_band.h"
#include "uncertainty/quantiles.h"

namespace vardel::run {

/// What the members say about one place.
struct PlaceSummary {
  uncertainty::MemberSummary hp, peakTime, leadTime;
  uncertainty::MemberSummary bandTime;  // the peak's time in the bands' clock
};

/// What the members say about one profile row: over how many members that
/// have a peak there, and for each quantity that any member has.
struct RowSummary {
  std::size_t members = 0;
  std::optional<uncertainty::MemberSummary> hp, peakTime, leadTime;
  std::optional<uncertainty::MemberSummary> discharge, pressure, durationAbove;
};

/// What an uncertainty study found: how many members failed and why, and
/// over the others the median and the intervals of each result, in the
/// order of the levels; with band files, each place's band.
struct UncertaintySummary {
  std::int64_t members = 0;
  std::vector<FailureCount> failures;
  std::int64_t failed = 0;
  std::int64_t settledInCycle = 0;                // of the members that ran through
  std::vector<uncertainty::MemberSummary> model;  // kModelResults, of a recorded event
  std::vector<PlaceSummary> places;               // one per [[hydrograph]]
  /// With band files: kind by kind, per place, the pointwise quantiles of
  /// BandProbabilities.
  std::vector<uncertainty::HydrographBand> bands;
  std::vector<RowSummary> profile;  // with a [profile]: one per row of the plain run's
};

/// The probabilities of a band's files: the median, then the low and the
/// high end of each level's central interval.
std::vector<double> BandProbabilities(const std::vector<double>& levels);

/// The summary of the members of the event's uncertainty study, the places'
/// bands (a predictive one with `modelError` multiplied in) and the
/// profile's rows on `jobs` threads. Throws RunFailure when every member
/// failed, with the reasons.
UncertaintySummary SummariseUncertainty(const Event& event, std::vector<MemberResult> members,
                                        int jobs = 1, const ModelError* modelError = nullptr);

}  // namespace vardel::run
