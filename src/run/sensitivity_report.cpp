#include "run/sensitivity_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "run/level_text.h"
#include "run/text_table.h"
#include "run/uncertainty_report.h"

namespace vardel::run {
namespace {

// An index to three decimals, as much as its estimate and interval tell.
std::string IndexNumber(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
  const std::string shown(text, result.ptr);
  return shown == "-0.000" ? "0.000" : shown;
}

std::string Titled(const StudyOutput& output) {
  return output.title + (output.unit.empty() ? "" : " (" + output.unit + ")");
}

// An input as a reader of the figure names it.
std::string InWords(const std::string& input) {
  constexpr std::pair<std::string_view, std::string_view> kWords[] = {
      {"slope", "slope"},
      {"stations.distance", "distance between the stations"},
      {"stations.mean_velocity", "mean velocity in the reach"},
      {"stations.a.peak_height", "peak height at station A"},
      {"stations.b.peak_height", "peak height at station B"},
      {"model.k", "K"},
      {"model.c", "C"},
      {"model.h", "H"},
      {"record", "station-A record"},
  };
  for (const auto& [name, words] : kWords) {
    if (input == name) return std::string(words);
  }
  return input;
}

// Whether an estimate or its interval leaves the shares' 0 to 1 as the
// table shows them, to three decimals.
bool BeyondShares(const uncertainty::IndexEstimate& index) {
  constexpr double kShown = 0.0005;
  return index.value < -kShown || index.value > 1 + kShown || index.confidence.low < -kShown ||
         index.confidence.high > 1 + kShown;
}

std::string DesignText(const SensitivitySummary& summary, const SensitivityPlan& plan) {
  std::string text = "\nSensitivity: Sobol indices from Saltelli's design of " +
                     std::to_string(summary.base) + " base samples (seed " +
                     std::to_string(plan.seed) + ") over";
  for (std::size_t i = 0; i < summary.inputs.size(); ++i) {
    text += (i == 0 ? " " : ", ") + summary.inputs[i];
  }
  text += "; first order by Saltelli 2010, total by Jansen, " + PercentText(plan.confidence) +
          " intervals from " + std::to_string(plan.resamples) + " bootstrap resamples; " +
          std::to_string(summary.runs) + " runs with the tornado's.";
  text = Wrapped(text);
  if (summary.failed > 0) {
    text += Wrapped(std::to_string(summary.failed) + " runs failed, and " +
                    std::to_string(summary.base - summary.rowsUsed) +
                    " rows of the design with them are left out of the indices:") +
            FailureLines(summary.failures, "run");
  }
  return text;
}

std::string IndicesTable(const OutputSensitivity& output, const SensitivitySummary& summary) {
  const uncertainty::SobolIndices& indices = *output.indices;
  std::vector<TextColumn> columns{{"first order", {}, 0}, {"from", {}, 0}, {"to", {}, 0},
                                  {"total", {}, 1},       {"from", {}, 1}, {"to", {}, 1}};
  for (std::size_t i = 0; i < summary.inputs.size(); ++i) {
    const uncertainty::IndexEstimate* estimates[] = {&indices.firstOrder[i], &indices.total[i]};
    for (std::size_t k = 0; k < 2; ++k) {
      columns[3 * k].cells.push_back(IndexNumber(estimates[k]->value));
      columns[3 * k + 1].cells.push_back(IndexNumber(estimates[k]->confidence.low));
      columns[3 * k + 2].cells.push_back(IndexNumber(estimates[k]->confidence.high));
    }
  }
  std::string text = TextTable("input", summary.inputs, columns);
  const auto beyond = [](const std::vector<uncertainty::IndexEstimate>& estimates) {
    return std::any_of(estimates.begin(), estimates.end(), BeyondShares);
  };
  if (beyond(indices.firstOrder) || beyond(indices.total)) {
    text += "Below 0 or above 1: the estimators' noise (an index is a share, 0 to 1).\n";
  }
  return text;
}

std::string TornadoTable(const OutputSensitivity& output, const SensitivitySummary& summary) {
  const uncertainty::Tornado& tornado = *output.tornado;
  std::vector<TextColumn> columns{{"low end", {}, 0},
                                  {"gives", {}, 0},
                                  {"high end", {}, 1},
                                  {"gives", {}, 1},
                                  {"swing", {}, 2}};
  std::vector<std::string> names;
  for (const uncertainty::TornadoBar& bar : tornado.bars) {
    names.push_back(summary.tornadoInputs[bar.input]);
    columns[0].cells.push_back(TableNumber(summary.tornadoEnds[bar.input].low));
    columns[1].cells.push_back(TableNumber(bar.low));
    columns[2].cells.push_back(TableNumber(summary.tornadoEnds[bar.input].high));
    columns[3].cells.push_back(TableNumber(bar.high));
    columns[4].cells.push_back(TableNumber(bar.high - bar.low));
  }
  std::string text =
      Wrapped("Tornado of " + Titled(output.output) + ", " + TableNumber(tornado.nominal) +
              " as given: each input at the ends of its " + PercentText(summary.tornadoLevel) +
              " interval") +
      TextTable("input", names, columns);
  const bool missing =
      std::any_of(tornado.bars.begin(), tornado.bars.end(), [](const uncertainty::TornadoBar& bar) {
        return !std::isfinite(bar.low) || !std::isfinite(bar.high);
      });
  if (missing) {
    text += Wrapped(
        "n/a: the run with the input at that end failed (its calibration did not "
        "settle, or the model could not run).");
  }
  return text;
}

plot::BarPanel PanelOf(const OutputSensitivity& output, const SensitivitySummary& summary) {
  plot::BarPanel panel{"Sobol indices of " + output.output.title, {}};
  for (std::size_t i = 0; i < summary.inputs.size(); ++i) {
    const uncertainty::IndexEstimate& first = output.indices->firstOrder[i];
    const uncertainty::IndexEstimate& total = output.indices->total[i];
    panel.groups.push_back(
        {InWords(summary.inputs[i]),
         {{first.value, plot::Range{first.confidence.low, first.confidence.high}},
          {total.value, plot::Range{total.confidence.low, total.confidence.high}}}});
  }
  return panel;
}

plot::BarChart ChartOf(std::vector<plot::BarPanel> panels) {
  return {"", {"Index", ""}, {"first order", "total"}, std::move(panels), {0, 1}};
}

}  // namespace

std::string SensitivityText(const SensitivitySummary& summary, const SensitivityPlan& plan,
                            std::optional<plot::Charset> chart) {
  std::string text = DesignText(summary, plan);
  for (const OutputSensitivity& output : summary.outputs) {
    text += "\n";
    if (!output.indices) {
      text += "No Sobol indices of " + Titled(output.output) +
              ": fewer than 2 rows of the design ran through\n";
    } else if (output.indices->variance == 0) {
      text += "No Sobol indices of " + Titled(output.output) + ": it does not vary\n";
    } else {
      // An index is a share: no unit.
      text += "Sobol indices of " + output.output.title + "\n" + IndicesTable(output, summary);
      if (chart) {
        plot::BarPanel panel = PanelOf(output, summary);
        panel.title.clear();  // the table's title stands above it
        text += '\n';  // appended: g++ 12 at -O3 takes a literal + a temporary for an overlap
        text += plot::RenderBarChart(ChartOf({std::move(panel)}), *chart);
      }
    }
    if (output.tornado) {
      text += '\n';
      text += TornadoTable(output, summary);
    }
  }
  return text;
}

plot::BarChart SensitivityChart(const SensitivitySummary& summary, const SensitivityPlan& plan) {
  std::vector<plot::BarPanel> panels;
  for (const OutputSensitivity& output : summary.outputs) {
    if (output.indices && output.indices->variance > 0) panels.push_back(PanelOf(output, summary));
  }
  plot::BarChart chart = ChartOf(std::move(panels));
  chart.title = "Sobol indices, " + std::to_string(summary.base) + " base samples, " +
                PercentText(plan.confidence) + " bootstrap intervals";
  return chart;
}

}  // namespace vardel::run
