#pragma once

#include <compare>
#include <concepts>
#include <cstdint>

#include "errors/basic_error.h"

namespace vardel {

// The model's arithmetic. Every quantity is stored as a `Single`; every
// right-hand side is worked in `Ext` (the 80-bit extended format, 64-bit
// significand) and rounded once when it is stored. `Single` has no operators
// of its own, so `m.H / m.S` can only be the checked extended division.

/// An intermediate value in extended precision. Each operator is one
/// extended operation; division by zero raises 11 (0/0 raises 6), an invalid
/// operation or a result beyond the extended range raises 6, with the place
/// of the ModelStep running.
class Ext final {
 public:
  Ext() = default;
  Ext(long double value) : value_(value) {}
  Ext(double value) : value_(value) {}
  Ext(int value) : value_(value) {}

  long double value() const { return value_; }

 private:
  long double value_ = 0.0L;
};

Ext operator+(Ext left, Ext right);
Ext operator-(Ext left, Ext right);
Ext operator*(Ext left, Ext right);
Ext operator/(Ext left, Ext right);
Ext operator-(Ext operand);

bool operator==(Ext left, Ext right);
std::partial_ordering operator<=>(Ext left, Ext right);

/// A stored IEEE single: a model quantity, a table cell, a sum. It converts
/// to `Ext` for reading; storing an `Ext` rounds once, to nearest, straight
/// from the extended value, and raises 6 when the result is too large (with
/// the place of the ModelStep running).
class Single final {
 public:
  Single() = default;
  /// A float stored as it is (see the assignment from a float).
  template <std::same_as<float> Float>
  explicit Single(Float value) : value_(value) {}

  Single& operator=(Ext value);
  /// A number typed or read from a file, kept exactly as it came. Only a
  /// `float` takes this path; a double goes through the checked rounding.
  template <std::same_as<float> Float>
  Single& operator=(Float value) {
    value_ = value;
    return *this;
  }

  operator Ext() const { return Ext(static_cast<long double>(value_)); }
  float value() const { return value_; }

 private:
  float value_ = 0.0f;
};

/// The square root in extended precision; a negative argument raises 5.
Ext SquareRoot(Ext value, SourcePlace where = SourcePlace::Current());

/// The natural logarithm in extended precision of a positive normal number;
/// zero, a negative number or a special value raises 5.
Ext NaturalLog(Ext value, SourcePlace where = SourcePlace::Current());

/// The magnitude; never fails.
Ext Abs(Ext value);

/// A 16-bit signed sum; a result outside -32768..32767 raises 6.
std::int16_t AddInt16(std::int16_t left, std::int16_t right,
                      SourcePlace where = SourcePlace::Current());

}  // namespace vardel
