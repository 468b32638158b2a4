#include "support/pane_styles.h"

#include <cstddef>
#include <string>

namespace vardel::testing {
namespace {

std::vector<int> SgrParameters(std::string_view text) {
  std::vector<int> parameters{0};
  for (char ch : text) {
    if (ch == ';' || ch == ':') {
      parameters.push_back(0);
    } else if (ch >= '0' && ch <= '9') {
      parameters.back() = parameters.back() * 10 + (ch - '0');
    }
  }
  return parameters;
}

// Colour codes 38 and 48 come as 38;5;n or 38;2;r;g;b; returns the index of
// the last parameter used.
std::size_t ExtendedColour(const std::vector<int>& p, std::size_t i, int& colour) {
  if (i + 2 < p.size() && p[i + 1] == 5) {
    colour = p[i + 2];
    return i + 2;
  }
  if (i + 4 < p.size() && p[i + 1] == 2) {
    colour = -2;  // a direct colour: not one of the palette's
    return i + 4;
  }
  return i;
}

void ApplySgr(const std::vector<int>& p, CellStyle& style) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int code = p[i];
    if (code == 0)
      style = CellStyle{};
    else if (code == 1)
      style.bold = true;
    else if (code == 5)
      style.blink = true;
    else if (code == 7)
      style.reverse = true;
    else if (code == 22)
      style.bold = false;
    else if (code == 25)
      style.blink = false;
    else if (code == 27)
      style.reverse = false;
    else if (code >= 30 && code <= 37)
      style.foreground = code - 30;
    else if (code == 38)
      i = ExtendedColour(p, i, style.foreground);
    else if (code == 39)
      style.foreground = -1;
    else if (code >= 40 && code <= 47)
      style.background = code - 40;
    else if (code == 48)
      i = ExtendedColour(p, i, style.background);
    else if (code == 49)
      style.background = -1;
    else if (code >= 90 && code <= 97)
      style.foreground = code - 90 + 8;
    else if (code >= 100 && code <= 107)
      style.background = code - 100 + 8;
  }
}

// Skips an escape sequence starting at `i` (the ESC); applies it when it sets
// attributes. Returns the index just past it.
std::size_t TakeEscape(std::string_view text, std::size_t i, CellStyle& style) {
  if (i + 1 >= text.size() || text[i + 1] != '[') return i + 2;
  std::size_t end = i + 2;
  while (end < text.size() && !(text[end] >= 0x40 && text[end] <= 0x7E)) ++end;
  if (end < text.size() && text[end] == 'm')
    ApplySgr(SgrParameters(text.substr(i + 2, end - i - 2)), style);
  return end + 1;
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::vector<std::vector<CellStyle>> ParsePaneStyles(std::string_view capture, int columns) {
  std::vector<std::vector<CellStyle>> rows;
  std::vector<CellStyle> row;
  CellStyle style;
  auto endRow = [&] {
    row.resize(static_cast<std::size_t>(columns), CellStyle{});
    rows.push_back(row);
    row.clear();
  };
  for (std::size_t i = 0; i < capture.size();) {
    const unsigned char ch = static_cast<unsigned char>(capture[i]);
    if (ch == 0x1B) {
      i = TakeEscape(capture, i, style);
    } else if (ch == '\n') {
      endRow();
      ++i;
    } else {
      row.push_back(style);
      i += Utf8Length(ch);
    }
  }
  if (!row.empty()) endRow();
  return rows;
}

}  // namespace vardel::testing
