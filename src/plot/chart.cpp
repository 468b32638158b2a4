#include "plot/chart.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "plot/chart_axis.h"
#include "plot/chart_grid.h"
#include "plot/figure_bounds.h"
#include "plot/interpolation.h"
#include "plot/round_ticks.h"
#include "textio/code_page.h"

namespace vardel::plot {
namespace {

using chart::Cell;
using chart::CellText;
using chart::Glyph;
using chart::Grid;
using chart::kNoOwner;

constexpr int kMaxYSteps = 5;
constexpr std::size_t kLegendNameWidth = 36;  // the most a name takes in the legend

// Builds a line of the chart, colouring a stretch only when it changes.
class LineWriter {
 public:
  explicit LineWriter(const ChartOptions& options) : options_(options) {}

  void Text(std::string_view text, int owner = kNoOwner) {
    if (options_.colours.active() && owner != current_) {
      if (current_ >= 0) line_ += options_.colours.reset;
      if (owner >= 0) {
        const auto& colours = options_.colours.slots;
        line_ += colours[static_cast<std::size_t>(owner) % colours.size()];
      }
      current_ = owner;
    }
    line_ += text;
  }
  std::string Finish() {
    Text("", kNoOwner);
    std::string line = std::move(line_);
    while (line.ends_with(' ')) line.pop_back();
    line_.clear();
    return line + '\n';
  }

