#include "console/reply_conversion.h"

#include <charconv>
#include <cmath>

namespace vardel {
namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The value of a reply that has passed the lexical rules, at double precision.
struct NumberValue {
  Refusal refusal = Refusal::kNone;
  double value = 0;
};

// Applies a type mark to a number: "%" and "&" fit only whole numbers written
// with digits alone, within 16 and 32 bits.
Refusal CheckTypeMark(char mark, bool digitsOnly, double value) {
  if (mark == '%')
    return digitsOnly && value >= -32768 && value <= 32767 ? Refusal::kNone
                                                           : Refusal::kTypeMismatch;
  if (mark == '&')
    return digitsOnly && value >= -2147483648.0 && value <= 2147483647.0 ? Refusal::kNone
                                                                         : Refusal::kTypeMismatch;
  return Refusal::kNone;  // "!" and "#" fit any number
}

bool IsTypeMark(char ch) { return ch == '!' || ch == '#' || ch == '%' || ch == '&'; }

// "&H1F", "&O17" and "&17": whole numbers of 16 bits (or 32 bits when larger),
// read as signed the way the hardware holds them.
NumberValue ReadRadixNumber(std::string_view text) {
  text.remove_prefix(1);
  int base = 8;
  if (!text.empty() && (text.front() == 'H' || text.front() == 'h')) {
    base = 16;
    text.remove_prefix(1);
  } else if (!text.empty() && (text.front() == 'O' || text.front() == 'o')) {
    text.remove_prefix(1);
  }
  std::uint64_t digits = 0;
  const char* end = text.data();
  if (!text.empty()) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), digits, base);
    if (ec == std::errc::result_out_of_range) return {Refusal::kOverflow};
    end = ptr;
  }
  std::string_view rest(end, text.data() + text.size() - end);
  if (digits > 0xFFFFFFFFull) return {Refusal::kOverflow};
  double value = digits <= 0xFFFF ? static_cast<std::int16_t>(digits)
                                  : static_cast<std::int32_t>(static_cast<std::uint32_t>(digits));
  if (!rest.empty() && IsTypeMark(rest.front())) {
    Refusal mark = CheckTypeMark(rest.front(), true, value);
    if (mark != Refusal::kNone) return {mark};
    rest.remove_prefix(1);
  }
  if (!rest.empty()) return {Refusal::kRedo};
  return {Refusal::kNone, value};
}

// The decimal number of a reply whose blanks are gone: sign, digits with at
// most one point, an exponent with E or D, at most one type mark.
NumberValue ReadDecimalNumber(std::string_view text) {
  std::string number;  // the same number in the form from_chars reads
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') number += '-';  // from_chars takes no plus sign
    ++i;
  }
  int integerDigits = 0;  // significant digits before the point
  int leadingZeros = 0;   // zeros after the point before the first other digit
  bool seenPoint = false, seenDigit = false, seenNonZero = false;
  for (; i < text.size() && (IsDigit(text[i]) || (text[i] == '.' && !seenPoint)); ++i) {
    char ch = text[i];
    number += ch;
    if (ch == '.') {
      seenPoint = true;
      continue;
    }
    seenDigit = true;
    if (ch != '0') seenNonZero = true;
    if (!seenPoint && seenNonZero) ++integerDigits;
    if (seenPoint && !seenNonZero) ++leadingZeros;
  }
  if (!seenDigit) number += '0';
  bool digitsOnly = !seenPoint;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    digitsOnly = false;
    ++i;
    std::string exponentText = "e";
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponentText += text[i++];
    bool exponentDigits = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      exponentText += text[i];
      exponentDigits = true;
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponentText.size() > 1 && exponentText[1] == '-') exponent = -exponent;
    if (exponentDigits) number += exponentText;
  }
  char mark = 0;
  if (i < text.size() && IsTypeMark(text[i])) mark = text[i++];
  if (i != text.size()) return {Refusal::kRedo};

  double value = 0;
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Out of the double range: an overflow when the number is large, zero when tiny.
    long decade = exponent + (integerDigits > 0 ? integerDigits : -leadingZeros);
    if (decade > 0) return {Refusal::kOverflow};
    value = 0;
  } else if (ec != std::errc()) {
    return {Refusal::kRedo};
  }
  if (mark != 0) {
    Refusal refusal = CheckTypeMark(mark, digitsOnly, value);
    if (refusal != Refusal::kNone) return {refusal};
  }
  return {Refusal::kNone, value};
}

NumberValue ReadNumber(std::string_view reply) {
  std::string_view text = TrimBlanks(reply);
  if (text.empty()) return {Refusal::kNone, 0};
  if (text.front() == '&') return ReadRadixNumber(text);
  std::string packed;  // blanks between the characters of a decimal number are ignored
  for (char ch : text)
    if (ch != ' ') packed += ch;
  return ReadDecimalNumber(packed);
}

}  // namespace

Converted<float> ConvertNumberReply(std::string_view reply) {
  NumberValue number = ReadNumber(reply);
  if (number.refusal != Refusal::kNone) return {number.refusal};
  float value = static_cast<float>(number.value);
  if (std::isinf(value)) return {Refusal::kOverflow};
  return {Refusal::kNone, value};
}

Converted<std::int16_t> ConvertIntegerReply(std::string_view reply) {
  NumberValue number = ReadNumber(reply);
  if (number.refusal != Refusal::kNone) return {number.refusal};
  double whole = std::nearbyint(number.value);  // the default rounding: half to even
  if (!(whole >= -32768 && whole <= 32767)) return {Refusal::kOverflow};
  return {Refusal::kNone, static_cast<std::int16_t>(whole)};
}

Converted<std::string> ConvertTextReply(std::string_view reply) {
  std::size_t start = reply.find_first_not_of(' ');
  if (start == std::string_view::npos) return {Refusal::kNone, std::string()};
  std::string_view text = reply.substr(start);
  if (text.front() == '"') {
    text.remove_prefix(1);
    std::size_t close = text.find('"');
    if (close == std::string_view::npos) return {Refusal::kNone, std::string(text)};
    if (text.substr(close + 1).find_first_not_of(' ') != std::string_view::npos)
      return {Refusal::kRedo};
    return {Refusal::kNone, std::string(text.substr(0, close))};
  }
  if (text.find(',') != std::string_view::npos) return {Refusal::kRedo};
  return {Refusal::kNone, std::string(TrimBlanks(text))};
}

}  // namespace vardel
