#include "run/study_member.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/event_hydrograph.h"
#include "engine/event_profile.h"
#include "engine/model_failure.h"
#include "uncertainty/block_bootstrap.h"
#include "uncertainty/error_model.h"

namespace vardel::run {
namespace {

// The engine's messages of a failed step, with the pass that failed taken
// out: "the calibration failed in pass 3: ..." counts with the same failure
// in pass 4.
struct PassClause {
  std::string_view before;  // up to the pass's number
  std::string_view after;   // from the number's end
  std::string_view reason;  // what stands for both
};
constexpr PassClause kPassClauses[] = {
    {"the calibration failed in pass ", ": ", "the calibration failed: "},
    {"the two-station derivation with the estimate of K of calibration pass ",
     " failed: ", "the two-station derivation failed with a new estimate of K: "},
};

std::string WithoutPass(std::string_view text) {
  for (const PassClause& clause : kPassClauses) {
    if (!text.starts_with(clause.before)) continue;
    const std::size_t digits = clause.before.size();
    const std::size_t end = text.find(clause.after, digits);
    if (end == std::string_view::npos) break;
    return std::string(clause.reason) + std::string(text.substr(end + clause.after.size()));
  }
  return std::string(text);
}

std::string DrawnInputFailure(SweepInput input, float value) {
  const std::string name(kSweepInputNames[static_cast<std::size_t>(input)]);
  return std::isinf(value) ? "a drawn " + name + " was beyond the range of a single"
                           : "a drawn " + name + " was not above 0";
}

uncertainty::Hydrograph InTimeOrder(const HydrographPeak& peak) {
  uncertainty::Hydrograph hydrograph;
  hydrograph.time.assign(peak.time.rbegin(), peak.time.rend());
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

std::string FailureReason(const EventEvaluation& evaluation) {
  // An own-parameter event has no calibration: no passes, nothing to settle.
  if (evaluation.modelKnown && !evaluation.outcome.settled && evaluation.outcome.passes > 0) {
    return evaluation.outcome.repeating
               ? "the calibration did not settle: its estimates of K came back to an earlier one"
               : "the calibration did not settle: its estimates of K still differed after " +
                     std::to_string(evaluation.outcome.passes) + " passes";
  }
  const std::string_view error = evaluation.error;
  return WithoutPass(error.substr(0, error.find("; ")));
}

StudyMembers::StudyMembers(const Event& event, const EventRecords& records, const EventStudy& plain)
    : event_(event), records_(records), nominal_(EventInputValues(event)) {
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

MemberResult StudyMembers::Member(std::int64_t member, bool keepHydrographs) const {
  return RunOn(DrawnInputs(member), MemberRecord(member), keepHydrographs);
}

MemberResult StudyMembers::Run(const InputValues& values, uncertainty::RandomStream* record,
                               bool keepHydrographs) const {
  if (record == nullptr) return RunOn(values, records_.stationA, keepHydrographs);
  return RunOn(values, Resampled(*record), keepHydrographs);
}

MemberResult StudyMembers::RunOn(const InputValues& values, const RecordedSeries& record,
                                 bool keepHydrographs) const {
  MemberResult result;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto input = static_cast<SweepInput>(i);
    if (InputBelongsTo(input, event_.mode) && !(values[i] > 0 && std::isfinite(values[i]))) {
      result.failure = DrawnInputFailure(input, values[i]);
      return result;
    }
  }
  std::vector<HydrographRequest> requests = requests_;
  for (HydrographRequest& request : requests) request.keepPoints = keepHydrographs;
  const bool recorded = event_.mode == EventMode::kRecorded;
  const EventEvaluation evaluation =
      recorded ? EvaluateRecordedEvent(RecordedInputsOf(values), record, requests)
               : EvaluateOwnEvent(OwnInputsOf(values), requests);
  if (!evaluation.error.empty()) {
    result.failure = FailureReason(evaluation);
    return result;
  }
  const ModelState& m = evaluation.model;
  result.model = {m.K.value(), m.H.value(), m.x.value(), m.L.value(), m.t.value(), m.C.value()};
  double peakTimeA = 0;
  if (recorded) {
    try {
      peakTimeA = StationAPeakTime(evaluation, requests);
    } catch (const ModelFailure& failure) {
      const std::string_view error = failure.what();
      result.failure = WithoutPass(error.substr(0, error.find("; ")));
      return result;
    }
  }
  for (const HydrographPeak& peak : evaluation.peaks) {
    const double peakTime = peak.peakTime;
    result.places.push_back({peak.hp, peakTime, recorded ? peakTime - peakTimeA : 0});
    if (keepHydrographs) result.hydrographs.push_back(InTimeOrder(peak));
  }
  if (!profilePlaces_.empty()) result.profile = ProfileOf(evaluation.model);
  return result;
}

std::vector<RowResult> StudyMembers::ProfileOf(const ModelState& model) const {
  const bool calibrated = event_.mode == EventMode::kRecorded;
  // Only the peak and its time are wanted of each row, and the time at
  // station A for the lead times.
  ProfileQuantities wanted;
  wanted.stationATime = QuantitiesOf(model, calibrated, ProfileRequest{}).stationATime;
  std::vector<RowResult> rows;
  rows.reserve(profilePlaces_.size());
  constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
  for (const HydrographPlace& place : profilePlaces_) {
    const ProfilePeak peak = ProfilePeakAt(model, place, wanted);
    if (!peak.computed) {
      rows.push_back({kNone, kNone, kNone});
      continue;
    }
    rows.push_back({peak.hp, peak.peakTime, wanted.stationATime ? peak.leadTime : kNone});
  }
  return rows;
}

}  // namespace vardel::run
