#include "console/reply_view.h"

#include <algorithm>

namespace vardel {

ReplyView::ReplyView(Screen& screen)
    : screen_(screen),
      startPending_(screen.pending()),
      originRow_(startPending_ ? screen.cursorRow() + 1 : screen.cursorRow()),
      originColumn_(startPending_ ? 1 : screen.cursorColumn()) {}

void ReplyView::Draw(const std::string& text, std::size_t cursor) {
  // Painting starts where the first character goes: after a pending cursor,
  // the first character itself moves the screen on to the next row.
  if (startPending_) {
    screen_.PlaceCursorPastRowEnd(originRow_ - 1);
  } else {
    screen_.MoveCursor(originRow_, originColumn_);
  }
  std::uint64_t scrolls = screen_.scrollCount();
  screen_.Write(text);
  if (painted_ > text.size()) screen_.Write(std::string(painted_ - text.size(), ' '));
  painted_ = std::max(painted_, text.size());
  originRow_ -= static_cast<int>(screen_.scrollCount() - scrolls);
  PlaceCursor(cursor, text.size());
}

void ReplyView::PlaceCursor(std::size_t index, std::size_t length) {
  std::size_t linear = static_cast<std::size_t>(originColumn_ - 1) + index;
  int row = originRow_ + static_cast<int>(linear / Screen::kColumns);
  int column = static_cast<int>(linear % Screen::kColumns) + 1;
  bool afterRowEnd = linear % Screen::kColumns == 0 && (index > 0 || startPending_);
  if (index == length && afterRowEnd) {
    screen_.PlaceCursorPastRowEnd(row - 1);
  } else {
    screen_.MoveCursor(row, column);
  }
}

}  // namespace vardel
