#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/reply_editor.h"

namespace vardel {

/// An input line too long to keep, taken in piece by piece: each key of it
/// acts at once on an editor, as the console's editor would take it, so that
/// only the reply the line leaves is kept, with the line's first bytes for a
/// key wait. Memory stays bounded however long the line is.
class FoldedLine final {
 public:
  /// Takes the next bytes of the line (UTF-8), which end where a character ends.
  void Add(std::string_view bytes);

  /// Keys that leave a fresh editor with the reply this line leaves, Ctrl+C
  /// last when one was pressed before Enter; none when the line holds a
  /// character that the code page lacks.
  std::optional<std::string> ReplyKeys() const;

  /// The line's first bytes: enough for its first character.
  const std::string& start() const { return start_; }

 private:
  static constexpr std::size_t kStartLength = 4;  // the longest UTF-8 sequence

  std::string start_;
  ReplyEditor editor_;
  bool entered_ = false;     // Enter has ended the reply; the rest is only checked
  bool broken_ = false;      // Ctrl+C before Enter
  bool unreadable_ = false;  // a character the code page lacks
};

/// The last place in UTF-8 text, before its last byte, where it may be cut so
/// that both parts decode as the whole does; 0 when there is none. In a text
/// of four bytes or more there is one among the last four.
std::size_t LastCharacterBoundary(std::string_view text);

}  // namespace vardel
