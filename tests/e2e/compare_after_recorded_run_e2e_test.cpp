// A recorded run of vardel through a pipe, then vardel-compare on the files it
// wrote: the corrected station-A record against the hydrograph at station A.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "support/compare_run.h"
#include "support/piped_run.h"
#include "support/recorded_data.h"
#include "support/temp_directory.h"

namespace vardel::testing {
namespace {

constexpr int kPairs = 30;

// The blank-separated fields of the results row, the line under the dashes.
std::vector<std::string> ResultsRow(const std::string& transcript) {
  const std::size_t dashes = transcript.find("-----\n");
  std::istringstream row(transcript.substr(transcript.find('\n', dashes) + 1));
  std::string line;
  std::getline(row, line);
  std::istringstream words(line);
  std::vector<std::string> fields;
  for (std::string word; words >> word;) fields.push_back(word);
  return fields;
}

// The TSV's columns by name, for the first curve.
std::map<std::string, std::string> TsvRow(const std::string& tsv) {
  std::istringstream lines(tsv);
  std::string header, values;
  std::getline(lines, header);
  std::getline(lines, values);
  std::istringstream names(header), fields(values);
  std::map<std::string, std::string> row;
  for (std::string name, field;
       std::getline(names, name, '\t') && std::getline(fields, field, '\t');) {
    row[name] = field;
  }
  return row;
}

TEST(CompareAfterRecordedRunTest, TheoreticalPeakIsTheResultsScreensTAndH1) {
  TempDirectory directory;
  directory.Write("sta.dat", StationARecord(kPairs));
  std::vector<std::string> answers = {"", "", "1"};
  for (const char* value : kStationData) answers.emplace_back(value);
  for (const char* answer : {"", "sta.dat", "outa.txt", "n",          // station A, no printed copy
                             "y", "1", "150", "first.txt", "n", "n",  // hydrograph at station A
                             "n", "q"}) {
    answers.emplace_back(answer);
  }
  const PipedResult vardel = RunPiped(Lines(answers), directory.path());
  ASSERT_EQ(0, vardel.status) << vardel.output;
  const std::vector<std::string> results = ResultsRow(vardel.output);
  ASSERT_EQ(9u, results.size()) << vardel.output;  // U, h1, h2, x, H, L, t, K, C
  const double h1 = std::stod(results[1]), t = std::stod(results[6]);

  const CompareRun compare =
      RunCompareProgram({"--tsv", "-r", "outa.txt", "first.txt"}, directory.path());
  ASSERT_EQ(0, compare.status) << compare.errors;
  std::map<std::string, std::string> row = TsvRow(compare.output);
  EXPECT_NEAR(t, std::stod(row["peak_time_s"]), 0.05) << compare.output;
  EXPECT_NEAR(h1, std::stod(row["peak_height_m"]), 0.005) << compare.output;
  // The corrected record starts at the peak, where the curve does.
  EXPECT_EQ(std::to_string(kPairs), row["n"]);
  EXPECT_EQ("0", row["before_front"]);
  EXPECT_EQ("0", row["after_end"]);
  EXPECT_NEAR(0, std::stod(row["peak_time_error_s"]), 0.05);
  EXPECT_NEAR(0, std::stod(row["front_time_error_s"]), 0.05);
  EXPECT_GT(std::stod(row["nse"]), 0.9) << compare.output;

  const CompareRun chart = RunCompareProgram({"-r", "outa.txt", "first.txt"}, directory.path());
  EXPECT_EQ(0, chart.status) << chart.errors;
  EXPECT_NE(std::string::npos, chart.output.find("first.txt")) << chart.output;
}

}  // namespace
}  // namespace vardel::testing
