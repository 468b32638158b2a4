#include "model/power.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ios>
#include <iterator>
#include <utility>
#include <vector>

#include "errors/basic_error.h"
#include "model/model_state.h"
#include "model/two_stations.h"
#include "support/error_of.h"
#include "support/reference_math.h"
#include "support/worked_reach.h"

namespace vardel {
namespace {

using testing::AddressOf;
using testing::ErrorOf;

using testing::ReferencePower;

using BaseAndExponent = std::pair<long double, long double>;

struct PowerCase {
  long double base;
  long double exponent;
  long double expected;  // when code is 0
  int code;
};

constexpr PowerCase kPowerCases[] = {
    // A zero base.
    {0, 0, 1, 0},
    {0, 2, 0, 0},
    {0, 0.5L, 0, 0},
    {0, -1, 0, kIllegalFunctionCall},
    {0, -0.5L, 0, kIllegalFunctionCall},
    // A negative base: whole exponents only, odd ones negated.
    {-2, 0, 1, 0},
    {-2, 3, -8, 0},
    {-2, 2, 4, 0},
    {-2, -1, -0.5L, 0},
    {-2, -2, 0.25L, 0},
    {-0.5L, 1, -0.5L, 0},
    {-2, 0.5L, 0, kIllegalFunctionCall},
    {-2, -0.5L, 0, kIllegalFunctionCall},
    {-2, 2.5L, 0, kIllegalFunctionCall},
    {-1, 0x1p64L - 1, -1, 0},
    {-1, 0x1p64L - 2, 1, 0},
    {-1, 0x1p64L, 0, kIllegalFunctionCall},
    {-1, -0x1p64L, 0, kIllegalFunctionCall},
    {-1, 1e30L, 0, kIllegalFunctionCall},
    // The range of the intermediate: 2^16384 is past it, 2^-16384 is 0.
    {2, 16383, 0x1p16383L, 0},
    {2, 16384, 0, kOverflow},
    {0.5L, -16384, 0, kOverflow},
    {-2, 16384, 0, kOverflow},
    {-2, 16383, -0x1p16383L, 0},
    {2, -16383, 0x1p-16383L, 0},
    {2, -16384, 0, 0},
    {0.5L, 16384, 0, 0},
    {2, -1e4000L, 0, 0},
    {2, 1e4000L, 0, kOverflow},
    // x^0 is 1 for every x.
    {3.7L, 0, 1, 0},
    {1e-30L, 0, 1, 0},
    {1e30L, 0, 1, 0},
    {4, 0.5L, 2, 0},
    {0.25L, 0.5L, 0.5L, 0},
};

TEST(PowerTest, TableOfCases) {
  for (const PowerCase& c : kPowerCases) {
    SCOPED_TRACE(::testing::Message() << "Power(" << c.base << ", " << c.exponent << ")");
    long double result = 0;
    const int code = ErrorOf([&] { result = Power(c.base, c.exponent).value(); });
    EXPECT_EQ(c.code, code);
    if (code == 0) {
      EXPECT_EQ(c.expected, result);
    }
  }
}

// The powers the worked examples take, with the worked reach derived.
std::vector<BaseAndExponent> WorkedExamplePowers() {
  ModelState m = testing::WorkedReach(0.5f);
  ComputeTwoStationParameters(m);
  const long double K = m.K.value(), H = m.H.value(), S = m.S.value();
  const long double h1 = m.h1.value(), h2 = m.h2.value(), C = m.C.value();
  std::vector<BaseAndExponent> pairs = {
      {H, 2},    {h1 / H, 2}, {h1 / H, K + 1}, {(h1 + h2) / 2, K},
      {S, 0.5L}, {H, K},      {C, 2},          {2, 0.5L},  // the own parameters: H = 2, K = 0.5
      {2, 2},    {0.5L, 2}};
  for (float xi : {1.0f, 2.0f, 2e5f, 9.9f, 14.9f}) pairs.push_back({xi, 2});
  return pairs;
}

// Where a last bit is easily lost or an end of the range is near.
std::vector<BaseAndExponent> HandPickedPowers() {
  std::vector<BaseAndExponent> pairs = WorkedExamplePowers();
  const BaseAndExponent more[] = {
      // log2l is one unit low here.
      {5.654296875L, 1},
      {5.654296875L, 2},
      {5.654296875L, 0.5L},
      {5.654296875L, 1000},
      // Powers of two: exact, ties included (2^-16446 is half the smallest subnormal).
      {2, 3},
      {0.125L, -7},
      {0x1p-16445L, 0.5L},
      {0x1p100L, 163.83L},
      {4, -8222.75L},
      {2, -16445},
      {2, -16446},
      {2, -16445.5L},
      {2, 16383.999L},
      {8, 1 + 0x1p-63L},  // p = 3 + 3 * 2^-63 is a tie between two extended numbers
      {8, 1 + 0x3p-63L},
      // Squares and roots.
      {3, 2},
      {0.1f, 2},
      {10, 0.5L},
      {0.1f, 0.5L},
      {1e-20L, 2},
      {2.5L, 0.5L},
      {398, 0.5L},
      {1e30f, 2},
      {1e-30f, 0.5L},
      {1.0L / 3, 2},
      // Bases next to 1.
      {1 + 0x1p-63L, 2},
      {1 - 0x1p-64L, 0.5L},
      {1 + 0x1p-23L, 2},
      {1 - 0x1p-24L, 1.5L},
      {1 + 0x1p-63L, 1e19L},
      {1.0000001f, 0.6f},
      {0.9999999f, 1.7f},
      // Results next to the overflow and underflow limits.
      {3, 10337.0L},
      {3, 10337.4L},
      {10, 4932.0L},
      {10, 4932.08L},
      {10, -4931.5L},
      {10, -4950.5L},
      {0.1f, 4946},
      {1e-30f, 548},
      {3.7L, -8700.5L}};
  pairs.insert(pairs.end(), std::begin(more), std::end(more));
  return pairs;
}

TEST(PowerTest, HandPickedCasesRoundAsDefined) {
  for (const auto& [base, exponent] : HandPickedPowers()) {
    SCOPED_TRACE(::testing::Message()
                 << std::hexfloat << "Power(" << base << ", " << exponent << ")");
    const long double expected = ReferencePower(base, exponent);
    long double result = 0;
    const int code = ErrorOf([&] { result = Power(base, exponent).value(); });
    if (std::isinf(expected)) {
      EXPECT_EQ(kOverflow, code);
      continue;
    }
    ASSERT_EQ(0, code);
    EXPECT_EQ(expected, result) << std::hexfloat << expected << " " << result;
    // A negative base: an even power is that of its magnitude, an odd one negated.
    if (std::isinf(ReferencePower(base, 3))) continue;
    EXPECT_EQ(ReferencePower(base, 2), Power(-base, 2).value());
    EXPECT_EQ(-ReferencePower(base, 3), Power(-base, 3).value());
  }
}

TEST(PowerTest, ErrorsCarryTheCallersAddress) {
  const std::uint32_t first = AddressOf([] { Power(0, -1); });
  const std::uint32_t second = AddressOf([] { Power(-1, 0.5); });
  EXPECT_NE(0u, first);
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace vardel
