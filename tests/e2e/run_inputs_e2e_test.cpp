// The station records of a run are never its outputs: a corrected-data or a
// hydrograph file named as a record is refused and its name asked again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/piped_run.h"
#include "support/recorded_data.h"
#include "support/temp_directory.h"

namespace vardel::testing {
namespace {

constexpr const char* kRefusal = "That is an input file of this run; enter another name.\n";

TEST(RunInputsTest, EveryOutputNameThatNamesAStationRecordIsAskedAgain) {
  TempDirectory directory;
  directory.Write("sta.dat", StationARecord());
  directory.Write("stb.dat", StationBRecord());
  std::vector<std::string> answers = {"", "", "1"};
  answers.insert(answers.end(), std::begin(kStationData), std::end(kStationData));
  const std::vector<std::string> rest = {
      "",        "sta.dat",  "sta.dat", "outa.txt",  // station A: its own record refused
      "",        "Y",        "1",       "3",        "sta.dat",
      "dim.txt",  // a hydrograph file named as the record
      "n",       "n",        "yes",     "stb.dat",  "sta.dat",  // station B: both records refused,
      "stb.dat", "outb.txt", "q"};                              // though createdFlag is set
  answers.insert(answers.end(), rest.begin(), rest.end());
  PipedResult run = RunPiped(Lines(answers), directory.path());

  EXPECT_EQ(0, run.status) << run.output;
  for (const char* asked : {"(station A).  ? sta.dat\n", "(dimensional).  sta.dat\n",
                            "(station B).  ? sta.dat\n", "(station B).  ? stb.dat\n"}) {
    EXPECT_NE(std::string::npos, run.output.find(asked + std::string(kRefusal))) << asked;
  }
  EXPECT_EQ(StationARecord(), directory.Read("sta.dat"));
  EXPECT_EQ(StationBRecord(), directory.Read("stb.dat"));
  EXPECT_EQ(12 * 20u, directory.Read("outa.txt").size());
  EXPECT_EQ(3 * 20u, directory.Read("dim.txt").size());
  EXPECT_FALSE(directory.Read("outb.txt").empty());
}

}  // namespace
}  // namespace vardel::testing
