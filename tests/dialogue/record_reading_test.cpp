#include "dialogue/record_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "errors/error_state.h"
#include "errors/interruption.h"
#include "errors/program_end.h"
#include "records/recorded_series.h"
#include "support/error_of.h"
#include "support/run_io_fixture.h"
#include "support/scripted_backend.h"
#include "support/temp_directory.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

// k pairs "k,k.5", one a line: pair k is (k, k + 0.5).
std::string Pairs(int count) {
  std::string text;
  for (int k = 1; k <= count; ++k) text += std::to_string(k) + "," + std::to_string(k) + ".5\r\n";
  return text;
}

class RecordedSeriesTest : public testing::RunIoTest {
 protected:
  void SetUp() override { ClearPendingSignals(); }

  // The path of the file written.
  std::string WriteRecord(const std::string& name, const std::string& bytes) {
    scratch.Write(name, bytes);
    return (scratch.path() / name).string();
  }

  testing::TempDirectory scratch;
};

struct ReadCase {
  const char* name;
  std::string bytes;
  int count;           // pairs read, when the read returns
  int fatalError;      // the error of the fatal report, or 0
  float lastTime = 0;  // pair `count`
  float lastHeight = 0;
};

TEST_F(RecordedSeriesTest, ReadsPairsUntilTheEndOrTheZeroPair) {
  const ReadCase cases[] = {
      {"empty file", "", 0, 0},
      {"first pair (0, 0)", "0,0\r\n5,1\r\n", 0, 0},
      {"ended by (0, 0)", "10,0.15\r\n20,0.42\r\n30,0.35\r\n0,0\r\n", 3, 0, 30, 0.35f},
      {"ended by the file", "10,0.15\r\n20,0.42\r\n30,0.35\r\n", 3, 0, 30, 0.35f},
      {"odd count drops the last time", "10,0.15\r\n20,0.42\r\n30\r\n", 2, 0, 20, 0.42f},
      {"one zero of two is data", "0,0.5\r\n12,0\r\n", 2, 0, 12, 0},
      {"nothing after (0, 0) is read", "10,1\r\n0,0\r\n1E39,&Hxyz%\r\n", 1, 0, 10, 1},
      {"empty line after the data", "10,1\r\n\r\n", 1, 0, 10, 1},
      {"end-of-file mark",
       "10,1\r\n\x1a"
       "1E39,1\r\n",
       1, 0, 10, 1},
      {"exactly 100 pairs", Pairs(100), 100, 0, 100, 100.5f},
      {"99 pairs then (0, 0)", Pairs(99) + "0,0\r\n", 99, 0, 99, 99.5f},
      {"100 pairs then (0, 0)", Pairs(100) + "0,0\r\n", 0, 9},
      {"100 pairs then an empty line", Pairs(100) + "\r\n", 0, 9},
      {"101 pairs", Pairs(101), 0, 9},
      {"a number too large", "10,1\r\n1E39,1\r\n", 0, 6},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScriptedBackend caseKeys;
    Console caseConsole{caseKeys};
    ErrorState caseErrors;
    RunIo caseIo{caseConsole, channels, caseErrors};
    RecordedSeries series;
    const std::string path = WriteRecord("record.dat", c.bytes);
    if (c.fatalError != 0) {
      try {
        ReadRecordedSeries(caseIo, path, series);
        ADD_FAILURE() << "the read returned";
      } catch (const ProgramExit& exit) {
        EXPECT_EQ(0, exit.status);
      }
      const Screen& screen = caseConsole.screen();
      const std::string errorLine = "ERROR DETECTED.   " + std::to_string(c.fatalError) + " ";
      EXPECT_EQ(errorLine, screen.RowText(1).substr(0, errorLine.size()));
      EXPECT_EQ("LINE DETECTED.   0 ", screen.RowText(2).substr(0, 19));
      EXPECT_EQ("Debug and restart program.", testing::Row(screen, 3));
    } else {
      ReadRecordedSeries(caseIo, path, series);
      EXPECT_EQ(c.count, series.count);
      if (c.count > 0) {
        EXPECT_EQ(c.lastTime, series.time[c.count].value());
        EXPECT_EQ(c.lastHeight, series.height[c.count].value());
      }
      EXPECT_FALSE(caseErrors.handlerInForce());
      EXPECT_EQ("", testing::Row(caseConsole.screen(), 1));
    }
    EXPECT_FALSE(channels.IsOpen(4));
  }
}

TEST_F(RecordedSeriesTest, ReadingAgainStartsFromTheBeginning) {
  const std::string five =
      WriteRecord("five.dat", "10,0.15\r\n20,0.42\r\n30,0.35\r\n40,0.3\r\n50,0.2\r\n");
  const std::string three = WriteRecord("three.dat", "1,2\r\n3,4\r\n5,6\r\n");
  RecordedSeries series;
  ReadRecordedSeries(io, five, series);
  const RecordedSeries first = series;
  ReadRecordedSeries(io, three, series);
  EXPECT_EQ(3, series.count);
  EXPECT_EQ(6.0f, series.height[3].value());
  EXPECT_EQ(40.0f, series.time[4].value());  // above the count: left from the earlier read
  ReadRecordedSeries(io, five, series);
  ASSERT_EQ(first.count, series.count);
  for (int k = 1; k <= RecordedSeries::kCapacity; ++k) {
    EXPECT_EQ(first.time[k].value(), series.time[k].value()) << k;
    EXPECT_EQ(first.height[k].value(), series.height[k].value()) << k;
  }
}

TEST_F(RecordedSeriesTest, MissingFileIsUntrapped) {
  RecordedSeries series;
  const std::string missing = (scratch.path() / "missing.dat").string();
  EXPECT_EQ(kFileNotFound, testing::ErrorOf([&] { ReadRecordedSeries(io, missing, series); }));
  EXPECT_FALSE(errors.handlerInForce());
  EXPECT_FALSE(channels.IsOpen(4));
}

}  // namespace
}  // namespace vardel
