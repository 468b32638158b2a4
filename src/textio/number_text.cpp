#include "textio/number_text.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>

namespace vardel {
namespace {

std::size_t TakeDigits(std::string_view text, std::size_t at, int base, std::string& digits) {
  auto isDigit = [base](char ch) {
    if (base == 16) return std::isxdigit(static_cast<unsigned char>(ch)) != 0;
    return ch >= '0' && ch < static_cast<char>('0' + base);
  };
  while (at < text.size() && isDigit(text[at])) digits += text[at++];
  return at;
}

// A hex or octal whole number, its digits from `digitsAt` on.
NumberText ScanWhole(std::string_view text, std::size_t digitsAt, NumberText::Kind kind) {
  NumberText number;
  number.kind = kind;
  number.end =
      TakeDigits(text, digitsAt, kind == NumberText::Kind::kHex ? 16 : 8, number.integerDigits);
  if (number.integerDigits.empty()) number = NumberText{};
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

std::optional<std::uint64_t> Magnitude(const NumberText& number) {
  int base = number.kind == NumberText::Kind::kHex     ? 16
             : number.kind == NumberText::Kind::kOctal ? 8
                                                       : 10;
  std::uint64_t magnitude = 0;
  const std::string& digits = number.integerDigits;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  if (ec != std::errc()) return std::nullopt;
  return magnitude;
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
  // Far beyond any order that a digit string can have, only the exponent's
  // sign counts; bounded, it cannot wrap the sum below around.
  constexpr long kExponentBound = std::numeric_limits<long>::max() / 2;
  if (ec == std::errc::result_out_of_range || exponent > kExponentBound) exponent = kExponentBound;
  if (!number.exponent.empty() && number.exponent[0] == '-') exponent = -exponent;
  return order + exponent > 0;
}

std::optional<double> DecimalValue(const NumberText& number) {
  std::string text = number.negative ? "-" : "";
  text += number.integerDigits.empty() ? "0" : number.integerDigits;
  if (number.point) text += "." + number.fractionDigits;
  if (!number.exponent.empty()) text += "e" + number.exponent;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (TooLarge(number)) return std::nullopt;
    return 0.0;
  }
  return value;
}

}  // namespace

NumberText ScanNumber(std::string_view text, bool bareAmpersandOctal) {
  if (!text.empty() && text[0] == '&') {
    char letter = text.size() > 1 ? text[1] : '\0';
    if (letter == 'H' || letter == 'h') return ScanWhole(text, 2, NumberText::Kind::kHex);
    if (letter == 'O' || letter == 'o') return ScanWhole(text, 2, NumberText::Kind::kOctal);
    return bareAmpersandOctal ? ScanWhole(text, 1, NumberText::Kind::kOctal) : NumberText{};
  }
  NumberText number;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) number.negative = text[at++] == '-';
  at = TakeDigits(text, at, 10, number.integerDigits);
  if (at < text.size() && text[at] == '.') {
    number.point = true;
    at = TakeDigits(text, at + 1, 10, number.fractionDigits);
  }
  if (number.integerDigits.empty() && number.fractionDigits.empty()) return NumberText{};
  number.kind = NumberText::Kind::kDecimal;
  number.end = TakeExponent(text, at, number.exponent);
  return number;
}

bool IsTypeMark(char ch) { return ch == '!' || ch == '#' || ch == '%' || ch == '&'; }

bool TypeMarkFits(char mark, const NumberText& number) {
  if (mark != '%' && mark != '&') return true;
  if (!number.wholeDigits()) return false;
  std::optional<std::uint64_t> magnitude = Magnitude(number);
  if (!magnitude) return false;
  const bool sixteen = mark == '%';
  if (number.kind != NumberText::Kind::kDecimal) {
    return *magnitude <= (sixteen ? 0xFFFFull : 0xFFFFFFFFull);
  }
  // The most negative value has one more unit than the most positive.
  std::uint64_t limit = sixteen ? 32767 : 2147483647;
  return *magnitude <= limit + (number.negative ? 1 : 0);
}

std::optional<double> NumberValue(const NumberText& number) {
  if (number.kind == NumberText::Kind::kDecimal) return DecimalValue(number);
  std::optional<std::uint64_t> magnitude = Magnitude(number);
  if (!magnitude || *magnitude > 0xFFFFFFFFull) return std::nullopt;
  if (*magnitude <= 0xFFFF) return static_cast<std::int16_t>(*magnitude);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(*magnitude));
}

}  // namespace vardel
