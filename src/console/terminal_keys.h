#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/key.h"

namespace vardel {

/// A key as the program sees it: a character or an extended key's scan code.
struct KeyCode {
  bool extended = false;
  std::uint8_t code = 0;
  KeyText Text() const {
    return extended ? ExtendedKey(code) : CharacterKey(static_cast<char>(code));
  }
};

/// A key that terminals send as an escape sequence: the terminfo capability
/// that names it, the sequences to recognise as well (for terminal
/// descriptions that lack the capability), and the key it gives.
struct TerminalKey {
  std::string_view capability;
  std::array<std::string_view, 3> fallbacks;
  KeyCode key;
};

/// The one table of the keys decoded from terminal escape sequences.
std::span<const TerminalKey> TerminalKeys();

/// The key for a character typed on the terminal: ASCII as itself except
/// DEL (127), which is Backspace (8); other characters give their code page
/// 437 byte, or nothing when the code page lacks them.
std::optional<KeyCode> KeyForCharacter(char32_t ch);

/// The first key of the bytes a terminal sent, for reading keys without
/// terminfo: an escape sequence of the table above, a lone Esc, or one UTF-8
/// character. `key` is empty for a sequence the table lacks and for a
/// character the code page lacks; `length` counts the bytes taken (at least
/// one of a text that is not empty).
struct SentKey {
  KeyText key;
  std::size_t length = 0;
};
SentKey TakeSentKey(std::string_view bytes);

}  // namespace vardel
