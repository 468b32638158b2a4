#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardel::import {

/// The blanks delimiter: fields separated by runs of blanks and tabs.
inline constexpr char kBlanks = ' ';

/// One field of a line: its text without the quotation marks around it and
/// without the blanks around those.
struct Field {
  std::string_view text;
  std::size_t column = 0;  // where it starts in the line, from 1
};

/// Splits a line at `delimiter` (a character, or kBlanks). A field may be
/// quoted with '"', a doubled '"' standing for one inside it; `scratch`
/// holds such fields' text. Returns false, with `openQuote` at the column of
/// the mark, for a quotation left open at the end of the line.
bool SplitFields(std::string_view line, char delimiter, std::vector<Field>& fields,
                 std::deque<std::string>& scratch, std::size_t& openQuote);

/// The delimiter the first lines of a file use: the first of ';', tab and
/// ',' (not ',' with `decimalComma`) that stands outside quotes equally
/// often, and at least once, on each of the lines; else blanks when every
/// line holds several fields separated by them; else none.
std::optional<char> DetectDelimiter(const std::vector<std::string>& lines, bool decimalComma);

/// The delimiter an option names: ",", ";", "|", "tab" (or a tab), "blank"
/// (or a blank); none for another.
std::optional<char> ParseDelimiter(std::string_view text);

/// How a delimiter is named in messages: "','", "tab", "blanks".
std::string DelimiterName(char delimiter);

}  // namespace vardel::import
