#include "compare/statistics_table.h"

#include <cstdio>
#include <functional>

#include "plot/display_text.h"
#include "textio/visible_text.h"

namespace vardel::compare {
namespace {

using plot::PadLeft;
using plot::PadRight;
using plot::ShownText;

using Value = std::optional<double>;

// One column: its header in the table and in the TSV, the decimals it shows
// on the terminal, and its value for a curve.
struct Column {
  const char* header;
  const char* tsvHeader;
  int width;
  int decimals;
  std::function<Value(const CurveResult&)> value;
};

constexpr std::size_t kNameWidth = 19;
constexpr int kTsvDecimals = 6;

Value Count(std::size_t count) { return static_cast<double>(count); }

const std::vector<Column>& FitColumns() {
  static const std::vector<Column> columns = {
      {"n", "n", 5, 0, [](const CurveResult& c) { return Count(c.fit->compared); }},
      {"out", "left_out", 5, 0, [](const CurveResult& c) { return Count(c.fit->leftOut); }},
      {"NSE", "nse", 8, 3, [](const CurveResult& c) { return c.fit->nse; }},
      {"RMSE m", "rmse_m", 8, 3, [](const CurveResult& c) { return Value(c.fit->rmse); }},
      {"RSR", "rsr", 8, 3, [](const CurveResult& c) { return c.fit->rsr; }},
      {"PBIAS %", "pbias_pct", 9, 1, [](const CurveResult& c) { return c.fit->pbias; }},
      {"KGE", "kge", 8, 3, [](const CurveResult& c) { return c.fit->kge; }},
  };
  return columns;
}

const std::vector<Column>& ShapeColumns() {
  static const std::vector<Column> columns = {
      {"r", "r", 7, 3, [](const CurveResult& c) { return c.fit->r; }},
      {"alpha", "alpha", 7, 3, [](const CurveResult& c) { return c.fit->alpha; }},
      {"beta", "beta", 7, 3, [](const CurveResult& c) { return c.fit->beta; }},
      {"peak h %", "peak_height_error_pct", 10, 1,
       [](const CurveResult& c) { return c.fit->peakHeightError; }},
      {"peak t s", "peak_time_error_s", 10, 1,
       [](const CurveResult& c) { return Value(c.fit->peakTimeError); }},
      {"area m s", "theoretical_area_m_s", 11, 1,
       [](const CurveResult& c) { return Value(c.fit->theoreticalArea); }},
      {"area %", "area_error_pct", 8, 1, [](const CurveResult& c) { return c.fit->areaError; }},
  };
  return columns;
}

// Only in the TSV, for scripts: the recorded area and the curve's own peak.
const std::vector<Column>& TsvOnlyColumns() {
  static const std::vector<Column> columns = {
      {"", "recorded_area_m_s", 0, 1,
       [](const CurveResult& c) { return Value(c.fit->recordedArea); }},
      {"", "peak_height_m", 0, 3, [](const CurveResult& c) { return Value(c.summary.peakHeight); }},
      {"", "peak_time_s", 0, 1, [](const CurveResult& c) { return Value(c.summary.peakTime); }},
  };
  return columns;
}

const std::vector<Column>& SummaryColumns() {
  static const std::vector<Column> columns = {
      {"peak height m", "peak_height_m", 15, 3,
       [](const CurveResult& c) { return Value(c.summary.peakHeight); }},
      {"peak time s", "peak_time_s", 15, 1,
       [](const CurveResult& c) { return Value(c.summary.peakTime); }},
      {"area m s", "area_m_s", 15, 1, [](const CurveResult& c) { return Value(c.summary.area); }},
  };
  return columns;
}

std::string Number(const Value& value, int decimals) {
  if (!value) return "n/a";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, *value);
  // A value that rounds to zero shows no sign.
  std::string shown = text;
  if (shown.starts_with('-') && shown.find_first_not_of("-0.") == std::string::npos) {
    shown.erase(0, 1);
  }
  return shown;
}

std::string Block(const std::vector<CurveResult>& results, const std::vector<Column>& columns,
                  plot::Charset charset) {
  using plot::Charset;
  std::string text = PadRight("curve", kNameWidth, Charset::kAscii);
  for (const Column& column : columns) {
    text += PadLeft(column.header, static_cast<std::size_t>(column.width), Charset::kAscii);
  }
  text += '\n';
  for (const CurveResult& result : results) {
    text += PadRight(ShownText(result.curve->name, kNameWidth - 1, charset), kNameWidth, charset);
    for (const Column& column : columns) {
      text += PadLeft(Number(column.value(result), column.decimals),
                      static_cast<std::size_t>(column.width), Charset::kAscii);
    }
    text += '\n';
  }
  return text;
}

}  // namespace

std::string StatisticsTable(const std::vector<CurveResult>& results, plot::Charset charset) {
  if (results.empty() || !results.front().fit) return Block(results, SummaryColumns(), charset);
  return Block(results, FitColumns(), charset) + Block(results, ShapeColumns(), charset);
}

std::string StatisticsTsv(const std::vector<CurveResult>& results) {
  std::vector<Column> columns;
  if (!results.empty() && results.front().fit) {
    for (const auto* block : {&FitColumns(), &ShapeColumns(), &TsvOnlyColumns()}) {
      columns.insert(columns.end(), block->begin(), block->end());
    }
  } else {
    columns = SummaryColumns();
  }
  std::string text = "file";
  for (const Column& column : columns) text += std::string("\t") + column.tsvHeader;
  text += '\n';
  for (const CurveResult& result : results) {
    // A file name in one field, as visible text: its tabs and line ends would
    // split the line, and its controls would reach the terminal.
    text += VisibleText(result.curve->name);
    for (const Column& column : columns) {
      const bool count = column.decimals == 0;
      text += '\t' + Number(column.value(result), count ? 0 : kTsvDecimals);
    }
    text += '\n';
  }
  return text;
}

}  // namespace vardel::compare
