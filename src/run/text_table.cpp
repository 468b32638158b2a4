#include "run/text_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace vardel::run {
namespace {

constexpr std::size_t kWidth = 80;
constexpr std::size_t kGap = 2;
constexpr int kSignificant = 4;
constexpr int kMostDecimals = 10;

std::size_t WidthOf(const TextColumn& column) {
  std::size_t width = column.header.size();
  for (const std::string& cell : column.cells) width = std::max(width, cell.size());
  return width;
}

enum class Align : std::uint8_t { kLeft, kRight };

std::string Padded(const std::string& text, std::size_t width, Align align) {
  const std::string blanks(width > text.size() ? width - text.size() : 0, ' ');
  return align == Align::kLeft ? text + blanks : blanks + text;
}

std::string Trimmed(std::string line) {
  while (line.ends_with(' ')) line.pop_back();
  return line + '\n';
}

// The lines of one block: the names, then columns `from` to `to`.
std::string Block(const std::string& nameHeader, const std::vector<std::string>& names,
                  const std::vector<TextColumn>& columns, std::size_t from, std::size_t to,
                  std::size_t nameWidth) {
  std::string header = Padded(nameHeader, nameWidth, Align::kLeft);
  for (std::size_t c = from; c < to; ++c) {
    header +=
        std::string(kGap, ' ') + Padded(columns[c].header, WidthOf(columns[c]), Align::kRight);
  }
  std::string text = Trimmed(header);
  for (std::size_t row = 0; row < names.size(); ++row) {
    std::string line = Padded(names[row], nameWidth, Align::kLeft);
    for (std::size_t c = from; c < to; ++c) {
      const std::string& cell = row < columns[c].cells.size() ? columns[c].cells[row] : "";
      line += std::string(kGap, ' ') + Padded(cell, WidthOf(columns[c]), Align::kRight);
    }
    text += Trimmed(line);
  }
  return text;
}

}  // namespace

std::string TextTable(const std::string& nameHeader, const std::vector<std::string>& names,
                      const std::vector<TextColumn>& columns) {
  std::size_t nameWidth = nameHeader.size();
  for (const std::string& name : names) nameWidth = std::max(nameWidth, name.size());
  std::string text;
  std::size_t from = 0;
  while (from < columns.size()) {
    std::size_t used = nameWidth;
    std::size_t to = from;
    while (to < columns.size()) {
      // The whole group, or nothing of it.
      std::size_t end = to, width = 0;
      while (end < columns.size() && columns[end].group == columns[to].group) {
        width += kGap + WidthOf(columns[end]);
        ++end;
      }
      if (to > from && used + width > kWidth) break;
      used += width;
      to = end;
    }
    if (!text.empty()) text += '\n';
    text += Block(nameHeader, names, columns, from, to, nameWidth);
    from = to;
  }
  return text;
}

std::string Wrapped(const std::string& text, std::size_t indent) {
  // The first line keeps the paragraph's own leading blanks.
  std::size_t from = text.find_first_not_of(' ');
  if (from == std::string::npos) return "\n";
  std::string wrapped, line(from, ' ');
  bool first = true;
  while (from < text.size()) {
    std::size_t end = text.find(' ', from);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(from, end - from);
    from = end + 1;
    if (word.empty()) continue;
    if (!first && line.size() + 1 + word.size() > kWidth) {
      wrapped += line + '\n';
      line = std::string(indent, ' ');
    } else if (!first) {
      line += ' ';
    }
    line += word;
    first = false;
  }
  return wrapped + line + '\n';
}

std::string TableNumber(double value) {
  if (!std::isfinite(value)) return "n/a";
  if (value == 0) return "0";
  const int magnitude = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
  const int decimals = std::clamp(kSignificant - 1 - magnitude, 0, kMostDecimals);
  char text[64];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  std::string shown(text, result.ptr);
  if (shown.starts_with('-') && shown.find_first_not_of("-0.") == std::string::npos) {
    shown.erase(0, 1);
  }
  return shown;
}

}  // namespace vardel::run
