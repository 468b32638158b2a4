// Random arguments of the kinds the model's formulas pass, every result
// compared bit for bit with the reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ios>
#include <random>

#include "errors/basic_error.h"
#include "model/arithmetic.h"
#include "model/power.h"
#include "model/rounded_log_exp.h"
#include "support/error_of.h"
#include "support/reference_math.h"
#include "support/rounding_hard_cases.h"
#include "support/sanitized.h"

namespace vardel {
namespace {

// The unoptimised sanitizer build takes a smaller sample in the same time.
constexpr int kSamples = testing::kSanitized ? 100'000 : 1'000'000;

// Arguments as the formulas make them: stored singles over the model's
// ranges, and the extended quotients, sums and products of two of them.
class Arguments {
 public:
  // A single spread evenly over the binades from 2^low to 2^high.
  long double Single(int low, int high) {
    std::uniform_real_distribution<float> exponent(static_cast<float>(low),
                                                   static_cast<float>(high));
    return static_cast<float>(std::exp2(exponent(random_)));
  }
  long double Height() { return Single(-7, 7); }                   // 0.01 m to 100 m
  long double Slope() { return Single(-14, 0); }                   // to 1
  long double K() { return Single(-4, 2); }                        // 1/16 to 4
  long double Xi() { return Single(-20, 20); }                     // distances over L
  long double LogOfTime() { return Single(-3, 4); }                // ln of 0.05 s to 3e6 s
  long double Fit() { return Single(-10, 30) * Single(-10, 30); }  // Cxx * Cyy

  long double Base() {
    switch (Pick(5)) {
      case 0:
        return Height() / Height();  // h1 / H
      case 1:
        return (Height() + Height()) / 2;  // (h1 + h2) / 2
      case 2:
        return Fit();
      case 3:
        return Slope();
      default:
        return Pick(2) == 0 ? Xi() : LogOfTime();
    }
  }
  long double Exponent() {
    switch (Pick(4)) {
      case 0:
        return 2;
      case 1:
        return 0.5L;
      case 2:
        return K() + 1;
      default:
        return K();
    }
  }
  // Anything positive and normal the extended format holds.
  long double AnyPositive() {
    std::uniform_int_distribution<int> exponent(-16381, 16383);
    std::uniform_real_distribution<long double> significand(1.0L, 2.0L);
    return std::ldexp(significand(random_), exponent(random_));
  }

 private:
  int Pick(int choices) { return std::uniform_int_distribution<int>(0, choices - 1)(random_); }

  std::mt19937_64 random_{20261223};
};

TEST(PowerSweepTest, EveryPowerMatchesTheReference) {
  Arguments arguments;
  int mismatches = 0;
  for (int i = 0; i < kSamples && mismatches < 10; ++i) {
    const long double base = arguments.Base();
    const long double exponent = arguments.Exponent();
    const long double expected = testing::ReferencePower(base, exponent);
    long double result = 0;
    const int code = testing::ErrorOf([&] { result = Power(base, exponent).value(); });
    const bool same = std::isinf(expected) ? code == kOverflow : code == 0 && result == expected;
    if (!same) {
      ++mismatches;
      ADD_FAILURE() << std::hexfloat << "Power(" << base << ", " << exponent << ") = " << result
                    << " (error " << code << "), expected " << expected;
    }
    // The wide path alone, which decides where the fast one is in doubt.
    if (i % 4 != 0) continue;
    const long double p = testing::ReferenceLog2OfPower(base, exponent);
    EXPECT_EQ(p, wide::Log2OfPower(base, exponent)) << std::hexfloat << base << " " << exponent;
    if (std::fabs(p) < 16384) {
      EXPECT_EQ(testing::ReferencePowerOfTwo(p), wide::PowerOfTwo(p)) << std::hexfloat << p;
    }
  }
}

TEST(PowerSweepTest, EveryNaturalLogMatchesTheReference) {
  Arguments arguments;
  int mismatches = 0;
  for (int i = 0; i < kSamples && mismatches < 10; ++i) {
    const long double x = i % 4 == 0 ? arguments.AnyPositive() : arguments.Base();
    const long double expected = testing::ReferenceNaturalLog(x);
    const long double result = NaturalLog(x).value();
    if (i % 4 == 0) {
      EXPECT_EQ(expected, wide::NaturalLog(x)) << std::hexfloat << x;
    }
    if (result != expected) {
      ++mismatches;
      ADD_FAILURE() << std::hexfloat << "NaturalLog(" << x << ") = " << result << ", expected "
                    << expected;
    }
  }
}

// The correct roundings kept with the hard cases are the reference's.
TEST(PowerSweepTest, TheHardCasesKeepTheReferenceRoundings) {
  for (const testing::RoundingHardCase& c : testing::ReadRoundingHardCases()) {
    const long double expected =
        c.function == "natural_log"     ? testing::ReferenceNaturalLog(c.argument)
        : c.function == "log2_of_power" ? testing::ReferenceLog2OfPower(c.argument, c.exponent)
                                        : testing::ReferencePowerOfTwo(c.argument);
    EXPECT_EQ(expected, c.result) << "line " << c.line;
  }
}

}  // namespace
}  // namespace vardel
