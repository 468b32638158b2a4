#include "plot/chart.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "plot/figure_bounds.h"
#include "plot/interpolation.h"
#include "plot/round_ticks.h"
#include "textio/code_page.h"

namespace vardel::plot {
namespace {

constexpr int kMaxYSteps = 5;
constexpr int kMaxXSteps = 10;
constexpr int kMarkSpacing = 16;              // columns between two marks of a line
constexpr int kNoOwner = -2;                  // below kNeutralSlot: a cell no series drew
constexpr std::size_t kLegendNameWidth = 36;  // the most a name takes in the legend

// Code page 437 bytes of the chart's glyphs.
constexpr char kUpperHalf = '\xDF';
constexpr char kLowerHalf = '\xDC';
constexpr char kFullBlock = '\xDB';
constexpr char kLightShade = '\xB0';
constexpr char kMiddleDot = '\xFA';
constexpr char kVertical = '\xB3';
constexpr char kTickLeft = '\xB4';
constexpr char kCorner = '\xC0';
constexpr char kHorizontal = '\xC4';
constexpr char kTickDown = '\xC2';

// A glyph of the code page as the terminal shows it.
std::string Glyph(char byte, Charset charset) {
  if (charset == Charset::kUtf8) return Cp437ToUtf8(std::string(1, byte));
  switch (byte) {
    case kUpperHalf:
      return "'";
    case kLowerHalf:
      return ".";
    case kFullBlock:
      return ":";
    case kLightShade:
      return ",";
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

// What a cell of the plot area shows.
enum class Content {
  kEmpty,
  kHalves,         // the upper and/or lower half of a line
  kLineMark,       // a line's mark in place of its halves
  kPoint,          // a point, "o"
  kShade,          // inside a band
  kMarkerLine,     // a marker's dotted line
  kThresholdLine,  // a threshold's dotted line
  kLabel,          // a letter of a marker's or a threshold's label
};

struct Cell {
  Content content = Content::kEmpty;
  bool upper = false;
  bool lower = false;
  char letter = 0;  // of a line mark or a label
  int owner = kNoOwner;

  static Cell Halves(int owner) { return {Content::kHalves, false, false, 0, owner}; }
  static Cell Of(Content content, char letter, int owner) {
    return {content, false, false, letter, owner};
  }
  // A guide or its label gives way to anything a series draws.
  bool Background() const {
    return content == Content::kEmpty || content == Content::kMarkerLine ||
           content == Content::kThresholdLine || content == Content::kLabel;
  }
};

// The column of a value on an axis drawn over `columns` columns.
int TickColumn(const RoundAxis& axis, double tick, int columns) {
  return std::clamp(static_cast<int>(std::lround(axis.Fraction(tick) * (columns - 1))), 0,
                    columns - 1);
}

// The plot area of one panel: `rows` rows of two levels each.
class Grid {
 public:
  Grid(int rows, int columns, RoundAxis x, RoundAxis y)
      : rows_(rows),
        columns_(columns),
        x_(std::move(x)),
        y_(std::move(y)),
        cells_(static_cast<std::size_t>(rows * columns)) {}

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  const RoundAxis& y() const { return y_; }
  Cell& at(int row, int column) {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column)];
  }
  const Cell& at(int row, int column) const {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column)];
  }

  double XOf(int column) const { return x_.low + (x_.high - x_.low) * column / (columns_ - 1); }
  int ColumnOf(double x) const { return TickColumn(x_, x, columns_); }
  int LevelOf(double y) const {
    return std::clamp(static_cast<int>(std::lround(y_.Fraction(y) * (levels() - 1))), 0,
                      levels() - 1);
  }
  int RowOf(int level) const { return rows_ - 1 - level / 2; }
  // Whether a point lies on the axes: inside the x range, and above 0 on a log axis.
  bool Shows(double x, double y) const {
    return x >= x_.low && x <= x_.high && (!y_.logarithmic || y > 0);
  }

