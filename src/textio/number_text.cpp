#include "textio/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace vardel {
namespace {

// An exponent is kept up to this magnitude: far beyond it, and beyond any
// count of digits a text can have, only its sign counts. The sum with the
// digits' order cannot wrap around.
constexpr std::int64_t kExponentBound = std::int64_t{1} << 60;
// A decimal order beyond this either way is far outside a double's range;
// the text given to the conversion carries no more.
constexpr std::int64_t kOrderBound = 100000;

bool IsDecimalDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The digit's value in the base; -1 when it is none.
int DigitValue(char ch, int base) {
  int value = -1;
  if (ch >= '0' && ch <= '9') value = ch - '0';
  if (ch >= 'a' && ch <= 'f') value = ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') value = ch - 'A' + 10;
  return value < base ? value : -1;
}

bool IsExponentMark(char ch) { return ch == 'E' || ch == 'e' || ch == 'D' || ch == 'd'; }

std::optional<std::uint64_t> Accumulate(std::optional<std::uint64_t> value, int base, int digit) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  const auto b = static_cast<std::uint64_t>(base);
  const auto d = static_cast<std::uint64_t>(digit);
  if (!value || *value > (kMax - d) / b) return std::nullopt;
  return *value * b + d;
}

std::optional<double> DecimalValue(const NumberText& number) {
  std::string text;
  text.reserve(number.significant.size() + 32);
  if (number.negative) text += '-';
  if (number.significant.empty()) {
    text += '0';
  } else {
    text += "0.";
    text += number.significant;
    // Any digit beyond those kept and not zero: one more, which rounds the
    // same way that digit and all the others behind it do.
    if (number.nonZeroDropped) text += '1';
    const std::int64_t order = std::max(-kOrderBound, std::min(kOrderBound, number.order));
    text += 'e';
    text += std::to_string(order);
  }
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (number.order > 0) return std::nullopt;
    return 0.0;
  }
  return value;
}

}  // namespace

NumberScanner::NumberScanner(bool bareAmpersandOctal) : bareAmpersandOctal_(bareAmpersandOctal) {}

bool NumberScanner::Take(char ch) {
  switch (state_) {
    case State::kStart:
      if (ch == '&') {
        state_ = State::kAmpersand;
      } else if (ch == '+' || ch == '-') {
        number_.negative = ch == '-';
        state_ = State::kSign;
      } else if (IsDecimalDigit(ch) || ch == '.') {
        state_ = State::kSign;
        return Take(ch);
      } else {
        return Refuse(ch);
      }
      break;
    case State::kAmpersand:
      if (ch == 'H' || ch == 'h' || ch == 'O' || ch == 'o') {
        base_ = ch == 'H' || ch == 'h' ? 16 : 8;
        state_ = State::kWhole;
      } else if (bareAmpersandOctal_ && DigitValue(ch, 8) >= 0) {
        base_ = 8;
        state_ = State::kWhole;
        return Take(ch);
      } else {
        return Refuse(ch);
      }
      break;
    case State::kWhole:
      if (DigitValue(ch, base_) < 0) return Refuse(ch);
      TakeWholeDigit(DigitValue(ch, base_));
      break;
    case State::kSign:
    case State::kInteger:
    case State::kFraction:
      if (IsDecimalDigit(ch)) {
        if (state_ == State::kSign) state_ = State::kInteger;
        TakeDecimalDigit(ch);
      } else if (ch == '.' && state_ != State::kFraction) {
        number_.point = true;
        state_ = State::kFraction;
      } else if (IsExponentMark(ch) && anyDigit_) {
        state_ = State::kExponentMark;
        pendingMark_ = ch;
        ++pending_;
      } else {
        return Refuse(ch);
      }
      break;
    case State::kExponentMark:
    case State::kExponentSign:
      if (IsDecimalDigit(ch)) {
        pending_ = 0;
        number_.exponentWritten = true;
        state_ = State::kExponent;
        TakeExponentDigit(ch);
      } else if ((ch == '+' || ch == '-') && state_ == State::kExponentMark) {
        exponentNegative_ = ch == '-';
        state_ = State::kExponentSign;
        ++pending_;
      } else {
        return Refuse(ch);
      }
      break;
    case State::kExponent:
      if (!IsDecimalDigit(ch)) return Refuse(ch);
      TakeExponentDigit(ch);
      break;
    case State::kEnded:
      return false;
  }
  ++taken_;
  return true;
}

bool NumberScanner::Refuse(char ch) {
  // "1E+x" ends at its E: the mark is what stands behind the number.
  behind_ = pending_ > 0 ? pendingMark_ : ch;
  state_ = State::kEnded;
  return false;
}

void NumberScanner::TakeDecimalDigit(char digit) {
  anyDigit_ = true;
  number_.kind = NumberText::Kind::kDecimal;
  const bool fraction = state_ == State::kFraction;
  if (!fraction) number_.whole = Accumulate(number_.whole, 10, digit - '0');
  if (number_.significant.empty() && digit == '0') {
    if (fraction) --number_.order;  // a zero between the point and the first other digit
    return;
  }
  if (!fraction) ++number_.order;
  if (number_.significant.size() < NumberText::kKeptDigits) {
    number_.significant += digit;
  } else if (digit != '0') {
    number_.nonZeroDropped = true;
  }
}

void NumberScanner::TakeWholeDigit(int digit) {
  number_.kind = base_ == 16 ? NumberText::Kind::kHex : NumberText::Kind::kOctal;
  number_.whole = Accumulate(number_.whole, base_, digit);
}

void NumberScanner::TakeExponentDigit(char digit) {
  const int d = digit - '0';
  exponent_ = exponent_ > (kExponentBound - d) / 10 ? kExponentBound : exponent_ * 10 + d;
}

NumberText NumberScanner::Result() const {
  if (number_.kind == NumberText::Kind::kNone) return NumberText{};
  NumberText number = number_;
  number.order += exponentNegative_ ? -exponent_ : exponent_;
  number.end = taken_ - pending_;
  return number;
}

NumberText ScanNumber(std::string_view text, bool bareAmpersandOctal) {
  NumberScanner scanner(bareAmpersandOctal);
  for (char ch : text) {
    if (!scanner.Take(ch)) break;
  }
  return scanner.Result();
}

bool IsTypeMark(char ch) { return ch == '!' || ch == '#' || ch == '%' || ch == '&'; }

bool TypeMarkFits(char mark, const NumberText& number) {
  if (mark != '%' && mark != '&') return true;
  if (!number.wholeDigits() || !number.whole) return false;
  const std::uint64_t magnitude = *number.whole;
  const bool sixteen = mark == '%';
  if (number.kind != NumberText::Kind::kDecimal) {
    return magnitude <= (sixteen ? 0xFFFFull : 0xFFFFFFFFull);
  }
  // The most negative value has one more unit than the most positive.
  std::uint64_t limit = sixteen ? 32767 : 2147483647;
  return magnitude <= limit + (number.negative ? 1 : 0);
}

std::optional<double> NumberValue(const NumberText& number) {
  if (number.kind == NumberText::Kind::kDecimal) return DecimalValue(number);
  if (!number.whole || *number.whole > 0xFFFFFFFFull) return std::nullopt;
  const std::uint64_t magnitude = *number.whole;
  if (magnitude <= 0xFFFF) return static_cast<std::int16_t>(magnitude);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
}

}  // namespace vardel
