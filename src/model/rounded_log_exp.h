#pragma once

namespace vardel {

// The model's logarithms and exponentials, each rounded once to the extended
// format (64-bit significand, to nearest, ties to even) from the exact value,
// so that every machine and C library gives the same bits.

/// exponent * log2 base for a positive base, as one fused operation.
long double RoundedExponentOfTwo(long double base, long double exponent);

/// 2^p for |p| < 16384; subnormal results round once as well.
long double RoundedPowerOfTwo(long double p);

/// ln x for a positive normal x.
long double RoundedNaturalLog(long double x);

/// The same three worked in 113-bit arithmetic throughout: what the above
/// fall back to near a rounding boundary. Slower; the tests check it alone.
namespace wide {
long double ExponentOfTwo(long double base, long double exponent);
long double PowerOfTwo(long double p);
long double NaturalLog(long double x);
}  // namespace wide

}  // namespace vardel
