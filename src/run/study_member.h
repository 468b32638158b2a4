#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/event_evaluation.h"
#include "records/recorded_series.h"
#include "run/event.h"
#include "run/event_inputs.h"
#include "run/event_study.h"
#include "uncertainty/hydrograph_band.h"
#include "uncertainty/random_stream.h"

namespace vardel::run {

/// What one place's hydrograph gives a member.
struct PlaceResult {
  double hp = 0;        // m
  double peakTime = 0;  // s from the theoretical inception
  double leadTime = 0;  // s after the peak at station A (recorded events)
};

/// The model's results of a recorded event that a study summarises, in order.
inline constexpr std::array<std::string_view, 6> kModelResults = {"K", "H", "x", "L", "t", "C"};

/// What one profile row gives a member: NaN where the member has no peak.
struct RowResult {
  float hp = 0;        // m
  float peakTime = 0;  // s from the theoretical inception
  float leadTime = 0;  // s after the peak at station A (recorded events)
};

/// One run of the event in a study: why it failed, or what it gave.
struct MemberResult {
  std::string failure;              // in words shared by like failures; empty: none
  bool settledInCycle = false;      // its calibration's passes cycled, K at their mean
  std::array<double, 6> model{};    // kModelResults, of a recorded event
  std::vector<PlaceResult> places;  // one per [[hydrograph]], in order
  std::vector<uncertainty::Hydrograph> hydrographs;  // when kept: one per place, in time order
  std::vector<RowResult> profile;  // a member's: one per row of the plain run's profile
};

/// What every run of an uncertainty or sensitivity study shares: the event,
/// its station-A record and the log-log fit of the plain run, about which
/// the record is resampled. Read only while the runs go on.
class StudyMembers {
 public:
  /// `plain` is the event run as it is given (its calibration settled); a
  /// member works out its profile at the places of the plain run's rows.
  StudyMembers(const Event& event, const EventRecords& records, const EventStudy& plain);

  /// Member `member` of the uncertainty study: each input with an error
  /// drawn, in the order of SweepInput, from the member's own stream, and
  /// the record resampled from another; with `keepHydrographs` the
  /// hydrographs' points too.
  MemberResult Member(std::int64_t member, bool keepHydrographs) const;

  /// The inputs and the station-A record of member `member`, as Member
  /// draws them.
  InputValues DrawnInputs(std::int64_t member) const;
  RecordedSeries MemberRecord(std::int64_t member) const;

  /// The event with the inputs `values` and the record resampled from
  /// `record` (none: the record as read).
  MemberResult Run(const InputValues& values, uncertainty::RandomStream* record,
                   bool keepHydrographs) const;

  const InputValues& nominal() const { return nominal_; }

 private:
  const Event& event_;
  const EventRecords& records_;
  InputValues nominal_;
  std::vector<HydrographRequest> requests_;
  std::vector<double> logHeights_, fittedLogHeights_;  // of the station-A record's pairs
  std::vector<HydrographPlace> profilePlaces_;         // of the plain run's profile rows

  std::vector<RowResult> ProfileOf(const ModelState& model) const;

  RecordedSeries Resampled(uncertainty::RandomStream& stream) const;
  MemberResult RunOn(const InputValues& values, const RecordedSeries& record,
                     bool keepHydrographs) const;
};

/// The words that a failure of a run shares with failures like it, for
/// counting: the step and what failed, without the pass or the numbers
/// ("the calibration did not settle: its estimates of K came back to an
/// earlier one").
std::string FailureReason(const EventEvaluation& evaluation);

}  // namespace vardel::run
