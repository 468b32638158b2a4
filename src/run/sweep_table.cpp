#include "run/sweep_table.h"

#include <algorithm>

#include "engine/event_hydrograph.h"
#include "engine/failure_text.h"
#include "run/event_inputs.h"
#include "run/place_labels.h"
#include "run/tsv_cells.h"
#include "textio/shortest_decimal.h"

namespace vardel::run {
namespace {

void AddModelCells(std::string& row, EventMode mode, const EventEvaluation& evaluation) {
  const ModelState& m = evaluation.model;
  const bool known = evaluation.modelKnown;
  auto number = [known](const Single& value) {
    return known ? ShortestDecimal(value.value()) : std::string();
  };
  if (mode == EventMode::kRecorded) {
    for (const Single* value : {&m.K, &m.H, &m.x, &m.L, &m.t, &m.C})
      AddTsvCell(row, number(*value));
    AddTsvCell(row, known ? std::to_string(evaluation.outcome.passes) : std::string());
    const CalibrationOutcome& outcome = evaluation.outcome;
    AddTsvCell(row, known ? (outcome.inCycle   ? "cycle"
                             : outcome.settled ? "yes"
                                               : "no")
                          : std::string());
  } else {
    AddTsvCell(row, number(m.L));
    AddTsvCell(row, number(m.uH));
  }
  AddTsvCell(row, TsvCell(EvaluationFailureText(evaluation)));
}

}  // namespace

SweepContext::SweepContext(const Event& event, const EventRecords& records)
    : event_(event), records_(records), sweep_(*event.sweep), members_(*event.sweep) {
  for (const HydrographEntry& entry : event.hydrographs) {
    requests_.push_back({entry.place, entry.points});
  }
}

std::string SweepContext::Header() const {
  std::string header = "member";
  for (const SweepAxis& axis : sweep_.axes) {
    AddTsvCell(header, std::string(kEventInputNames[static_cast<std::size_t>(axis.input)]));
  }
  if (event_.mode == EventMode::kRecorded) {
    header += "\tK\tH_m\tx_m\tL_m\tt_s\tC\tpasses\tsettled";
  } else {
    header += "\tL_m\tuH_m_s";
  }
  header += "\terror";
  for (const std::string& label : PlaceLabels(event_.hydrographs)) {
    AddTsvCell(header, "hp_m_at_" + label);
    AddTsvCell(header, "peak_time_s_at_" + label);
  }
  return header + "\n";
}

InputValues SweepContext::ValuesOf(std::int64_t member) const {
  InputValues values = EventInputValues(event_);
  for (std::size_t axis = 0; axis < sweep_.axes.size(); ++axis) {
    if (const std::optional<float> value = members_.Value(member, axis)) {
      values[static_cast<std::size_t>(sweep_.axes[axis].input)] = *value;
    }
  }
  return values;
}

RecordedInputs SweepContext::RecordedInputsOf(std::int64_t member) const {
  return MemberInputsOf(ValuesOf(member), event_);
}

OwnInputs SweepContext::OwnInputsOf(std::int64_t member) const {
  return run::OwnInputsOf(ValuesOf(member));
}

std::string SweepContext::Row(std::int64_t member) const {
  const InputValues values = ValuesOf(member);
  const EventEvaluation evaluation =
      event_.mode == EventMode::kRecorded
          ? EvaluateRecordedEvent(MemberInputsOf(values, event_), records_.stationA, requests_)
          : EvaluateOwnEvent(run::OwnInputsOf(values), requests_);
  std::string row = std::to_string(member + 1);
  for (const SweepAxis& axis : sweep_.axes) {
    AddTsvCell(row, ShortestDecimal(values[static_cast<std::size_t>(axis.input)]));
  }
  AddModelCells(row, event_.mode, evaluation);
  for (const HydrographPeak& peak : evaluation.peaks) {
    AddTsvCell(row, peak.computed ? ShortestDecimal(peak.hp) : std::string());
    AddTsvCell(row, peak.computed ? ShortestDecimal(peak.peakTime) : std::string());
  }
  return row + "\n";
}

}  // namespace vardel::run
