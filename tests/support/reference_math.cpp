#include "support/reference_math.h"

#include <mpfr.h>

#include <cmath>
#include <limits>

namespace vardel::testing {
namespace {

constexpr mpfr_prec_t kExtendedBits = 64;
// Far beyond what a rounding to 64 bits can tell apart from the exact value.
constexpr mpfr_prec_t kWideBits = 256;
constexpr long double kLimit = 16384.0L;

// An MPFR number of a given precision that frees itself.
class Number {
 public:
  explicit Number(mpfr_prec_t bits) { mpfr_init2(value_, bits); }
  Number(mpfr_prec_t bits, long double initial) : Number(bits) {
    mpfr_set_ld(value_, initial, MPFR_RNDN);  // exact: 64 bits fit
  }
  ~Number() { mpfr_clear(value_); }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;

  mpfr_ptr get() { return value_; }
  long double ToExtended() { return mpfr_get_ld(value_, MPFR_RNDN); }

 private:
  mpfr_t value_;
};

// The exponent range of the extended format, in MPFR's terms (a significand
// in [1/2, 1)), for the length of a rounding.
class ExtendedRange {
 public:
  ExtendedRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_set_emin(-16444);  // the smallest subnormal is 2^-16445
    mpfr_set_emax(16384);
  }
  ~ExtendedRange() {
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }
  ExtendedRange(const ExtendedRange&) = delete;
  ExtendedRange& operator=(const ExtendedRange&) = delete;

 private:
  mpfr_exp_t emin_;
  mpfr_exp_t emax_;
};

// |result - exact| in units in the last place of a 64-bit significand at the
// exact value.
double UnitsFrom(long double result, Number& exact) {
  if (mpfr_zero_p(exact.get())) return result == 0 ? 0 : std::numeric_limits<double>::infinity();
  Number error(kWideBits, result);
  mpfr_sub(error.get(), error.get(), exact.get(), MPFR_RNDN);
  mpfr_mul_2si(error.get(), error.get(), kExtendedBits - mpfr_get_exp(exact.get()), MPFR_RNDN);
  return std::fabs(mpfr_get_d(error.get(), MPFR_RNDN));
}

}  // namespace

long double ReferenceLog2OfPower(long double base, long double exponent) {
  Number b(kExtendedBits, base);
  Number e(kExtendedBits, exponent);
  Number log2b(kWideBits);
  mpfr_log2(log2b.get(), b.get(), MPFR_RNDN);
  // The product of the wide logarithm and e, rounded once to 64 bits.
  Number p(kExtendedBits);
  mpfr_mul(p.get(), log2b.get(), e.get(), MPFR_RNDN);
  return p.ToExtended();
}

long double ReferencePowerOfTwo(long double p) {
  const ExtendedRange range;
  Number exponent(kExtendedBits, p);
  Number result(kExtendedBits);
  const int ternary = mpfr_exp2(result.get(), exponent.get(), MPFR_RNDN);
  mpfr_subnormalize(result.get(), ternary, MPFR_RNDN);
  return result.ToExtended();
}

long double ReferencePower(long double base, long double exponent) {
  const long double p = ReferenceLog2OfPower(base, exponent);
  if (p >= kLimit) return std::numeric_limits<long double>::infinity();
  if (p <= -kLimit) return 0.0L;
  return ReferencePowerOfTwo(p);
}

long double ReferenceNaturalLog(long double x) {
  Number argument(kExtendedBits, x);
  Number result(kExtendedBits);
  mpfr_log(result.get(), argument.get(), MPFR_RNDN);  // correctly rounded
  return result.ToExtended();
}

double RelativeErrorOfPowerOfTwo(long double hi, double lo, int numerator, int denominator) {
  Number exact(kWideBits, numerator);
  mpfr_div_si(exact.get(), exact.get(), denominator, MPFR_RNDN);
  mpfr_exp2(exact.get(), exact.get(), MPFR_RNDN);
  Number error(kWideBits, hi);
  mpfr_add_d(error.get(), error.get(), lo, MPFR_RNDN);  // exact in 256 bits
  mpfr_sub(error.get(), error.get(), exact.get(), MPFR_RNDN);
  mpfr_div(error.get(), error.get(), exact.get(), MPFR_RNDN);
  return std::fabs(mpfr_get_d(error.get(), MPFR_RNDN));
}

double UnitsFromScaledLog2OnePlus(long double result, long double x, long double y) {
  // y ln(1 + x) / ln 2
  Number exact(kWideBits, x);
  mpfr_log1p(exact.get(), exact.get(), MPFR_RNDN);
  Number ln2(kWideBits);
  mpfr_const_log2(ln2.get(), MPFR_RNDN);
  mpfr_div(exact.get(), exact.get(), ln2.get(), MPFR_RNDN);
  mpfr_mul(exact.get(), exact.get(), Number(kExtendedBits, y).get(), MPFR_RNDN);
  return UnitsFrom(result, exact);
}

double UnitsFromPowerOfTwoMinusOne(long double result, long double x) {
  // e^(x ln 2) - 1
  Number exact(kWideBits);
  mpfr_const_log2(exact.get(), MPFR_RNDN);
  mpfr_mul(exact.get(), exact.get(), Number(kExtendedBits, x).get(), MPFR_RNDN);
  mpfr_expm1(exact.get(), exact.get(), MPFR_RNDN);
  return UnitsFrom(result, exact);
}

}  // namespace vardel::testing
