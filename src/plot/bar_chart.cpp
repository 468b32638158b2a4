#include "plot/bar_chart.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "plot/chart_axis.h"
#include "plot/chart_grid.h"

namespace vardel::plot {
namespace {

// The glyphs of the series in turn (code page 437): a medium shade, a full
// block, a light and a dark shade; only the full block has halves.
constexpr char kSeriesGlyphs[] = {'\xB1', '\xDB', '\xB0', '\xB2'};
constexpr char kLeftHalf = '\xDD';
constexpr char kRightHalf = '\xDE';
constexpr char kAsciiGlyphs[] = {'=', '#', '-', '%'};

constexpr std::size_t kMostLabelWidth = 24;
constexpr std::size_t kValueWidth = 6;  // "-0.12" and a blank before it
constexpr int kValueDecimals = 2;

std::size_t GlyphOf(std::size_t slot) { return slot % std::size(kSeriesGlyphs); }

std::string Cell(std::size_t slot, bool left, bool right, Charset charset) {
  if (!left && !right) return " ";
  const std::size_t glyph = GlyphOf(slot);
  if (charset == Charset::kAscii) return std::string(1, kAsciiGlyphs[glyph]);
  const char full = kSeriesGlyphs[glyph];
  if (full == chart::kFullBlock && !(left && right))
    return chart::Glyph(left ? kLeftHalf : kRightHalf, charset);
  return chart::Glyph(full, charset);
}

std::string ValueText(double value) {
  char text[32];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, kValueDecimals);
  std::string shown(text, result.ptr);
  return shown == "-0.00" ? "0.00" : shown;
}

// The cells of a bar from 0 to `value`, in half columns of the plot area.
std::string BarCells(const RoundAxis& axis, int columns, std::size_t slot, double value,
                     Charset charset) {
  const auto half = [&](double v) {
    return std::lround(std::clamp(axis.Fraction(v), 0.0, 1.0) * columns * 2);
  };
  const long from = std::min(half(0), half(value));
  const long to = std::max(half(0), half(value));
  std::string cells;
  for (long c = 0; c < columns; ++c) {
    const bool left = 2 * c >= from && 2 * c < to;
    const bool right = 2 * c + 1 >= from && 2 * c + 1 < to;
    cells += Cell(slot, left, right, charset);
  }
  return cells;
}

std::string Trimmed(std::string line) {
  while (line.ends_with(' ')) line.pop_back();
  return line + '\n';
}

std::string Legend(const BarChart& chart, Charset charset) {
  std::string legend;
  for (std::size_t slot = 0; slot < chart.series.size(); ++slot) {
    if (!legend.empty()) legend += "  ";
    legend += Cell(slot, true, true, charset) + " " + chart.series[slot];
  }
  return legend.empty() ? "" : legend + '\n';
}

}  // namespace

Range BarValueRange(const BarChart& chart) {
  Range range = chart.values;
  for (const BarPanel& panel : chart.panels) {
    for (const BarGroup& group : panel.groups) {
      for (const Bar& bar : group.bars) {
        range.low = std::min(range.low, bar.value);
        range.high = std::max(range.high, bar.value);
        if (!bar.interval) continue;
        range.low = std::min(range.low, bar.interval->low);
        range.high = std::max(range.high, bar.interval->high);
      }
    }
  }
  return range;
}

std::string RenderBarChart(const BarChart& chart, Charset charset) {
  std::size_t labelWidth = 1;
  for (const BarPanel& panel : chart.panels) {
    for (const BarGroup& group : panel.groups) {
      labelWidth = std::max(
          labelWidth, DisplayWidth(ShownText(group.label, kMostLabelWidth, charset), charset));
    }
  }
  const int left = static_cast<int>(labelWidth) + 2;  // labels, a blank, the axis
  const int columns = kChartColumns - left - static_cast<int>(kValueWidth);
  const Range range = BarValueRange(chart);
  const RoundAxis axis = chart::SpacedAxis(
      [&](int steps) { return MakeRoundAxisWithin(range.low, range.high, steps); }, columns, left);

  std::string text;
  if (!chart.title.empty()) text += ShownText(chart.title, kChartColumns, charset) + '\n';
  for (const BarPanel& panel : chart.panels) {
    if (!panel.title.empty()) text += ShownText(panel.title, kChartColumns, charset) + '\n';
    for (const BarGroup& group : panel.groups) {
      for (std::size_t slot = 0; slot < group.bars.size(); ++slot) {
        const std::string label =
            slot == 0 ? ShownText(group.label, kMostLabelWidth, charset) : std::string();
        text += Trimmed(PadRight(label, labelWidth, charset) + " " +
                        chart::Glyph(chart::kVertical, charset) +
                        BarCells(axis, columns, slot, group.bars[slot].value, charset) +
                        PadLeft(ValueText(group.bars[slot].value), kValueWidth, Charset::kAscii));
      }
    }
    text += chart::AxisLine(axis, columns, left, charset);
    text += chart::TickLabelLine(axis, columns, left);
  }
  text += PadLeft(chart.valueTitle.Text(), kChartColumns, Charset::kAscii) + '\n';
  return text + Legend(chart, charset);
}

}  // namespace vardel::plot
