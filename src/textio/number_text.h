#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vardel {

/// The number at the start of a text, as the program reads numbers both typed
/// at a question and stored in a file: an optional sign, digits with at most
/// one point, an optional exponent (E or D, either case, with an optional
/// sign and at least one digit); or "&H" and hex digits, "&O" and octal digits.
/// However long the text, only what decides the number's value is kept.
struct NumberText {
  enum class Kind { kNone, kDecimal, kHex, kOctal };

  /// A double's rounding is decided within 768 significant digits (the
  /// longest exact decimal of a midpoint between two doubles); of the digits
  /// behind those kept, only whether one is not zero counts.
  static constexpr std::size_t kKeptDigits = 800;

  Kind kind = Kind::kNone;
  bool negative = false;
  bool point = false;
  bool exponentWritten = false;
  std::string significant;      // from the first digit that is not zero on
  bool nonZeroDropped = false;  // a digit behind those kept is not zero
  std::int64_t order = 0;       // the value is 0.significant x 10^order
  /// The value of the digits before the point (of any base); none beyond 64 bits.
  std::optional<std::uint64_t> whole = 0;
  std::size_t end = 0;  // where the number ends in the text

  /// Written with digits alone: no point, no exponent.
  bool wholeDigits() const { return !point && !exponentWritten; }
};

/// Scans a number one character at a time, as the characters come: a text of
/// any length is read in bounded memory.
class NumberScanner final {
 public:
  /// With `bareAmpersandOctal`, "&" followed by octal digits is octal too.
  explicit NumberScanner(bool bareAmpersandOctal = false);

  /// Offers the next character: false when the number has ended before it;
  /// every later character is refused too.
  bool Take(char ch);
  /// The first character behind the number, once one has been refused.
  std::optional<char> behind() const { return behind_; }
  /// The number taken so far (kind kNone when none has started).
  NumberText Result() const;

 private:
  enum class State {
    kStart,
    kAmpersand,
    kSign,
    kInteger,
    kFraction,
    kExponentMark,  // E or D: part of the number only if a digit follows
    kExponentSign,
    kExponent,
    kWhole,  // hex or octal digits
    kEnded,
  };

  bool Refuse(char ch);
  void TakeDecimalDigit(char digit);
  void TakeWholeDigit(int digit);
  void TakeExponentDigit(char digit);

  bool bareAmpersandOctal_;
  State state_ = State::kStart;
  NumberText number_;
  bool anyDigit_ = false;
  int base_ = 10;
  std::size_t taken_ = 0;    // characters taken
  std::size_t pending_ = 0;  // of them, the exponent's mark and sign awaiting a digit
  char pendingMark_ = 0;
  bool exponentNegative_ = false;
  std::int64_t exponent_ = 0;  // its magnitude, bounded
  std::optional<char> behind_;
};

/// Scans the number at the start of `text`; kind kNone when none stands there.
/// With `bareAmpersandOctal`, "&" followed by octal digits is octal too.
NumberText ScanNumber(std::string_view text, bool bareAmpersandOctal = false);

/// "!", "#", "%" or "&": the type marks that may stand right behind a number.
bool IsTypeMark(char ch);

/// Whether the type mark fits the number: "!" and "#" any number, "%" and "&"
/// only a whole number written with digits alone that fits 16 or 32 bits.
bool TypeMarkFits(char mark, const NumberText& number);

/// The number's value at double precision, rounded once; nothing when it is
/// too large (for a double, or a hex or octal number beyond 32 bits). A
/// decimal number too small for a double is 0. Hex and octal numbers are
/// 16-bit whole numbers when they fit 16 bits and 32-bit ones otherwise, read
/// as signed (&HFFFF is -1).
std::optional<double> NumberValue(const NumberText& number);

}  // namespace vardel
