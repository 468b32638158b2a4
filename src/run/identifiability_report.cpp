#include "run/identifiability_report.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "run/text_table.h"
#include "run/tsv_cells.h"
#include "textio/shortest_decimal.h"

namespace vardel::run {
namespace {

std::string Single(double value) { return ShortestDecimal(static_cast<float>(value)); }

// A misfit of doubles: seven significant digits, empty when undefined.
std::string Misfit(const std::optional<double>& value) {
  if (!value || !std::isfinite(*value)) return "";
  char text[48];
  std::snprintf(text, sizeof text, "%.7g", *value);
  return text;
}

std::string Decimals(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

const std::string kHeader =
    "k\tH_m\tx_m\tC_m^(1-K)/s\tt_s\trmse_a_m\tnse_a\tkge_a\tpeak_weighted_rmse_a_m\t"
    "loglog_next_k\tloglog_residual\trmse_b_m\tnse_b\tkge_b\tnote\n";

std::string RowText(const IdentifiabilityRow& row) {
  std::string text = Single(row.K);
  for (const double value :
       {static_cast<double>(row.model.H.value()), static_cast<double>(row.model.x.value()),
        static_cast<double>(row.model.C.value()), static_cast<double>(row.model.t.value())}) {
    AddTsvCell(text, row.derived ? Single(value) : "");
  }
  AddTsvCell(text, row.derived ? Misfit(row.a.rmse) : "");
  AddTsvCell(text, row.derived ? Misfit(row.a.nse) : "");
  AddTsvCell(text, row.derived ? Misfit(row.a.kge) : "");
  AddTsvCell(text, row.derived ? Misfit(row.peakWeightedA) : "");
  AddTsvCell(text, row.nextK ? Single(*row.nextK) : "");
  AddTsvCell(text, row.nextK ? Misfit(*row.nextK - row.K) : "");
  AddTsvCell(text, row.b ? Misfit(row.b->rmse) : "");
  AddTsvCell(text, row.b ? Misfit(row.b->nse) : "");
  AddTsvCell(text, row.b ? Misfit(row.b->kge) : "");
  AddTsvCell(text, TsvCell(row.error));
  return text + "\n";
}

}  // namespace

std::string IdentifiabilityTable(const Identifiability& study) {
  std::vector<std::string> rows;
  rows.reserve(study.rows.size());
  for (const IdentifiabilityRow& row : study.rows) rows.push_back(RowText(row));
  return JoinedTable(kHeader, rows);
}

std::string IdentifiabilityText(const Identifiability& study, const IdentifiabilityPlan& plan,
                                double calibratedK) {
  std::string text =
      "\n" + Wrapped("K from " + Single(plan.from) + " to " + Single(plan.to) + " in " +
                     std::to_string(plan.steps) + (plan.steps == 1 ? " step" : " steps") +
                     ", the model derived at each K as the calibration "
                     "derives it:");
  if (study.fixedPoints.empty()) {
    text += Wrapped("  the log-log map K -> next K has no fixed point in the range", 4);
  }
  for (const FixedPoint& point : study.fixedPoints) {
    std::string line =
        "  a fixed point of the log-log map K -> next K at K = " + Decimals(point.K, 4) +
        ", its slope there ";
    if (!std::isfinite(point.slope)) {
      line += "unknown";
    } else {
      line += Decimals(point.slope, 3);
      line += std::fabs(point.slope) < 1
                  ? ": a contraction, which the calibration's passes settle in"
                  : ": no contraction, which the calibration's passes leave";
    }
    text += Wrapped(line, 4);
  }
  text += "  the calibrated K: " + Decimals(calibratedK, 4) + "\n";
  std::vector<std::string> names;
  TextColumn least{"least at K", {}, 0};
  for (const ObjectiveMinimum& minimum : study.minima) {
    names.push_back("  " + minimum.what);
    least.cells.push_back(minimum.K ? Decimals(*minimum.K, 4) : "none");
  }
  return text + TextTable("  misfit", names, {least});
}

plot::Figure IdentifiabilityFigure(const Identifiability& study, double calibratedK,
                                   const std::optional<uncertainty::Interval>& band) {
  plot::Figure figure;
  figure.title = "Misfits of the model against K";
  figure.xTitle = {"K", ""};
  figure.x = plot::Range{study.rows.front().K, study.rows.back().K};
  figure.xExact = true;
  const bool withB = !study.rows.empty() && study.rows.front().b.has_value();
  plot::Panel rmse{{"RMSE", "m"}, {}, {}, {}, true, false, {}, 1, {}};
  plot::Panel nse{{"NSE", ""}, {}, {}, {}, false, false, {}, 1, {}};
  plot::Panel kge{{"KGE", ""}, {}, {}, {}, false, false, {}, 1, {}};
  plot::Panel residual{{"next K − K", ""}, {}, {}, {{0, ""}}, true, false, {}, 1, {}};
  // Station A and station B in the same slots in every panel; the first
  // panel's legend names them.
  const auto pair = [withB](plot::Panel& panel, bool legend) {
    panel.series.push_back({"station A", plot::Mark::kLine, 0, {}, {}, {}});
    if (withB) panel.series.push_back({"station B", plot::Mark::kLine, 1, {}, {}, {}});
    for (plot::Series& series : panel.series) series.inLegend = legend;
  };
  pair(rmse, true);
  pair(nse, false);
  pair(kge, false);
  residual.series.push_back({"log-log map", plot::Mark::kLine, 0, {}, {}, {}});
  residual.series.back().inLegend = false;
  const auto add = [](plot::Panel& panel, std::size_t at, double K,
                      const std::optional<double>& value) {
    if (value && std::isfinite(*value) && at < panel.series.size()) {
      panel.series[at].x.push_back(K);
      panel.series[at].y.push_back(*value);
    }
  };
  for (const IdentifiabilityRow& row : study.rows) {
    if (!row.derived) continue;
    add(rmse, 0, row.K, row.a.rmse);
    add(nse, 0, row.K, row.a.nse);
    add(kge, 0, row.K, row.a.kge);
    if (row.b) {
      add(rmse, 1, row.K, row.b->rmse);
      add(nse, 1, row.K, row.b->nse);
      add(kge, 1, row.K, row.b->kge);
    }
    if (row.nextK) add(residual, 0, row.K, *row.nextK - row.K);
  }
  if (band) {
    // The band across each panel: its edges at the panel's data's extremes.
    for (plot::Panel* panel : {&rmse, &nse, &kge, &residual}) {
      double low = std::numeric_limits<double>::infinity();
      double high = -low;
      for (const plot::Series& series : panel->series) {
        for (const double y : series.y) {
          low = std::fmin(low, y);
          high = std::fmax(high, y);
        }
      }
      if (!(low <= high)) continue;
      plot::Series shade{"95 % of K (uncertainty)", plot::Mark::kBand, plot::kNeutralSlot,
                         {band->low, band->high},   {low, low},        {high, high}};
      shade.inLegend = panel == &rmse;
      panel->series.insert(panel->series.begin(), shade);
    }
  }
  figure.markers.push_back({calibratedK, "calibrated " + Decimals(calibratedK, 4)});
  for (const ObjectiveMinimum& minimum : study.minima) {
    if (minimum.K && minimum.what.rfind("RMSE", 0) == 0) {
      figure.markers.push_back(
          {*minimum.K,
           minimum.what.substr(0, 4) + minimum.what.substr(minimum.what.size() - 2) + " least"});
    }
  }
  figure.panels = {rmse, nse, kge, residual};
  return figure;
}

}  // namespace vardel::run
