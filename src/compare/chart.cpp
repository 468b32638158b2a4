#include "compare/chart.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "compare/display_text.h"
#include "compare/fit_statistics.h"
#include "compare/round_ticks.h"
#include "compare/series_bounds.h"
#include "textio/code_page.h"

namespace vardel::compare {
namespace {

constexpr int kLevels = 2 * kPlotRows;
constexpr int kMaxHeightSteps = 5;
constexpr int kMarkSpacing = 16;  // columns between two marks of a curve
constexpr int kRecordedOwner = -2;
constexpr int kNoOwner = -1;
constexpr const char* kHeightLabel = "Flow height (m)";
constexpr const char* kTimeLabel = "Time from inception (s)";

// Code page 437 bytes of the chart's glyphs.
constexpr char kUpperHalf = '\xDF';
constexpr char kLowerHalf = '\xDC';
constexpr char kFullBlock = '\xDB';
constexpr char kVertical = '\xB3';
constexpr char kTickLeft = '\xB4';
constexpr char kCorner = '\xC0';
constexpr char kHorizontal = '\xC4';
constexpr char kTickDown = '\xC2';

// A glyph of the code page as the terminal shows it.
std::string Glyph(char byte, bool utf8) {
  if (utf8) return Cp437ToUtf8(std::string(1, byte));
  switch (byte) {
    case kUpperHalf:
      return "'";
    case kLowerHalf:
      return ".";
    case kFullBlock:
      return ":";
    case kVertical:
      return "|";
    case kHorizontal:
      return "-";
    case kTickLeft:
    case kCorner:
    case kTickDown:
      return "+";
    default:
      return std::string(1, byte);
  }
}

struct Cell {
  bool upper = false;
  bool lower = false;
  char mark = 0;  // a curve's mark or the recorded "o" in place of the halves
  int owner = kNoOwner;
};

class Plot {
 public:
  Plot(int columns, RoundAxis time, RoundAxis height)
      : columns_(columns),
        time_(std::move(time)),
        height_(std::move(height)),
        cells_(static_cast<std::size_t>(kPlotRows * columns)) {}

  int columns() const { return columns_; }
  Cell& at(int row, int column) {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column)];
  }

  double TimeOf(int column) const {
    return time_.low + (time_.high - time_.low) * column / (columns_ - 1);
  }
  int ColumnOf(double time) const {
    return std::clamp(static_cast<int>(std::lround(time_.Fraction(time) * (columns_ - 1))), 0,
                      columns_ - 1);
  }
  int LevelOf(double height) const {
    return std::clamp(static_cast<int>(std::lround(height_.Fraction(height) * (kLevels - 1))), 0,
                      kLevels - 1);
  }
  static int RowOf(int level) { return kPlotRows - 1 - level / 2; }

  // Levels `from` to `to` of a column, lit for curve `owner`; a later curve
  // takes a cell from an earlier one.
  void Light(int owner, int column, int from, int to) {
    for (int level = std::min(from, to); level <= std::max(from, to); ++level) {
      Cell& cell = at(RowOf(level), column);
      if (cell.owner != owner) cell = Cell{false, false, 0, owner};
      (level % 2 == 1 ? cell.upper : cell.lower) = true;
    }
  }

  void DrawCurve(const Series& curve, int owner, bool marked) {
    std::vector<std::optional<int>> levels(static_cast<std::size_t>(columns_));
    bool any = false;
    for (int column = 0; column < columns_; ++column) {
      if (std::optional<double> h = HeightAt(curve, TimeOf(column))) {
        levels[static_cast<std::size_t>(column)] = LevelOf(*h);
        any = true;
      }
    }
    if (!any) {
      // A curve narrower than a column still shows, at its peak.
      CurveSummary peak = SummariseCurve(curve);
      levels[static_cast<std::size_t>(ColumnOf(peak.peakTime))] = LevelOf(peak.peakHeight);
    }
    // Between two columns a step is split halfway, so that the line has no gap.
    for (int column = 0; column < columns_; ++column) {
      const auto& level = levels[static_cast<std::size_t>(column)];
      if (!level) continue;
      Light(owner, column, *level, *level);
      const auto following = static_cast<std::size_t>(column) + 1;
      if (following == levels.size() || !levels[following]) continue;
      const int next = *levels[following];
      const int middle = (*level + next) / 2;
      if (next > *level) {
        Light(owner, column, *level, middle);
        Light(owner, column + 1, middle + 1, next);
      } else if (next < *level) {
        Light(owner, column, middle + 1, *level);
        Light(owner, column + 1, next, middle);
      }
    }
    if (marked) marks_.push_back({owner, levels});
  }

