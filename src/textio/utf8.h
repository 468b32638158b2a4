#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vardel::utf8 {

/// What the bytes at the start of a text are.
enum class Form {
  kScalar,     // a well-formed sequence of a Unicode scalar value
  kSurrogate,  // three bytes of a surrogate's half (U+D800 to U+DFFF), which
               // some encoders write for a character beyond U+FFFF
  kIllFormed,  // a lone continuation byte, a cut or overlong sequence, a lead
               // byte that starts none, or a value beyond U+10FFFF
};

struct Decoded {
  Form form = Form::kIllFormed;
  char32_t codePoint = 0;  // for kScalar and kSurrogate
  std::size_t length = 1;  // bytes taken: the sequence's, or 1 for kIllFormed
};

/// The first character of non-empty text, by the well-formedness rules of
/// Unicode (no overlong forms, nothing beyond U+10FFFF).
Decoded DecodeFirst(std::string_view text);

/// The number of bytes that a sequence starting with `lead` announces (1 for
/// an ASCII byte and for a byte that announces none), whatever follows it.
std::size_t AnnouncedLength(unsigned char lead);

/// Whether the text is well-formed UTF-8 made of scalar values only.
bool IsValid(std::string_view text);

/// Appends the UTF-8 form of a scalar value.
void Append(char32_t codePoint, std::string& out);

/// Whether the byte continues a sequence (10xxxxxx).
constexpr bool IsContinuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace vardel::utf8
