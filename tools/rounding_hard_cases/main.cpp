// Searches for the hard cases of the model's rounded logarithms and
// exponentials: arguments whose exact results lie nearest a midpoint between
// two extended numbers, where the fast path must leave the rounding to the
// wide one. Writes them with their correct roundings from MPFR in the form of
// src/model/rounded_log_exp_hard_cases.txt.
//
// The arguments searched are those the model's formulas take: every positive
// normal single for the logarithm and for log2 of its square and its square
// root, random pairs of singles (a base, and an exponent K or K + 1 with K
// from 1/16 to 4) for log2 of a power, and the 2^p of every p those give.
// Only the arguments the fast path leaves in doubt are measured with MPFR.
//
// Usage: rounding_hard_cases [CASES_PER_FUNCTION] > rounded_log_exp_hard_cases.txt
#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/rounded_log_exp.h"

namespace {

constexpr mpfr_prec_t kWideBits = 256;
constexpr mpfr_prec_t kExtendedBits = 64;

enum class Function { kNaturalLog, kLog2OfPower, kPowerOfTwo };

struct HardCase {
  Function function;
  long double first;   // the argument, or the base
  long double second;  // the exponent of log2_of_power
  double distance;     // of the exact value from the midpoint, in units in the last place
};

// The exact value's distance from the midpoint nearest to it, in units in the
// last place of the extended format, and its correct rounding.
double Distance(mpfr_t exact, long double& rounded) {
  mpfr_t scaled;
  mpfr_init2(scaled, kWideBits);
  mpfr_mul_2si(scaled, exact, kExtendedBits - mpfr_get_exp(exact), MPFR_RNDN);
  mpfr_frac(scaled, scaled, MPFR_RNDN);
  const double fraction = std::fabs(mpfr_get_d(scaled, MPFR_RNDN));
  mpfr_clear(scaled);
  mpfr_t result;
  mpfr_init2(result, kExtendedBits);
  mpfr_set(result, exact, MPFR_RNDN);
  rounded = mpfr_get_ld(result, MPFR_RNDN);
  mpfr_clear(result);
  return std::fabs(fraction - 0.5);
}

// The exact value of the function at the case's arguments, to 256 bits.
void Exact(const HardCase& c, mpfr_t exact) {
  mpfr_t x;
  mpfr_init2(x, kWideBits);
  mpfr_set_ld(x, c.first, MPFR_RNDN);
  switch (c.function) {
    case Function::kNaturalLog:
      mpfr_log(exact, x, MPFR_RNDN);
      break;
    case Function::kLog2OfPower:
      mpfr_log2(exact, x, MPFR_RNDN);
      mpfr_set_ld(x, c.second, MPFR_RNDN);
      mpfr_mul(exact, exact, x, MPFR_RNDN);
      break;
    case Function::kPowerOfTwo:
      mpfr_exp2(exact, x, MPFR_RNDN);
      break;
  }
  mpfr_clear(x);
}

double Measure(HardCase& c, long double& rounded) {
  mpfr_t exact;
  mpfr_init2(exact, kWideBits);
  Exact(c, exact);
  c.distance = Distance(exact, rounded);
  mpfr_clear(exact);
  return c.distance;
}

// The nearest cases of each function found so far.
class Nearest {
 public:
  explicit Nearest(std::size_t keep) : keep_(keep) {}

  void Offer(HardCase c) {
    long double rounded = 0;
    Measure(c, rounded);
    std::vector<HardCase>& kept = cases_[static_cast<int>(c.function)];
    if (kept.size() == keep_ && c.distance >= kept.back().distance) return;
    // One case for each distance: 2^p for p a whole number apart, or log2 of
    // a power for exponents a power of two apart, is the same case again.
    for (const HardCase& other : kept) {
      if (other.distance == c.distance) return;
    }
    kept.push_back(c);
    std::sort(kept.begin(), kept.end(),
              [](const HardCase& a, const HardCase& b) { return a.distance < b.distance; });
    if (kept.size() > keep_) kept.pop_back();
  }

