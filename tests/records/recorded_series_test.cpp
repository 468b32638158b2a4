#include "records/recorded_series.h"

#include <gtest/gtest.h>

#include <string>

#include "errors/error_codes.h"
#include "errors/error_state.h"
#include "support/temp_directory.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

// A record that cannot be read says where: the pair, which of its numbers,
// and the byte where that number starts.
TEST(RecordedSeriesTest, UnreadableRecordNamesThePairTheNumberAndTheByte) {
  struct Case {
    const char* name;
    std::string bytes;
    UnreadableRecord expected;
  };
  std::string hundredAndOne;
  for (int k = 1; k <= 101; ++k) hundredAndOne += std::to_string(k) + ",1\r\n";
  const Case cases[] = {
      {"a height too large", "10,1\r\n20,1e39\r\n", {kOverflow, 2, true, 9}},
      {"a time with a wrong type mark", "10,1\r\n 2.5%,1\r\n", {kTypeMismatch, 2, false, 7}},
      {"a 101st pair", hundredAndOne, {kSubscriptOutOfRange, 101, false, 0}},
  };
  testing::TempDirectory scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scratch.Write("record.dat", c.bytes);
    ChannelTable channels(PrinterSettings{"/dev/null", false});
    ErrorState errors;
    RecordedSeries series;
    try {
      ReadRecordedPairs(channels, errors, (scratch.path() / "record.dat").string(), series);
      ADD_FAILURE() << "the record was read";
    } catch (const UnreadableRecord& unreadable) {
      EXPECT_EQ(c.expected.errorNumber, unreadable.errorNumber);
      EXPECT_EQ(c.expected.pair, unreadable.pair);
      EXPECT_EQ(c.expected.inHeight, unreadable.inHeight);
      if (c.expected.errorNumber != kSubscriptOutOfRange) {
        EXPECT_EQ(c.expected.offset, unreadable.offset);
      }
      // The handler is still running, with the error the report would show.
      EXPECT_EQ(c.expected.errorNumber, errors.CurrentErrorNumber());
    }
  }
}

}  // namespace
}  // namespace vardel
