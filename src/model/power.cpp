#include "model/power.h"

#include <cmath>

#include "errors/basic_error.h"

namespace vardel {
namespace {

// Past these the extended format has no room for 2^p.
constexpr long double kLargestExponentOfTwo = 16384.0L;
// Whole exponents of a negative base are told odd or even below this.
constexpr long double kLargestWholeExponent = 0x1p64L;

// 2^(exponent * log2 magnitude), the product rounded to 64 bits first.
Ext PowerOfMagnitude(long double magnitude, long double exponent, const SourcePlace& where) {
  const long double product = exponent * std::log2(magnitude);
  if (product >= kLargestExponentOfTwo) RaiseError(kOverflow, where);
  if (product <= -kLargestExponentOfTwo) return Ext(0.0L);
  const long double result = std::exp2(product);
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
