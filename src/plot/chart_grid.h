#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plot/display_text.h"
#include "plot/figure.h"
#include "plot/round_ticks.h"

namespace vardel::plot::chart {

/// Code page 437 bytes of the chart's glyphs.
inline constexpr char kUpperHalf = '\xDF';
inline constexpr char kLowerHalf = '\xDC';
inline constexpr char kFullBlock = '\xDB';
inline constexpr char kLightShade = '\xB0';
inline constexpr char kMiddleDot = '\xFA';
inline constexpr char kVertical = '\xB3';
inline constexpr char kTickLeft = '\xB4';
inline constexpr char kCorner = '\xC0';
inline constexpr char kHorizontal = '\xC4';
inline constexpr char kTickDown = '\xC2';

/// A glyph of the code page as the terminal shows it: in UTF-8, or as the
/// ASCII character that stands for it.
std::string Glyph(char byte, Charset charset);

/// The owner of a cell that no series drew (below kNeutralSlot).
inline constexpr int kNoOwner = -2;

/// What a cell of a plot area shows.
enum class Content {
  kEmpty,
  kHalves,         // the upper and/or lower half of a line
  kLineMark,       // a line's mark in place of its halves
  kPoint,          // a point, "o"
  kBar,            // a piece of an error bar
  kShade,          // inside a band
  kMarkerLine,     // a marker's dotted line
  kThresholdLine,  // a threshold's dotted line
  kLabel,          // a letter of a marker's or a threshold's label
};

struct Cell {
  Content content = Content::kEmpty;
  bool upper = false;
  bool lower = false;
  char letter = 0;         // of a line mark or a label
  int owner = kNoOwner;    // the style slot that drew it
  char32_t character = 0;  // of a label: the character `letter` stands for in ASCII

  static Cell Halves(int owner) { return {.content = Content::kHalves, .owner = owner}; }
  static Cell Of(Content content, char letter, int owner) {
    return {.content = content, .letter = letter, .owner = owner};
  }
  /// A guide or its label gives way to anything a series draws.
  bool Background() const {
    return content == Content::kEmpty || content == Content::kMarkerLine ||
           content == Content::kThresholdLine || content == Content::kLabel;
  }
};

/// The characters of a label as the chart draws them, a cell each: "?" for
/// a control character, a byte of no character, and (in ASCII) any beyond.
std::u32string LabelCharacters(std::string_view text, Charset charset);

/// The text of a cell on the terminal.
std::string CellText(const Cell& cell, Charset charset);

/// The column of a value on an axis drawn over `columns` columns.
int TickColumn(const RoundAxis& axis, double value, int columns);

/// The plot area of one panel: `rows` rows of two levels each. Series are
/// drawn in the order bands, lines, points, then the lines' marks, markers
/// and thresholds; what lies outside the axes is not drawn.
class Grid final {
 public:
  Grid(int rows, int columns, RoundAxis x, RoundAxis y, Charset charset);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  const RoundAxis& y() const { return y_; }
  const Cell& at(int row, int column) const;
  int ColumnOf(double x) const { return TickColumn(x_, x, columns_); }
  int LevelOf(double y) const;
  int RowOf(int level) const { return rows_ - 1 - level / 2; }

  /// A line of half blocks without a gap; its slot's mark goes along it
  /// (by DrawMarks) when `marked`.
  void DrawLine(const Series& line, bool marked);
  void DrawPoints(const Series& points);
  /// An error bar's cross, "-" and "|" about a "+", over what is drawn.
  void DrawErrorBar(const Series& bar);
  /// The light shade between the band's edges, behind the other series.
  void DrawBand(const Series& band);
  /// Marks go on last, each on its line's own level; a point keeps its cell.
  void DrawMarks();
  /// A marker's dotted line.
  void DrawMarker(const Marker& marker);
  /// The markers' labels, `texts` in their order, each at the top right of
  /// its line (left of it at the right edge), on the first row where it runs
  /// into no label before it. With `all`, none unless every label finds a
  /// row (false then); else those that find one.
  bool LabelMarkers(const std::vector<Marker>& markers, const std::vector<std::string>& texts,
                    bool all);
  void DrawThreshold(const Threshold& threshold);

 private:
  Cell& at(int row, int column);
  int levels() const { return 2 * rows_; }
  double XOf(int column) const;
  bool Shows(double x, double y) const;
  void Light(int owner, int column, int from, int to);
  void Label(int row, int column, const std::u32string& text);
  std::optional<int> FreeLabelRow(int start, int width) const;

  struct Marks {
    int owner;
    std::vector<std::optional<int>> levels;
  };
  int rows_;
  int columns_;
  RoundAxis x_;
  RoundAxis y_;
  Charset charset_;
  std::vector<Cell> cells_;
  std::vector<Marks> marks_;
  std::vector<std::vector<std::pair<int, int>>> markerLabels_;  // by row: columns from, to
};

}  // namespace vardel::plot::chart
