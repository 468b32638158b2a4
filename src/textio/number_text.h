#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vardel {

/// The number at the start of a text, as the program reads numbers both typed
/// at a question and stored in a file: an optional sign, digits with at most
/// one point, an optional exponent (E or D, either case, with an optional
/// sign and at least one digit); or "&H" and hex digits, "&O" and octal digits.
struct NumberText {
  enum class Kind { kNone, kDecimal, kHex, kOctal };
  Kind kind = Kind::kNone;
  bool negative = false;
  std::string integerDigits;
  std::string fractionDigits;
  bool point = false;
  std::string exponent;  // sign and digits, empty without an exponent
  std::size_t end = 0;   // where the number ends in the text

  /// Written with digits alone: no point, no exponent.
  bool wholeDigits() const { return !point && exponent.empty(); }
};

/// Scans the number at the start of `text`; kind kNone when none stands there.
/// With `bareAmpersandOctal`, "&" followed by octal digits is octal too.
NumberText ScanNumber(std::string_view text, bool bareAmpersandOctal = false);

/// "!", "#", "%" or "&": the type marks that may stand right behind a number.
bool IsTypeMark(char ch);

/// Whether the type mark fits the number: "!" and "#" any number, "%" and "&"
/// only a whole number written with digits alone that fits 16 or 32 bits.
bool TypeMarkFits(char mark, const NumberText& number);

/// The number's value at double precision; nothing when it is too large (for
/// a double, or a hex or octal number beyond 32 bits). A decimal number too
/// small for a double is 0. Hex and octal numbers are 16-bit whole numbers
/// when they fit 16 bits and 32-bit ones otherwise, read as signed
/// (&HFFFF is -1).
std::optional<double> NumberValue(const NumberText& number);

}  // namespace vardel
