#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vardel {

/// Colour numbers of the PC text palette: foreground 0..15, plus 16 for blinking;
/// background 0..7.
struct Colours {
  int foreground = 7;
  int background = 0;
  friend bool operator==(const Colours&, const Colours&) = default;
};

inline constexpr Colours kNormalColours{7, 0};
inline constexpr Colours kReverseColours{0, 7};
inline constexpr Colours kBlinkingColours{31, 0};

/// One character cell: a single-byte character and its colours.
struct Cell {
  char ch = ' ';
  Colours colours;
  friend bool operator==(const Cell&, const Cell&) = default;
};

/// The 80 x 25 text screen: the truth of what the program shows. Rows 1..24
/// form the text region that scrolls; row 25 is reached only by placing the
/// cursor there. Rows and columns count from 1.
class Screen final {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kTextRows = 24;

  Screen();

  /// Blanks all 25 rows in the current colours; cursor to (1, 1).
  void Clear();
  /// Places the cursor; nothing on the screen changes.
  void MoveCursor(int row, int column);
  /// Places the cursor pending past column 80 of `row`, where a line that
  /// fills the row leaves it (the reply editor puts it back after a redraw).
  void PlaceCursorPastRowEnd(int row);
  void SetColours(Colours colours) { colours_ = colours; }
  /// Writes one character at the cursor in the current colours and moves on.
  void Put(char ch);
  /// Writes each character of the text with Put.
  void Write(std::string_view text);
  /// Moves to column 1 of the next row, scrolling rows 1..24 on row 24.
  void LineEnd();

  Colours colours() const { return colours_; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  /// True after a character was written in column 80: the next character
  /// goes to column 1 of the next row.
  bool pending() const { return pending_; }
  const Cell& cell(int row, int column) const { return cells_[Index(row, column)]; }
  /// The characters of one row, all 80 of them.
  std::string RowText(int row) const;
  /// How often rows 1..24 have scrolled since the screen was made.
  std::uint64_t scrollCount() const { return scrolls_; }
  /// Grows by one with every change of a cell, the cursor or the colours.
  std::uint64_t version() const { return version_; }

 private:
  static int Index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
  void ScrollTextRegion();

  std::array<Cell, kRows * kColumns> cells_;
  Colours colours_ = kNormalColours;
  int row_ = 1;
  int column_ = 1;
  bool pending_ = false;
  std::uint64_t scrolls_ = 0;
  std::uint64_t version_ = 0;
};

}  // namespace vardel
