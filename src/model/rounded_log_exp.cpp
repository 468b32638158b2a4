#include "model/rounded_log_exp.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "model/extended_bits.h"
#include "model/power_of_two_table.h"
#include "model/x87_functions.h"

// libquadmath's functions, declared here because its header lives in GCC's
// private include folder, which clang does not search.
extern "C" {
__float128 logq(__float128);
__float128 log2q(__float128);
__float128 expm1q(__float128);
__float128 ldexpq(__float128, int);
}

namespace vardel {
namespace {

using Quad = __float128;

// ---- The fast path ---------------------------------------------------------
//
// The same values in extended arithmetic carried in two parts, with a bound on
// the error. The argument is reduced with the table of 2^(i / 2048) to one
// below 2^-11, where the floating-point unit's own log2(1 + x) and 2^x - 1
// are used; the rest is exact or rounded once. When the bound leaves the
// rounding in doubt (well under 1 % of the arguments) the wide path decides.

// ---- Its error bounds
//
// Relative to the value they belong to, unless said otherwise. A unit is one
// unit in the last place of the extended format, at most 2^-63 of its value;
// a rounding to nearest errs by half a unit at most, 2^-64.

// One rounding to nearest.
constexpr long double kRounding = 0x1p-64L;

// The unit's fyl2xp1 and f2xm1 on the arguments they are given here (below
// 2^-11.9 in magnitude for both): the processor makers give each as within
// one unit; four are allowed. Measured against MPFR on two million arguments
// of those ranges each, spread evenly and over their binades: at most 0.66
// units for fyl2xp1 and 0.65 for f2xm1 (tests/model/x87_functions_test.cpp
// checks the allowance on 200 000 of them).
constexpr long double kUnitFunctionError = 4 * 0x1p-63L;

// Each point hi + lo of the table of powers of two (tools/power_of_two_table
// from libquadmath's exp2q, checked against MPFR by the table's test).
constexpr long double kTableError = 0x1p-110L;

// log2(1 + r) as the unit gives it for the r of ReduceLog: the unit's
// allowance, and one rounding each of r's two steps (c.lo and the division)
// and of c.hi standing for c, each of which moves the logarithm by as much of
// itself: 2^-61 + 3 * 2^-64, below 2^-60.
constexpr long double kLog2OnePlusError = 0x1p-60L;
// The table's error in c, absolute in log2(1 + r): 2^-110 of c carried into r
// (m / c below 1.01) and on into the logarithm (1 / ln 2 below 1.45), below
// 2^-108.
constexpr long double kLog2OnePlusTableError = 0x1p-108L;
static_assert(kLog2OnePlusError >= kUnitFunctionError + 3 * kRounding);
static_assert(kLog2OnePlusTableError >= kTableError * 1.01L * 1.45L);

// The product t.hi * s and the tail around it in RoundedPowerOfTwo, relative
// to the product: the unit's allowance for s, and the roundings of the
// product and of the tail: 2^-61 + 2 * 2^-64.
constexpr long double kPowerOfTwoTailError = 0x1.4p-61L;
// The table's error in t, absolute in 2^(p - n) (t below 1.42, 1 + s below
// 1.01): below 2^-108.
constexpr long double kPowerOfTwoTableError = 0x1p-108L;
static_assert(kPowerOfTwoTailError >= kUnitFunctionError + 2 * kRounding);
static_assert(kPowerOfTwoTableError >= kTableError * 1.42L * 1.01L);

// ln 2 split for RoundedNaturalLog: kLn2Lower is within 2^-104 of
// ln 2 - kLn2Upper, so whole * kLn2Lower errs by less than 2^-103 of the
// product whole * kLn2Upper; 2^-100 of it is allowed.
constexpr long double kLn2SplitError = 0x1p-100L;

// The doubt band: the fast result stands when the exact value, with the
// bound, lies on the same side of both midpoints around the rounded value.
// The nearer midpoint is toward zero, at least 2^-65 of the value away: a
// doubt below that settles at once, a larger one needs the gap itself.
constexpr long double kLeastHalfGap = 0x1p-65L;

// A value as an unevaluated sum hi + lo.
struct Parts {
  long double hi;
  long double lo;
};

// For |a| >= |b| (or a == 0).
[[gnu::always_inline]] inline Parts FastTwoSum(long double a, long double b) {
  const long double sum = a + b;
  return {sum, b - (sum - a)};
}

// Veltkamp's split of a 64-bit significand into two halves of 32 bits.
[[gnu::always_inline]] inline Parts Split(long double a) {
  constexpr long double kSplitter = 0x1p32L + 1;
  const long double scaled = a * kSplitter;
  const long double hi = scaled - (scaled - a);
  return {hi, a - hi};
}

// Half the gap from a positive extended number to its neighbour toward zero,
// for one in [2^-1000, 2^1000]; 0 (never enough) for any other.
long double HalfGapBelow(long double magnitude) {
  if (!(magnitude >= 0x1p-1000L && magnitude <= 0x1p1000L)) return 0;
  // The power of two at or below it, from the nearest double's exponent.
  constexpr std::uint64_t kDoubleExponent = 0x7ff0000000000000;
  const auto nearest = std::bit_cast<std::uint64_t>(static_cast<double>(magnitude));
  auto binade = static_cast<long double>(std::bit_cast<double>(nearest & kDoubleExponent));
  if (binade > magnitude) binade /= 2;
  return binade == magnitude ? binade * kLeastHalfGap : binade * kRounding;
}

// The value rounded once, when the bound settles it: hi is the rounding of
// hi + lo, and the exact value lies on the same side of both neighbouring
// midpoints. The smaller of the two gaps around hi is the one toward zero.
// This is the fast path's one rounding test.
[[gnu::always_inline]] inline std::optional<long double> Settled(Parts value, long double bound) {
  const Parts v = FastTwoSum(value.hi, value.lo);
  const long double magnitude = std::fabs(v.hi);
  const long double doubt = std::fabs(v.lo) + bound;
  // The exact half gap is dearer: only when the doubt is not below the least.
  if (!(doubt < magnitude * kLeastHalfGap) && !(doubt < HalfGapBelow(magnitude))) {
    return std::nullopt;
  }
  return v.hi;
}

// log2 x = whole + log2(1 + r): x = 2^k m with m within a factor sqrt 2 of 1,
// m = c (1 + r) with c = 2^(i / 2048) the point of the table nearest to m,
// and whole = k + i / 2048, a number of at most 26 bits.
struct LogReduction {
  long double whole;
  long double r;
};

// For a positive normal x; false for any other.
[[gnu::always_inline]] inline bool ReduceLog(long double x, LogReduction& reduction) {
  const auto [significand, signAndExponent] = BitsOf(x);
  constexpr int kBias = 16383;
  if (signAndExponent == 0 || signAndExponent >= 0x7fff || (significand & kLeadingBit) == 0) {
    return false;
  }
  int k = signAndExponent - kBias;
  long double mMinus1 = 0;  // m - 1, exact
  if (significand < kSqrt2Significand) {
    mMinus1 =
        static_cast<long double>(static_cast<std::int64_t>(significand - kLeadingBit)) * 0x1p-63L;
  } else {
    mMinus1 = static_cast<long double>(-static_cast<std::int64_t>(0 - significand)) * 0x1p-64L;
    ++k;
  }
  // Any point near m will do: the bound follows the r it leaves.
  const int i = NearPowerOfTwo(significand);
  const PowerOfTwoPoint& c = PowerOfTwoAt(i);
  // (m - 1) - (c.hi - 1) is exact (m and c.hi lie in [0.7, 1.42]); c.lo is
  // below 2^-64.
  reduction.r = ((mMinus1 - (c.hi - 1)) - c.lo) / c.hi;
  reduction.whole = static_cast<long double>(k * kPowerOfTwoSteps + i) / kPowerOfTwoSteps;
  return true;
}

// The error of log2(1 + r) as the unit gives it, for the r of ReduceLog.
[[gnu::always_inline]] inline long double Log2Error(long double l) {
  return std::fabs(l) * kLog2OnePlusError + kLog2OnePlusTableError;
}

// ln 2 rounded to 64 bits, and split as an upper part of 38 bits (its
// product with a whole of 26 is exact) and the rest, within 2^-104.
constexpr long double kLn2 = 0xb.17217f7d1cf79acp-4L;
constexpr long double kLn2Upper = 0x2c5c85fdf4p-38L;
constexpr long double kLn2Lower = 0xe7bcd5e4f1d9cc02p-103L;

[[gnu::always_inline]] inline std::optional<long double> FastLog2OfPower(long double base,
                                                                         long double exponent) {
  // The split needs the exponent well inside the range.
  const long double e = std::fabs(exponent);
  LogReduction log2Base{};
  if (!(e >= 0x1p-64L && e <= 0x1p64L) || !ReduceLog(base, log2Base)) return std::nullopt;
  const long double l = ScaledLog2OnePlus(log2Base.r, 1);
  // p = e whole + e l: the halves of e times whole are exact, e l and the
  // sum of the small terms rounded once each.
  const Parts halves = Split(exponent);
  const long double upper = halves.hi * log2Base.whole;
  const long double el = exponent * l;
  const long double rest = halves.lo * log2Base.whole + el;
  const long double bound = e * Log2Error(l) + (std::fabs(el) + std::fabs(rest)) * kRounding;
  return Settled({upper, rest}, bound);
}

[[gnu::always_inline]] inline std::optional<long double> FastPowerOfTwo(long double p) {
  if (!(std::fabs(p) < 16384)) return std::nullopt;  // outside the contract
  // 2048 p = j + 2048 g with j = 2048 n + i whole, |i| <= 1024 and |g| about
  // 2^-12 at most (j comes from a double: any whole number near will do).
  const long double q = p * kPowerOfTwoSteps;  // exact
  constexpr double kToWhole = 0x1.8p52;        // sums with it have steps of 1
  const double nearest = static_cast<double>(q);
  const int j = static_cast<int>((nearest + kToWhole) - kToWhole);
  const long double g = (q - static_cast<long double>(j)) / kPowerOfTwoSteps;  // exact
  const int i = ((j + kPowerOfTwoSteps / 2) & (kPowerOfTwoSteps - 1)) - kPowerOfTwoSteps / 2;
  const int n = (j - i) / kPowerOfTwoSteps;
  // A subnormal result rounds at a higher bit: the wide path takes it.
  // 2^(p - n) is above 1/2: the result is normal for n of -16381 up.
  if (n < -16381 || n > 16383) return std::nullopt;
  // 2^(p - n) = (t.hi + t.lo)(1 + s); the smaller terms first.
  const long double s = PowerOfTwoMinusOne(g);
  const PowerOfTwoPoint& t = PowerOfTwoAt(i);
  const long double product = t.hi * s;
  const long double tail = (t.lo + t.lo * s) + product;
  const long double bound = std::fabs(product) * kPowerOfTwoTailError + kPowerOfTwoTableError;
  const std::optional<long double> rounded = Settled({t.hi, tail}, bound);
  if (!rounded) return std::nullopt;
  constexpr int kDoubleBias = 1023;
  if (n < -kDoubleBias + 1 || n > kDoubleBias) return std::ldexp(*rounded, n);
  // 2^n as a double: rounded times it is exact.
  const auto powerOfTwo = std::uint64_t(n + kDoubleBias) << 52;
  return *rounded * static_cast<long double>(std::bit_cast<double>(powerOfTwo));
}

[[gnu::always_inline]] inline std::optional<long double> FastNaturalLog(long double x) {
  LogReduction log2X{};
  if (!ReduceLog(x, log2X)) return std::nullopt;
  // ln x = whole ln 2 + ln(1 + r), the second from the unit with y = ln 2.
  const long double l = ScaledLog2OnePlus(log2X.r, kLn2);
  const long double upper = log2X.whole * kLn2Upper;  // exact
  const long double lower = log2X.whole * kLn2Lower;
  const long double rest = lower + l;
  // ln 2's own rounding is within a unit of l.
  const long double bound = Log2Error(l) + (std::fabs(lower) + std::fabs(rest)) * kRounding +
                            std::fabs(upper) * kLn2SplitError;
  return Settled({upper, rest}, bound);
}

// ---- The wide path ---------------------------------------------------------
//
// libquadmath's results are within about one unit of the 113th bit, and the
// conversion to long double rounds the quad value to nearest, ties to even.
// That double rounding can differ from one rounding of the exact value only
// when the exact value lies within a few 2^-113 (relative) of a midpoint
// between two extended numbers. For a logarithm of anything but a power of
// two, or an exponential of anything but a whole number, the exact value is
// irrational and never on a midpoint, and coming that close happens for about
// one argument in 2^47 (1 in 10^14). The exact cases are exact here too:
// log2q of a power of two is a whole number, its product with a 64-bit
// exponent has at most 79 bits, and exp2q of 0 is 1, so their ties round as
// defined.
//
// The wide path is rare: its functions stay out of line, so that the fast
// one is all the callers carry.

[[gnu::noinline]] long double WideLog2OfPower(long double base, long double exponent) {
  const Quad p = static_cast<Quad>(exponent) * log2q(static_cast<Quad>(base));
  return static_cast<long double>(p);
}

// 2^p = 2^n (1 + s) with n whole, |f| <= 1/2 and s = 2^f - 1 from expm1q,
// known to 2^-112 of itself however small it is. The quad sum 1 + s would
// keep it only to 2^-113 of 1, too coarse for a result next to 1 (a base next
// to 1, say): so the rounding of 1 + s is checked against the residue
// 1 + s - r, which the quad holds exactly but for its own last bits. Below
// 2^-16381 the scaling rounds in the quad's subnormal range, at 49 bits below
// the extended format's last bit, as above.
[[gnu::noinline]] long double WidePowerOfTwo(long double p) {
  const long double n = std::rint(p);
  const long double f = p - n;  // exact
  const Quad s = expm1q(static_cast<Quad>(f) * logq(2));
  const auto scale = static_cast<int>(n);
  if (scale < -16381) return static_cast<long double>(ldexpq(1 + s, scale));
  auto r = static_cast<long double>(1 + s);
  const Quad residue = (1 - static_cast<Quad>(r)) + s;  // 1 - r is exact
  const long double neighbour = std::nextafter(r, residue > 0 ? 2.0L : 0.0L);
  const Quad gap = static_cast<Quad>(neighbour) - static_cast<Quad>(r);
  if (2 * (residue < 0 ? -residue : residue) > (gap < 0 ? -gap : gap)) r = neighbour;
  return std::ldexp(r, scale);
}

[[gnu::noinline]] long double WideNaturalLog(long double x) {
  return static_cast<long double>(logq(static_cast<Quad>(x)));
}

}  // namespace

namespace fast {

std::optional<long double> Log2OfPower(long double base, long double exponent) {
  return FastLog2OfPower(base, exponent);
}
std::optional<long double> PowerOfTwo(long double p) { return FastPowerOfTwo(p); }
std::optional<long double> NaturalLog(long double x) { return FastNaturalLog(x); }

}  // namespace fast

long double RoundedLog2OfPower(long double base, long double exponent) {
  const std::optional<long double> p = FastLog2OfPower(base, exponent);
  return p ? *p : WideLog2OfPower(base, exponent);
}

long double RoundedPowerOfTwo(long double p) {
  const std::optional<long double> power = FastPowerOfTwo(p);
  return power ? *power : WidePowerOfTwo(p);
}

long double RoundedNaturalLog(long double x) {
  const std::optional<long double> log = FastNaturalLog(x);
  return log ? *log : WideNaturalLog(x);
}

namespace wide {

long double Log2OfPower(long double base, long double exponent) {
  return WideLog2OfPower(base, exponent);
}
long double PowerOfTwo(long double p) { return WidePowerOfTwo(p); }
long double NaturalLog(long double x) { return WideNaturalLog(x); }

}  // namespace wide

}  // namespace vardel
