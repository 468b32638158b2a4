/*
 * Makes plain text lines for a terminal: the notice for one that is too small, and the text left
 * behind at the end. The two functions share no state; one fills its lines word by word through
 * BreakAtBlanks, the other trims the rows it reads from the Screen.
 */
#include "console/terminal_layout.h"

#include <string_view>

namespace vardel {
namespace {

// Needs a width of at least 1: at 0 the cutting loop would erase nothing and never end.
std::vector<std::string> BreakAtBlanks(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    // A word longer than the whole width is cut where the width ends.
    while (line.size() > width) {
      lines.push_back(line.substr(0, width));
      line.erase(0, width);
    }
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> TooSmallNotice(int columns, int rows) {
  const std::string text =
      "Vardel needs a terminal of at least 80 columns and 25 rows; this one has " +
      std::to_string(columns) + " x " + std::to_string(rows) + ". Enlarge it to go on.";
  return BreakAtBlanks(text, static_cast<std::size_t>(columns > 0 ? columns : 1));
}

std::vector<std::string> ScreenTextRows(const Screen& screen) {
  std::vector<std::string> rows;
  std::size_t used = 0;
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string text = screen.RowText(row);
    // On an all-blank row the search gives npos, and adding 1 wraps it to 0, so the whole row is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) used = static_cast<std::size_t>(row);
    rows.push_back(std::move(text));
  }
  // Blank rows above the last text stay, so the layout keeps its height.
  rows.resize(used);
  return rows;
}

}  // namespace vardel
