#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/event_evaluation.h"
#include "records/recorded_series.h"
#include "run/event.h"
#include "run/event_inputs.h"
#include "run/event_study.h"
#include "run/failure_reason.h"
#include "uncertainty/hydrograph_band.h"
#include "uncertainty/random_stream.h"

namespace vardel::run {

/// Whether a run keeps its hydrographs' points (for the bands) or only
/// their peaks.
enum class HydrographPoints : std::uint8_t { kDropped, kKept };

/// What one place's hydrograph gives a member.
struct PlaceResult {
  double hp = 0;        // m
  double peakTime = 0;  // s from the theoretical inception
  double leadTime = 0;  // s after the peak at station A (recorded events)
  double bandTime = 0;  // s: the peak's time in the bands' clock (MemberResult::hydrographs)
};

/// The model's results of a recorded event that a study summarises, in order.
inline constexpr std::array<std::string_view, 6> kModelResults = {"K", "H", "x", "L", "t", "C"};

/// What one profile row gives a member: NaN where the member has no peak.
struct RowResult {
  float hp = 0;             // m
  float peakTime = 0;       // s from the theoretical inception
  float leadTime = 0;       // s after the peak at station A (recorded events)
  float discharge = 0;      // m³/s, when the profile has a width
  float pressure = 0;       // kPa, when it has a density
  float durationAbove = 0;  // s, when it has a threshold height
};

/// One run of the event in a study: why it failed, or what it gave.
struct MemberResult {
  std::optional<FailureReason> failure;  // none: the run gave what follows
  bool settledInCycle = false;           // its calibration's passes cycled, K at their mean
  std::array<double, 6> model{};         // kModelResults, of a recorded event
  std::vector<PlaceResult> places;       // one per [[hydrograph]], in order
  // When kept: one per place, in time order; a recorded event's in the
  // corrected records' clock (s after the member's peak at station A, plus
  // the plain run's t), an own-parameter event's from its inception.
  std::vector<uncertainty::Hydrograph> hydrographs;
  std::vector<RowResult> profile;  // a member's: one per row of the plain run's profile
};

/// What every run of an uncertainty or sensitivity study shares: the event,
/// its station-A record and the log-log fit of the plain run, about which
/// the record is resampled. Read only while the runs go on.
class StudyMembers {
 public:
  /// `plain` is the event run as it is given (its calibration settled); a
  /// member works out its profile at the places of the plain run's rows.
  StudyMembers(const Event& event, const EventRecords& records, const PlainRun& plain);

  /// Member `member` of the uncertainty study: each input with an error
  /// drawn, in the order of EventInput, from the member's own stream, and
  /// the record resampled from another; with HydrographPoints::kKept the
  /// hydrographs' points too.
  MemberResult Member(std::int64_t member, HydrographPoints points) const;

  /// The inputs and the station-A record of member `member`, as Member
  /// draws them.
  InputValues DrawnInputs(std::int64_t member) const;
  RecordedSeries MemberRecord(std::int64_t member) const;

  /// The event with the inputs `values` and the record resampled from
  /// `record` (none: the record as read).
  MemberResult Run(const InputValues& values, uncertainty::RandomStream* record,
                   HydrographPoints points) const;

  const InputValues& nominal() const { return nominal_; }

 private:
  const Event& event_;
  const EventRecords& records_;
  InputValues nominal_;
  double plainT_;  // s: the plain run's t, the corrected records' clock
  std::vector<HydrographRequest> requests_;
  std::vector<double> logHeights_, fittedLogHeights_;  // of the station-A record's pairs
  std::vector<HydrographPlace> profilePlaces_;         // of the plain run's profile rows

  std::vector<RowResult> ProfileOf(const ModelState& model) const;

  RecordedSeries Resampled(uncertainty::RandomStream& stream) const;
  MemberResult RunOn(const InputValues& values, const RecordedSeries& record,
                     HydrographPoints points) const;
};

}  // namespace vardel::run
