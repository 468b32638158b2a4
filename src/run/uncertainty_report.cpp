#include "run/uncertainty_report.h"

#include <algorithm>

#include "engine/event_hydrograph.h"
#include "run/level_text.h"
#include "run/text_table.h"

namespace vardel::run {
namespace {

constexpr const char* kModelNames[] = {"K", "H (m)", "x (m)", "L (m)", "t (s)", "C"};

void AddRow(std::vector<std::string>& names, std::vector<TextColumn>& columns, std::string name,
            const uncertainty::MemberSummary& summary) {
  names.push_back(std::move(name));
  columns[0].cells.push_back(TableNumber(summary.median));
  for (std::size_t i = 0; i < summary.intervals.size(); ++i) {
    columns[1 + 2 * i].cells.push_back(TableNumber(summary.intervals[i].low));
    columns[2 + 2 * i].cells.push_back(TableNumber(summary.intervals[i].high));
  }
}

std::string Plural(std::int64_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// What a reader of the band files needs to know, a sentence each.
std::string BandWords(const Event& event) {
  const UncertaintyPlan& plan = *event.uncertainty;
  const bool recorded = event.mode == EventMode::kRecorded;
  std::string text = Wrapped(
      std::string("The bands hold the spread that the declared errors of the inputs") +
      (plan.recordBlock > 0 ? " and of the station-A record" : "") + " give the model, " +
      (recorded ? "in the corrected records' clock (each member's time after its own peak at "
                  "station A, plus the plain run's t)."
                : "in time from the theoretical inception."));
  if (std::find(plan.bands.begin(), plan.bands.end(), BandKind::kPredictive) != plan.bands.end()) {
    text += Wrapped(
        "The predictive bands also multiply in the model's own error at station A (the "
        "corrected record's log residuals about the plain run's hydrograph there, in moving "
        "blocks); score them where the model was not calibrated, at station B.");
  }
  text += Wrapped("A band promises nothing about errors that were not declared.");
  text += Wrapped(
      "Against a record (vardel-compare --band), a band's P-factor is the share of the recorded "
      "points inside it, its R-factor its mean width there over the record's standard "
      "deviation.");
  return text;
}

}  // namespace

std::string FailureLines(const std::vector<FailureCount>& failures, const char* noun) {
  std::string text;
  for (const FailureCount& failure : failures) {
    text += Wrapped("  " + Plural(failure.runs, noun) + ": " + failure.reason, 4);
  }
  return text;
}

std::string UncertaintyText(const Event& event, const UncertaintySummary& summary) {
  const UncertaintyPlan& plan = *event.uncertainty;
  const std::int64_t through = summary.members - summary.failed;
  std::string text = "\nUncertainty: " + Plural(summary.members, "member") + " drawn from seed " +
                     std::to_string(plan.seed);
  if (summary.failed == 0) {
    text += "; all ran through.\n";
  } else {
    text += "; " + std::to_string(summary.failed) + " failed:\n" +
            FailureLines(summary.failures, "member");
  }
  if (summary.settledInCycle > 0) {
    text += Wrapped(Plural(summary.settledInCycle, "member") +
                    " settled in a cycle: their calibrations' passes came back to an earlier K "
                    "within 0.0001 of the others, and K is the cycle's mean (settle = \"strict\" "
                    "fails them)");
  }
  text += "The medians and central intervals over the " + Plural(through, "member") +
          " that ran through:\n";
  std::vector<TextColumn> columns{{"median", {}, 0}};
  for (std::size_t i = 0; i < plan.levels.size(); ++i) {
    const std::string level = PercentText(plan.levels[i]);
    columns.push_back({level + " from", {}, static_cast<int>(i) + 1});
    columns.push_back({"to", {}, static_cast<int>(i) + 1});
  }
  std::vector<std::string> names;
  for (std::size_t k = 0; k < summary.model.size(); ++k) {
    AddRow(names, columns, kModelNames[k], summary.model[k]);
  }
  for (std::size_t p = 0; p < summary.places.size(); ++p) {
    const HydrographPlace& place = event.hydrographs[p].place;
    const std::string at = " at " + PlaceName(place);
    AddRow(names, columns, "hp" + at + " (m)", summary.places[p].hp);
    AddRow(names, columns, "peak time" + at + " (s)", summary.places[p].peakTime);
    if (event.mode == EventMode::kRecorded && place.kind != HydrographPlace::Kind::kStationA) {
      AddRow(names, columns, "lead time" + at + " (s)", summary.places[p].leadTime);
    }
  }
  text += TextTable("result", names, columns);
  if (!plan.bandFiles.empty()) text += BandWords(event);
  return text;
}

}  // namespace vardel::run
