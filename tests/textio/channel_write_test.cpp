/*
 * Tests what output channels put into disk files, and when. Text gathers in a buffer of 512 bytes
 * that goes out when it is full, when the channel is closed or when the table is destroyed. For
 * that reason several tests look at the file before the close as well as after it.
 */
#include <filesystem>
#include <string>

#include "textio/channel_fixture.h"

namespace vardel {
namespace {

using ChannelWriteTest = ChannelTest;

TEST_F(ChannelWriteTest, WritesTextAndLineEndsAsTheyAre) {
  table.OpenChannel("out.txt", 7, OpenMode::kWrite);
  table.WriteLine(7, "    10.000    0.150");
  table.WriteText(7, "a\tb");
  // An empty line still writes CR LF, and here it ends the line that WriteText began.
  table.WriteLine(7, "");
  table.CloseChannels({7});
  EXPECT_EQ("    10.000    0.150\r\na\tb\r\n", ReadFile("out.txt"));
}

TEST_F(ChannelWriteTest, AnExistingFileIsEmptiedWhenDataFirstReachesItOrAtTheClose) {
  WriteFile("out.txt", "old contents\r\n");
  table.OpenChannel("out.txt", 5, OpenMode::kWrite);
  // The open alone must leave the old contents in place; they go at the close, even though nothing
  // was written.
  EXPECT_EQ("old contents\r\n", ReadFile("out.txt"));
  table.CloseChannels({5});
  EXPECT_EQ("", ReadFile("out.txt"));

  WriteFile("out.txt", std::string(2000, 'o'));
  table.OpenChannel("out.txt", 5, OpenMode::kWrite);
  table.WriteText(5, std::string(600, 'n'));
  // Of the 600 bytes one block of 512 is out and 88 still wait. The old 2000 bytes must be gone
  // with that first block, or they would show behind it.
  EXPECT_EQ(std::string(512, 'n'), ReadFile("out.txt"));
  table.CloseChannels({5});
  EXPECT_EQ(std::string(600, 'n'), ReadFile("out.txt"));
}

TEST_F(ChannelWriteTest, DiskWritesGoOutInBlocksOf512Bytes) {
  table.OpenChannel("out.txt", 7, OpenMode::kWrite);
  // 509 letters and CR LF make 511 bytes, one short of a block, so the file is still empty. The
  // "y" completes the block, and the "z" begins the next one.
  table.WriteLine(7, std::string(509, 'x'));
  EXPECT_EQ(0u, std::filesystem::file_size(Path("out.txt")));
  table.WriteText(7, "y");
  EXPECT_EQ(512u, std::filesystem::file_size(Path("out.txt")));
  table.WriteText(7, "z");
  EXPECT_EQ(512u, std::filesystem::file_size(Path("out.txt")));
  table.CloseChannels({7});
  EXPECT_EQ(std::string(509, 'x') + "\r\nyz", ReadFile("out.txt"));
}

TEST_F(ChannelWriteTest, AppendStartsOnTheEndOfFileMarkOrAtTheEnd) {
  struct AppendCase {
    std::string before;
    std::string after;
  };
  // This mark has 200 bytes behind it and is kept as data, whereas the short junk case below is
  // cut at its first mark. Only a mark near the end of the file is taken as its end.
  const std::string farMark = "\x1a" + std::string(200, 'a');
  const AppendCase cases[] = {
      {"10,1\r\n", "10,1\r\n20,2\r\n"},
      {"10,1\r\n\x1a", "10,1\r\n20,2\r\n"},
      {"10,1\r\n\x1a\x1a junk after the mark", "10,1\r\n20,2\r\n"},
      {farMark, farMark + "20,2\r\n"},
      {"", "20,2\r\n"},
  };
  for (const AppendCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.before));
    WriteFile("out.txt", c.before);
    table.OpenChannel("out.txt", 5, OpenMode::kAppend);
    table.WriteLine(5, "20,2");
    table.CloseChannels({5});
    EXPECT_EQ(c.after, ReadFile("out.txt"));
  }
}

