#include "records/station_check.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_directory.h"

namespace vardel {
namespace {

using testing::TempDirectory;

std::string Pairs(int count, const char* end) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += std::to_string(i) + "," + std::to_string(3.0 - 0.01 * i).substr(0, 4) + end;
  }
  return text;
}

class StationCheckTest : public ::testing::Test {
 protected:
  StationCheck Check(const std::string& bytes) {
    directory.Write("station.dat", bytes);
    return CheckStationFile((directory.path() / "station.dat").string());
  }
  // "line: what" of every trap.
  std::vector<std::string> Traps(const std::string& bytes) {
    std::vector<std::string> shown;
    for (const Trap& trap : Check(bytes).traps)
      shown.push_back(std::to_string(trap.line) + ": " + trap.what);
    return shown;
  }
  TempDirectory directory;
};

TEST_F(StationCheckTest, EachTrapAtItsLine) {
  const struct {
    std::string bytes;
    const char* trap;  // "line: the start of what is said"
  } cases[] = {
      {"10,0.15\n20,0.42\n",
       "1: lines end in a line feed alone: vardel runs each into the next "
       "and reads \"0.15<LF>20\" as 0.152"},
      {"time,height\r\n0,3.12\r\n",
       "1: \"time\" is text where a number belongs: vardel reads it as 0"},
      {"time,height\r\n0,3.12\r\n", "0: vardel reads no pair"},
      {"0;3.12\r\n5;2.7\r\n", "1: \"0;3.12\": vardel knows no separator ';' and reads it as 0"},
      {"0\t3.12\r\n5\t2.7\r\n",
       "2: a tab is no separator to vardel: it reads \"5<TAB>2.7\" as 52.7"},
      {"0,3,\r\n5,2\r\n", "1: an empty number"},
      {"0,3\r\n\r\n5,2\r\n", "2: an empty number"},
      {Pairs(101, "\r\n"), "101: more than 100 pairs"},
      {Pairs(100, "\r\n") + "0,0\r\n", "101: more than 100 pairs"},
      {Pairs(100, "\r\n") + "\r\n", "101: more than 100 pairs"},
      {"0,3\r\n5,1E39\r\n", "2: \"1E39\": vardel ends the run with error 6 (Overflow)"},
      {"0,3\r\n5,1.5%\r\n", "2: \"1.5%\": vardel ends the run with error 13 (Type mismatch)"},
      {"0,1.0\r\n5,2.0\r\n10,1.5\r\n",
       "1: the record does not start at its peak (2 m, line 2): vardel fits the rising limb too"},
      {"0,3\r\n5,0\r\n", "2: a height of 0 m: vardel's calibration takes the logarithm"},
      {"0,3\r\n5,-0.5\r\n", "2: a height of -0.5 m"},
      {"0,3\r\n10,2\r\n5,1\r\n", "3: the time 5 goes back from 10 (line 2)"},
      {"0,3\r\n5,2\r\n5,1\r\n", "3: the time 5 repeats 5 (line 2)"},
      // A long item is quoted by its start.
      {"0," + std::string(100000, 'x') + "\r\n",
       "1: \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" (100000 bytes) is text where a number "
       "belongs"},
      {"0,3\r\n5,2\r\nend,40\r\n",
       "3: no 0,0 ends the data before this line: vardel reads what "
       "follows as 1 more pair"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> traps = Traps(c.bytes);
    const bool found = std::any_of(traps.begin(), traps.end(), [&](const std::string& trap) {
      return trap.starts_with(c.trap);
    });
    EXPECT_TRUE(found) << c.trap << "\nin:\n" << ::testing::PrintToString(traps);
  }
}

TEST_F(StationCheckTest, FilesVardelReadsAsMeantAreClean) {
  const struct {
    std::string bytes;
    const char* summary;
  } cases[] = {
      {"0,3.12\r\n5,2.72\r\n0,0\r\n", "vardel reads 2 pairs, from 0,3.12 to 5,2.72"},
      {"0 3.12\r\n5 , 2.72", "vardel reads 2 pairs, from 0,3.12 to 5,2.72"},
      {Pairs(100, "\r\n"), "vardel reads 100 pairs, from 0,3 to 99,2.01"},
      // Text after the 0,0 is never read.
      {"0,3\r\n5,2\r\n0,0\r\nnotes: gauge 4\r\n", "vardel reads 2 pairs, from 0,3 to 5,2"},
      {"0,3\r\n5,2\r\n\x1a"
       "garbage\n",
       "vardel reads 2 pairs, from 0,3 to 5,2"},
  };
  for (const auto& c : cases) {
    const StationCheck check = Check(c.bytes);
    EXPECT_EQ(std::vector<Trap>{}.size(), check.traps.size())
        << c.bytes << "\n"
        << (check.traps.empty() ? "" : check.traps.front().what);
    EXPECT_EQ(c.summary, check.summary);
  }
}

TEST_F(StationCheckTest, ManyLinesOfOneTrapAreCounted) {
  const std::vector<std::string> traps = Traps(Pairs(40, "\n"));
  ASSERT_LE(6u, traps.size());
  EXPECT_EQ("0: and 35 more like it", traps[5]);
}

TEST_F(StationCheckTest, WhatVardelCannotOpenOrReadAgain) {
  const std::vector<Trap> fifo = CheckStationFile("/dev/null").traps;
  ASSERT_EQ(1u, fifo.size());
  EXPECT_EQ(
      "not a regular file: vardel reads station A's file again on every pass of the "
      "calibration",
      fifo.front().what);
  directory.Write("a+b.dat", "0,3\r\n");
  const std::vector<Trap> named = CheckStationFile((directory.path() / "a+b.dat").string()).traps;
  ASSERT_EQ(1u, named.size());
  EXPECT_EQ("vardel cannot open it: error 64 (Bad file name)", named.front().what);
}

}  // namespace
}  // namespace vardel
