#include "run/results_table.h"

#include <algorithm>
#include <vector>

#include "textio/shortest_decimal.h"

namespace vardel::run {
namespace {

struct ResultRow {
  std::string symbol;
  std::string quantity;
  std::string value;
  std::string unit;
};

std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width - std::min(width, text.size()), ' ');
}

}  // namespace

std::string ResultsTable(const Event& event, const PlainRun& study) {
  if (event.mode != EventMode::kRecorded) return "";
  const ModelState& m = study.model;
  auto value = [](const Single& single) { return ShortestDecimal(single.value()); };
  const std::vector<ResultRow> rows = {
      {"U", "mean velocity between the stations", value(m.U), "m/s"},
      {"h1", "peak height at station A", value(m.h1), "m"},
      {"h2", "peak height at station B", value(m.h2), "m"},
      {"x", "distance of station A below the inception", value(m.x), "m"},
      {"H", "height of the initial mass", value(m.H), "m"},
      {"L", "length of the initial mass", value(m.L), "m"},
      {"t", "time from the inception to station A's peak", value(m.t), "s"},
      {"K", "exponent of the velocity law", value(m.K), "1"},
      {"C", "flow coefficient", value(m.C), "m^(1-K)/s"},
      {"uH", "velocity at the depth H", value(m.uH), "m/s"},
      {"D/U", "the peak's time from station A to B, as given",
       ShortestDecimal(m.D.value() / m.U.value()), "s"},
      {"", "the same in the model", ShortestDecimal(study.modelTravelTime), "s"},
      {"xi1", "x / L", value(m.xi1), "1"},
      {"tau1", "dimensionless time of station A's peak", value(m.tau1), "1"},
      {"", "the log-log fit of station A's record:", "", ""},
      {"", "its slope", value(study.fit.slope), "1"},
      {"", "its intercept", value(study.fit.intercept), "ln(m)"},
      {"r", "its correlation coefficient", value(study.fit.r), "1"},
      {"passes", "passes of the calibration", std::to_string(study.outcome.passes), ""},
  };
  const ResultRow header{"symbol", "quantity", "value", "unit"};
  std::size_t widths[3] = {header.symbol.size(), header.quantity.size(), header.value.size()};
  for (const ResultRow& row : rows) {
    widths[0] = std::max(widths[0], row.symbol.size());
    widths[1] = std::max(widths[1], row.quantity.size());
    widths[2] = std::max(widths[2], row.value.size());
  }
  std::string text;
  auto add = [&](const ResultRow& row) {
    std::string line = Padded(row.symbol, widths[0] + 1) + Padded(row.quantity, widths[1] + 2) +
                       Padded(row.value, widths[2] + 2) + row.unit;
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  };
  add(header);
  for (const ResultRow& row : rows) add(row);
  return text + "\n";
}

}  // namespace vardel::run
