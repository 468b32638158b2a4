#include "compare/statistics_table.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "textio/visible_text.h"

namespace vardel::compare {
namespace {

using plot::Charset;
using Value = std::optional<double>;

// One column: its header in the table and in the TSV, the decimals it shows
// on the terminal (0 for a count, in the TSV too), and its value for a curve.
struct Column {
  const char* header;
  const char* tsvHeader;
  int decimals;
  std::function<Value(const CurveResult&)> value;
};

// Columns that stay together in one block of the table.
using Group = std::vector<Column>;

constexpr std::size_t kTableColumns = 80;
constexpr std::size_t kGap = 2;  // blanks before each column
constexpr int kTsvDecimals = 6;
constexpr const char* kNameHeader = "curve";

Value Count(std::size_t count) { return static_cast<double>(count); }

const FitStatistics& FitOf(const CurveResult& c) { return *c.fit; }

const std::vector<Group>& FitGroups() {
  static const std::vector<Group> groups = {
      {{"n", "n", 0, [](const CurveResult& c) { return Count(FitOf(c).compared); }},
       {"before front", "before_front", 0,
        [](const CurveResult& c) { return Count(FitOf(c).beforeFront); }},
       {"after end", "after_end", 0,
        [](const CurveResult& c) { return Count(FitOf(c).afterEnd); }}},
      {{"peak h %", "peak_height_error_pct", 1,
        [](const CurveResult& c) { return FitOf(c).peakHeightError; }},
       {"peak t s", "peak_time_error_s", 1,
        [](const CurveResult& c) { return Value(FitOf(c).peakTimeError); }},
       {"front t s", "front_time_error_s", 1,
        [](const CurveResult& c) { return Value(FitOf(c).frontTimeError); }}},
      {{"NSE", "nse", 3, [](const CurveResult& c) { return FitOf(c).nse; }},
       {"RMSE m", "rmse_m", 3, [](const CurveResult& c) { return Value(FitOf(c).rmse); }},
       {"RSR", "rsr", 3, [](const CurveResult& c) { return FitOf(c).rsr; }},
       {"PBIAS %", "pbias_pct", 1, [](const CurveResult& c) { return FitOf(c).pbias; }},
       {"KGE", "kge", 3, [](const CurveResult& c) { return FitOf(c).kge; }}},
      {{"r", "r", 3, [](const CurveResult& c) { return FitOf(c).r; }},
       {"alpha", "alpha", 3, [](const CurveResult& c) { return FitOf(c).alpha; }},
       {"beta", "beta", 3, [](const CurveResult& c) { return FitOf(c).beta; }}},
      {{"compared from s", "compared_from_s", 1,
        [](const CurveResult& c) { return Value(FitOf(c).comparedSpan.from); }},
       {"to s", "compared_to_s", 1,
        [](const CurveResult& c) { return Value(FitOf(c).comparedSpan.to); }},
       {"record m s", "recorded_area_m_s", 1,
        [](const CurveResult& c) { return Value(FitOf(c).recordedArea); }},
       {"model m s", "theoretical_area_m_s", 1,
        [](const CurveResult& c) { return Value(FitOf(c).theoreticalArea); }},
       {"area %", "area_error_pct", 1, [](const CurveResult& c) { return FitOf(c).areaError; }}},
      {{"record from s", "record_from_s", 1,
        [](const CurveResult& c) { return Value(FitOf(c).recordSpan.from); }},
       {"to s", "record_to_s", 1,
        [](const CurveResult& c) { return Value(FitOf(c).recordSpan.to); }},
       {"record m s", "whole_record_area_m_s", 1,
        [](const CurveResult& c) { return Value(FitOf(c).wholeRecordArea); }},
       {"model m s", "curve_area_over_record_m_s", 1,
        [](const CurveResult& c) { return Value(FitOf(c).curveAreaOverRecord); }},
       {"area %", "whole_area_error_pct", 1,
        [](const CurveResult& c) { return FitOf(c).wholeAreaError; }}},
  };
  return groups;
}

// Only in the TSV, for scripts: the curve's own peak.
const Group& TsvOnlyColumns() {
  static const Group columns = {
      {"", "peak_height_m", 3, [](const CurveResult& c) { return Value(c.summary.peakHeight); }},
      {"", "peak_time_s", 1, [](const CurveResult& c) { return Value(c.summary.peakTime); }},
  };
  return columns;
}

const std::vector<Group>& SummaryGroups() {
  static const std::vector<Group> groups = {{
      {"peak height m", "peak_height_m", 3,
       [](const CurveResult& c) { return Value(c.summary.peakHeight); }},
      {"peak time s", "peak_time_s", 1,
       [](const CurveResult& c) { return Value(c.summary.peakTime); }},
      {"area from s", "curve_from_s", 1,
       [](const CurveResult& c) { return Value(c.curve->time.front()); }},
      {"to s", "curve_to_s", 1, [](const CurveResult& c) { return Value(c.curve->time.back()); }},
      {"area m s", "area_m_s", 1, [](const CurveResult& c) { return Value(c.summary.area); }},
  }};
  return groups;
}

std::string Number(const Value& value, int decimals) {
  if (!value) return "n/a";
  char text[512];
  std::snprintf(text, sizeof text, "%.*f", decimals, *value);
  // A value that rounds to zero shows no sign.
  std::string shown = text;
  if (shown.starts_with('-') && shown.find_first_not_of("-0.") == std::string::npos) {
    shown.erase(0, 1);
  }
  return shown;
}

// A column's texts, one for each curve, and the width they and the header need.
struct Filled {
  const Column* column;
  std::vector<std::string> texts;
  std::size_t width;
};

Filled Fill(const Column& column, const std::vector<CurveResult>& results) {
  Filled filled{&column, {}, std::string_view(column.header).size()};
  for (const CurveResult& result : results) {
    filled.texts.push_back(Number(column.value(result), column.decimals));
    filled.width = std::max(filled.width, filled.texts.back().size());
  }
  return filled;
}

std::size_t WidthOf(const std::vector<Filled>& columns) {
  std::size_t width = 0;
  for (const Filled& column : columns) width += kGap + column.width;
  return width;
}

// The lines of one block: the header, then a line per curve.
std::string Block(const std::vector<std::string>& names, std::size_t nameWidth,
                  const std::vector<Filled>& columns, Charset charset) {
  std::string text = plot::PadRight(kNameHeader, nameWidth, Charset::kAscii);
  for (const Filled& column : columns) {
    text += std::string(kGap, ' ') + plot::PadLeft(column.column->header, column.width, charset);
  }
  text += '\n';
  for (std::size_t row = 0; row < names.size(); ++row) {
    text += plot::PadRight(names[row], nameWidth, charset);
    for (const Filled& column : columns) {
      text += std::string(kGap, ' ') + plot::PadLeft(column.texts[row], column.width, charset);
    }
    text += '\n';
  }
  return text;
}

// The groups laid out in blocks of at most 80 columns, a group kept whole
// in a block unless it is wider than a block alone.
std::string Table(const std::vector<CurveResult>& results, const std::vector<Group>& groups,
                  Charset charset) {
  std::vector<std::vector<Filled>> filled;
  std::size_t widestGroup = 0;
  for (const Group& group : groups) {
    filled.emplace_back();
    for (const Column& column : group) filled.back().push_back(Fill(column, results));
    widestGroup = std::max(widestGroup, WidthOf(filled.back()));
  }
  // The names as wide as the widest, but never so wide that a group has no room.
  const std::size_t room =
      kTableColumns > widestGroup + 8 ? kTableColumns - widestGroup : std::size_t{8};
  std::size_t nameWidth = std::string_view(kNameHeader).size();
  for (const CurveResult& result : results) {
    nameWidth = std::max(nameWidth,
                         plot::DisplayWidth(plot::ShownText(result.label, room, charset), charset));
  }
  nameWidth = std::min(nameWidth, room);
  std::vector<std::string> names;
  names.reserve(results.size());
  for (const CurveResult& result : results)
    names.push_back(plot::ShownText(result.label, nameWidth, charset));

  std::string text;
  std::vector<Filled> block;
  auto flush = [&] {
    if (!block.empty()) text += Block(names, nameWidth, block, charset);
    block.clear();
  };
  for (const std::vector<Filled>& group : filled) {
    if (!block.empty() && nameWidth + WidthOf(block) + WidthOf(group) > kTableColumns) flush();
    for (const Filled& column : group) {
      if (!block.empty() && nameWidth + WidthOf(block) + kGap + column.width > kTableColumns)
        flush();
      block.push_back(column);
    }
  }
  flush();
  return text;
}

std::string BandLines(const BandResult& band, Charset charset) {
  const std::string p = "P-factor", r = "R-factor";
  const std::string pValue = Number(band.pFactor, 2), rValue = Number(band.rFactor, 2);
  const std::size_t pWidth = std::max(p.size(), pValue.size());
  const std::size_t rWidth = std::max(r.size(), rValue.size());
  const std::size_t room = kTableColumns - 2 * kGap - pWidth - rWidth;
  const std::string label = plot::ShownText(band.label, room, charset);
  const std::size_t nameWidth = std::max<std::size_t>(4, plot::DisplayWidth(label, charset));
  const std::string gap(kGap, ' ');
  return plot::PadRight("band", nameWidth, Charset::kAscii) + gap +
         plot::PadLeft(p, pWidth, Charset::kAscii) + gap +
         plot::PadLeft(r, rWidth, Charset::kAscii) + "\n" +
         plot::PadRight(label, nameWidth, charset) + gap +
         plot::PadLeft(pValue, pWidth, Charset::kAscii) + gap +
         plot::PadLeft(rValue, rWidth, Charset::kAscii) + "\n";
}

}  // namespace

std::string StatisticsTable(const std::vector<CurveResult>& results,
                            const std::optional<BandResult>& band, Charset charset) {
  std::string text;
  if (!results.empty()) {
    text = Table(results, results.front().fit ? FitGroups() : SummaryGroups(), charset);
  }
  if (band && (band->pFactor || band->rFactor)) text += BandLines(*band, charset);
  return text;
}

std::string StatisticsTsv(const std::vector<CurveResult>& results,
                          const std::optional<BandResult>& band) {
  std::vector<Column> columns;
  const bool fitted = !results.empty() && results.front().fit;
  for (const Group& group : fitted ? FitGroups() : SummaryGroups())
    columns.insert(columns.end(), group.begin(), group.end());
  if (fitted) columns.insert(columns.end(), TsvOnlyColumns().begin(), TsvOnlyColumns().end());
  std::string text = "file";
  for (const Column& column : columns) text += std::string("\t") + column.tsvHeader;
  if (band) text += "\tp_factor\tr_factor";
  text += '\n';
  for (const CurveResult& result : results) {
    // A file name in one field, as visible text: its tabs and line ends would
    // split the line, and its controls would reach the terminal.
    text += VisibleText(result.curve->name);
    for (const Column& column : columns) {
      text += '\t' + Number(column.value(result), column.decimals == 0 ? 0 : kTsvDecimals);
    }
    if (band) {
      text +=
          '\t' + Number(band->pFactor, kTsvDecimals) + '\t' + Number(band->rFactor, kTsvDecimals);
    }
    text += '\n';
  }
  return text;
}

}  // namespace vardel::compare
