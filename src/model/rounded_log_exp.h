#pragma once

#include <optional>

namespace vardel {

// The model's logarithms and exponentials, each meant as the exact value
// rounded once to the extended format (64-bit significand, to nearest, ties
// to even), so that every machine and C library gives the same bits.
//
// Each is worked first in extended arithmetic with a bound on its error (the
// fast path), and where that bound leaves the rounding in doubt, in 113-bit
// arithmetic (the wide path). The promise as it stands: the correct rounding,
// except where the exact value lies within a few 2^-113 of itself of a
// midpoint between two extended numbers; there the wide path's own rounding
// decides, which may be the other neighbour. An argument comes that close
// about once in 2^47 at random, and none is known: the nearest found by
// search are kept with their correct roundings in
// src/model/rounded_log_exp_hard_cases.txt, which a test runs.

/// log2(base^exponent), that is exponent * log2 base as one fused operation,
/// for a positive base.
long double RoundedLog2OfPower(long double base, long double exponent);

/// 2^p for |p| < 16384; subnormal results round once as well.
long double RoundedPowerOfTwo(long double p);

/// ln x for a positive normal x.
long double RoundedNaturalLog(long double x);

/// The fast path alone: its result, or none where the bound leaves the
/// rounding in doubt (and outside the ranges it works in). For the tests.
namespace fast {
std::optional<long double> Log2OfPower(long double base, long double exponent);
std::optional<long double> PowerOfTwo(long double p);
std::optional<long double> NaturalLog(long double x);
}  // namespace fast

/// The wide path alone: the same three worked in 113-bit arithmetic
/// throughout. Slower; the tests check it alone.
namespace wide {
long double Log2OfPower(long double base, long double exponent);
long double PowerOfTwo(long double p);
long double NaturalLog(long double x);
}  // namespace wide

}  // namespace vardel
