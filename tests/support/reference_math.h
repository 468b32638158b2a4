#pragma once

namespace vardel::testing {

// The model's powers and logarithms as defined, from MPFR at high precision:
// each step rounded once, to nearest with ties to even, to the extended
// format (64-bit significand, subnormals included).

/// exponent * log2 base for a positive base, as one fused operation rounded once.
long double ReferenceLog2OfPower(long double base, long double exponent);

/// 2^p rounded once; infinity when it is too large for the format.
long double ReferencePowerOfTwo(long double p);

/// Power(base, exponent) for a positive base: 2^p of the p above, 0 for
/// p <= -16384 and infinity where Power raises an overflow (p >= 16384).
long double ReferencePower(long double base, long double exponent);

/// ln x for a positive x, rounded once.
long double ReferenceNaturalLog(long double x);

/// |hi + lo - 2^(numerator / denominator)| relative to 2^(numerator / denominator).
double RelativeErrorOfPowerOfTwo(long double hi, double lo, int numerator, int denominator);

/// How far `result` lies from y * log2(1 + x), in units in the last place of
/// the extended format at the exact value.
double UnitsFromScaledLog2OnePlus(long double result, long double x, long double y);

/// How far `result` lies from 2^x - 1, in units in the last place.
double UnitsFromPowerOfTwoMinusOne(long double result, long double x);

}  // namespace vardel::testing
