#include "console/screen.h"

#include <algorithm>

namespace vardel {

Screen::Screen() { Clear(); }

void Screen::Clear() {
  cells_.fill(Cell{' ', colours_});
  row_ = 1;
  column_ = 1;
  pending_ = false;
  ++version_;
}

void Screen::MoveCursor(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
  pending_ = false;
  ++version_;
}

void Screen::PlaceCursorPastRowEnd(int row) {
  MoveCursor(row, kColumns);
  pending_ = true;
}

void Screen::Put(char ch) {
  if (pending_) {
    // The character that follows column 80 starts the next row.
    pending_ = false;
    LineEnd();
  }
  cells_[Index(row_, column_)] = Cell{ch, colours_};
  if (column_ == kColumns) {
    pending_ = true;
  } else {
    ++column_;
  }
  ++version_;
}

void Screen::Write(std::string_view text) {
  for (char ch : text) Put(ch);
}

void Screen::LineEnd() {
  // A pending cursor has already used up its row: the line end moves one row only.
  pending_ = false;
  column_ = 1;
  if (row_ == kTextRows) {
    ScrollTextRegion();
  } else if (row_ < kRows) {
    ++row_;
  }
  ++version_;
}

void Screen::ScrollTextRegion() {
  auto first = cells_.begin();
  auto textEnd = first + kTextRows * kColumns;
  std::move(first + kColumns, textEnd, first);
  std::fill(textEnd - kColumns, textEnd, Cell{' ', colours_});
  ++scrolls_;
}

std::string Screen::RowText(int row) const {
  std::string text(kColumns, ' ');
  for (int column = 1; column <= kColumns; ++column) text[column - 1] = cell(row, column).ch;
  return text;
}

}  // namespace vardel
