#include "run/sweep_table.h"

#include <algorithm>
#include <array>

#include "engine/event_hydrograph.h"
#include "run/tsv_cells.h"
#include "textio/shortest_decimal.h"

namespace vardel::run {
namespace {

using InputValues = std::array<float, kSweepInputCount>;

InputValues EventValues(const Event& event) {
  const RecordedInputs& r = event.recorded;
  const OwnInputs& o = event.own;
  const float slope = event.mode == EventMode::kRecorded ? r.S : o.S;
  return {slope, r.D, r.U, r.K, r.h1, r.h2, o.K, o.C, o.H};
}

RecordedInputs RecordedOf(const InputValues& v) {
  using I = SweepInput;
  auto at = [&v](I input) { return v[static_cast<std::size_t>(input)]; };
  return {at(I::kSlope),    at(I::kDistance),    at(I::kMeanVelocity),
          at(I::kAttemptK), at(I::kPeakHeightA), at(I::kPeakHeightB)};
}

OwnInputs OwnOf(const InputValues& v) {
  using I = SweepInput;
  auto at = [&v](I input) { return v[static_cast<std::size_t>(input)]; };
  return {at(I::kSlope), at(I::kModelK), at(I::kModelC), at(I::kModelH)};
}

// The column names of a place: "a", "b" or the distance.
std::string PlaceLabel(const HydrographPlace& place) {
  switch (place.kind) {
    case HydrographPlace::Kind::kStationA:
      return "a";
    case HydrographPlace::Kind::kStationB:
      return "b";
    case HydrographPlace::Kind::kDistance:
      break;
  }
  return ShortestDecimal(place.distance);
}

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
    AddTsvCell(row, known ? (evaluation.outcome.settled ? "yes" : "no") : std::string());
  } else {
    AddTsvCell(row, number(m.L));
    AddTsvCell(row, number(m.uH));
  }
  AddTsvCell(row, TsvCell(evaluation.error));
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
    AddTsvCell(header, std::string(kSweepInputNames[static_cast<std::size_t>(axis.input)]));
  }
  if (event_.mode == EventMode::kRecorded) {
    header += "\tK\tH_m\tx_m\tL_m\tt_s\tC\tpasses\tsettled";
  } else {
    header += "\tL_m\tuH_m_s";
  }
  header += "\terror";
  std::vector<std::string> places;
  for (const HydrographEntry& entry : event_.hydrographs) {
    // Two hydrographs at one place get columns of their own: "a", "a_2".
    const std::string place = PlaceLabel(entry.place);
    const auto same = std::count(places.begin(), places.end(), place);
    places.push_back(place);
    const std::string label = same == 0 ? place : place + "_" + std::to_string(same + 1);
    AddTsvCell(header, "hp_m_at_" + label);
    AddTsvCell(header, "peak_time_s_at_" + label);
  }
  return header + "\n";
}

InputValues SweepContext::ValuesOf(std::int64_t member) const {
  InputValues values = EventValues(event_);
  for (std::size_t axis = 0; axis < sweep_.axes.size(); ++axis) {
    if (const std::optional<float> value = members_.Value(member, axis)) {
      values[static_cast<std::size_t>(sweep_.axes[axis].input)] = *value;
    }
  }
  return values;
}

RecordedInputs SweepContext::RecordedInputsOf(std::int64_t member) const {
  return RecordedOf(ValuesOf(member));
}

OwnInputs SweepContext::OwnInputsOf(std::int64_t member) const { return OwnOf(ValuesOf(member)); }

std::string SweepContext::Row(std::int64_t member) const {
  const InputValues values = ValuesOf(member);
  const EventEvaluation evaluation =
      event_.mode == EventMode::kRecorded
          ? EvaluateRecordedEvent(RecordedOf(values), records_.stationA, requests_)
          : EvaluateOwnEvent(OwnOf(values), requests_);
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
