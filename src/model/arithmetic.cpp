#include "model/arithmetic.h"

#include <cmath>

#include "errors/basic_error.h"
#include "model/model_step.h"
#include "model/rounded_log_exp.h"

namespace vardel {
namespace {

// The operators and the store raise with the place of the step that runs them.
[[noreturn]] void RaiseInStep(int code, SourcePlace outside = SourcePlace::Current()) {
  RaiseError(code, ModelStep::Innermost(outside));
}

// The floating-point unit runs with every exception masked; the faults the
// model must report are read off the result instead. Operands are always
// finite (every stored and intermediate value passed through here), so an
// infinite result is an overflow and a NaN result an invalid operation.
Ext Checked(long double result) {
  if (std::isnan(result) || std::isinf(result)) RaiseInStep(kOverflow);
  return Ext(result);
}

}  // namespace

Ext operator+(Ext left, Ext right) { return Checked(left.value() + right.value()); }

Ext operator-(Ext left, Ext right) { return Checked(left.value() - right.value()); }

Ext operator*(Ext left, Ext right) { return Checked(left.value() * right.value()); }

Ext operator/(Ext left, Ext right) {
  // A zero divisor is a division by zero only for a non-zero dividend; 0/0
  // is an invalid operation, which the model reports as an overflow.
  if (right.value() == 0.0L && !std::isnan(left.value())) {
    RaiseInStep(left.value() == 0.0L ? kOverflow : kDivisionByZero);
  }
  return Checked(left.value() / right.value());
}

Ext operator-(Ext operand) { return Checked(-operand.value()); }

bool operator==(Ext left, Ext right) { return left.value() == right.value(); }

std::partial_ordering operator<=>(Ext left, Ext right) { return left.value() <=> right.value(); }

Single& Single::operator=(Ext value) {
  // One x87 store to single: rounded to nearest straight from 80 bits.
  const float stored = static_cast<float>(value.value());
  if (std::isinf(stored) || std::isnan(stored)) RaiseInStep(kOverflow);
  value_ = stored;
  return *this;
}

Ext SquareRoot(Ext value, SourcePlace where) {
  if (!(value.value() >= 0.0L)) RaiseError(kIllegalFunctionCall, where);
  return Ext(std::sqrt(value.value()));
}

Ext NaturalLog(Ext value, SourcePlace where) {
  const long double argument = value.value();
  if (!(argument > 0.0L) || !std::isnormal(argument)) RaiseError(kIllegalFunctionCall, where);
  return Ext(RoundedNaturalLog(argument));
}

Ext Abs(Ext value) { return Ext(std::fabs(value.value())); }

std::int16_t AddInt16(std::int16_t left, std::int16_t right, SourcePlace where) {
  std::int16_t sum = 0;
  if (__builtin_add_overflow(left, right, &sum)) RaiseError(kOverflow, where);
  return sum;
}

}  // namespace vardel
