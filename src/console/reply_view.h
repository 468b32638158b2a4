#pragma once

#include <cstddef>
#include <string>

#include "console/screen.h"

namespace vardel {

/// Paints a reply being edited on the screen, from the cell where the prompt
/// left the cursor, continuing on the next row past column 80. It remembers
/// how much it has painted, so that a shorter reply blanks the rest, and
/// follows the rows up when painting scrolls the screen.
class ReplyView final {
 public:
  /// The reply starts at the screen's cursor as it stands now.
  explicit ReplyView(Screen& screen);

  /// Paints `text` and puts the cursor on character `cursor` of it.
  void Draw(const std::string& text, std::size_t cursor);
  /// Puts the screen's cursor on character `index` of a reply of `length`
  /// characters; right behind the last one, that may be the pending cursor
  /// after column 80.
  void PlaceCursor(std::size_t index, std::size_t length);

 private:
  Screen& screen_;
  bool startPending_;  // the prompt ended in column 80: the reply starts a row lower
  int originRow_;      // row of the first character; may stand below row 24 until it scrolls
  int originColumn_;
  std::size_t painted_ = 0;
};

}  // namespace vardel
