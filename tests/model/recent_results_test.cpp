#include "model/recent_results.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/extended_bits.h"

namespace vardel {
namespace {

TEST(RecentResultsTest, FindsOnlyWhatWasKeptForTheSameBits) {
  RecentResults<2> recent;
  const RecentResults<2>::Arguments twoAndHalf = {BitsOf(2.0L), BitsOf(0.5L)};
  long double result = 0;
  EXPECT_FALSE(recent.Find(twoAndHalf, result));
  recent.Keep(twoAndHalf, 1.25L);
  ASSERT_TRUE(recent.Find(twoAndHalf, result));
  EXPECT_EQ(1.25L, result);
  // Arguments that differ in one bit, or only in their order, are others.
  const RecentResults<2>::Arguments others[] = {
      {BitsOf(0.5L), BitsOf(2.0L)},
      {BitsOf(std::nextafter(2.0L, 3.0L)), BitsOf(0.5L)},
      {BitsOf(2.0L), BitsOf(-0.5L)},
  };
  for (const auto& arguments : others) EXPECT_FALSE(recent.Find(arguments, result));
}

// Many arguments share the 512 places: each finds its own result or none.
TEST(RecentResultsTest, ArgumentsSharingAPlaceNeverSeeEachOthersResult) {
  RecentResults<1> recent;
  constexpr int kCount = 4096;
  for (int i = 1; i <= kCount; ++i) recent.Keep({BitsOf(static_cast<long double>(i))}, -i);
  int found = 0;
  for (int i = 1; i <= kCount; ++i) {
    long double result = 0;
    if (!recent.Find({BitsOf(static_cast<long double>(i))}, result)) continue;
    ++found;
    EXPECT_EQ(-i, result) << i;
  }
  EXPECT_GT(found, 0);
  EXPECT_LE(found, 512);
}

}  // namespace
}  // namespace vardel
