#include <cfloat>
#include <cmath>
#include <string>

#include "textio/channel_fixture.h"

namespace vardel {
namespace {

using ChannelLongItemTest = ChannelTest;

// Far longer than any buffer of the reader: every long run below must be
// judged as a whole, not cut.
const std::string kMany(100000, '0');
std::string Many(char ch) { return std::string(kMany.size(), ch); }
const std::string kManyDigits = std::to_string(kMany.size());

// 1 + 2^-24 lies halfway between two singles; 2^-53 more lies halfway
// between two doubles. The item is read to the nearest double first.
const std::string kSingleMidpoint = "1.000000059604644775390625";
const std::string kDoubleMidpointAbove = "1.00000005960464488641292746251565404236316680908203125";

struct LongItem {
  std::string item;
  float value;    // when error is 0
  int error = 0;  // 6 or 13
};

// Each item is followed by a comma and 7, which must be read next: the whole
// item and its separator are taken, whatever the item gave.
TEST_F(ChannelLongItemTest, LongItemsGiveTheValueOfTheWholeNumber) {
  const LongItem cases[] = {
      {"1" + kMany, 0, kOverflow},
      {"-1" + kMany, 0, kOverflow},
      {kMany + "1.5", 1.5f},
      {"-" + kMany, 0},
      {"." + kMany, 0},
      {"0." + kMany + "1E" + std::to_string(kMany.size() + 1), 1},
      {"1" + kMany + "E-" + kManyDigits, 1},
      {"0." + kMany + "1", 0},
      {"1." + Many('9'), 2},
      {"0." + Many('3'), 1.0f / 3},
      {"12" + Many('x'), 12},
      {"12" + Many('x') + "%", 12},
      {"1" + Many('\t') + "5", 15},
      {"1E" + Many('9'), 0, kOverflow},
      {"1E-" + Many('9'), 0},
      {"0E" + Many('9'), 0},
      {"1E" + kMany + "2", 100},
      // A double midpoint rounds to even, onto a single midpoint, and that to
      // even again; anything non-zero behind it, however far, rounds both up.
      {kSingleMidpoint, 1},
      {kDoubleMidpointAbove, 1},
      {kDoubleMidpointAbove + kMany + "1", 1 + FLT_EPSILON},
      {kDoubleMidpointAbove + kMany, 1},
      {"1" + kMany + "%", 0, kTypeMismatch},
      {kMany + "12%", 12},
      {kMany + "32768%", 0, kTypeMismatch},
      {"-" + kMany + "32768%", -32768},
      {"&H" + kMany + "1F", 31},
      {"&H1" + kMany, 0, kOverflow},
      {"&O" + kMany + "17&", 15},
  };
  for (const LongItem& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.item.substr(0, 40)) + " (" +
                 std::to_string(c.item.size()) + " bytes)");
    WriteFile("long.txt", c.item + ",7\r\n");
    table.OpenChannel("long.txt", 4, OpenMode::kRead);
    float value = -1;
    EXPECT_EQ(c.error, ErrorOf([&] { value = table.ReadNumber(4); }));
    if (c.error == 0) {
      EXPECT_EQ(c.value, value);
    }
    EXPECT_EQ(7.0f, table.ReadNumber(4));
    EXPECT_TRUE(table.AtEndOfFile(4));
    table.CloseChannels({4});
  }
}

}  // namespace
}  // namespace vardel
