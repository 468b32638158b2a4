#include "compare/series_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_directory.h"

namespace vardel::compare {
namespace {

struct ParseCase {
  const char* name;
  std::string bytes;
  std::vector<double> time;  // in time order
  std::vector<double> height;
};

void ExpectSeries(const ParseCase& c, const Series& series) {
  ASSERT_EQ(c.time.size(), series.size());
  for (std::size_t i = 0; i < c.time.size(); ++i) {
    // Both kinds of file hold singles.
    EXPECT_DOUBLE_EQ(static_cast<float>(c.time[i]), series.time[i]) << "point " << i;
    EXPECT_DOUBLE_EQ(static_cast<float>(c.height[i]), series.height[i]) << "point " << i;
  }
}

TEST(SeriesReaderTest, ReadsTheoreticalFilesAsTheProgramWritesThem) {
  const ParseCase cases[] = {
      {"falling limb, last point first",
       "  200.000    1.000\r\n  100.000    2.000\r\n",
       {100, 200},
       {2, 1}},
      {"overflowed fields",
       "%123456.703 %10000.000\r\n    0.500    1.250\r\n",
       {0.5, 123456.703},
       {1.25, 10000}},
      {"scientific form", "% 1000.000E+07 %-100.000E+08\r\n", {1e10}, {-1e10}},
      {"line feeds alone, blank lines", "\n  1.5 0.25\n\n  2.5 0.5\n", {1.5, 2.5}, {0.25, 0.5}},
      {"data ends at byte 26", "1 2\r\n\x1a garbage", {1}, {2}},
      {"equal times keep their order", "5 1\r\n5 2\r\n4 0\r\n", {4, 5, 5}, {0, 1, 2}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSeries(c, ParseTheoretical(c.bytes, "theo.txt"));
  }
}

TEST(SeriesReaderTest, ReadsRecordedFilesByTheRecordReadersRules) {
  std::string many;
  for (int k = 1; k <= 150; ++k) many += std::to_string(k) + ",1\r\n";
  const ParseCase cases[] = {
      {"commas and line ends", "10,0.15\r\n20,0.42\r\n", {10, 20}, {0.15, 0.42}},
      {"blanks, blank and comma, separate lines",
       "10 0.15\r\n20 , 0.42\r\n30\r\n0.35\r\n",
       {10, 20, 30},
       {0.15f, 0.42f, 0.35f}},
      {"ended by (0, 0)", "10,1\r\n0,0\r\n1E39,x\r\n", {10}, {1}},
      {"one zero of two is data", "0,0.5\r\n12,0\r\n", {0, 12}, {0.5f, 0}},
      {"odd count drops the last time", "10,1\r\n20\r\n", {10}, {1}},
      {"a tab joins two numbers", "10\t5,1\r\n", {105}, {1}},
      {"a word reads as 0", "10,abc\r\n", {10}, {0}},
      {"byte 26 ends the data",
       "10,1\r\n\x1a"
       "20,2\r\n",
       {10},
       {1}},
      {"any time order", "30,3\r\n10,1\r\n", {10, 30}, {1, 3}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSeries(c, ParseRecorded(c.bytes, "rec.dat"));
  }
  EXPECT_EQ(150u, ParseRecorded(many, "many.dat").size());
}

struct RefusedCase {
  bool recorded;
  std::string bytes;
  const char* message;
};

TEST(SeriesReaderTest, RefusesBadContentNamingTheFileTheItemAndTheOffset) {
  const RefusedCase cases[] = {
      {false, "1 2\r\n3 x4\r\n", "theo.txt: item 4 (byte 7): \"x4\" is not a number"},
      {false, "1 2\r\n3\r\n", "theo.txt: item 3 (byte 5): a time without its height on its line"},
      {false, "1 2 3\r\n", "theo.txt: item 3 (byte 4): more than a time and a height on one line"},
      {false, "1 1E39\r\n", "theo.txt: item 2 (byte 2): number too large for a single-precision"},
      {false, "\r\n \r\n", "theo.txt: holds no hydrograph points"},
      {false, "1 2\r\n\x01\x02", "theo.txt: not a text file: byte 0x01 at item 3 (byte 5)"},
      {true, "10,1\r\n1E39,1\r\n",
       "rec.dat: item 3 (byte 6): number too large for a single-precision value"},
      {true, "10,1\r\n20,1.5%\r\n", "rec.dat: item 4 (byte 9): type mark that does not fit"},
      {true, "0,0\r\n5,1\r\n", "rec.dat: holds no time and height pairs"},
      {true,
       "10,1\r\n\x7f"
       "ELF\x02\x01",
       "rec.dat: not a text file: byte 0x7f at item 3 (byte 6)"},
      {true, std::string("10,1\r\n2\0,1", 11), "rec.dat: not a text file: byte 0x00 at item 3"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.bytes);
    try {
      if (c.recorded) {
        ParseRecorded(c.bytes, "rec.dat");
      } else {
        ParseTheoretical(c.bytes, "theo.txt");
      }
      ADD_FAILURE() << "read without an error";
    } catch (const InputError& error) {
      EXPECT_TRUE(std::string(error.what()).starts_with(c.message)) << error.what();
    }
  }
}

TEST(SeriesReaderTest, FilesThatCannotBeReadAreNamed) {
  testing::TempDirectory directory;
  directory.Write("empty.dat", "");
  std::filesystem::create_directory(directory.path() / "folder");
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"missing.dat", "missing.dat: cannot read: No such file or directory"},
      {"folder", "folder: is a directory, not a file"},
      {"empty.dat", "empty.dat: is empty"},
  };
  testing::CurrentDirectoryScope inside(directory.path());
  for (const auto& c : cases) {
    try {
      ReadSeriesFile(c.name, SeriesKind::kRecorded);
      ADD_FAILURE() << c.name << " read without an error";
    } catch (const InputError& error) {
      EXPECT_EQ(c.message, std::string(error.what()));
    }
  }
}

}  // namespace
}  // namespace vardel::compare
