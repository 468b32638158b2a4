// The floating-point unit's own functions on the arguments the fast path
// gives them, against MPFR: the error bounds allow each four units in the
// last place, the processor makers give one.
#include "model/x87_functions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "support/reference_math.h"

namespace vardel {
namespace {

constexpr double kAllowedUnits = 4;
constexpr int kSamples = 200'000;
// Both reduced arguments stay below this in magnitude.
constexpr long double kLargestArgument = 0x1.0bp-12L;  // 2^-11.9
constexpr long double kLn2 = 0xb.17217f7d1cf79acp-4L;  // the y of the logarithms

// Half the arguments spread evenly up to the largest, half over its binades
// down to 2^-64, of either sign.
class ReducedArguments {
 public:
  long double Next() {
    const long double magnitude =
        pick_(random_) == 0
            ? std::uniform_real_distribution<long double>(0, kLargestArgument)(random_)
            : std::exp2(std::uniform_real_distribution<long double>(-64, -11.9L)(random_));
    return pick_(random_) == 0 ? magnitude : -magnitude;
  }

 private:
  std::mt19937_64 random_{20261225};
  std::uniform_int_distribution<int> pick_{0, 1};
};

TEST(X87FunctionsTest, ScaledLog2OnePlusIsWithinItsAllowance) {
  ReducedArguments arguments;
  double worst = 0;
  for (int i = 0; i < kSamples; ++i) {
    const long double x = arguments.Next();
    const long double y = i % 2 == 0 ? 1.0L : kLn2;
    const double units = testing::UnitsFromScaledLog2OnePlus(ScaledLog2OnePlus(x, y), x, y);
    ASSERT_LE(units, kAllowedUnits) << std::hexfloat << "x = " << x << ", y = " << y;
    worst = std::max(worst, units);
  }
  RecordProperty("worst_units", std::to_string(worst));
  std::printf("fyl2xp1: at most %.4f units on %d arguments\n", worst, kSamples);
}

TEST(X87FunctionsTest, PowerOfTwoMinusOneIsWithinItsAllowance) {
  ReducedArguments arguments;
  double worst = 0;
  for (int i = 0; i < kSamples; ++i) {
    const long double x = arguments.Next();
    const double units = testing::UnitsFromPowerOfTwoMinusOne(PowerOfTwoMinusOne(x), x);
    ASSERT_LE(units, kAllowedUnits) << std::hexfloat << "x = " << x;
    worst = std::max(worst, units);
  }
  RecordProperty("worst_units", std::to_string(worst));
  std::printf("f2xm1: at most %.4f units on %d arguments\n", worst, kSamples);
}

}  // namespace
}  // namespace vardel
