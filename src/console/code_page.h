#pragma once

#include <cstdint>
#include <optional>

namespace vardel {

/// The glyph that the PC code page 437 shows for a byte, as a Unicode code
/// point. Every byte has one: the control codes below 32 and 127 show their
/// symbols (smileys, arrows, the house); byte 0 shows a blank.
char32_t Cp437ToUnicode(std::uint8_t byte);

/// The byte of code page 437 above 127 that shows the character, if any.
/// Characters below 128 are not looked up here: they are their own bytes.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

}  // namespace vardel
