#include "textio/number_item.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "errors/basic_error.h"
#include "errors/error_codes.h"

namespace vardel {
namespace {

constexpr int kTab = 9;
constexpr int kLineFeed = 10;
constexpr int kCarriageReturn = 13;
constexpr int kBlank = 32;
constexpr int kComma = ',';

// A separator blank may be followed by more blanks and then one comma or one
// line end, which belong to the same separator.
void TakeSeparator(ItemSource& source, int separator) {
  if (separator == kBlank) {
    while (source.Peek() == kBlank) source.Take();
    if (source.Peek() == kComma) {
      source.Take();
      return;
    }
    if (source.Peek() != kCarriageReturn) return;
    source.Take();
    separator = kCarriageReturn;
  }
  if (separator == kCarriageReturn && source.Peek() == kLineFeed) source.Take();
}

// The parts of the number at the start of an item.
struct NumberText {
  enum Kind { kNone, kDecimal, kHex, kOctal } kind = kNone;
  bool negative = false;
  std::string integerDigits;
  std::string fractionDigits;
  bool point = false;
  std::string exponent;  // sign and digits, empty without an exponent
  std::size_t end = 0;   // where the number ends in the item
};

std::size_t TakeDigits(std::string_view text, std::size_t at, int base, std::string& digits) {
  auto isDigit = [base](char ch) {
    if (base == 16) return std::isxdigit(static_cast<unsigned char>(ch)) != 0;
    return ch >= '0' && ch < static_cast<char>('0' + base);
  };
  while (at < text.size() && isDigit(text[at])) digits += text[at++];
  return at;
}

NumberText ScanWhole(std::string_view text) {
  NumberText number;
  char base = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
  number.kind = base == 'H' ? NumberText::kHex : NumberText::kOctal;
  number.end = TakeDigits(text, 2, base == 'H' ? 16 : 8, number.integerDigits);
  if (number.integerDigits.empty()) number.kind = NumberText::kNone;
  return number;
}

// An exponent counts only with at least one digit; "1E" is the number 1.
std::size_t TakeExponent(std::string_view text, std::size_t at, std::string& exponent) {
  if (at >= text.size() || std::string_view("EeDd").find(text[at]) == std::string_view::npos) {
    return at;
  }
  std::size_t next = at + 1;
  std::string sign;
  if (next < text.size() && (text[next] == '+' || text[next] == '-')) sign = text[next++];
  std::string digits;
  next = TakeDigits(text, next, 10, digits);
  if (digits.empty()) return at;
  exponent = sign + digits;
  return next;
}

NumberText ScanNumber(std::string_view text) {
  if (text.size() >= 2 && text[0] == '&' &&
      std::string_view("HhOo").find(text[1]) != std::string_view::npos) {
    return ScanWhole(text);
  }
  NumberText number;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) number.negative = text[at++] == '-';
  at = TakeDigits(text, at, 10, number.integerDigits);
  if (at < text.size() && text[at] == '.') {
    number.point = true;
    at = TakeDigits(text, at + 1, 10, number.fractionDigits);
  }
  if (number.integerDigits.empty() && number.fractionDigits.empty()) return number;
  number.kind = NumberText::kDecimal;
  number.end = TakeExponent(text, at, number.exponent);
  return number;
}

// Whether a whole number written with digits alone lies in [low, high].
bool FitsWhole(const NumberText& number, std::int64_t low, std::int64_t high) {
  if (number.point || !number.exponent.empty()) return false;
  int base = number.kind == NumberText::kHex ? 16 : number.kind == NumberText::kOctal ? 8 : 10;
  std::uint64_t magnitude = 0;
  const std::string& digits = number.integerDigits;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  if (ec != std::errc() || magnitude > static_cast<std::uint64_t>(high) + 1) return false;
  std::int64_t value = static_cast<std::int64_t>(magnitude);
  if (number.negative) value = -value;
  return value >= low && value <= high;
}

// "%" asks for a 16-bit and "&" for a 32-bit whole number behind the number.
void CheckTypeMark(std::string_view text, const NumberText& number) {
  if (number.end >= text.size()) return;
  bool hexOrOctal = number.kind != NumberText::kDecimal;
  if (text[number.end] == '%' && !FitsWhole(number, -32768, hexOrOctal ? 0xFFFF : 32767)) {
    RaiseError(kTypeMismatch);
  }
  if (text[number.end] == '&' &&
      !FitsWhole(number, INT32_MIN, hexOrOctal ? 0xFFFFFFFFLL : INT32_MAX)) {
    RaiseError(kTypeMismatch);
  }
}

// A decimal number out of the range of a double is too large when its first
// significant digit stands at a positive power of ten, else too small.
bool TooLarge(const NumberText& number) {
  long order = 0;
  std::size_t leading = number.integerDigits.find_first_not_of('0');
  if (leading != std::string::npos) {
    order = static_cast<long>(number.integerDigits.size() - leading);
  } else {
    std::size_t zeros = number.fractionDigits.find_first_not_of('0');
    if (zeros == std::string::npos) return false;
    order = -static_cast<long>(zeros);
  }
  long exponent = 0;
  std::string_view digits(number.exponent);
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
  if (ec == std::errc::result_out_of_range) exponent = std::numeric_limits<long>::max() / 2;
  if (!number.exponent.empty() && number.exponent[0] == '-') exponent = -exponent;
  return order + exponent > 0;
}

double DecimalValue(const NumberText& number) {
  std::string text = number.negative ? "-" : "";
  text += number.integerDigits.empty() ? "0" : number.integerDigits;
  if (number.point) text += "." + number.fractionDigits;
  if (!number.exponent.empty()) text += "e" + number.exponent;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (TooLarge(number)) RaiseError(kOverflow);
    return 0;
  }
  return value;
}

double WholeValue(const NumberText& number) {
  std::uint64_t value = 0;
  const std::string& digits = number.integerDigits;
  int base = number.kind == NumberText::kHex ? 16 : 8;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (ec != std::errc()) RaiseError(kOverflow);
  return static_cast<double>(value);
}

}  // namespace

std::string CollectItem(ItemSource& source) {
  while (source.Peek() == kBlank) source.Take();
  if (source.Peek() < 0) RaiseError(kInputPastEndOfFile);
  std::string item;
  bool afterLineFeed = false;
  for (int ch = source.Peek(); ch >= 0; ch = source.Peek()) {
    source.Take();
    if (ch == 0) continue;
    if (ch == kCarriageReturn && afterLineFeed) {
      afterLineFeed = false;
      continue;
    }
    if (ch == kComma || ch == kBlank || ch == kCarriageReturn) {
      TakeSeparator(source, ch);
      break;
    }
    item += static_cast<char>(ch);
    afterLineFeed = ch == kLineFeed;
  }
  return item;
}

float ConvertItem(std::string_view item) {
  std::string text;
  for (char ch : item) {
    if (ch != kTab && ch != kLineFeed) text += ch;
  }
  NumberText number = ScanNumber(text);
  if (number.kind == NumberText::kNone) return 0.0f;
  CheckTypeMark(text, number);
  double value = number.kind == NumberText::kDecimal ? DecimalValue(number) : WholeValue(number);
  float single = static_cast<float>(value);
  if (std::isinf(single)) RaiseError(kOverflow);
  return single == 0.0f ? 0.0f : single;
}

}  // namespace vardel
