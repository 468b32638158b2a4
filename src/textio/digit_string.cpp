#include "textio/digit_string.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace vardel {
namespace {

void DropTrailingZeros(DigitString& number) {
  while (number.count > 0 && number.digits[number.count - 1] == '0') {
    --number.count;
  }
  if (number.count == 0) {
    number.decimalExponent = 0;
  }
}

// Adds one unit in the last of the `count` kept digits; the nines it passes become
// trailing zeros and are dropped.
void IncrementLastDigit(DigitString& number) {
  int i = number.count - 1;
  while (i >= 0 && number.digits[i] == '9') {
    --i;
  }
  if (i < 0) {
    number.digits[0] = '1';
    number.count = 1;
    ++number.decimalExponent;
    return;
  }
  ++number.digits[i];
  number.count = i + 1;
}

}  // namespace

DigitString MakeDigitString(float value) {
  DigitString number;
  if (value == 0) {
    return number;
  }
  number.negative = std::signbit(value);
  // Every single is exact as a double, and the precision form of to_chars rounds the
  // exact binary value correctly: "d.ddddddddddddddde+XX".
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, std::fabs(static_cast<double>(value)),
                                    std::chars_format::scientific, DigitString::kMaxDigits - 1);
  number.digits[0] = text[0];
  std::memcpy(number.digits.data() + 1, text + 2, DigitString::kMaxDigits - 1);
  const char* exponentText = text + DigitString::kMaxDigits + 2;  // past "e"
  int exponent = 0;
  std::from_chars(exponentText + 1, result.ptr, exponent);
  number.decimalExponent = (*exponentText == '-' ? -exponent : exponent) + 1;
  number.count = DigitString::kMaxDigits;
  DropTrailingZeros(number);
  return number;
}

void RoundToDigits(DigitString& number, int keep) {
  if (keep >= number.count) {
    return;
  }
  if (keep < 0) {
    number.count = 0;
    number.decimalExponent = 0;
    return;
  }
  const bool roundUp = number.digits[keep] >= '5';
  number.count = keep;
  if (roundUp) {
    IncrementLastDigit(number);
  }
  DropTrailingZeros(number);
}

}  // namespace vardel
