#pragma once

namespace vardel {

// Two functions of the 80-bit floating-point unit, used where only a small
// argument reaches them. The processor makers give both as within one unit
// in the last place; the callers allow four.

/// y * log2(1 + x) for |x| < 1 - sqrt(1/2), rounded once.
inline long double ScaledLog2OnePlus(long double x, long double y) {
  long double result;
  asm("fyl2xp1" : "=t"(result) : "0"(x), "u"(y) : "st(1)");
  return result;
}

/// 2^x - 1 for |x| <= 1.
inline long double PowerOfTwoMinusOne(long double x) {
  long double result;
  asm("f2xm1" : "=t"(result) : "0"(x));
  return result;
}

}  // namespace vardel
