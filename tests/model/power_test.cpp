#include "model/power.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "errors/basic_error.h"
#include "model/model_test_helpers.h"
#include "support/error_of.h"

namespace vardel {
namespace {

using testing::AddressOf;
using testing::ErrorOf;

long double Literal(long double base, long double exponent) {
  return testing::LiteralPower(base, exponent);
}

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

TEST(PowerTest, IsLiterallyTwoToTheProductOfExponentAndLog2) {
  // Squares and S^0.5 included: a square is not a multiplication.
  for (long double x : {0.1f * 1.0L, 3.0L, 19.95f * 1.0L, 1e-20L, 2.5L, 398.0L}) {
    SCOPED_TRACE(::testing::Message() << "x = " << x);
    EXPECT_EQ(Literal(x, 2), Power(x, 2).value());
    EXPECT_EQ(Literal(x, 0.5L), Power(x, 0.5).value());
    EXPECT_EQ(Literal(x, 1.5L), Power(x, 1.5).value());
    EXPECT_EQ(Literal(x, 2), Power(-x, 2).value());
    EXPECT_EQ(-Literal(x, 3), Power(-x, 3).value());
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
