#include "model/arithmetic.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <ios>
#include <limits>
#include <type_traits>
#include <utility>

#include "errors/basic_error.h"
#include "model/checked_array.h"
#include "model/model_test_helpers.h"
#include "support/error_of.h"
#include "support/reference_math.h"

namespace vardel {
namespace {

using testing::AddressOf;
using testing::Bits;
using testing::ErrorOf;

// A stored single only reads as Ext: no float can be taken out of it by
// accident, and its arithmetic is the checked extended arithmetic.
static_assert(!std::is_convertible_v<Single, float>);
static_assert(!std::is_convertible_v<Single, double>);
static_assert(std::is_convertible_v<Single, Ext>);
static_assert(std::is_same_v<decltype(std::declval<Single>() / std::declval<Single>()), Ext>);
static_assert(!std::is_assignable_v<float&, Single>);

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

TEST(ArithmeticTest, OperatorsRaiseTheirFaults) {
  struct Case {
    const char* name;
    std::function<Ext()> operation;
    int code;
  };
  const Case cases[] = {
      {"1 / 0", [] { return Ext(1) / Ext(0); }, kDivisionByZero},
      {"-1 / -0", [] { return Ext(-1) / Ext(-0.0L); }, kDivisionByZero},
      {"tiny / 0", [] { return Ext(LDBL_TRUE_MIN) / Ext(0); }, kDivisionByZero},
      {"0 / 0", [] { return Ext(0) / Ext(0); }, kOverflow},
      {"inf - inf", [] { return Ext(kInfinity) - Ext(kInfinity); }, kOverflow},
      {"NaN + 1", [] { return Ext(kNaN) + Ext(1); }, kOverflow},
      {"NaN / 0", [] { return Ext(kNaN) / Ext(0); }, kOverflow},
      {"max * 2", [] { return Ext(LDBL_MAX) * Ext(2); }, kOverflow},
      {"max + max", [] { return Ext(LDBL_MAX) + Ext(LDBL_MAX); }, kOverflow},
      {"-max - max", [] { return -Ext(LDBL_MAX) - Ext(LDBL_MAX); }, kOverflow},
      {"max / 0.5", [] { return Ext(LDBL_MAX) / Ext(0.5); }, kOverflow},
      {"underflow is silent", [] { return Ext(LDBL_MIN) * Ext(LDBL_MIN); }, 0},
      {"a float's range is no limit", [] { return Ext(1e30) * Ext(1e30); }, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.code, ErrorOf([&] { c.operation(); })) << c.name;
  }
}

TEST(ArithmeticTest, OperatorsWorkInExtendedPrecision) {
  // 1 + 2^-63 exists only in the 64-bit significand.
  const Ext sum = Ext(1) + Ext(0x1p-63L);
  EXPECT_EQ(0x1p-63L, (sum - Ext(1)).value());
  EXPECT_EQ(1.0L / 3.0L, (Ext(1) / Ext(3)).value());
  EXPECT_TRUE(Ext(2) > Ext(1));
  EXPECT_TRUE(Ext(-0.0L) == Ext(0));
}

TEST(ArithmeticTest, SingleStoresRoundOnceStraightFromExtended) {
  // Just above half an ulp of 1: to nearest gives 1 + 2^-23, while a detour
  // through double would lose the 2^-60 and tie down to 1.
  Single s;
  s = Ext(1.0L + 0x1p-24L + 0x1p-60L);
  EXPECT_EQ(1.0f + 0x1p-23f, s.value());
  s = Ext(1.0L + 0x1p-24L);  // an exact tie goes to even
  EXPECT_EQ(1.0f, s.value());
  s = Ext(1.0L / 3.0L);
  EXPECT_EQ(1.0f / 3.0f, s.value());
}

TEST(ArithmeticTest, SingleStoreOverflowRaises6AndKeepsTheOldValue) {
  Single s;
  s = 7.0f;
  EXPECT_EQ(kOverflow, ErrorOf([&] { s = Ext(1e39L); }));
  EXPECT_EQ(kOverflow, ErrorOf([&] { s = Ext(-1e39L); }));
  // Half an ulp above the largest single rounds up (to even) beyond it.
  EXPECT_EQ(kOverflow, ErrorOf([&] { s = Ext(static_cast<long double>(FLT_MAX) + 0x1p103L); }));
  EXPECT_EQ(7.0f, s.value());
  EXPECT_EQ(0, ErrorOf([&] { s = Ext(static_cast<long double>(FLT_MAX) + 0x1p102L); }));
  EXPECT_EQ(FLT_MAX, s.value());
  s = Ext(1e-50L);  // too small is silent
  EXPECT_EQ(0.0f, s.value());
}

TEST(ArithmeticTest, SingleKeepsATypedFloatAndCopiesBitForBit) {
  Single typed;
  typed = 0.1f;
  EXPECT_EQ(Bits(0.1f), Bits(typed.value()));
  Single copy;
  copy = typed;
  EXPECT_EQ(Bits(typed.value()), Bits(copy.value()));
  // A double goes through the checked rounding of its extended value.
  Single fromDouble;
  fromDouble = 0.1;
  EXPECT_EQ(Bits(0.1f), Bits(fromDouble.value()));
}

TEST(ArithmeticTest, SquareRootAndNaturalLogRefuseBadArguments) {
  struct Case {
    const char* name;
    std::function<Ext()> operation;
    int code;
  };
  const Case cases[] = {
      {"sqrt -1", [] { return SquareRoot(-1); }, kIllegalFunctionCall},
      {"sqrt -tiny", [] { return SquareRoot(-LDBL_TRUE_MIN); }, kIllegalFunctionCall},
      {"sqrt -0", [] { return SquareRoot(-0.0L); }, 0},
      {"ln 0", [] { return NaturalLog(0); }, kIllegalFunctionCall},
      {"ln -1", [] { return NaturalLog(-1); }, kIllegalFunctionCall},
      {"ln denormal", [] { return NaturalLog(LDBL_TRUE_MIN); }, kIllegalFunctionCall},
      {"ln inf", [] { return NaturalLog(kInfinity); }, kIllegalFunctionCall},
      {"ln NaN", [] { return NaturalLog(kNaN); }, kIllegalFunctionCall},
      {"ln smallest normal", [] { return NaturalLog(LDBL_MIN); }, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.code, ErrorOf([&] { c.operation(); })) << c.name;
  }
  EXPECT_EQ(2.0L, SquareRoot(4).value());
  EXPECT_EQ(std::sqrt(2.0L), SquareRoot(2).value());
  EXPECT_EQ(2.5L, Abs(-2.5L).value());
}

TEST(ArithmeticTest, NaturalLogRoundsOnceAsDefined) {
  const long double arguments[] = {1,
                                   10,
                                   2,
                                   0.1f,
                                   5.654296875L,
                                   246.7f,
                                   3.0f,
                                   0.001f,
                                   7206.0f,
                                   1 + 0x1p-63L,
                                   1 - 0x1p-64L,
                                   1 + 0x1p-30L,
                                   LDBL_MIN,
                                   LDBL_MAX,
                                   0x1p-16382L,
                                   2.718281828459045235L,
                                   1e30f,
                                   1e-30f};
  for (long double x : arguments) {
    EXPECT_EQ(testing::ReferenceNaturalLog(x), NaturalLog(x).value()) << std::hexfloat << x;
  }
}

TEST(ArithmeticTest, NamedFunctionsReportTheirCallersAddress) {
  const std::uint32_t first = AddressOf([] { SquareRoot(-1); });
  const std::uint32_t second = AddressOf([] { SquareRoot(-1); });
  EXPECT_NE(0u, first);
  EXPECT_NE(first, second);
}

TEST(ArithmeticTest, Int16AdditionOverflowRaises6) {
  EXPECT_EQ(32767, AddInt16(32765, 2));
  EXPECT_EQ(0, AddInt16(-2, 2));
  EXPECT_EQ(-32768, AddInt16(-32767, -1));
  EXPECT_EQ(kOverflow, ErrorOf([] { AddInt16(32766, 2); }));
  EXPECT_EQ(kOverflow, ErrorOf([] { AddInt16(-32768, -1); }));
}

TEST(CheckedArrayTest, IndexOutsideTheBoundsRaises9BeforeAnyStore) {
  CheckedArray<Single, 3> cells;
  cells[0] = 1.0f;
  cells[2] = 3.0f;
  EXPECT_EQ(3.0f, cells[2].value());
  for (std::int64_t index : {-1, 3, 1000}) {
    EXPECT_EQ(kSubscriptOutOfRange, ErrorOf([&] { cells[index] = 9.0f; })) << index;
    EXPECT_EQ(kSubscriptOutOfRange, ErrorOf([&] { (void)std::as_const(cells)[index]; })) << index;
  }
  EXPECT_EQ(1.0f, cells[0].value());
  EXPECT_EQ(3.0f, cells[2].value());
}

}  // namespace
}  // namespace vardel
