#pragma once

#include <string>
#include <string_view>

namespace vardel {

/// The control codes the program gives a meaning, in files, on the printer
/// and at the keyboard.
namespace ascii {
inline constexpr char kCtrlC = 3;  // the break key
inline constexpr char kBell = 7;
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kLineFeed = 10;
inline constexpr char kFormFeed = 12;
inline constexpr char kCarriageReturn = 13;  // also the Enter key
inline constexpr char kEndOfData = 26;       // ends the data of a file that is read
inline constexpr char kEscape = 27;
inline constexpr char kBlank = ' ';
/// The end of every line the program writes to a file.
inline constexpr std::string_view kLineEnd = "\r\n";
}  // namespace ascii

/// The letters a to z upper-cased; every other character as it is.
inline char UpperCaseLetter(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

/// Whether the two texts are the same but for the case of the letters a to z.
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperCaseLetter(a[i]) != UpperCaseLetter(b[i])) return false;
  }
  return true;
}

/// UpperCaseLetter on every character of `text`.
inline std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) ch = UpperCaseLetter(ch);
  return upper;
}

/// `text` without the blanks at its start and its end (tabs stay).
inline std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(ascii::kBlank);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(ascii::kBlank) - first + 1);
}

}  // namespace vardel
