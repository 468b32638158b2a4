/*
 * Checks that IntegerText puts a blank or a minus sign before the digits and a blank after them.
 */
#include "dialogue/fatal_report.h"

#include <gtest/gtest.h>

namespace vardel {
namespace {

TEST(ReportsTest, IntegerText) {
  EXPECT_EQ(" 53 ", IntegerText(53));
  EXPECT_EQ(" 0 ", IntegerText(0));
  EXPECT_EQ("-7 ", IntegerText(-7));
  EXPECT_EQ(" 9 ", IntegerText(9));
}

}  // namespace
}  // namespace vardel
