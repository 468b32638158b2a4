#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vardel {

/// The glyph that the PC code page 437 shows for a byte, as a Unicode code
/// point. Every byte has one: the control codes below 32 and 127 show their
/// symbols (smileys, arrows, the house); byte 0 shows a blank.
char32_t Cp437ToUnicode(std::uint8_t byte);

/// The byte of code page 437 above 127 that shows the character, if any.
/// Characters below 128 are not looked up here: they are their own bytes.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

/// UTF-8 text in the program's single-byte form: a character of code page 437
/// becomes its byte, one that the code page lacks is dropped, and a byte that
/// is no part of a UTF-8 character is kept as it is (single-byte input).
std::string Utf8ToCp437(std::string_view text);

/// The program's single-byte text as UTF-8: bytes above 127 become the
/// characters that code page 437 shows for them.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace vardel
