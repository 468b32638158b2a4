#include "import/csv_fields.h"

#include <array>
#include <deque>

namespace vardel::import {
namespace {

constexpr char kQuote = '"';

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// How often the delimiter stands outside quotes.
std::size_t CountOutsideQuotes(std::string_view line, char delimiter) {
  std::size_t count = 0;
  bool quoted = false;
  for (char ch : line) {
    if (ch == kQuote) quoted = !quoted;
    if (!quoted && ch == delimiter) ++count;
  }
  return count;
}

std::size_t BlankSeparatedFields(std::string_view line) {
  std::vector<Field> fields;
  std::deque<std::string> scratch;
  std::size_t openQuote = 0;
  if (!SplitFields(line, kBlanks, fields, scratch, openQuote)) return 0;
  return fields.size();
}

}  // namespace

bool SplitFields(std::string_view line, char delimiter, std::vector<Field>& fields,
                 std::deque<std::string>& scratch, std::size_t& openQuote) {
  fields.clear();
  scratch.clear();
  const bool blanks = delimiter == kBlanks;
  std::size_t at = 0;
  const std::size_t size = line.size();
  if (blanks) {
    while (at < size && IsBlank(line[at])) ++at;
    if (at == size) return true;
  }
  for (;;) {
    while (!blanks && at < size && IsBlank(line[at])) ++at;
    Field field{{}, at + 1};
    std::size_t end = at;
    if (at < size && line[at] == kQuote) {
      // A quoted field: up to the mark that is not doubled.
      std::size_t close = at + 1;
      bool doubled = false;
      for (;; ++close) {
        if (close >= size) {
          openQuote = at + 1;
          return false;
        }
        if (line[close] != kQuote) continue;
        if (close + 1 < size && line[close + 1] == kQuote) {
          doubled = true;
          ++close;
          continue;
        }
        break;
      }
      field.text = line.substr(at + 1, close - at - 1);
      if (doubled) {
        std::string text;
        for (std::size_t i = at + 1; i < close; ++i) {
          text += line[i];
          if (line[i] == kQuote) ++i;
        }
        scratch.push_back(std::move(text));
      }
      end = close + 1;
      while (end < size && (blanks ? !IsBlank(line[end]) : line[end] != delimiter)) ++end;
      if (doubled) field.text = scratch.back();
      // Text behind the closing mark makes the field what it was, marks and
      // all, so that it is refused as it stands: "3.1"2.
      std::string_view rest = line.substr(close + 1, end - close - 1);
      while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
      if (!rest.empty()) field.text = line.substr(at, close + 1 - at + rest.size());
    } else {
      while (end < size && (blanks ? !IsBlank(line[end]) : line[end] != delimiter)) ++end;
      std::string_view text = line.substr(at, end - at);
      while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
      field.text = text;
    }
    fields.push_back(field);
    if (end >= size) return true;
    at = end + 1;
    if (blanks) {
      while (at < size && IsBlank(line[at])) ++at;
      if (at == size) return true;
    }
  }
}

std::optional<char> DetectDelimiter(const std::vector<std::string>& lines, bool decimalComma) {
  if (lines.empty()) return std::nullopt;
  constexpr std::array kCandidates = {';', '\t', ','};
  for (char candidate : kCandidates) {
    // With decimal commas, commas part the columns only where the numbers are quoted.
    if (candidate == ',' && decimalComma && lines.front().find(kQuote) == std::string::npos &&
        lines.back().find(kQuote) == std::string::npos) {
      continue;
    }
    const std::size_t first = CountOutsideQuotes(lines.front(), candidate);
    bool same = first > 0;
    for (const std::string& line : lines)
      same = same && CountOutsideQuotes(line, candidate) == first;
    if (same) return candidate;
  }
  bool blanks = true;
  for (const std::string& line : lines) blanks = blanks && BlankSeparatedFields(line) > 1;
  if (blanks) return kBlanks;
  return std::nullopt;
}

std::optional<char> ParseDelimiter(std::string_view text) {
  if (text == "," || text == ";" || text == "|") return text.front();
  if (text == "tab" || text == "\t") return '\t';
  if (text == "blank" || text == "blanks" || text == " ") return kBlanks;
  return std::nullopt;
}

std::string DelimiterName(char delimiter) {
  if (delimiter == '\t') return "tab";
  if (delimiter == kBlanks) return "blanks";
  return std::string("'") + delimiter + "'";
}

}  // namespace vardel::import
