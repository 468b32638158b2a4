/*
 * Tests reading numbers from a channel: how the bytes of a file are split into items, when the
 * data counts as ended, and what a read does after an error. The tests write a file, open it and
 * call ReadNumber, which moves the channel forward item by item, with AtEndOfFile showing whether
 * anything is left. Expected values depend on the order of the reads.
 */
#include <string>
#include <vector>

#include "textio/channel_fixture.h"

namespace vardel {
namespace {

using ChannelReadTest = ChannelTest;

struct ReadCase {
  std::string bytes;
  std::vector<float> values;  // read one by one; then the data has ended
};

// Every file is read value by value; after the last expected value the end
// test is true and a further read fails with "Input past end of file".
TEST_F(ChannelReadTest, ReadsTheItemsOfAFile) {
  // Commas, blanks and CR LF pairs separate items, and blanks around a comma belong to it. Two
  // separators in a row enclose an empty item, read as 0. A tab, a lone line feed or a zero byte
  // separates nothing, so "10\t0.15" is 100.15. Some literals are split because the digits after
  // \0 or \x1a would otherwise join the escape.
  const ReadCase cases[] = {
      {"10,0.15\r\n20,0.42\r\n", {10, 0.15f, 20, 0.42f}},
      {"10 0.15\r\n20 0.42\r\n", {10, 0.15f, 20, 0.42f}},
      {"10 , 0.15\r\n20  ,0.42\r\n", {10, 0.15f, 20, 0.42f}},
      {"10\r\n0.15\r\n20\r\n0.42\r\n", {10, 0.15f, 20, 0.42f}},
      {"  10,0.15 \r\n20,0.42", {10, 0.15f, 20, 0.42f}},
      {"10,0.15\r\n20,0.42\r\n\r\n", {10, 0.15f, 20, 0.42f, 0}},
      {"10,0.15,\r\n20,0.42\r\n", {10, 0.15f, 0, 20, 0.42f}},
      {"10\t0.15\r\n", {100.15f}},
      {"10,0.15\n20,0.42\n", {10, 0.152f, 0.42f}},
      {"12abc,abc,,1E3,1d3,\"7\"\r\n", {12, 0, 0, 1000, 1000, 0}},
      {"1\n\r2,3", {12, 3}},
      {std::string("1\0"
                   "2,3",
                   5),
       {12, 3}},
      {"10,0.15\r\n\x1a"
       "20,0.42\r\n",
       {10, 0.15f}},
      {"7\x1a", {7}},
      {"", {}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    WriteFile("data.txt", c.bytes);
    table.OpenChannel("data.txt", 4, OpenMode::kRead);
    for (float expected : c.values) EXPECT_EQ(expected, table.ReadNumber(4));
    EXPECT_TRUE(table.AtEndOfFile(4));
    EXPECT_EQ(kInputPastEndOfFile, ErrorOf([&] { table.ReadNumber(4); }));
    // The table outlives the case, so without this close the next open of channel 4 would be
    // refused as already open.
    table.CloseChannels({4});
  }
}

TEST_F(ChannelReadTest, LineEndsAndBlanksLeftAtTheEndAreData) {
  WriteFile("data.txt", "10,0.15\r\n20,0.42\r\n\r\n");
  table.OpenChannel("data.txt", 4, OpenMode::kRead);
  // The fourth read takes 0.42 and its CR LF. The second CR LF is then still unread and counts as
  // one more item, so a loop that tests for the end before each read gets a final 0.
  for (int i = 0; i < 4; ++i) table.ReadNumber(4);
  EXPECT_FALSE(table.AtEndOfFile(4));
  EXPECT_EQ(0.0f, table.ReadNumber(4));
  EXPECT_TRUE(table.AtEndOfFile(4));
}

TEST_F(ChannelReadTest, NothingAfterAnEndOfFileMarkIsRead) {
  WriteFile("data.txt",
            "\x1a"
            "10,20\r\n");
  table.OpenChannel("data.txt", 4, OpenMode::kRead);
  EXPECT_TRUE(table.AtEndOfFile(4));
  EXPECT_EQ(kInputPastEndOfFile, ErrorOf([&] { table.ReadNumber(4); }));
  // The failed read has not stepped over the mark: the channel still stands at its end, and 10 and
  // 20 stay out of reach.
  EXPECT_TRUE(table.AtEndOfFile(4));
}

// Far more than one 512-byte buffer, so items run across refills.
TEST_F(ChannelReadTest, ReadsAFileLongerThanItsBuffer) {
  std::string bytes;
  // A line takes 7, 9 or 11 bytes, by the digits of i: 70 + 810 + 2200 = 3080 bytes, just over six
  // buffers. The first buffer ends inside the item 59, after its 5.
  for (int i = 0; i < 300; ++i) bytes += std::to_string(i) + "," + std::to_string(i) + ".5\r\n";
  WriteFile("long.txt", bytes);
  table.OpenChannel("long.txt", 4, OpenMode::kRead);
  for (int i = 0; i < 300; ++i) {
    // ASSERT stops at the first wrong value, since one lost or extra item would shift all later
    // ones. Halves of this size are exact in a single, so comparing for equality is sound.
    ASSERT_EQ(static_cast<float>(i), table.ReadNumber(4)) << i;
    ASSERT_EQ(static_cast<float>(i) + 0.5f, table.ReadNumber(4)) << i;
  }
  EXPECT_TRUE(table.AtEndOfFile(4));
}

TEST_F(ChannelReadTest, BadNumbersRaiseAndReadingGoesOnAfterThem) {
  WriteFile("data.txt", "1E39,2.5%,3\r\n");
  table.OpenChannel("data.txt", 4, OpenMode::kRead);
  // The refused item and its comma are consumed before the error is raised; otherwise the next
  // read would meet 1E39 again and not 2.5%.
  EXPECT_EQ(kOverflow, ErrorOf([&] { table.ReadNumber(4); }));
  EXPECT_EQ(kTypeMismatch, ErrorOf([&] { table.ReadNumber(4); }));
  EXPECT_EQ(3.0f, table.ReadNumber(4));
}

TEST_F(ChannelReadTest, ChannelsInTheWrongStateAreRefused) {
  WriteFile("data.txt", "1\r\n");
  EXPECT_EQ(kBadFileNameOrNumber, ErrorOf([&] { table.ReadNumber(4); }));
  EXPECT_EQ(kBadFileNameOrNumber, ErrorOf([&] { table.AtEndOfFile(4); }));
  EXPECT_EQ(kBadFileNameOrNumber, ErrorOf([&] { table.WriteLine(4, "x"); }));
  table.OpenChannel("out.txt", 5, OpenMode::kWrite);
  // A channel open for writing answers a read as if its data had ended, while the end test on it,
  // like a write to a channel open for reading, gives kBadFileMode.
  EXPECT_EQ(kInputPastEndOfFile, ErrorOf([&] { table.ReadNumber(5); }));
  EXPECT_EQ(kBadFileMode, ErrorOf([&] { table.AtEndOfFile(5); }));
  table.OpenChannel("data.txt", 4, OpenMode::kRead);
  EXPECT_EQ(kBadFileMode, ErrorOf([&] { table.WriteLine(4, "x"); }));
}

}  // namespace
}  // namespace vardel
