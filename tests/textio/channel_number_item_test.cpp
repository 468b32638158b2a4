/*
 * Checks how the bytes of one item become a single, with no file or channel involved. One table
 * pairs items with the value ConvertItem must return, the other pairs items with the error number
 * it must raise. A trace around each case names the item that failed.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "support/error_of.h"
#include "textio/number_item.h"

namespace vardel {
namespace {

struct ItemCase {
  std::string item;
  float value;
};

// The longest numeric start counts and the rest is ignored, so "1E+" gives 1, and an item without
// a number gives 0, not an error. Tabs and line feeds inside an item are skipped: "0.15\n20" reads
// as 0.1520.
TEST(ConvertItemTest, ReadsTheNumberAtTheStartOfTheItem) {
  const ItemCase cases[] = {
      {"12", 12},
      {"-12.5", -12.5f},
      {"+.5", 0.5f},
      {"5.", 5},
      {"1E3", 1000},
      {"1d3", 1000},
      {"1e+2", 100},
      {"2.5D-1", 0.25f},
      {"12abc", 12},
      {"1.2.3", 1.2f},
      {"1E", 1},
      {"1E+", 1},
      {"12!", 12},
      {"abc", 0},
      {"", 0},
      {"\"12\"", 0},
      {"-", 0},
      {".", 0},
      {"1\t0", 10},
      {"0.15\n20", 0.152f},
      {"&H1F", 31},
      {"&h1f", 31},
      {"&O17", 15},
      {"&o19", 1},
      {"&H", 0},
      {"&12", 0},
      {"12%", 12},
      {"-32768%", -32768},
      {"&HFFFF%", -1},  // 16 bits, read as signed
      {"70000&", 70000},
      {"12&H5", 12},
      {"1E-50", 0},
      {"1E-400", 0},
      {"0E9999", 0},
      {"-0", 0},
      {"3.4028235E38", FLT_MAX},
      {"1E-46", 0},
      {"1E-45", FLT_TRUE_MIN},
      {"000.0001E4", 1},
      {"1" + std::string(41, '0') + "E-40", 10},
      {"0." + std::string(50, '0') + "1E52", 10},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.item));
    float value = ConvertItem(c.item);
    EXPECT_EQ(c.value, value);
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign of a zero needs its own check.
    EXPECT_FALSE(std::signbit(value) && value == 0) << "a zero is always positive";
  }
}

struct RefusedItem {
  std::string item;
  int error;
};

// The limits are sharp: "32768%" fails where "-32768%" passes above, and 3.4028236E38 overflows
// where 3.4028235E38 is still FLT_MAX. "1E3%" is refused although 1000 would fit 16 bits.
TEST(ConvertItemTest, RefusesNumbersTooLargeAndWrongTypeMarks) {
  const RefusedItem cases[] = {
      {"1E39", kOverflow},
      {"-1E39", kOverflow},
      {"1E400", kOverflow},
      {"3.4028236E38", kOverflow},
      {"1E99999999999999999999", kOverflow},
      {"&HFFFFFFFFFFFFFFFFF", kOverflow},
      {"1.5%", kTypeMismatch},
      {"1E3%", kTypeMismatch},
      {"32768%", kTypeMismatch},
      {"-32769%", kTypeMismatch},
      {"2147483648&", kTypeMismatch},
      {"1.5&", kTypeMismatch},
      {"&H10000%", kTypeMismatch},
      {"&H100000000&", kTypeMismatch},
  };
  for (const RefusedItem& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(c.error, testing::ErrorOf([&] { ConvertItem(c.item); }));
  }
}

}  // namespace
}  // namespace vardel
