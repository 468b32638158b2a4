#include "run/season_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "run/study_member.h"
#include "run/text_table.h"
#include "run/tsv_cells.h"
#include "textio/shortest_decimal.h"

namespace vardel::run {
namespace {

// The model's results that the table gives, as kModelResults orders them,
// with their units.
struct TableResult {
  std::size_t index;
  const char* name;
};
constexpr TableResult kResults[] = {{0, "K"},   {5, "C_m1K_s"}, {1, "H_m"},
                                    {2, "x_m"}, {3, "L_m"},     {4, "t_s"}};

float ModelValue(const ModelState& m, std::size_t index) {
  switch (index) {
    case 0:
      return m.K.value();
    case 1:
      return m.H.value();
    case 2:
      return m.x.value();
    case 3:
      return m.L.value();
    case 4:
      return m.t.value();
    default:
      return m.C.value();
  }
}

std::string Number(double value) {
  return std::isfinite(value) ? ShortestDecimal(static_cast<float>(value)) : std::string();
}

// The 95 % interval of a study, or its widest when it has no 95 %.
std::size_t WidestOr95(const std::vector<double>& levels) {
  std::size_t chosen = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i] == 0.95) return i;
    if (levels[i] > levels[chosen]) chosen = i;
  }
  return chosen;
}

// The forecast of a surge from the others: their K and C, its NSE and peak
// errors at station B, or why it has none.
void AddLeftOut(std::string& row, const std::optional<LeaveOneOut>& out) {
  const bool scored = out && out->failure.empty();
  AddTsvCell(row, out ? Number(out->K) : "");
  AddTsvCell(row, out ? Number(out->C) : "");
  AddTsvCell(row, scored && out->scores.nse ? Number(*out->scores.nse) : "");
  AddTsvCell(row,
             scored && out->scores.peakHeightError ? Number(*out->scores.peakHeightError) : "");
  AddTsvCell(row, scored ? Number(out->scores.peakTimeError) : "");
  AddTsvCell(row, out ? TsvCell(out->failure) : "");
}

