#include "textio/visible_text.h"

#include "textio/utf8.h"

namespace vardel {
namespace {

void AppendEscaped(std::string_view bytes, std::string& out) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    out += "\\x";
    out += kDigits[code >> 4];
    out += kDigits[code & 0xF];
  }
}

bool IsControl(char32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

}  // namespace

std::string VisibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const utf8::Decoded decoded = utf8::DecodeFirst(text);
    const std::string_view bytes = text.substr(0, decoded.length);
    if (decoded.form != utf8::Form::kScalar || IsControl(decoded.codePoint)) {
      AppendEscaped(bytes, out);
    } else if (bytes == "\\") {
      out += "\\\\";
    } else {
      out += bytes;
    }
    text.remove_prefix(decoded.length);
  }
  return out;
}

std::string TextStart(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return std::string(text);
  std::size_t cut = bytes;
  while (cut > 0 && utf8::IsContinuation(text[cut])) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

}  // namespace vardel