  // Levels `from` to `to` of a column, lit for slot `owner`; a later line
  // takes a cell from an earlier one.
  void Light(int owner, int column, int from, int to) {
    for (int level = std::min(from, to); level <= std::max(from, to); ++level) {
      Cell& cell = at(RowOf(level), column);
      if (cell.content != Content::kHalves || cell.owner != owner) cell = Cell::Halves(owner);
      (level % 2 == 1 ? cell.upper : cell.lower) = true;
    }
  }

  void DrawLine(const Series& line, bool marked) {
    std::vector<std::optional<int>> levels(static_cast<std::size_t>(columns_));
    bool any = false;
    for (int column = 0; column < columns_; ++column) {
      const std::optional<double> y = InterpolateAt(line.x, line.y, XOf(column));
      if (y && Shows(XOf(column), *y)) {
        levels[static_cast<std::size_t>(column)] = LevelOf(*y);
        any = true;
      }
    }
    if (!any && !line.y.empty()) {
      // A line narrower than a column still shows, at its highest point.
      const auto peak =
          static_cast<std::size_t>(std::max_element(line.y.begin(), line.y.end()) - line.y.begin());
      if (Shows(line.x[peak], line.y[peak]))
        levels[static_cast<std::size_t>(ColumnOf(line.x[peak]))] = LevelOf(line.y[peak]);
    }
    // Between two columns a step is split halfway, so that the line has no gap.
    for (int column = 0; column < columns_; ++column) {
      const auto& level = levels[static_cast<std::size_t>(column)];
      if (!level) continue;
      Light(line.slot, column, *level, *level);
      const auto following = static_cast<std::size_t>(column) + 1;
      if (following == levels.size() || !levels[following]) continue;
      const int next = *levels[following];
      const int middle = (*level + next) / 2;
      if (next > *level) {
        Light(line.slot, column, *level, middle);
        Light(line.slot, column + 1, middle + 1, next);
      } else if (next < *level) {
        Light(line.slot, column, middle + 1, *level);
        Light(line.slot, column + 1, next, middle);
      }
    }
    if (marked && line.slot >= 0) marks_.push_back({line.slot, levels});
  }

  void DrawPoints(const Series& points) {
    for (std::size_t i = 0; i < points.x.size(); ++i) {
      if (!Shows(points.x[i], points.y[i])) continue;
      at(RowOf(LevelOf(points.y[i])), ColumnOf(points.x[i])) =
          Cell::Of(Content::kPoint, 'o', points.slot);
    }
  }

  // Every cell between the band's edges, where its column lies inside it.
  void DrawBand(const Series& band) {
    for (int column = 0; column < columns_; ++column) {
      const std::optional<double> low = InterpolateAt(band.x, band.y, XOf(column));
      const std::optional<double> high = InterpolateAt(band.x, band.yHigh, XOf(column));
      if (!low || !high || !Shows(XOf(column), std::max(*low, *high))) continue;
      const int bottom =
          Shows(XOf(column), std::min(*low, *high)) ? LevelOf(std::min(*low, *high)) : 0;
      for (int level = bottom; level <= LevelOf(std::max(*low, *high)); ++level) {
        Cell& cell = at(RowOf(level), column);
        if (cell.Background()) cell = Cell::Of(Content::kShade, 0, band.slot);
      }
    }
  }

  void DrawMarker(const Marker& marker, bool labelled) {
    if (marker.x < x_.low || marker.x > x_.high) return;
    const int column = ColumnOf(marker.x);
    for (int row = 0; row < rows_; ++row) {
      if (at(row, column).content == Content::kEmpty)
        at(row, column) = Cell::Of(Content::kMarkerLine, 0, kNoOwner);
    }
    if (labelled) Label(0, column + 1, marker.label);
  }

