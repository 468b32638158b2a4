// The hard cases kept beside the rounding code, found by search: each one's
// exact value lies so near a midpoint that the fast path must leave it to
// the wide path, which must give the correct rounding.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "model/rounded_log_exp.h"
#include "support/rounding_hard_cases.h"

namespace vardel {
namespace {

TEST(RoundedLogExpHardCasesTest, EachGoesToTheWidePathAndRoundsCorrectly) {
  const std::vector<testing::RoundingHardCase> cases = testing::ReadRoundingHardCases();
  ASSERT_FALSE(cases.empty());
  for (const testing::RoundingHardCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "line " << c.line << ": " << c.function);
    std::optional<long double> fast;
    long double rounded = 0;
    if (c.function == "natural_log") {
      fast = fast::NaturalLog(c.argument);
      rounded = RoundedNaturalLog(c.argument);
    } else if (c.function == "log2_of_power") {
      fast = fast::Log2OfPower(c.argument, c.exponent);
      rounded = RoundedLog2OfPower(c.argument, c.exponent);
    } else {
      ASSERT_EQ("power_of_two", c.function);
      fast = fast::PowerOfTwo(c.argument);
      rounded = RoundedPowerOfTwo(c.argument);
    }
    EXPECT_FALSE(fast.has_value()) << "the fast path settled a hard case";
    EXPECT_EQ(c.result, rounded);
  }
}

}  // namespace
}  // namespace vardel
