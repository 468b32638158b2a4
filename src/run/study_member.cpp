#include "run/study_member.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/event_hydrograph.h"
#include "engine/event_profile.h"
#include "engine/model_failure.h"
#include "uncertainty/block_bootstrap.h"
#include "uncertainty/error_model.h"

namespace vardel::run {
namespace {

// The hydrograph in time order, its times moved by `shift` (s). The sum of
// a single and a difference of singles is exact in a double, so a member
// with the plain run's t keeps the plain run's times bit for bit.
uncertainty::Hydrograph InTimeOrder(const HydrographPeak& peak, double shift) {
  uncertainty::Hydrograph hydrograph;
  hydrograph.time.assign(peak.time.rbegin(), peak.time.rend());
  for (double& time : hydrograph.time) time += shift;
  hydrograph.height.assign(peak.height.rbegin(), peak.height.rend());
  return hydrograph;
}

// The time of the peak at station A: of a hydrograph asked for there, or of
// one of a single point (the peak point's time does not depend on the points).
double StationAPeakTime(const EventEvaluation& evaluation,
                        std::span<const HydrographRequest> requests) {
  for (std::size_t i = 0; i < requests.size(); ++i) {
    if (requests[i].place.kind == HydrographPlace::Kind::kStationA) {
      return evaluation.peaks[i].peakTime;
    }
  }
  return HydrographAt(evaluation.model, {HydrographPlace::Kind::kStationA, 0}, 1, {}).peakTime;
}

}  // namespace

StudyMembers::StudyMembers(const Event& event, const EventRecords& records, const PlainRun& plain)
    : event_(event),
      records_(records),
      nominal_(EventInputValues(event)),
      plainT_(static_cast<double>(plain.model.t.value())) {
  for (const HydrographEntry& entry : event.hydrographs) {
    requests_.push_back({entry.place, entry.points, false});
  }
  if (event.profile && plain.profile) {
    for (const ProfileRow& row : plain.profile->rows) profilePlaces_.push_back(row.at.place);
  }
  if (event.mode != EventMode::kRecorded) return;
  // The residuals are taken about the last pass's line, in logarithms: the
  // scatter of a gauge is a share of the height.
  const RecordedSeries& shifted = plain.shiftedA;
  const double slope = plain.fit.slope.value();
  const double intercept = plain.fit.intercept.value();
  for (int k = 1; k <= shifted.count; ++k) {
    logHeights_.push_back(std::log(static_cast<double>(shifted.height[k].value())));
    fittedLogHeights_.push_back(intercept +
                                slope * std::log(static_cast<double>(shifted.time[k].value())));
  }
}

RecordedSeries StudyMembers::Resampled(uncertainty::RandomStream& stream) const {
  const std::vector<double> logHeights = uncertainty::ResampleAboutFit(
      logHeights_, fittedLogHeights_, event_.uncertainty->recordBlock, stream);
  RecordedSeries record = records_.stationA;
  for (std::size_t i = 0; i < logHeights.size(); ++i) {
    record.height[static_cast<std::int64_t>(i) + 1] = static_cast<float>(std::exp(logHeights[i]));
  }
  return record;
}

InputValues StudyMembers::DrawnInputs(std::int64_t member) const {
  const UncertaintyPlan& plan = *event_.uncertainty;
  uncertainty::RandomStream inputs(plan.seed, static_cast<std::uint64_t>(member),
                                   uncertainty::StreamPurpose::kMemberInputs);
  InputValues values = nominal_;
  for (const InputError& input : plan.errors) {
    float& value = values[static_cast<std::size_t>(input.input)];
    value = static_cast<float>(uncertainty::DrawInput(input.error, value, inputs));
  }
  return values;
}

RecordedSeries StudyMembers::MemberRecord(std::int64_t member) const {
  const UncertaintyPlan& plan = *event_.uncertainty;
  if (event_.mode != EventMode::kRecorded || plan.recordBlock == 0) return records_.stationA;
  uncertainty::RandomStream record(plan.seed, static_cast<std::uint64_t>(member),
                                   uncertainty::StreamPurpose::kMemberRecord);
  return Resampled(record);
}

MemberResult StudyMembers::Member(std::int64_t member, HydrographPoints points) const {
  return RunOn(DrawnInputs(member), MemberRecord(member), points);
}

MemberResult StudyMembers::Run(const InputValues& values, uncertainty::RandomStream* record,
                               HydrographPoints points) const {
  if (record == nullptr) return RunOn(values, records_.stationA, points);
  return RunOn(values, Resampled(*record), points);
}

MemberResult StudyMembers::RunOn(const InputValues& values, const RecordedSeries& record,
                                 HydrographPoints points) const {
  const bool keepHydrographs = points == HydrographPoints::kKept;
  MemberResult result;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto input = static_cast<EventInput>(i);
    if (InputBelongsTo(input, event_.mode) && !(values[i] > 0 && std::isfinite(values[i]))) {
      result.failure = UnusableDraw{input, std::isinf(values[i])};
      return result;
    }
  }
  std::vector<HydrographRequest> requests = requests_;
  for (HydrographRequest& request : requests) request.keepPoints = keepHydrographs;
  const bool recorded = event_.mode == EventMode::kRecorded;
  const EventEvaluation evaluation =
      recorded ? EvaluateRecordedEvent(MemberInputsOf(values, event_), record, requests)
               : EvaluateOwnEvent(OwnInputsOf(values), requests);
  if (!evaluation.Complete()) {
    result.failure = ReasonOf(evaluation);
    return result;
  }
  const ModelState& m = evaluation.model;
  result.settledInCycle = evaluation.outcome.inCycle;
  result.model = {m.K.value(), m.H.value(), m.x.value(), m.L.value(), m.t.value(), m.C.value()};
  double peakTimeA = 0;
  if (recorded) {
    try {
      peakTimeA = StationAPeakTime(evaluation, requests);
    } catch (const ModelFailure& failure) {
      result.failure = failure.fault().point;
      return result;
    }
  }
  // A recorded event's hydrographs are kept in the corrected records' clock:
  // the member's time after its own inception less its own t, plus the
  // plain run's t. An own-parameter event keeps its inception.
  const double shift = recorded ? plainT_ - static_cast<double>(m.t.value()) : 0;
  for (const HydrographPeak& peak : evaluation.peaks) {
    const double peakTime = peak.peakTime;
    result.places.push_back(
        {peak.hp, peakTime, recorded ? peakTime - peakTimeA : 0, peakTime + shift});
    if (keepHydrographs) result.hydrographs.push_back(InTimeOrder(peak, shift));
  }
  if (!profilePlaces_.empty()) result.profile = ProfileOf(evaluation.model);
  return result;
}

std::vector<RowResult> StudyMembers::ProfileOf(const ModelState& model) const {
  const bool calibrated = event_.mode == EventMode::kRecorded;
  // What the profile works out of each row: the peak, its time, the lead
  // time, and the discharge, pressure and duration above the threshold
  // when it has their width, density and threshold.
  const ProfileQuantities wanted = QuantitiesOf(model, calibrated, event_.profile->request);
  std::vector<RowResult> rows;
  rows.reserve(profilePlaces_.size());
  constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
  for (const HydrographPlace& place : profilePlaces_) {
    const ProfilePeak peak = ProfilePeakAt(model, place, wanted);
    if (!peak.computed) {
      rows.push_back({kNone, kNone, kNone, kNone, kNone, kNone});
      continue;
    }
    rows.push_back({peak.hp, peak.peakTime, wanted.stationATime ? peak.leadTime : kNone,
                    wanted.width ? peak.discharge : kNone, wanted.density ? peak.pressure : kNone,
                    wanted.thresholdHeight ? peak.durationAbove : kNone});
  }
  return rows;
}

}  // namespace vardel::run