  void Merge(const Nearest& other) {
    for (const std::vector<HardCase>& kept : other.cases_) {
      for (const HardCase& c : kept) Offer(c);
    }
  }

  const std::vector<HardCase>& Of(Function function) const {
    return cases_[static_cast<int>(function)];
  }

 private:
  std::size_t keep_;
  std::vector<HardCase> cases_[3];
};

float SingleOfBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// One share of the work: every single whose bits are congruent to `share`
// modulo `shares`, and as many random pairs.
void Search(unsigned share, unsigned shares, Nearest& nearest) {
  constexpr std::uint32_t kFirstNormal = 0x00800000;
  constexpr std::uint32_t kInfinity = 0x7f800000;
  auto offerPowerOfTwo = [&](long double p) {
    if (std::fabs(p) < 16000 && !vardel::fast::PowerOfTwo(p)) {
      nearest.Offer({Function::kPowerOfTwo, p, 0, 0});
    }
  };
  for (std::uint32_t bits = kFirstNormal + share; bits < kInfinity; bits += shares) {
    const long double x = SingleOfBits(bits);
    if (!vardel::fast::NaturalLog(x)) nearest.Offer({Function::kNaturalLog, x, 0, 0});
    for (const long double e : {2.0L, 0.5L}) {
      const std::optional<long double> p = vardel::fast::Log2OfPower(x, e);
      if (!p) {
        nearest.Offer({Function::kLog2OfPower, x, e, 0});
      } else {
        offerPowerOfTwo(*p);
      }
    }
  }
  std::mt19937_64 random(share);
  std::uniform_int_distribution<std::uint32_t> anyBits(kFirstNormal, kInfinity - 1);
  std::uniform_real_distribution<float> k(0.0625f, 4.0f);
  for (long i = 0; i < (1L << 31) / shares; ++i) {
    const long double base = SingleOfBits(anyBits(random));
    const long double e = (i & 1) ? k(random) : k(random) + 1.0L;
    const std::optional<long double> p = vardel::fast::Log2OfPower(base, e);
    if (!p) {
      nearest.Offer({Function::kLog2OfPower, base, e, 0});
    } else {
      offerPowerOfTwo(*p);
    }
  }
}

const char* NameOf(Function function) {
  switch (function) {
    case Function::kNaturalLog:
      return "natural_log";
    case Function::kLog2OfPower:
      return "log2_of_power";
    case Function::kPowerOfTwo:
      return "power_of_two";
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t perFunction = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 16;
  const unsigned shares = std::max(1u, std::thread::hardware_concurrency());
  std::vector<Nearest> found(shares, Nearest(perFunction));
  std::vector<std::thread> threads;
  for (unsigned share = 0; share < shares; ++share) {
    threads.emplace_back(Search, share, shares, std::ref(found[share]));
  }
  for (std::thread& thread : threads) thread.join();
  Nearest nearest(perFunction);
  for (const Nearest& share : found) nearest.Merge(share);

  std::printf(
      "# Hard cases of the model's rounded logarithms and exponentials\n"
      "# (src/model/rounded_log_exp.h): arguments whose exact results lie nearest\n"
      "# a midpoint between two extended numbers, found by tools/rounding_hard_cases,\n"
      "# with their correct roundings from MPFR. The fast path leaves each of them\n"
      "# to the wide path. A line: the function, its arguments, the correctly\n"
      "# rounded result, and the distance of the exact value from the midpoint in\n"
      "# units in the last place.\n");
  for (Function function : {Function::kNaturalLog, Function::kLog2OfPower, Function::kPowerOfTwo}) {
    for (HardCase c : nearest.Of(function)) {
      long double rounded = 0;
      Measure(c, rounded);
      std::printf("%s %La", NameOf(function), c.first);
      if (function == Function::kLog2OfPower) std::printf(" %La", c.second);
      std::printf(" %La %.3a\n", rounded, c.distance);
    }
  }
  return 0;
}
