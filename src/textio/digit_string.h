#pragma once

#include <array>

namespace vardel {

/// The significant decimal digits of a single's magnitude, 0.d1d2...dn x 10^N with d1
/// not zero and no trailing zeros; zero has no digits and N = 0.
struct DigitString {
  static constexpr int kMaxDigits = 16;

  std::array<char, kMaxDigits> digits{};  // '1' to '9' first, then '0' to '9'
  int count = 0;
  int decimalExponent = 0;  // N: the number of digits before the decimal point
  bool negative = false;

  bool IsZero() const { return count == 0; }
  /// Digit i counted from 0, with the zeros that follow the kept digits.
  char DigitAt(int i) const { return i < count ? digits[i] : '0'; }
};

/// The exact value of `value` rounded to 16 significant digits (ties to even).
/// Negative zero gives zero without a sign. `value` must be finite.
DigitString MakeDigitString(float value);

/// Keeps the first `keep` digits, rounding half away from zero on the first digit
/// dropped; a carry out of d1 gives "1" with N one higher. A `keep` below 0 or a
/// result without a non-zero digit gives zero (the sign stays).
void RoundToDigits(DigitString& number, int keep);

}  // namespace vardel
