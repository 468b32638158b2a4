/*
 * Measures, cleans and pads text for output in columns, counting one column per UTF-8 character,
 * or per byte when `utf8` is false.
 */
#include "compare/display_text.h"

#include "textio/utf8.h"

namespace vardel::compare {

using utf8::IsContinuation;

std::size_t DisplayWidth(std::string_view text, bool utf8) {
  if (!utf8) return text.size();
  std::size_t width = 0;
  for (char byte : text) width += IsContinuation(byte) ? 0 : 1;
  return width;
}

std::string ShownText(std::string_view text, std::size_t width, bool utf8) {
  std::string shown;
  for (char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    shown += code < 32 || code == 127 ? '?' : byte;
  }
  if (DisplayWidth(shown, utf8) <= width) return shown;
  // The dots take three columns: at width 10 the last 7 characters stay, and at 3 or less none do.
  const std::size_t keep = width > 3 ? width - 3 : 0;
  std::size_t start = shown.size();
  for (std::size_t kept = 0; start > 0 && kept < keep;) {
    --start;
    // Only a byte that starts a character counts, so the cut never falls inside one.
    if (!utf8 || !IsContinuation(shown[start])) ++kept;
  }
  return "..." + shown.substr(start);
}

std::string PadRight(std::string_view text, std::size_t width, bool utf8) {
  const std::size_t used = DisplayWidth(text, utf8);
  // The sizes are unsigned, so without the test a text wider than the column would wrap to a huge
  // count.
  return std::string(text) + std::string(used < width ? width - used : 0, ' ');
}

std::string PadLeft(std::string_view text, std::size_t width, bool utf8) {
  const std::size_t used = DisplayWidth(text, utf8);
  return std::string(used < width ? width - used : 0, ' ') + std::string(text);
}

}  // namespace vardel::compare