TEST_F(ChannelWriteTest, AppendCreatesAMissingFileAndKeepsAFileItDoesNotWrite) {
  table.OpenChannel("new.txt", 5, OpenMode::kAppend);
  table.CloseChannels({5});
  EXPECT_TRUE(Exists("new.txt"));
  WriteFile("old.txt", "1\r\n\x1a");
  table.OpenChannel("old.txt", 5, OpenMode::kAppend);
  table.CloseChannels({5});
  // The mark is overwritten only when data is written, so opening for append and closing again
  // leaves the file byte for byte as it was.
  EXPECT_EQ("1\r\n\x1a", ReadFile("old.txt"));
}

TEST_F(ChannelWriteTest, AFileWrittenIsFoundAgainUnderTheNameTyped) {
  table.OpenChannel("Run1.Dat", 7, OpenMode::kWrite);
  table.WriteLine(7, "10,0.15");
  table.CloseChannels({7});
  table.OpenChannel("Run1.Dat", 4, OpenMode::kRead);
  EXPECT_EQ(10.0f, table.ReadNumber(4));
  EXPECT_EQ(0.15f, table.ReadNumber(4));
  // The name goes to the host with its case unchanged, so on a file system that tells case apart
  // RUN1.DAT is another file.
  EXPECT_EQ(kFileNotFound, ErrorOf([&] { table.OpenChannel("RUN1.DAT", 8, OpenMode::kRead); }));
}

TEST_F(ChannelWriteTest, ClosingWritesTheBuffersOfTheListedChannelsOnly) {
  table.OpenChannel("five.txt", 5, OpenMode::kWrite);
  table.OpenChannel("eleven.txt", 11, OpenMode::kWrite);
  table.WriteLine(5, "5");
  table.WriteLine(11, "11");
  table.CloseChannelRange(1, 10);
  EXPECT_FALSE(table.IsOpen(5));
  EXPECT_TRUE(table.IsOpen(11));
  EXPECT_EQ("5\r\n", ReadFile("five.txt"));
  // Channel 11 lies outside the range, so its line is still in the buffer and the file is empty.
  EXPECT_EQ("", ReadFile("eleven.txt"));
  // Numbers that are not open (4) or cannot be channels (0 and 300) are passed over without an
  // error, and 11 is still closed.
  table.CloseChannels({4, 0, 300, 11});
  EXPECT_EQ("11\r\n", ReadFile("eleven.txt"));
}

TEST_F(ChannelWriteTest, TheEndOfTheTableWritesEveryBuffer) {
  {
    // This test needs a table of its own, because the end of the block destroys it and no close is
    // called: the destructor has to write both buffers.
    ChannelTable run{PrinterSettings{Path("printer.txt"), true}};
    run.OpenChannel("a.txt", 7, OpenMode::kWrite);
    run.OpenChannel("b.txt", 8, OpenMode::kAppend);
    run.WriteLine(7, "7");
    run.WriteText(8, "8");
  }
  EXPECT_EQ("7\r\n", ReadFile("a.txt"));
  EXPECT_EQ("8", ReadFile("b.txt"));
}

TEST_F(ChannelWriteTest, AFullDiskIsReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  table.OpenChannel("/dev/full", 7, OpenMode::kWrite);
  // Every write to /dev/full fails for lack of space. The 512 bytes fill the buffer, so the error
  // comes at this call and not only at the close.
  EXPECT_EQ(kDiskFull, ErrorOf([&] { table.WriteText(7, std::string(512, 'x')); }));
  // A single byte raises nothing, as it only waits in the buffer. The close has to write it and
  // fails in turn, yet it still frees the channel.
  table.WriteText(7, "x");
  EXPECT_EQ(kDiskFull, ErrorOf([&] { table.CloseChannels({7}); }));
  EXPECT_FALSE(table.IsOpen(7));
}

}  // namespace
}  // namespace vardel
