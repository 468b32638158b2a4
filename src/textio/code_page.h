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
/// becomes its byte, and a byte that starts no well-formed UTF-8 sequence
/// (a lone continuation byte, a cut or overlong sequence) is kept as it is
/// (single-byte input). None when the text holds a character that the code
/// page lacks, a surrogate's half among them: the text cannot be read.
std::optional<std::string> Utf8ToCp437(std::string_view text);

/// The first character of non-empty UTF-8 text in the single-byte form, as
/// Utf8ToCp437 takes it; none when the code page lacks it.
std::optional<char> FirstCharacterToCp437(std::string_view text);

/// The program's single-byte text as UTF-8: every byte becomes the character
/// that code page 437 shows for it, the control codes' symbols included.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace vardel
