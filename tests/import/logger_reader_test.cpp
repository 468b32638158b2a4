#include "import/logger_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "import/import_error.h"

namespace vardel::import {
namespace {

constexpr Nanoseconds kSecond = kNanosecondsPerSecond;

LoggerRecord Read(const std::string& text, const ReadOptions& options = {}) {
  LineSource lines("logger.csv", text);
  return ReadLoggerLines(lines, options);
}

// The message of the refusal, or "" when the text was read.
std::string Refusal(const std::string& text, const ReadOptions& options = {}) {
  try {
    Read(text, options);
  } catch (const ImportError& error) {
    return error.what();
  }
  return "";
}

ReadOptions InMetres() {
  ReadOptions options;
  options.unit = HeightUnit::kMetre;
  return options;
}

TEST(LoggerReaderTest, DelimitersAreDetectedAndHeightsScaled) {
  const struct {
    const char* text;
    bool decimalComma;
    const char* format;
  } cases[] = {
      {"t,h (cm)\n0,312\n5,272\n", false, "CSV (',')"},
      {"t;h [cm]\r\n0;312\r\n5;272\r\n", false, "CSV (';')"},
      {"t\th_cm\n0\t312\n5\t272\n", false, "CSV (tab)"},
      {"t   h_cm\n  0  312\n  5  272  \n", false, "CSV (blanks)"},
      {"t;h (m)\n0;3,12\n5;2,72\n", true, "CSV (';')"},
      {"# a comment\n\nt,h(cm)\n# another\n0,312\n\n5,\"272\"\n", false, "CSV (',')"},
      {"\xEF\xBB\xBFt,h (cm)\r0,312\r5,272\r", false, "CSV (',')"},
  };
  for (const auto& c : cases) {
    ReadOptions options;
    options.decimalComma = c.decimalComma;
    const LoggerRecord record = Read(c.text, options);
    EXPECT_EQ(c.format, record.format) << c.text;
    ASSERT_EQ(2u, record.size()) << c.text;
    EXPECT_EQ(5 * kSecond, record.time[1]) << c.text;
    EXPECT_DOUBLE_EQ(3.12, record.stage[0]) << c.text;
    EXPECT_DOUBLE_EQ(2.72, record.stage[1]) << c.text;
  }
}

TEST(LoggerReaderTest, Toa5HeaderGivesNamesAndUnits) {
  const std::string toa5 =
      "\"TOA5\",\"A\",\"Logger\",\"1\",\"OS\",\"p\",\"1\",\"Event\"\r\n"
      "\"TIMESTAMP\",\"RECORD\",\"Stage\"\r\n"
      "\"TS\",\"RN\",\"mm\"\r\n"
      "\"\",\"\",\"Smp\"\r\n"
      "\"2026-06-12 14:03:00.5\",0,3120\r\n"
      "\"2026-06-12 14:03:01\",1,NAN\r\n"
      "\"2026-06-12 14:03:05.5\",2,2720\r\n";
  ReadOptions options;
  options.utcOffset = 60;
  const LoggerRecord record = Read(toa5, options);
  EXPECT_EQ("TOA5", record.format);
  EXPECT_EQ("column 3 (\"Stage\")", record.heightColumn);
  EXPECT_EQ(HeightUnit::kMillimetre, record.unit);
  ASSERT_EQ(2u, record.size());
  EXPECT_DOUBLE_EQ(3.12, record.stage[0]);
  EXPECT_EQ(5 * kSecond, record.time[1] - record.time[0]);
  EXPECT_EQ(std::vector<std::uint32_t>({5, 7}), record.line);
  EXPECT_EQ(1u, record.missing);
  EXPECT_EQ(6u, record.firstMissingLine);
  EXPECT_EQ("2026-06-12T14:03:00.500+01:00", record.TimeText(record.time[0]));
}

TEST(LoggerReaderTest, ColumnsByNameOrNumber) {
  const std::string text = "Time,BattV,Stage (cm),Temp\n0,12.6,312,20\n5,12.5,272,20\n";
  for (const char* choice : {"Stage (cm)", "stage (CM)", "3"}) {
    ReadOptions options;
    options.heightColumn = choice;
    const LoggerRecord record = Read(text, options);
    EXPECT_DOUBLE_EQ(3.12, record.stage[0]) << choice;
    EXPECT_EQ("the header", record.unitSource) << choice;
  }
  ReadOptions byNumber = InMetres();
  byNumber.timeColumn = "2";
  byNumber.heightColumn = "1";
  EXPECT_DOUBLE_EQ(5, Read("0,12.6\n5,12.7\n", byNumber).stage[1]);
}

TEST(LoggerReaderTest, ClockTimesAcrossSummerTimeKeepTheirSpacing) {
  const LoggerRecord record =
      Read("time,h (m)\n2026-03-29T01:59:59.5+01:00,1\n2026-03-29T03:00:00.5+02:00,2\n");
  EXPECT_EQ(kSecond, record.time[1] - record.time[0]);
  EXPECT_EQ(60, record.shownOffset);
}

TEST(LoggerReaderTest, RefusalsNameTheFileLineAndColumn) {
  const struct {
    std::string text;
    ReadOptions options;
    const char* message;
  } cases[] = {
      {"", {}, "logger.csv: line 1: the file is empty"},
      {"# only a comment\n", {}, "logger.csv: line 2: no header and no data"},
      {"time,h (m)\n", {}, "logger.csv: line 2: no data after the header"},
      {"onecolumn\n1\n2\n", {}, "logger.csv: line 1: no delimiter"},
      {"time,h (m)\n0,1\n5,abc\n",
       {},
       "logger.csv: line 3, column 2 (\"h (m)\"): \"abc\" is not a number"},
      {"time;h (m)\n0;1,5\n5;1,2\n",
       {},
       "line 2, column 2 (\"h (m)\"): \"1,5\" is not a number (a decimal comma? give "
       "--decimal-comma)"},
      {"time,h (m)\n0,1\n5,2\n4,3\n",
       {},
       "line 4, column 1 (\"time\"): \"4\" goes back from the time of line 3"},
      {"time,h (m)\n0,1\n0,2\n",
       {},
       "line 3, column 1 (\"time\"): \"0\" repeats the time of line 2"},
      {"time,h (m)\n2026-03-29T01:59:59,1\n",
       {},
       "line 2, column 1 (\"time\"): \"2026-03-29T01:59:59\" has no UTC offset: give the offset"},
      {"time,h (m)\n0,1\n2026-03-29T01:59:59Z,1\n",
       {},
       "line 3, column 1 (\"time\"): \"2026-03-29T01:59:59Z\" is a clock time where the lines "
       "before give seconds"},
      {"time,h (m)\nnoon,1\n", {}, "line 2, column 1 (\"time\"): \"noon\" is not a time"},
      {"time,h (m)\n1850-06-12T14:03:05Z,1\n",
       {},
       "line 2, column 1 (\"time\"): \"1850-06-12T14:03:05Z\": the year 1850 is outside 1900 to "
       "2100"},
      {"time,h (m)\n2016-12-31T23:59:60Z,1\n",
       {},
       "line 2, column 1 (\"time\"): \"2016-12-31T23:59:60Z\": a leap second"},
      {"time,h\n0,1\n", {}, "line 1, column 2 (\"h\"): no unit of the heights in the header"},
      {"time,h (m),x\n0,1,1\n",
       {},
       "line 1: which column holds the heights? the columns are "
       "\"time\", \"h (m)\", \"x\": give --height-column"},
      {"time,h (m)\n0,1\n5\n", {}, "line 3: 1 column: no column 2 (\"h (m)\")"},
      {"time,h (m)\n0,\"1\n", {}, "line 2: column 3: a quotation mark left open"},
      {"time,h (m)\n0,\"1\"2\n", {}, "line 2, column 2 (\"h (m)\"): \"\"1\"2\" is not a number"},
      {"time,h (m)\n0,nan\n5,NAN\n", {}, "line 4: every height is NAN: no data"},
      // A thousands separator makes a field more; the heights would be read short.
      {"time,h (mm)\n0,912\n5,3,620\n", {}, "line 3: 3 columns where line 1 has 2"},
      {"0,0.9\n5,1\n10,3,6\n", InMetres(), "line 3: 3 columns where line 1 has 2"},
  };
  for (const auto& c : cases) {
    const std::string refusal = Refusal(c.text, c.options);
    EXPECT_NE(std::string::npos, refusal.find(c.message)) << c.text << "\n" << refusal;
  }
  ReadOptions depth = InMetres();
  depth.heightColumn = "depth";
  EXPECT_EQ(
      "logger.csv: line 1: no column \"depth\" (--height-column); the columns are \"time\", \"h\"",
      Refusal("time,h\n0,1\n", depth));
  ReadOptions seventh = InMetres();
  seventh.heightColumn = "7";
  EXPECT_EQ("logger.csv: line 1: no column 7 (--height-column): the file has 2 columns",
            Refusal("time,h\n0,1\n", seventh));
  const std::string toa5Volts = "\"TOA5\"\n\"TIMESTAMP\",\"Stage\"\n\"TS\",\"Volts\"\n\"\",\"\"\n";
  EXPECT_NE(std::string::npos, Refusal(toa5Volts).find("the unit \"Volts\" is no unit of height"));
}

TEST(LoggerReaderTest, AClockThatJumpsAnHourIsRefusedAtItsLine) {
  ReadOptions local = InMetres();
  local.utcOffset = 60;
  const std::string forward =
      "time,h (m)\n2026-03-29T01:59:58,1\n2026-03-29T01:59:59,1\n2026-03-29T03:00:00,1\n"
      "2026-03-29T03:00:01,1\n";
  const std::string refusal = Refusal(forward, local);
  EXPECT_NE(std::string::npos, refusal.find("line 4, column 1 (\"time\"): a step of 3601 s from "
                                            "line 3, where the rows come every 1 s: the clock "
                                            "jumped an hour"))
      << refusal;
  const std::string back =
      "time,h (m)\n2026-10-25T02:59:58,1\n2026-10-25T02:59:59,1\n2026-10-25T02:00:00,1\n";
  EXPECT_NE(std::string::npos,
            Refusal(back, local).find("goes back an hour from the time of line 3"))
      << Refusal(back, local);
  // Hourly rows are no jump.
  EXPECT_EQ(3u, Read("time,h (m)\n2026-03-29T00:00:00Z,1\n2026-03-29T01:00:00Z,1\n"
                     "2026-03-29T02:00:00Z,1\n")
                    .size());
}

TEST(LoggerReaderTest, BinaryBytesAndEndlessLinesEndInAMessage) {
  EXPECT_EQ("logger.csv: line 2, column 3: byte 0x00: not a text file",
            Refusal(std::string("time,h (m)\n0,\0"
                                "1\n",
                                16)));
  EXPECT_EQ("logger.csv: line 1, column 1: byte 0x07: not a text file", Refusal("\a"));
  EXPECT_NE(std::string::npos,
            Refusal(std::string(LineSource::kLongestLine + 1, '1')).find("line 1: longer than"));
  // A long line inside one piece of reading, with its line end.
  const std::string longLine =
      "time,h (m)\n0,1\n5," + std::string(LineSource::kLongestLine, 'x') + "\n10,1\n";
  EXPECT_EQ("logger.csv: line 3: longer than 65536 bytes: not a logger file", Refusal(longLine));
  // A long field is shown shortened in a message.
  const std::string longField = Refusal("time,h (m)\n0,1\n5," + std::string(60000, 'x') + "\n");
  EXPECT_NE(std::string::npos, longField.find("is not a number")) << longField.substr(0, 200);
  EXPECT_GT(200u, longField.size());
  // A byte 26 ends the data, as in the old DOS files.
  EXPECT_EQ(1u, Read("time,h (m)\n0,1\n\x1a"
                     "5,2\n")
                    .size());
}

}  // namespace
}  // namespace vardel::import
