#include "run/sensitivity_study.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "uncertainty/error_model.h"

namespace vardel::run {
namespace {

std::vector<InputError> Varied(const UncertaintyPlan& plan) {
  std::vector<InputError> varied;
  for (const InputError& input : plan.errors) {
    if (input.error.spread > 0) varied.push_back(input);
  }
  return varied;
}

std::size_t DesignInputs(const UncertaintyPlan& plan) {
  return Varied(plan).size() + (plan.recordBlock > 0 ? 1 : 0);
}

std::string NameOf(const InputError& input) {
  return std::string(kEventInputNames[static_cast<std::size_t>(input.input)]);
}

// The 32 bits of a unit coordinate of the design: (2x + 1) / 2^33 gives x,
// the resampling's own stream.
std::uint64_t StreamOfCoordinate(double u) { return static_cast<std::uint64_t>(u * 0x1p32); }

}  // namespace

SensitivityRuns::SensitivityRuns(const Event& event, const StudyMembers& members)
    : event_(event),
      members_(members),
      varied_(Varied(*event.uncertainty)),
      record_(event.uncertainty->recordBlock > 0),
      design_(static_cast<std::size_t>(event.sensitivity->base), DesignInputs(*event.uncertainty),
              event.sensitivity->seed),
      tornadoLevel_(
          *std::max_element(event.uncertainty->levels.begin(), event.uncertainty->levels.end())) {
  if (varied_.empty()) return;
  std::vector<double> nominal;
  std::vector<uncertainty::ErrorModel> errors;
  for (const InputError& input : varied_) {
    nominal.push_back(members.nominal()[static_cast<std::size_t>(input.input)]);
    errors.push_back(input.error);
  }
  tornado_ = uncertainty::TornadoRuns(nominal, errors, tornadoLevel_);
}

MemberResult SensitivityRuns::Run(std::int64_t run) const {
  InputValues values = members_.nominal();
  const auto designRuns = static_cast<std::int64_t>(design_.Runs());
  if (run >= designRuns) {
    const std::vector<double>& inputs = tornado_[static_cast<std::size_t>(run - designRuns)];
    for (std::size_t i = 0; i < varied_.size(); ++i) {
      values[static_cast<std::size_t>(varied_[i].input)] = static_cast<float>(inputs[i]);
    }
    return members_.Run(values, nullptr, HydrographPoints::kDropped);
  }
  std::vector<double> point(design_.inputs());
  design_.UnitPoint(static_cast<std::size_t>(run), point);
  for (std::size_t i = 0; i < varied_.size(); ++i) {
    float& value = values[static_cast<std::size_t>(varied_[i].input)];
    value = static_cast<float>(uncertainty::InputAt(varied_[i].error, value, point[i]));
  }
  if (!record_) return members_.Run(values, nullptr, HydrographPoints::kDropped);
  uncertainty::RandomStream record(event_.sensitivity->seed, StreamOfCoordinate(point.back()),
                                   uncertainty::StreamPurpose::kDesignRecord);
  return members_.Run(values, &record, HydrographPoints::kDropped);
}

std::vector<std::size_t> SensitivityRuns::CompleteRows(
    const std::vector<MemberResult>& runs) const {
  const std::size_t perRow = design_.inputs() + 2;
  std::vector<std::size_t> rows;
  for (std::size_t row = 0; row < design_.base(); ++row) {
    const auto first = runs.begin() + static_cast<std::ptrdiff_t>(row * perRow);
    const bool complete = std::all_of(first, first + static_cast<std::ptrdiff_t>(perRow),
                                      [](const MemberResult& r) { return !r.failure; });
    if (complete) rows.push_back(row);
  }
  return rows;
}

SensitivitySummary SensitivityRuns::Summarise(const std::vector<MemberResult>& runs) const {
  const SensitivityPlan& plan = *event_.sensitivity;
  SensitivitySummary summary;
  for (const InputError& input : varied_) summary.inputs.push_back(NameOf(input));
  if (record_) summary.inputs.emplace_back("record");
  summary.tornadoInputs.assign(
      summary.inputs.begin(), summary.inputs.begin() + static_cast<std::ptrdiff_t>(varied_.size()));
  for (std::size_t i = 0; i < varied_.size(); ++i) {
    summary.tornadoEnds.push_back({tornado_[1 + 2 * i][i], tornado_[2 + 2 * i][i]});
  }
  summary.tornadoLevel = tornadoLevel_;
  summary.base = static_cast<std::int64_t>(design_.base());
  summary.runs = count();
  summary.failures = CountFailures(runs);
  summary.failed = FailedRuns(summary.failures);
  const std::vector<std::size_t> rows = CompleteRows(runs);
  summary.rowsUsed = static_cast<std::int64_t>(rows.size());

  const auto designRuns = static_cast<std::ptrdiff_t>(design_.Runs());
  const uncertainty::BootstrapSettings bootstrap{static_cast<std::size_t>(plan.resamples),
                                                 plan.confidence, plan.seed};
  std::vector<double> values(runs.size());
  for (const StudyOutput& output : StudyOutputs(event_)) {
    OutputSensitivity sensitivity{output, std::nullopt, std::nullopt};
    for (std::size_t r = 0; r < runs.size(); ++r) values[r] = OutputValue(runs[r], output);
    const std::span<const double> all(values);
    if (rows.size() >= 2) {
      sensitivity.indices = uncertainty::EstimateSobolIndicesOverRows(
          design_, all.first(static_cast<std::size_t>(designRuns)), rows, bootstrap);
    }
    if (!tornado_.empty()) {
      sensitivity.tornado =
          uncertainty::MakeTornado(all.subspan(static_cast<std::size_t>(designRuns)));
    }
    summary.outputs.push_back(std::move(sensitivity));
  }
  return summary;
}

}  // namespace vardel::run
