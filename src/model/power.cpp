#include "model/power.h"

#include <cmath>

#include "errors/basic_error.h"
#include "model/rounded_log_exp.h"

namespace vardel {
namespace {

// Past these the extended format has no room for 2^p.
constexpr long double kLargestExponentOfTwo = 16384.0L;
// Whole exponents of a negative base are told odd or even below this.
constexpr long double kLargestWholeExponent = 0x1p64L;

// 2^p with p = exponent * log2 magnitude, each rounded once to 64 bits; the
// limits are those of the rounded p. A NaN p (only an infinite operand makes
// one) is an invalid operation.
Ext PowerOfMagnitude(long double magnitude, long double exponent, const SourcePlace& where) {
  const long double p = RoundedLog2OfPower(magnitude, exponent);
  if (!(p < kLargestExponentOfTwo)) RaiseError(kOverflow, where);
  if (p <= -kLargestExponentOfTwo) return Ext(0.0L);
  const long double result = RoundedPowerOfTwo(p);
  if (std::isinf(result)) RaiseError(kOverflow, where);
  return Ext(result);
}

bool IsWholeNumber(long double value) { return std::trunc(value) == value; }

}  // namespace

Ext Power(Ext base, Ext exponent, SourcePlace where) {
  const long double b = base.value();
  const long double e = exponent.value();
  if (std::isnan(b) || std::isnan(e)) RaiseError(kIllegalFunctionCall, where);
  if (b > 0.0L) return PowerOfMagnitude(b, e, where);
  if (e == 0.0L) return Ext(1.0L);
  if (b == 0.0L) {
    if (e > 0.0L) return Ext(0.0L);
    RaiseError(kIllegalFunctionCall, where);
  }
  const long double magnitude = std::fabs(e);
  if (magnitude < 1.0L || magnitude >= kLargestWholeExponent || !IsWholeNumber(e)) {
    RaiseError(kIllegalFunctionCall, where);
  }
  const Ext result = PowerOfMagnitude(-b, e, where);
  const bool odd = std::fmod(magnitude, 2.0L) == 1.0L;
  return odd ? -result : result;
}

}  // namespace vardel
