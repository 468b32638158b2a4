#include "run/nearest_name.h"

#include <gtest/gtest.h>

namespace vardel::run {
namespace {

TEST(NearestNameTest, SlipsFindTheirKeyAndOtherNamesNone) {
  constexpr std::string_view kKnown[] = {"peak_height", "record", "corrected"};
  EXPECT_EQ("peak_height", NearestName("peak_hight", kKnown));
  EXPECT_EQ("peak_height", NearestName("peak_heigth", kKnown));  // two letters swapped
  EXPECT_EQ("record", NearestName("Record", kKnown));
  EXPECT_EQ("corrected", NearestName("corected", kKnown));
  EXPECT_EQ("", NearestName("height", kKnown));
  EXPECT_EQ("", NearestName("x", kKnown));
  EXPECT_EQ(1, EditDistance("ab", "ba"));
  EXPECT_EQ(3, EditDistance("", "abc"));
}

}  // namespace
}  // namespace vardel::run