  // Marks go on last, each on its curve's own level, so that no later line
  // hides them; a recorded point keeps its cell.
  void DrawMarks() {
    for (const auto& [owner, levels] : marks_) {
      const int first = (4 + 5 * owner) % kMarkSpacing;
      for (int column = first; column < columns_; column += kMarkSpacing) {
        const auto& level = levels[static_cast<std::size_t>(column)];
        if (!level) continue;
        Cell& cell = at(RowOf(*level), column);
        if (cell.owner == kRecordedOwner) continue;
        cell = Cell{false, false, CurveMark(static_cast<std::size_t>(owner)), owner};
      }
    }
  }

  void DrawPoints(const Series& recorded) {
    for (std::size_t i = 0; i < recorded.size(); ++i) {
      at(RowOf(LevelOf(recorded.height[i])), ColumnOf(recorded.time[i])) =
          Cell{false, false, 'o', kRecordedOwner};
    }
  }

 private:
  struct Marks {
    int owner;
    std::vector<std::optional<int>> levels;
  };
  int columns_;
  RoundAxis time_;
  RoundAxis height_;
  std::vector<Cell> cells_;
  std::vector<Marks> marks_;
};

// Builds a line of the chart, colouring a stretch only when it changes.
class LineWriter {
 public:
  explicit LineWriter(const ChartOptions& options) : options_(options) {}

