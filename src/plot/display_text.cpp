#include "plot/display_text.h"

#include "textio/utf8.h"
#include "textio/visible_text.h"

namespace vardel::plot {

using utf8::IsContinuation;

std::size_t DisplayWidth(std::string_view text, Charset charset) {
  if (charset == Charset::kAscii) return text.size();
  std::size_t width = 0;
  for (char byte : text) width += IsContinuation(byte) ? 0 : 1;
  return width;
}

namespace {

// Visible text with every byte beyond ASCII written as \xHH too, for a
// terminal that shows bytes.
std::string AsciiOnly(const std::string& visible) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string ascii;
  for (char byte : visible) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x80) {
      ascii += byte;
      continue;
    }
    ascii += "\\x";
    ascii += kDigits[code >> 4];
    ascii += kDigits[code & 0xF];
  }
  return ascii;
}

}  // namespace

std::string ShownText(std::string_view text, std::size_t width, Charset charset) {
  std::string shown = VisibleText(text);
  if (charset == Charset::kAscii) shown = AsciiOnly(shown);
  if (DisplayWidth(shown, charset) <= width) return shown;
  const std::size_t keep = width > 3 ? width - 3 : 0;
  std::size_t start = shown.size();
  for (std::size_t kept = 0; start > 0 && kept < keep;) {
    --start;
    if (charset == Charset::kAscii || !IsContinuation(shown[start])) ++kept;
  }
  return "..." + shown.substr(start);
}

std::string PadRight(std::string_view text, std::size_t width, Charset charset) {
  const std::size_t used = DisplayWidth(text, charset);
  return std::string(text) + std::string(used < width ? width - used : 0, ' ');
}

std::string PadLeft(std::string_view text, std::size_t width, Charset charset) {
  const std::size_t used = DisplayWidth(text, charset);
  return std::string(used < width ? width - used : 0, ' ') + std::string(text);
}

}  // namespace vardel::plot
