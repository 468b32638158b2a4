#include "run/objective_choice.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/failure_cause.h"
#include "engine/model_at_k.h"
#include "engine/model_failure.h"
#include "errors/basic_error.h"
#include "errors/interruption.h"
#include "records/calibration.h"
#include "run/run_failure.h"
#include "run/text_table.h"
#include "textio/shortest_decimal.h"
#include "uncertainty/bounded_minimum.h"
#include "uncertainty/objectives.h"

namespace vardel::run {
namespace {

uncertainty::Misfit MisfitOf(Objective objective) {
  switch (objective) {
    case Objective::kNseA:
      return uncertainty::Misfit::kOneMinusNse;
    case Objective::kKgeA:
      return uncertainty::Misfit::kOneMinusKge;
    case Objective::kPeakWeightedA:
      return uncertainty::Misfit::kPeakWeightedRmse;
    case Objective::kRmseA:
    case Objective::kLogLog:
      break;
  }
  return uncertainty::Misfit::kRmse;
}

std::string_view NameOf(Objective objective) {
  return kObjectiveNames[static_cast<std::size_t>(objective)];
}

std::string Decimals(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Cell(const std::optional<double>& value) {
  return value ? TableNumber(*value) : std::string("n/a");
}

}  // namespace

Objective ChoosingObjective(const Event& event) {
  return event.objectives.empty() ? Objective::kLogLog : event.objectives.front();
}

std::string ObjectiveWords(Objective objective) {
  switch (objective) {
    case Objective::kLogLog:
      return "the log-log calibration";
    case Objective::kRmseA:
      return "the RMSE against station A's record";
    case Objective::kNseA:
      return "1 - NSE against station A's record";
    case Objective::kKgeA:
      return "1 - KGE against station A's record";
    case Objective::kPeakWeightedA:
      return "the peak-weighted RMSE against station A's record";
  }
  return {};
}

CalibratedEvent ChooseK(const RecordedInputs& inputs, const RecordedSeries& recordA,
                        Objective objective, const KRange& range) {
  const uncertainty::Misfit kind = MisfitOf(objective);
  // A K whose model cannot be derived or drawn is passed over.
  const auto misfit = [&](double K) {
    BreakCheck();
    try {
      const ModelState m = ModelAtK(inputs, static_cast<float>(K));
      const StationHeights heights = HeightsAtStation(m, recordA, Station::kA);
      return uncertainty::MisfitOf(kind, heights.observed, heights.simulated);
    } catch (const ModelFailure&) {
      return std::numeric_limits<double>::infinity();
    }
  };
  const uncertainty::Minimum least = uncertainty::BoundedMinimum(misfit, range.from, range.to);
  if (!std::isfinite(least.value)) {
    throw RunFailure("no K from " + ShortestDecimal(static_cast<float>(range.from)) + " to " +
                     ShortestDecimal(static_cast<float>(range.to)) +
                     " (k_search) gives a model that " + ObjectiveWords(objective) +
                     " can be worked out for");
  }
  CalibratedEvent chosen;
  chosen.model = ModelAtK(inputs, static_cast<float>(least.at));
  RecordCopy(recordA).Fill(chosen.shiftedA);
  for (int k = 1; k <= chosen.shiftedA.count; ++k) {
    chosen.shiftedA.time[k] = chosen.shiftedA.time[k] + chosen.model.t;
  }
  try {
    FitLogLog(chosen.shiftedA, chosen.fit);
  } catch (const BasicError& error) {
    throw ModelFailure(CalibrationFailure(error, chosen.model, chosen.shiftedA, 1));
  }
  chosen.outcome.settled = true;
  chosen.outcome.passes = 1;
  chosen.outcome.lastEstimates[0] = chosen.model.K.value();
  chosen.outcome.estimates = 1;
  return chosen;
}

std::string ObjectiveNote(const Event& event, const ModelState& model) {
  const Objective objective = ChoosingObjective(event);
  if (objective == Objective::kLogLog) return "";
  return "K = " + Decimals(model.K.value(), 4) + " is where " + ObjectiveWords(objective) +
         " is least for K from " + ShortestDecimal(static_cast<float>(event.kSearch.from)) +
         " to " + ShortestDecimal(static_cast<float>(event.kSearch.to)) + " (objective = \"" +
         std::string(NameOf(objective)) + "\"), not the log-log calibration's K";
}

std::vector<ObjectiveRow> CompareObjectives(const Event& event, const RecordedSeries& recordA,
                                            const RecordedSeries* recordB) {
  std::vector<ObjectiveRow> rows;
  for (const Objective objective : event.objectives) {
    ObjectiveRow row;
    row.objective = objective;
    try {
      CalibratedEvent found;
      if (objective == Objective::kLogLog) {
        found = CalibrateEvent(event.recorded, recordA);
        if (!found.outcome.settled) row.error = UnsettledCalibrationText(found.outcome);
      } else {
        found = ChooseK(event.recorded, recordA, objective, event.kSearch);
      }
      row.model = found.model;
      if (row.error.empty()) {
        row.a = ScoresOf(HeightsAtStation(row.model, recordA, Station::kA));
        if (recordB != nullptr)
          row.b = ScoresOf(HeightsAtStation(row.model, *recordB, Station::kB));
      }
    } catch (const ModelFailure& failure) {
      row.error = failure.what();
    } catch (const RunFailure& failure) {
      row.error = failure.what();
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string ObjectivesText(const std::vector<ObjectiveRow>& rows) {
  std::vector<std::string> names;
  std::vector<TextColumn> columns = {
      {"K", {}, 0},     {"H (m)", {}, 0}, {"C", {}, 0},          {"RMSE A (m)", {}, 0},
      {"NSE B", {}, 1}, {"KGE B", {}, 1}, {"peak B (%)", {}, 1}, {"peak time B (s)", {}, 1}};
  std::string failures;
  bool anyB = false;
  for (const ObjectiveRow& row : rows) {
    names.emplace_back(NameOf(row.objective));
    const bool found = row.error.empty();
    if (!found) failures += Wrapped(std::string(NameOf(row.objective)) + ": " + row.error, 2);
    const auto number = [found](double value) {
      return found ? TableNumber(value) : std::string("n/a");
    };
    columns[0].cells.push_back(found ? Decimals(row.model.K.value(), 4) : "n/a");
    columns[1].cells.push_back(number(row.model.H.value()));
    columns[2].cells.push_back(number(row.model.C.value()));
    columns[3].cells.push_back(number(row.a.rmse));
    anyB = anyB || row.b.has_value();
    const StationScores b = row.b.value_or(StationScores{});
    const bool withB = found && row.b;
    columns[4].cells.push_back(withB ? Cell(b.nse) : "n/a");
    columns[5].cells.push_back(withB ? Cell(b.kge) : "n/a");
    columns[6].cells.push_back(withB ? Cell(b.peakHeightError) : "n/a");
    columns[7].cells.push_back(withB ? TableNumber(b.peakTimeError) : "n/a");
  }
  if (!anyB) columns.resize(4);
  const std::string title =
      std::string("K by each objective, the rest derived as the calibration derives it") +
      (anyB ? "; station B scored against its record:" : " (no station-B record to score):");
  return "\n" + Wrapped(title) + TextTable("objective", names, columns) + failures;
}

}  // namespace vardel::run