 private:
  const ChartOptions& options_;
  std::string line_;
  int current_ = kNoOwner;
};

// The most x ticks whose labels stand apart in `columns`, each under its tick.
RoundAxis XAxis(const Figure& figure, const Range& bounds, int columns, int left) {
  return chart::SpacedAxis([&](int steps) { return XAxisOf(figure, bounds, steps); }, columns,
                           left);
}

std::string TitleLine(const std::string& yTitle, const std::string& title, Charset charset) {
  const std::string& line = yTitle;
  if (title.empty()) return line + '\n';
  const std::size_t labelEnd = line.size() + 3;
  const std::size_t room = kChartColumns > labelEnd ? kChartColumns - labelEnd : 0;
  std::string shown = ShownText(title, room, charset);
  const std::size_t width = DisplayWidth(shown, charset);
  const std::size_t start = std::max(labelEnd, (kChartColumns - width) / 2);
  return line + std::string(start - line.size(), ' ') + shown + '\n';
}

// Whether the lines need their marks: lines of more than one slot.
bool LinesMarked(const Figure& figure) {
  std::vector<int> slots;
  for (const Panel& panel : figure.panels) {
    for (const Series& series : panel.series) {
      if (series.mark == Mark::kLine && series.slot >= 0 && !series.rightAxis)
        slots.push_back(series.slot);
    }
  }
  std::sort(slots.begin(), slots.end());
  return std::unique(slots.begin(), slots.end()) - slots.begin() > 1;
}

// One entry of the legend: its sample in its slot's colour, a blank, the name.
struct LegendEntry {
  std::string sample;
  int slot;
  std::string name;
  std::size_t width;
};

LegendEntry EntryOf(const Series& series, bool marked, Charset charset) {
  std::string sample;
  switch (series.mark) {
    case Mark::kLine:
      sample = Glyph(chart::kLowerHalf, charset) + Glyph(chart::kUpperHalf, charset);
      if (marked && series.slot >= 0) sample += CurveMark(static_cast<std::size_t>(series.slot));
      break;
    case Mark::kPoints:
      sample = "o";
      break;
    case Mark::kBand:
      sample = Glyph(chart::kLightShade, charset) + Glyph(chart::kLightShade, charset);
      break;
    case Mark::kErrorBar:
      sample = "-+-";
      break;
  }
  std::string name = ShownText(series.label, kLegendNameWidth, charset);
  const std::size_t width = DisplayWidth(sample, charset) + 1 + DisplayWidth(name, charset);
  return {std::move(sample), series.slot, std::move(name), width};
}

// The entries side by side, two blanks apart, on as many lines of 80 columns
// as they need; each name keeps its end.
std::string Legend(const Figure& figure, const ChartOptions& options) {
  const bool marked = LinesMarked(figure);
  std::string legend;
  LineWriter line(options);
  std::size_t used = 0;
  for (const Panel& panel : figure.panels) {
    for (const Series& series : panel.series) {
      if (!series.inLegend || series.rightAxis) continue;
      const LegendEntry entry = EntryOf(series, marked, options.charset);
      if (used > 0 && used + 2 + entry.width > kChartColumns) {
        legend += line.Finish();
        used = 0;
      }
      if (used > 0) {
        line.Text("  ");
        used += 2;
      }
      line.Text(entry.sample, entry.slot);
      line.Text(" " + entry.name);
      used += entry.width;
    }
  }
  if (used > 0) legend += line.Finish();
  return legend;
}

// The numbered markers' labels, two blanks apart, on lines of 80 columns.
std::string MarkerList(const Figure& figure, Charset charset) {
  std::string list, line;
  std::size_t used = 0;
  for (std::size_t i = 0; i < figure.markers.size(); ++i) {
    const std::string number = std::to_string(i + 1) + " ";
    const std::string entry =
        number + ShownText(figure.markers[i].label, kChartColumns - number.size(), charset);
    const std::size_t width = DisplayWidth(entry, charset);
    if (used > 0 && used + 2 + width > kChartColumns) {
      list += line + '\n';
      line.clear();
      used = 0;
    }
    if (used > 0) {
      line += "  ";
      used += 2;
    }
    line += entry;
    used += width;
  }
  return used > 0 ? list + line + '\n' : list;
}

// The rows of the figure's panels: the first kPlotRows, the others by weight.
int RowsOf(const Figure& figure, std::size_t panel) {
  if (panel == 0) return kPlotRows;
  const double first = figure.panels.front().weight;
  const double share = first > 0 ? figure.panels[panel].weight / first : 1;
  return std::max(2, static_cast<int>(std::lround(kPlotRows * share)));
}

// The markers' labels, or their numbers where the labels cannot all stand
// (the list below the chart names them then).
struct MarkerLabels {
  std::vector<std::string> texts;
  bool numbered = false;
};

Grid DrawPanel(const Figure& figure, std::size_t index, int columns, const RoundAxis& x,
               const Range& xRange, Charset charset, MarkerLabels& labels) {
  const Panel& panel = figure.panels[index];
  const Range y = YBounds(panel, xRange);
  Grid grid(RowsOf(figure, index), columns, x, PanelAxis(panel, y, kMaxYSteps, 0), charset);
  // The series of a right-hand axis are the SVG's only.
  auto drawn = [&panel](Mark mark) {
    std::vector<const Series*> series;
    for (const Series& one : panel.series) {
      if (one.mark == mark && !one.rightAxis) series.push_back(&one);
    }
    return series;
  };
  for (const Series* band : drawn(Mark::kBand)) grid.DrawBand(*band);
  const bool marked = LinesMarked(figure);
  for (const Series* line : drawn(Mark::kLine)) grid.DrawLine(*line, marked);
  for (const Series* points : drawn(Mark::kPoints)) grid.DrawPoints(*points);
  for (const Series* bar : drawn(Mark::kErrorBar)) grid.DrawErrorBar(*bar);
  grid.DrawMarks();
  for (const Marker& marker : figure.markers) grid.DrawMarker(marker);
  if (index == 0) {
    for (const Marker& marker : figure.markers) labels.texts.push_back(marker.label);
    if (!grid.LabelMarkers(figure.markers, labels.texts, true)) {
      labels.numbered = true;
      for (std::size_t i = 0; i < labels.texts.size(); ++i) labels.texts[i] = std::to_string(i + 1);
      grid.LabelMarkers(figure.markers, labels.texts, false);
    }
  }
  for (const Threshold& threshold : panel.thresholds) grid.DrawThreshold(threshold);
  return grid;
}

std::size_t LabelWidth(const RoundAxis& axis) {
  std::size_t width = 0;
  for (double tick : axis.ticks) width = std::max(width, axis.Label(tick).size());
  return width;
}

std::string PanelRows(const Grid& grid, std::size_t labelWidth, const ChartOptions& options) {
  std::vector<std::string> rowLabels(static_cast<std::size_t>(grid.rows()));
  for (double tick : grid.y().ticks) {
    rowLabels[static_cast<std::size_t>(grid.RowOf(grid.LevelOf(tick)))] = grid.y().Label(tick);
  }
  std::string rows;
  LineWriter line(options);
  for (int row = 0; row < grid.rows(); ++row) {
    const std::string& label = rowLabels[static_cast<std::size_t>(row)];
    line.Text(PadLeft(label, labelWidth, Charset::kAscii) + " " +
              Glyph(label.empty() ? chart::kVertical : chart::kTickLeft, options.charset));
    for (int column = 0; column < grid.columns(); ++column) {
      const Cell& cell = grid.at(row, column);
      line.Text(CellText(cell, options.charset), cell.owner);
    }
    rows += line.Finish();
  }
  return rows;
}

}  // namespace

char CurveMark(std::size_t slot) {
  static constexpr const char* kMarks = "*#+x%@&=";
  return kMarks[slot % 8];
}

std::string RenderChart(const Figure& figure, const ChartOptions& options) {
  if (figure.panels.empty()) return "";
  const Range xRange = XBounds(figure);
  // The y axes first: their widest label sets where the plot area starts.
  std::size_t labelWidth = 0;
  for (const Panel& panel : figure.panels) {
    const Range y = YBounds(panel, xRange);
    labelWidth = std::max(labelWidth, LabelWidth(PanelAxis(panel, y, kMaxYSteps, 0)));
  }
  const int left = static_cast<int>(labelWidth) + 2;  // labels, a blank, the axis
  const int columns = kChartColumns - left;
  const RoundAxis x = XAxis(figure, xRange, columns, left);

  std::string chart = TitleLine(figure.panels.front().yTitle.Text(), figure.title, options.charset);
  std::optional<Grid> last;
  MarkerLabels labels;
  for (std::size_t i = 0; i < figure.panels.size(); ++i) {
    if (i > 0) chart += figure.panels[i].yTitle.Text() + '\n';
    last.emplace(DrawPanel(figure, i, columns, x, xRange, options.charset, labels));
    chart += PanelRows(*last, labelWidth, options);
  }
  chart += chart::AxisLine(x, columns, left, options.charset);
  chart += chart::TickLabelLine(x, columns, left);
  chart += PadLeft(figure.xTitle.Text(), kChartColumns, Charset::kAscii) + '\n';
  chart += Legend(figure, options);
  if (labels.numbered) chart += MarkerList(figure, options.charset);
  return chart;
}

}  // namespace vardel::plot
