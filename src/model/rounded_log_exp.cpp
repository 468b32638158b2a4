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
// than 2^-72 absolutely; a table computed by libquadmath supplies the rest.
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

struct Constants {
  Parts ln2;         // 64 + 64 bits
  Parts inverseLn2;  // 1 / ln 2
};

Constants MakeConstants() {
  const Quad ln2 = logq(2);
  return {ToParts(ln2), ToParts(1 / ln2)};
}

const Constants kConstant = MakeConstants();

// log2 m = log2 c + log1p((m - c) / c) / ln 2 with c = j / 2^11, for m in
// [sqrt(1/2), sqrt 2).
constexpr int kLogTableBits = 11;
constexpr long double kLogTableSteps = 1 << kLogTableBits;
constexpr int kLogTableFirst = 1448;  // 2^11 sqrt(1/2), rounded down
constexpr int kLogTableLast = 2897;   // 2^11 sqrt 2, rounded up
// 2^f = 2^(j / 2^11) * 2^g, for |f| <= 1/2 and |g| <= 2^-12.
constexpr int kPowerTableBits = 11;
constexpr long double kPowerTableSteps = 1 << kPowerTableBits;
constexpr int kPowerTableHalf = 1 << (kPowerTableBits - 1);

// A table entry is worked out by libquadmath the first time it is needed.
// The model runs on one thread, the program's only one.
struct TableEntry {
  Parts value;
  bool ready;
};

[[gnu::noinline]] void Fill(TableEntry& entry, Quad value) {
  entry.value = ToParts(value);
  entry.ready = true;
}

TableEntry gLog2Table[kLogTableLast - kLogTableFirst + 1];
TableEntry gPowerTable[2 * kPowerTableHalf + 1];

const Parts& Log2OfTablePoint(int j) {
  TableEntry& entry = gLog2Table[j - kLogTableFirst];
  if (!entry.ready) Fill(entry, log2q(static_cast<Quad>(j) / (1 << kLogTableBits)));
  return entry.value;
}

const Parts& PowerOfTablePoint(int j) {
  TableEntry& entry = gPowerTable[j + kPowerTableHalf];
  if (!entry.ready) Fill(entry, exp2q(static_cast<Quad>(j) / (1 << kPowerTableBits)));
  return entry.value;
}

// log2 x for a positive finite x = 2^k m.
[[gnu::always_inline]] inline Approximation ApproximateLog2(long double x) {
  int k = 0;
  long double m = std::frexp(x, &k);  // [1/2, 1)
  if (m < 0.70710678118654752440L) {
    m *= 2;
    --k;
  }
  // Rounded as a double: the nearest point or, at a tie, its neighbour.
  const auto j = static_cast<int>(std::lrint(static_cast<double>(m * kLogTableSteps)));
  const long double c = static_cast<long double>(j) / kLogTableSteps;  // exact
  const long double l = std::log1p((m - c) / c);  // m - c is exact; |l| < 2^-11
  const Parts& log2C = Log2OfTablePoint(j);
  const Parts head = TwoSum(static_cast<long double>(k), log2C.hi);
  const long double tail = head.lo + (log2C.lo + l * kConstant.inverseLn2.hi);
  // The library's 4 units in l, the roundings of (m - c) / c, of l / ln 2
  // and of the tail (each a unit of about l), the table's last bits.
  const long double bound = std::fabs(l) * 0x1p-59L + (std::fabs(head.hi) + 1) * 0x1p-100L;
  return {TwoSum(head.hi, tail), bound};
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
  const auto j = static_cast<int>(std::lrint(static_cast<double>(f * kPowerTableSteps)));
  const long double g = f - static_cast<long double>(j) / kPowerTableSteps;  // exact
  // y = g ln 2 rounded, within 2^-64 |y|; e^(g ln 2) - 1 is then
  // expm1(y) + g ln2.lo e^y to the last bits, and that unit.
  const long double y = g * kConstant.ln2.hi;
  const long double expm1 = std::expm1(y);
  const long double small = expm1 + g * kConstant.ln2.lo * (1 + expm1);
  // 2^f = (t.hi + t.lo)(1 + small); the smaller terms first.
  const Parts& t = PowerOfTablePoint(j);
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
    const Parts ln = Times(log2X.value, kConstant.ln2);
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