  void Text(std::string_view text, int owner = kNoOwner) {
    if (options_.colours.active() && owner != current_) {
      if (current_ >= 0) line_ += options_.colours.reset;
      if (owner >= 0) {
        const auto& colours = options_.colours.curves;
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

std::string CellText(const Cell& cell, bool utf8) {
  if (cell.mark != 0) return std::string(1, cell.mark);
  if (cell.upper && cell.lower) return Glyph(kFullBlock, utf8);
  if (cell.upper) return Glyph(kUpperHalf, utf8);
  if (cell.lower) return Glyph(kLowerHalf, utf8);
  return " ";
}

// The most time ticks whose labels stand apart in `columns`.
RoundAxis TimeAxis(const SeriesBounds& ranges, int columns) {
  for (int steps = 10;; --steps) {
    RoundAxis axis = MakeRoundAxis(ranges.minTime, ranges.maxTime, steps);
    std::size_t widest = 0;
    for (double tick : axis.ticks) widest = std::max(widest, axis.Label(tick).size());
    const double spacing =
        static_cast<double>(columns - 1) / static_cast<double>(axis.ticks.size() - 1);
    if (steps == 1 || spacing >= static_cast<double>(widest) + 2) return axis;
  }
}

std::string TitleLine(const ChartOptions& options) {
  std::string line = kHeightLabel;
  if (options.title.empty()) return line + '\n';
  const std::size_t labelEnd = line.size() + 3;
  const std::size_t room = kChartColumns - labelEnd;
  std::string title = ShownText(options.title, room, options.utf8);
  const std::size_t width = DisplayWidth(title, options.utf8);
  const std::size_t start = std::max(labelEnd, (kChartColumns - width) / 2);
  return line + std::string(start - line.size(), ' ') + title + '\n';
}

std::string TickLabelLine(const Plot& plot, const RoundAxis& time, int left) {
  std::string line(static_cast<std::size_t>(kChartColumns), ' ');
  for (double tick : time.ticks) {
    const std::string label = time.Label(tick);
    const int centre = left + plot.ColumnOf(tick);
    const int start = std::clamp(centre - static_cast<int>(label.size() - 1) / 2, 0,
                                 kChartColumns - static_cast<int>(label.size()));
    line.replace(static_cast<std::size_t>(start), label.size(), label);
  }
  while (line.ends_with(' ')) line.pop_back();
  return line + '\n';
}

std::string Legend(const std::vector<const Series*>& curves, const Series* recorded,
                   const ChartOptions& options) {
  const std::size_t entries = curves.size() + (recorded != nullptr ? 1 : 0);
  const std::size_t sample = curves.size() > 1 ? 4 : 3;  // glyphs, mark, blank
  const std::size_t room = kChartColumns / entries;
  const std::size_t nameWidth = room > sample + 2 + 4 ? room - sample - 2 : 4;
  LineWriter line(options);
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const int owner = static_cast<int>(i);
    line.Text(Glyph(kLowerHalf, options.utf8) + Glyph(kUpperHalf, options.utf8), owner);
    if (curves.size() > 1) line.Text(std::string(1, CurveMark(i)), owner);
    line.Text(" ");
    line.Text(ShownText(curves[i]->name, nameWidth, options.utf8));
    line.Text("  ");
  }
  if (recorded != nullptr) {
    line.Text("o", kRecordedOwner);
    line.Text(" ");
    line.Text(ShownText(recorded->name, nameWidth, options.utf8));
  }
  return line.Finish();
}

}  // namespace

char CurveMark(std::size_t index) {
  static constexpr const char* kMarks = "*#+x%@&=";
  return kMarks[index % 8];
}

std::string RenderChart(const std::vector<const Series*>& curves, const Series* recorded,
                        const ChartOptions& options) {
  const SeriesBounds ranges = BoundsOf(curves, recorded);
  const RoundAxis height = MakeRoundAxis(ranges.minHeight, ranges.maxHeight, kMaxHeightSteps);
  std::size_t labelWidth = 0;
  for (double tick : height.ticks) labelWidth = std::max(labelWidth, height.Label(tick).size());
  const int left = static_cast<int>(labelWidth) + 2;  // labels, a blank, the axis
  const int columns = kChartColumns - left;
  const RoundAxis time = TimeAxis(ranges, columns);

  Plot plot(columns, time, height);
  for (std::size_t i = 0; i < curves.size(); ++i) {
    plot.DrawCurve(*curves[i], static_cast<int>(i), curves.size() > 1);
  }
  if (recorded != nullptr) plot.DrawPoints(*recorded);
  plot.DrawMarks();

  std::vector<std::string> rowLabels(kPlotRows);
  for (double tick : height.ticks) {
    rowLabels[static_cast<std::size_t>(Plot::RowOf(plot.LevelOf(tick)))] = height.Label(tick);
  }
  std::string chart = TitleLine(options);
  LineWriter line(options);
  for (int row = 0; row < kPlotRows; ++row) {
    const std::string& label = rowLabels[static_cast<std::size_t>(row)];
    line.Text(PadLeft(label, labelWidth, false) + " " +
              Glyph(label.empty() ? kVertical : kTickLeft, options.utf8));
    for (int column = 0; column < columns; ++column) {
      const Cell& cell = plot.at(row, column);
      line.Text(CellText(cell, options.utf8), cell.owner);
    }
    chart += line.Finish();
  }
  std::string axis = std::string(labelWidth + 1, ' ');
  axis += Glyph(kCorner, options.utf8);
  std::vector<bool> tickAt(static_cast<std::size_t>(columns));
  for (double tick : time.ticks) tickAt[static_cast<std::size_t>(plot.ColumnOf(tick))] = true;
  for (int column = 0; column < columns; ++column) {
    axis += Glyph(tickAt[static_cast<std::size_t>(column)] ? kTickDown : kHorizontal, options.utf8);
  }
  chart += axis + '\n';
  chart += TickLabelLine(plot, time, left);
  chart += PadLeft(kTimeLabel, kChartColumns, false) + '\n';
  chart += Legend(curves, recorded, options);
  return chart;
}

}  // namespace vardel::compare