  void DrawThreshold(const Threshold& threshold) {
    if (threshold.y < y_.low || threshold.y > y_.high || !Shows(x_.low, threshold.y)) return;
    const int row = RowOf(LevelOf(threshold.y));
    for (int column = 0; column < columns_; ++column) {
      if (at(row, column).content == Content::kEmpty)
        at(row, column) = Cell::Of(Content::kThresholdLine, 0, kNoOwner);
    }
    const int start = columns_ - static_cast<int>(threshold.label.size());
    if (row > 0) Label(row - 1, std::max(start, 0), threshold.label);
  }

  // Marks go on last, each on its line's own level, so that no later line
  // hides them; a point keeps its cell.
  void DrawMarks() {
    for (const auto& [owner, levels] : marks_) {
      const int first = (4 + 5 * owner) % kMarkSpacing;
      for (int column = first; column < columns_; column += kMarkSpacing) {
        const auto& level = levels[static_cast<std::size_t>(column)];
        if (!level) continue;
        Cell& cell = at(RowOf(*level), column);
        if (cell.content == Content::kPoint) continue;
        cell = Cell::Of(Content::kLineMark, CurveMark(static_cast<std::size_t>(owner)), owner);
      }
    }
  }

 private:
  int levels() const { return 2 * rows_; }

  // ASCII text from `column` on, into cells that nothing else holds.
  void Label(int row, int column, const std::string& text) {
    for (std::size_t i = 0; i < text.size() && column < columns_; ++i, ++column) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte < 32 || byte > 126 || !at(row, column).Background()) return;
      at(row, column) = Cell::Of(Content::kLabel, text[i], kNoOwner);
    }
  }

  struct Marks {
    int owner;
    std::vector<std::optional<int>> levels;
  };
  int rows_;
  int columns_;
  RoundAxis x_;
  RoundAxis y_;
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

std::string CellText(const Cell& cell, Charset charset) {
  switch (cell.content) {
    case Content::kHalves:
      if (cell.upper && cell.lower) return Glyph(kFullBlock, charset);
      if (cell.upper) return Glyph(kUpperHalf, charset);
      if (cell.lower) return Glyph(kLowerHalf, charset);
      return " ";
    case Content::kLineMark:
    case Content::kPoint:
    case Content::kLabel:
      return std::string(1, cell.letter);
    case Content::kShade:
      return Glyph(kLightShade, charset);
    case Content::kMarkerLine:
      return charset == Charset::kUtf8 ? Glyph(kMiddleDot, charset) : "|";
    case Content::kThresholdLine:
      return charset == Charset::kUtf8 ? Glyph(kMiddleDot, charset) : "-";
    case Content::kEmpty:
      break;
  }
  return " ";
}

// An x tick's label and the column of the line where it starts.
struct PlacedLabel {
  int start;
  std::string text;
};

// Each label centred under its tick and kept inside the chart's width; a
// label that would not stand a blank apart from the one before it is left
// out. The count of those left out is added to `missing`.
std::vector<PlacedLabel> PlaceLabels(const RoundAxis& x, int columns, int left, int& missing) {
  std::vector<PlacedLabel> placed;
  int free = 0;  // the first column that a label may take
  for (double tick : x.ticks) {
    std::string label = x.Label(tick);
    const int width = static_cast<int>(label.size());
    const int centre = left + TickColumn(x, tick, columns);
    const int start = std::clamp(centre - (width - 1) / 2, 0, kChartColumns - width);
    if (start < free) {
      ++missing;
      continue;
    }
    placed.push_back({start, std::move(label)});
    free = start + width + 1;
  }
  return placed;
}