std::string Row(const SurgeResult& surge, const SeasonPlan& plan) {
  const RecordedInputs& in = surge.event.recorded;
  std::string row = TsvCell(surge.file);
  AddTsvCell(row, surge.event.timeOrigin ? ClockText(surge.event.timeOrigin->clock) : "");
  for (const float value : {in.h1, in.h2, in.U, in.D, in.S}) AddTsvCell(row, Number(value));
  const bool ran = surge.failure.empty();
  for (const TableResult& result : kResults) {
    AddTsvCell(row, ran ? Number(ModelValue(surge.model, result.index)) : "");
    if (ran && surge.study) {
      const uncertainty::MemberSummary& s = surge.study->model[result.index];
      const std::size_t level = WidestOr95(surge.event.uncertainty->levels);
      AddTsvCell(row, Number(s.median));
      AddTsvCell(row, Number(s.intervals[level].low));
      AddTsvCell(row, Number(s.intervals[level].high));
    } else {
      for (int i = 0; i < 3; ++i) AddTsvCell(row, "");
    }
  }
  AddTsvCell(row, ran ? Number(SurgeVolume(surge, plan.width)) : "");
  const std::optional<StationScores> b = ran ? surge.stationB : std::nullopt;
  AddTsvCell(row, b && b->nse ? Number(*b->nse) : "");
  AddTsvCell(row, b && b->kge ? Number(*b->kge) : "");
  AddLeftOut(row, surge.leftOut);
  AddTsvCell(row, ran ? std::to_string(surge.outcome.passes) : "");
  AddTsvCell(row, ran ? "yes" : "no");
  AddTsvCell(row, TsvCell(surge.failure));
  return row + "\n";
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Significant(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

std::string SplitText(const char* name, const uncertainty::VarianceSplit& split, int decimals) {
  return std::string(name) + ": the surges' spread, sd " + Fixed(std::sqrt(split.total), decimals) +
         ", is their own studies' uncertainty, sd " + Fixed(std::sqrt(split.within), decimals) +
         ", and a difference between surges of sd " + Fixed(std::sqrt(split.between), decimals) +
         " (95 % bootstrap interval over the surges " + Fixed(split.betweenSd.low, decimals) +
         " to " + Fixed(split.betweenSd.high, decimals) + ")\n";
}

std::string Unit(const std::string& against, double width) {
  if (against == "volume") return width > 0 ? " per m3" : " per m3/m";
  if (against == "h1") return " per m";
  return " per day";
}

// How well the season would have forecast each surge at station B.
std::string LeaveOneOutText(const SeasonSummary& summary) {
  std::vector<std::string> names;
  std::vector<TextColumn> columns = {{"K", {}, 0},
                                     {"C", {}, 0},
                                     {"NSE B", {}, 0},
                                     {"peak time B (s)", {}, 0},
                                     {"own NSE B", {}, 0}};
  std::vector<double> nse;
  std::string failures;
  for (const SurgeResult& surge : summary.surges) {
    if (!surge.leftOut) continue;
    const LeaveOneOut& out = *surge.leftOut;
    names.push_back(surge.file);
    const bool scored = out.failure.empty();
    if (!scored) failures += Wrapped("  " + surge.file + ": " + out.failure, 4);
    if (scored && out.scores.nse) nse.push_back(*out.scores.nse);
    const auto cell = [scored](const std::optional<double>& value) {
      return scored && value ? TableNumber(*value) : std::string("n/a");
    };
    columns[0].cells.push_back(Fixed(out.K, 4));
    columns[1].cells.push_back(Fixed(out.C, 2));
    columns[2].cells.push_back(cell(out.scores.nse));
    columns[3].cells.push_back(cell(out.scores.peakTimeError));
    columns[4].cells.push_back(surge.stationB ? cell(surge.stationB->nse) : "n/a");
  }
  if (names.empty()) return "";
  std::string text = Wrapped(
      "leave-one-out: each surge's station B forecast with the median K and C of the other "
      "surges, H and x from its own h1, h2, U, D and S (so its peak height is h2), against its "
      "own record, beside the NSE of its own calibration:");
  text += TextTable("surge", names, columns) + failures;
  if (!nse.empty()) {
    std::sort(nse.begin(), nse.end());
    const std::size_t n = nse.size();
    const double median = n % 2 == 1 ? nse[n / 2] : (nse[n / 2 - 1] + nse[n / 2]) / 2;
    text += "the forecasts' median NSE at station B: " + Fixed(median, 3) + " over " +
            std::to_string(n) + (n == 1 ? " surge\n" : " surges\n");
  }
  return text;
}

}  // namespace

std::string SeasonTable(const SeasonSummary& summary, const SeasonPlan& plan) {
  std::string header = "event\ttime_origin\th1_m\th2_m\tU_m_s\tD_m\tS";
  for (const TableResult& result : kResults) {
    for (const char* suffix : {"", "_median", "_low", "_high"}) {
      header += '\t';
      header += result.name;
      header += suffix;
    }
  }
  header += plan.width > 0 ? "\tvolume_m3" : "\tvolume_m3_per_m";
  header +=
      "\tnse_b\tkge_b\tloo_K\tloo_C_m1K_s\tloo_nse_b\tloo_peak_height_error_b_pct\t"
      "loo_peak_time_error_b_s\tloo_failure\tpasses\tsettled\tfailure\n";
  std::vector<std::string> rows;
  for (const SurgeResult& surge : summary.surges) rows.push_back(Row(surge, plan));
  return JoinedTable(header, rows);
}

std::string SeasonText(const SeasonSummary& summary, const SeasonPlan& plan) {
  std::string text = "Season of " + std::to_string(summary.surges.size()) + " surges";
  if (summary.ran != summary.surges.size()) {
    text +=
        " (" + std::to_string(summary.surges.size() - summary.ran) + " failed: their rows say why)";
  }
  text += "\nover the " + std::to_string(summary.ran) + " surges that ran, K " +
          Fixed(summary.k.median, 4) +
          " (the surges' central 95 %: " + Fixed(summary.k.intervals[0].low, 4) + " to " +
          Fixed(summary.k.intervals[0].high, 4) + "), C " + Fixed(summary.c.median, 2) + " (" +
          Fixed(summary.c.intervals[0].low, 2) + " to " + Fixed(summary.c.intervals[0].high, 2) +
          ")\n";
  if (summary.kSplit) {
    text += SplitText("K", *summary.kSplit, 4) + SplitText("C", *summary.cSplit, 2);
  } else {
    text +=
        "no split of the spread into the surges' own uncertainty and a difference between "
        "surges: give each surge a study ([uncertainty] in the season or in its event)\n";
  }
  if (!summary.trends.empty()) {
    text += std::to_string(summary.trends.size()) +
            " trends tested (the slope of a straight line fitted by least squares, its standard "
            "error and their ratio t; with this many, one of them beyond |t| = 2 comes by "
            "chance now and then):\n";
    for (const SeasonTrend& trend : summary.trends) {
      text += "  " + trend.result + " against " + trend.against + ": " +
              Significant(trend.fit.slope) + " +- " + Significant(trend.fit.slopeError) +
              Unit(trend.against, plan.width) +
              ", t = " + Fixed(trend.fit.slope / trend.fit.slopeError, 2) + "\n";
    }
  }
  return text + LeaveOneOutText(summary);
}

}  // namespace vardel::run
