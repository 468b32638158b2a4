#include "plot/chart_grid.h"

#include <algorithm>
#include <cmath>

#include "plot/chart.h"
#include "plot/interpolation.h"
#include "textio/code_page.h"
#include "textio/utf8.h"

namespace vardel::plot::chart {
namespace {

constexpr int kMarkSpacing = 16;  // columns between two marks of a line

}  // namespace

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

std::string CellText(const Cell& cell, Charset charset) {
  switch (cell.content) {
    case Content::kHalves:
      if (cell.upper && cell.lower) return Glyph(kFullBlock, charset);
      if (cell.upper) return Glyph(kUpperHalf, charset);
      if (cell.lower) return Glyph(kLowerHalf, charset);
      return " ";
    case Content::kLabel:
      if (charset == Charset::kUtf8 && cell.character >= 0x80) {
        std::string text;
        utf8::Append(cell.character, text);
        return text;
      }
      return std::string(1, cell.letter);
    case Content::kLineMark:
    case Content::kPoint:
    case Content::kBar:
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

// The column of a value on an axis drawn over `columns` columns.
int TickColumn(const RoundAxis& axis, double value, int columns) {
  return std::clamp(static_cast<int>(std::lround(axis.Fraction(value) * (columns - 1))), 0,
                    columns - 1);
}

Grid::Grid(int rows, int columns, RoundAxis x, RoundAxis y, Charset charset)
    : rows_(rows),
      columns_(columns),
      x_(std::move(x)),
      y_(std::move(y)),
      charset_(charset),
      cells_(static_cast<std::size_t>(rows * columns)) {}

Cell& Grid::at(int row, int column) {
  return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(column)];
}
const Cell& Grid::at(int row, int column) const {
  return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(column)];
}

double Grid::XOf(int column) const { return x_.low + (x_.high - x_.low) * column / (columns_ - 1); }

int Grid::LevelOf(double y) const {
  return std::clamp(static_cast<int>(std::lround(y_.Fraction(y) * (levels() - 1))), 0,
                    levels() - 1);
}
// Whether a point lies on the axes: inside the x range, and above 0 on a log axis.
bool Grid::Shows(double x, double y) const {
  return x >= x_.low && x <= x_.high && (!y_.logarithmic || y > 0);
}

// Levels `from` to `to` of a column, lit for slot `owner`; a later line
// takes a cell from an earlier one.
void Grid::Light(int owner, int column, int from, int to) {
  for (int level = std::min(from, to); level <= std::max(from, to); ++level) {
    Cell& cell = at(RowOf(level), column);
    if (cell.content != Content::kHalves || cell.owner != owner) cell = Cell::Halves(owner);
    (level % 2 == 1 ? cell.upper : cell.lower) = true;
  }
}

void Grid::DrawLine(const Series& line, bool marked) {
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

void Grid::DrawPoints(const Series& points) {
  for (std::size_t i = 0; i < points.x.size(); ++i) {
    if (!Shows(points.x[i], points.y[i])) continue;
    at(RowOf(LevelOf(points.y[i])), ColumnOf(points.x[i])) =
        Cell::Of(Content::kPoint, 'o', points.slot);
  }
}

void Grid::DrawErrorBar(const Series& bar) {
  if (bar.x.size() != 3 || bar.y.size() != 3 || !Shows(bar.x[1], bar.y[1])) return;
  const int row = RowOf(LevelOf(bar.y[1])), column = ColumnOf(bar.x[1]);
  for (int c = ColumnOf(bar.x[0]); c <= ColumnOf(bar.x[2]); ++c)
    at(row, c) = Cell::Of(Content::kBar, '-', bar.slot);
  for (int r = RowOf(LevelOf(bar.y[2])); r <= RowOf(LevelOf(bar.y[0])); ++r)
    at(r, column) = Cell::Of(Content::kBar, '|', bar.slot);
  at(row, column) = Cell::Of(Content::kBar, '+', bar.slot);
}

// Every cell between the band's edges, where its column lies inside it.
void Grid::DrawBand(const Series& band) {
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

void Grid::DrawMarker(const Marker& marker) {
  if (marker.x < x_.low || marker.x > x_.high) return;
  const int column = ColumnOf(marker.x);
  for (int row = 0; row < rows_; ++row) {
    if (at(row, column).content == Content::kEmpty)
      at(row, column) = Cell::Of(Content::kMarkerLine, 0, kNoOwner);
  }
}

bool Grid::LabelMarkers(const std::vector<Marker>& markers, const std::vector<std::string>& texts,
                        bool all) {
  struct Placed {
    int row, start;
    std::u32string text;
  };
  std::vector<Placed> placed;
  markerLabels_.clear();
  for (std::size_t i = 0; i < markers.size() && i < texts.size(); ++i) {
    if (markers[i].x < x_.low || markers[i].x > x_.high) continue;
    const int column = ColumnOf(markers[i].x);
    std::u32string text = LabelCharacters(texts[i], charset_);
    const int width = static_cast<int>(text.size());
    const int start = column + 1 + width <= columns_ ? column + 1 : std::max(0, column - width);
    const std::optional<int> row = FreeLabelRow(start, width);
    if (!row) {
      if (all) {
        markerLabels_.clear();
        return false;
      }
      continue;
    }
    if (*row >= static_cast<int>(markerLabels_.size())) markerLabels_.resize(*row + 1);
    markerLabels_[static_cast<std::size_t>(*row)].emplace_back(start, start + width);
    placed.push_back({*row, start, std::move(text)});
  }
  for (const Placed& label : placed) Label(label.row, label.start, label.text);
  return true;
}

// The first row from the top where a label over columns start to start +
// width keeps a blank from the labels there and lies inside the plot area;
// none when no row of the top third does.
std::optional<int> Grid::FreeLabelRow(int start, int width) const {
  if (start + width > columns_) return std::nullopt;
  const int most = std::max(1, rows_ / 3);
  for (int row = 0; row < most; ++row) {
    if (row >= static_cast<int>(markerLabels_.size())) return row;
    const auto& taken = markerLabels_[static_cast<std::size_t>(row)];
    const bool free = std::none_of(taken.begin(), taken.end(), [&](const auto& span) {
      return start <= span.second && start + width >= span.first;
    });
    if (free) return row;
  }
  return std::nullopt;
}

void Grid::DrawThreshold(const Threshold& threshold) {
  if (threshold.y < y_.low || threshold.y > y_.high || !Shows(x_.low, threshold.y)) return;
  const int row = RowOf(LevelOf(threshold.y));
  for (int column = 0; column < columns_; ++column) {
    if (at(row, column).content == Content::kEmpty)
      at(row, column) = Cell::Of(Content::kThresholdLine, 0, kNoOwner);
  }
  const std::u32string label = LabelCharacters(threshold.label, charset_);
  const int start = columns_ - static_cast<int>(label.size());
  if (row > 0) Label(row - 1, std::max(start, 0), label);
}

// Marks go on last, each on its line's own level, so that no later line
// hides them; a point keeps its cell.
void Grid::DrawMarks() {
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

std::u32string LabelCharacters(std::string_view text, Charset charset) {
  std::u32string characters;
  while (!text.empty()) {
    const utf8::Decoded decoded = utf8::DecodeFirst(text);
    text.remove_prefix(decoded.length);
    const char32_t code = decoded.codePoint;
    const bool shown = decoded.form == utf8::Form::kScalar && code >= 0x20 &&
                       !(code >= 0x7f && code < 0xa0) && (charset == Charset::kUtf8 || code < 0x80);
    characters += shown ? code : U'?';
  }
  return characters;
}

// A label's characters from `column` on, into cells that nothing else holds.
void Grid::Label(int row, int column, const std::u32string& text) {
  for (std::size_t i = 0; i < text.size() && column < columns_; ++i, ++column) {
    if (!at(row, column).Background()) return;
    Cell cell =
        Cell::Of(Content::kLabel, text[i] < 0x80 ? static_cast<char>(text[i]) : '?', kNoOwner);
    cell.character = text[i];
    at(row, column) = cell;
  }
}

}  // namespace vardel::plot::chart
