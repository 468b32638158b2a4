#include "plot/svg_text.h"

#include <charconv>
#include <cmath>
#include <string>

#include "textio/utf8.h"

namespace vardel::plot::svg {
namespace {

// Whether a character of a text is written as it is: XML 1.0 holds neither
// U+FFFE nor U+FFFF, and a control other than tab has no place in a label.
bool IsShown(char32_t ch) { return (ch >= 0x20 || ch == '\t') && ch != 0xFFFE && ch != 0xFFFF; }

// The advance of a character in a sans-serif font, in ems, on the wide side
// so that an estimate errs wide: digits are 0.556 em in Helvetica and 0.636
// in DejaVu Sans, a blank or a point about 0.3, capitals and wide letters more.
double Advance(char32_t ch) {
  if (ch == ' ' || ch == '.' || ch == ',' || ch == ':' || ch == ';' || ch == '\'' || ch == '!' ||
      ch == '|' || ch == 'i' || ch == 'j' || ch == 'l') {
    return 0.3;
  }
  if (ch == 'f' || ch == 't' || ch == 'r' || ch == '(' || ch == ')' || ch == '-' || ch == '[' ||
      ch == ']' || ch == '/') {
    return 0.4;
  }
  if (ch >= '0' && ch <= '9') return 0.64;
  if (ch >= 'a' && ch <= 'z') return ch == 'm' || ch == 'w' ? 0.92 : 0.62;
  if (ch >= 'A' && ch <= 'Z') return ch == 'M' || ch == 'W' ? 0.95 : 0.75;
  if (ch == '%' || ch == '@') return 0.95;
  return 0.75;  // anything else, a character beyond ASCII among them
}

// Coordinates below this (in hundredths) are taken on the fast path: the
// product value * 100 is then off its exact value by at most 1.2e-7.
constexpr double kLargestFastHundredths = 1e9;
// A product that far from a half lies on the same side of it as the exact
// value, so that rounding it gives what the exact decimal expansion rounds to.
constexpr double kTieMargin = 1e-6;

// Two decimals at most, trailing zeros and the point dropped, no "-0": from
// a count of hundredths.
void AppendHundredths(std::string& number, long long count) {
  if (count < 0) number += '-';
  const unsigned long long magnitude = count < 0 ? 0ULL - static_cast<unsigned long long>(count)
                                                 : static_cast<unsigned long long>(count);
  char digits[24];
  const auto whole = std::to_chars(digits, digits + sizeof digits, magnitude / 100);
  number.append(digits, whole.ptr);
  const auto cents = static_cast<unsigned>(magnitude % 100);
  if (cents != 0) {
    number += '.';
    number += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) number += static_cast<char>('0' + cents % 10);
  }
}

}  // namespace

// Most coordinates are no tie at two decimals: those are rounded from their
// count of hundredths, the rest by the library's exact fixed form.
void AppendNumber(std::string& text, double value) {
  const double scaled = value * 100;
  if (std::fabs(scaled) < kLargestFastHundredths) {
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) > kTieMargin) {
      AppendHundredths(text, static_cast<long long>(fraction < 0.5 ? whole : whole + 1));
      return;
    }
  }
  char digits[320];  // the fixed form of the largest double, 309 digits, and two decimals
  const auto result =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
  std::string number(digits, result.ptr);
  while (number.ends_with('0')) number.pop_back();
  if (number.ends_with('.')) number.pop_back();
  text += number == "-0" ? "0" : number;
}

std::string Number(double value) {
  std::string text;
  AppendNumber(text, value);
  return text;
}

std::string Escaped(std::string_view text) {
  std::string escaped;
  for (std::size_t at = 0; at < text.size();) {
    const char ch = text[at];
    const utf8::Decoded decoded = utf8::DecodeFirst(text.substr(at));
    const std::size_t length = decoded.length;
    if (decoded.form != utf8::Form::kScalar || !IsShown(decoded.codePoint)) {
      escaped += '?';
      at += length;
      continue;
    }
    switch (ch) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        escaped.append(text.substr(at, length));
    }
    at += length;
  }
  return escaped;
}

double TextWidth(std::string_view text, double size) {
  double ems = 0;
  for (std::size_t at = 0; at < text.size();) {
    const utf8::Decoded decoded = utf8::DecodeFirst(text.substr(at));
    ems += Advance(decoded.form == utf8::Form::kScalar ? decoded.codePoint : U'?');
    at += decoded.length;
  }
  return ems * size;
}

std::string Shortened(std::string_view text, double size, double width) {
  if (TextWidth(text, size) <= width) return std::string(text);
  const double room = width - TextWidth("...", size);
  double used = 0;
  std::size_t kept = 0;
  while (kept < text.size()) {
    const utf8::Decoded decoded = utf8::DecodeFirst(text.substr(kept));
    used += Advance(decoded.form == utf8::Form::kScalar ? decoded.codePoint : U'?') * size;
    if (used > room) break;
    kept += decoded.length;
  }
  return std::string(text.substr(0, kept)) + "...";
}

}  // namespace vardel::plot::svg
