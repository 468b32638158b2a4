#include "model/rounded_log_exp.h"

#include <cmath>

// libquadmath's functions, declared here because its header lives in GCC's
// private include folder, which clang does not search.
extern "C" {
__float128 logq(__float128);
__float128 log2q(__float128);
__float128 exp2q(__float128);
__float128 expm1q(__float128);
__float128 ldexpq(__float128, int);
}

namespace vardel {
namespace {

using Quad = __float128;

// ---- The fast path ---------------------------------------------------------
//
// The same values in extended arithmetic carried in two parts, with a bound on
// the error. The C library only ever sees arguments below 2^-11, where its
// log1pl and expm1l (within 1 to 2 units here; 4 are allowed) err by less
// than 2^-72 absolutely; a table of powers of two computed by libquadmath
// supplies the rest.
// When the bound leaves the rounding in doubt (well under 1 % of the cases)
// the wide path decides.

// A value as an unevaluated sum hi + lo.
struct Parts {
  long double hi;
  long double lo;
};

// An approximation within `bound` of the exact value.
struct Approximation {
  Parts value;
  long double bound;
};

[[gnu::always_inline]] inline Parts TwoSum(long double a, long double b) {
  const long double sum = a + b;
  const long double bPart = sum - a;
  return {sum, (a - (sum - bPart)) + (b - bPart)};
}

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

// Dekker's exact product; no operand may be near the ends of the range.
[[gnu::always_inline]] inline Parts TwoProduct(long double a, long double b) {
  const long double product = a * b;
  const Parts x = Split(a);
  const Parts y = Split(b);
  return {product, ((x.hi * y.hi - product) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

Parts ToParts(Quad value) {
  const auto hi = static_cast<long double>(value);
  return {hi, static_cast<long double>(value - static_cast<Quad>(hi))};
}

// The value rounded once, when the bound settles it: hi is the rounding of
// hi + lo, and the exact value lies on the same side of both neighbouring
// midpoints. The smaller of the two gaps around hi is the one toward zero.
[[gnu::always_inline]] inline bool Settles(const Approximation& a, long double& rounded) {
  const Parts v = FastTwoSum(a.value.hi, a.value.lo);
  const long double magnitude = std::fabs(v.hi);
  if (!std::isnormal(magnitude)) return false;
  const long double doubt = std::fabs(v.lo) + a.bound;
  // magnitude 2^-65 is never more than the half gap; the exact one is dearer.
  if (doubt >= magnitude * 0x1p-65L && doubt >= (magnitude - std::nextafter(magnitude, 0.0L)) / 2) {
    return false;
  }
  rounded = v.hi;
  return true;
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

long double WideExponentOfTwo(long double base, long double exponent) {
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
long double WidePowerOfTwo(long double p) {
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

long double WideNaturalLog(long double x) {
  return static_cast<long double>(logq(static_cast<Quad>(x)));
}

// 2^(i / 2^11) for |i| <= 2^10, the points both paths reduce their
// arguments to: 2^f = 2^(i / 2^11) 2^g with |g| <= 2^-12, and m = 2^(i / 2^11)
// (1 + r) with log2 m = i / 2^11 + log1p(r) / ln 2 and |r| below about 2^-12.
constexpr int kTableBits = 11;
constexpr long double kTableSteps = 1 << kTableBits;
constexpr int kTableHalf = 1 << (kTableBits - 1);
// Each point is the product of a coarse one and a fine one.
constexpr int kFineSteps = 32;
constexpr int kCoarseHalf = kTableHalf / kFineSteps;

struct Table {
  Parts ln2;
  Parts inverseLn2;
  Parts point[2 * kTableHalf + 1];  // index i + 2^10
};

// About 0.2 ms, once: 65 exp2q and a quad product for each point, within
// 2^-111 of 2^(i / 2^11).
Table MakeTable() {
  Table table{};
  const Quad ln2 = logq(2);
  table.ln2 = ToParts(ln2);
  table.inverseLn2 = ToParts(1 / ln2);
  Quad coarse[2 * kCoarseHalf + 1];
  for (int a = -kCoarseHalf; a <= kCoarseHalf; ++a) {
    coarse[a + kCoarseHalf] = exp2q(static_cast<Quad>(a * kFineSteps) / (1 << kTableBits));
  }
  Quad fine[kFineSteps];
  for (int b = 0; b < kFineSteps; ++b) fine[b] = exp2q(static_cast<Quad>(b) / (1 << kTableBits));
  for (int i = -kTableHalf; i <= kTableHalf; ++i) {
    const int a = (i + kTableHalf) / kFineSteps - kCoarseHalf;  // i = 32 a + b, 0 <= b < 32
    table.point[i + kTableHalf] = ToParts(coarse[a + kCoarseHalf] * fine[i - a * kFineSteps]);
  }
  return table;
}

const Table& TheTable() {
  static const Table kTable = MakeTable();
  return kTable;
}

// log2 x for a positive finite x = 2^k m.
[[gnu::always_inline]] inline Approximation ApproximateLog2(long double x) {
  int k = 0;
  long double m = std::frexp(x, &k);  // [1/2, 1)
  if (m < 0.70710678118654752440L) {
    m *= 2;
    --k;
  }
  // Any point near m will do: the bound follows the r it leaves.
  const auto i = static_cast<int>(std::lrint(std::log2(static_cast<double>(m)) * kTableSteps));
  const Table& table = TheTable();
  const Parts& c = table.point[i + kTableHalf];
  // m - c.hi is exact (both lie in [0.7, 1.42]); c.lo is below 2^-64.
  const long double l = std::log1p(((m - c.hi) - c.lo) / c.hi);
  // k + i / 2^11 is exact.
  const long double whole = static_cast<long double>(k) + static_cast<long double>(i) / kTableSteps;
  // The library's 4 units in l, the roundings of r (in c.lo, the division
  // and c's own last bits) and of l / ln 2: each a unit of about l.
  const long double bound = std::fabs(l) * 0x1p-59L + 0x1p-105L;
  return {TwoSum(whole, l * table.inverseLn2.hi), bound};
}

[[gnu::always_inline]] inline Parts Times(Parts a, Parts b) {
  Parts product = TwoProduct(a.hi, b.hi);
  product.lo += a.hi * b.lo + a.lo * b.hi;
  return FastTwoSum(product.hi, product.lo);
}

}  // namespace

long double RoundedExponentOfTwo(long double base, long double exponent) {
  // Dekker's product needs both factors well inside the range.
  const long double e = std::fabs(exponent);
  if (std::isfinite(base) && e >= 0x1p-64L && e <= 0x1p64L) {
    const Approximation log2Base = ApproximateLog2(base);
    Parts product = TwoProduct(exponent, log2Base.value.hi);
    product.lo += exponent * log2Base.value.lo;
    const Approximation p = {product, e * log2Base.bound + std::fabs(product.hi) * 0x1p-110L};
    long double rounded = 0;
    if (Settles(p, rounded)) return rounded;
  }
  return WideExponentOfTwo(base, exponent);
}

long double RoundedPowerOfTwo(long double p) {
  if (!(std::fabs(p) < 16384)) return WidePowerOfTwo(p);  // outside the contract
  const long double n = std::rint(p);
  const long double f = p - n;  // exact
  const auto i = static_cast<int>(std::lrint(static_cast<double>(f * kTableSteps)));
  const long double g = f - static_cast<long double>(i) / kTableSteps;  // exact
  const Table& table = TheTable();
  // y = g ln 2 rounded, within 2^-64 |y|; e^(g ln 2) - 1 is then
  // expm1(y) + g ln2.lo e^y to the last bits, and that unit.
  const long double y = g * table.ln2.hi;
  const long double expm1 = std::expm1(y);
  const long double small = expm1 + g * table.ln2.lo * (1 + expm1);
  // 2^f = (t.hi + t.lo)(1 + small); the smaller terms first.
  const Parts& t = table.point[i + kTableHalf];
  const long double tail = (t.lo + t.lo * small) + t.hi * small;
  // The library's 4 units in expm1, the rounding of y, those of the tail,
  // the table.
  const long double bound = t.hi * ((std::fabs(expm1) + std::fabs(y)) * 0x1p-60L + 0x1p-100L);
  long double rounded = 0;
  const auto scale = static_cast<int>(n);
  // A subnormal result rounds at a higher bit: the wide path takes it.
  // 2^f is at least sqrt(1/2): the result is normal for a scale of -16381 up.
  if (scale >= -16381 && Settles({{t.hi, tail}, bound}, rounded)) {
    return std::ldexp(rounded, scale);
  }
  return WidePowerOfTwo(p);
}

long double RoundedNaturalLog(long double x) {
  long double rounded = 0;
  if (std::isfinite(x)) {
    const Approximation log2X = ApproximateLog2(x);
    const Parts ln = Times(log2X.value, TheTable().ln2);
    if (Settles({ln, log2X.bound * 0.75L + std::fabs(ln.hi) * 0x1p-110L}, rounded)) return rounded;
  }
  return WideNaturalLog(x);
}

namespace wide {

long double ExponentOfTwo(long double base, long double exponent) {
  return WideExponentOfTwo(base, exponent);
}
long double PowerOfTwo(long double p) { return WidePowerOfTwo(p); }
long double NaturalLog(long double x) { return WideNaturalLog(x); }

}  // namespace wide

}  // namespace vardel