// The most x ticks whose labels stand apart in `columns`, each under its tick.
RoundAxis XAxis(const Figure& figure, const Range& bounds, int columns, int left) {
  for (int steps = kMaxXSteps;; --steps) {
    RoundAxis axis = XAxisOf(figure, bounds, steps);
    std::size_t widest = 0;
    for (double tick : axis.ticks) widest = std::max(widest, axis.Label(tick).size());
    const double spacing =
        static_cast<double>(columns - 1) / static_cast<double>(axis.ticks.size() - 1);
    int missing = 0;
    PlaceLabels(axis, columns, left, missing);
    if (steps <= 2 || (spacing >= static_cast<double>(widest) + 2 && missing == 0)) return axis;
  }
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

std::string TickLabelLine(const RoundAxis& x, int columns, int left) {
  std::string line(static_cast<std::size_t>(kChartColumns), ' ');
  int missing = 0;
  for (const PlacedLabel& label : PlaceLabels(x, columns, left, missing)) {
    line.replace(static_cast<std::size_t>(label.start), label.text.size(), label.text);
  }
  while (line.ends_with(' ')) line.pop_back();
  return line + '\n';
}

// Whether the lines need their marks: lines of more than one slot.
bool LinesMarked(const Figure& figure) {
  std::vector<int> slots;
  for (const Panel& panel : figure.panels) {
    for (const Series& series : panel.series) {
      if (series.mark == Mark::kLine && series.slot >= 0) slots.push_back(series.slot);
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
      sample = Glyph(kLowerHalf, charset) + Glyph(kUpperHalf, charset);
      if (marked && series.slot >= 0) sample += CurveMark(static_cast<std::size_t>(series.slot));
      break;
    case Mark::kPoints:
      sample = "o";
      break;
    case Mark::kBand:
      sample = Glyph(kLightShade, charset) + Glyph(kLightShade, charset);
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
      if (!series.inLegend) continue;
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

// The rows of the figure's panels: the first kPlotRows, the others by weight.
int RowsOf(const Figure& figure, std::size_t panel) {
  if (panel == 0) return kPlotRows;
  const double first = figure.panels.front().weight;
  const double share = first > 0 ? figure.panels[panel].weight / first : 1;
  return std::max(2, static_cast<int>(std::lround(kPlotRows * share)));
}

Grid DrawPanel(const Figure& figure, std::size_t index, int columns, const RoundAxis& x,
               const Range& xRange) {
  const Panel& panel = figure.panels[index];
  const Range y = YBounds(panel, xRange);
  Grid grid(RowsOf(figure, index), columns, x, PanelAxis(panel, y, kMaxYSteps, 0));
  for (const Series& series : panel.series) {
    if (series.mark == Mark::kBand) grid.DrawBand(series);
  }
  const bool marked = LinesMarked(figure);
  for (const Series& series : panel.series) {
    if (series.mark == Mark::kLine) grid.DrawLine(series, marked);
  }
  for (const Series& series : panel.series) {
    if (series.mark == Mark::kPoints) grid.DrawPoints(series);
  }
  grid.DrawMarks();
  for (const Marker& marker : figure.markers) grid.DrawMarker(marker, index == 0);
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
              Glyph(label.empty() ? kVertical : kTickLeft, options.charset));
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
  for (std::size_t i = 0; i < figure.panels.size(); ++i) {
    if (i > 0) chart += figure.panels[i].yTitle.Text() + '\n';
    last.emplace(DrawPanel(figure, i, columns, x, xRange));
    chart += PanelRows(*last, labelWidth, options);
  }
  std::string axis = std::string(labelWidth + 1, ' ');
  axis += Glyph(kCorner, options.charset);
  std::vector<bool> tickAt(static_cast<std::size_t>(columns));
  for (double tick : x.ticks) tickAt[static_cast<std::size_t>(last->ColumnOf(tick))] = true;
  for (int column = 0; column < columns; ++column) {
    axis +=
        Glyph(tickAt[static_cast<std::size_t>(column)] ? kTickDown : kHorizontal, options.charset);
  }
  chart += axis + '\n';
  chart += TickLabelLine(x, columns, left);
  chart += PadLeft(figure.xTitle.Text(), kChartColumns, Charset::kAscii) + '\n';
  chart += Legend(figure, options);
  return chart;
}

}  // namespace vardel::plot
