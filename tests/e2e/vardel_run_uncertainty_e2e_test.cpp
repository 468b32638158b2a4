// vardel-run's uncertainty and sensitivity studies as a user runs them: the
// plain run's files unchanged, members with no errors that are the plain
// run, failures counted, bytes that do not depend on the threads, bad tables
// refused, and the example's band and indices.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/compare_run.h"
#include "support/piped_run.h"
#include "support/readme_block.h"
#include "support/split_text.h"
#include "support/temp_directory.h"
#include "support/tmux_session.h"
#include "support/vardel_run.h"

namespace vardel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VARDEL_SOURCE_DIR) / "examples";

// The example event, its hydrographs at station A and 1 km below it.
const std::string kEvent = R"(slope = 0.2
[stations]
distance = 450
mean_velocity = 6.7
attempt_k = 0.5
[stations.a]
peak_height = 3.12
record = "station-a.dat"
corrected = "corrected-a.dat"
[stations.b]
peak_height = 1.93
[[hydrograph]]
at = "a"
points = 120
file = "hydrograph-a.dat"
[[hydrograph]]
below_a = 1000
points = 60
file = "bridge.dat"
)";

// A few rows of a profile: at 600 m, the bridge, and the stations.
const std::string kProfile = R"([profile]
distances = [600, 3000]
places = [ { name = "bridge", distance = 1720 } ]
table = "profile.tsv"
)";

const std::string kNoErrors = R"([uncertainty]
members = 50
levels = [0.9]
slope = { sd = 0 }
"stations.distance" = { sd = 0 }
"stations.mean_velocity" = { sd = "0 %" }
"stations.a.peak_height" = { half_width = 0 }
"stations.b.peak_height" = { sd = 0 }
band_files = "band"
)";

const std::string kErrors = R"([uncertainty]
members = 300
seed = 5
slope = { sd = 0.005 }
"stations.distance" = { sd = 2 }
"stations.mean_velocity" = { sd = "1.5 %" }
"stations.a.peak_height" = { half_width = "3 %" }
"stations.b.peak_height" = { half_width = "3 %" }
record = { resample = "block", block = 5 }
band_files = "band"
[sensitivity]
n = 64
resamples = 100
svg = "sensitivity.svg"
)";

// The value of the first JSON member "name" after `from` in `json`: a number
// or an array of numbers, as written.
std::string MemberText(const std::string& json, const std::string& name, std::size_t from = 0) {
  const std::string key = "\"" + name + "\": ";
  const std::size_t at = json.find(key, from);
  if (at == std::string::npos || from == std::string::npos) return "(none)";
  const std::size_t start = at + key.size();
  const std::size_t end =
      json[start] == '[' ? json.find(']', start) + 1 : json.find_first_of(",\n}", start);
  return json.substr(start, end - start);
}

double NumberAfter(const std::string& json, const std::string& name, std::size_t from) {
  return std::stod(MemberText(json, name, from));
}

class UncertaintyRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"station-a.dat", "station-b.dat"}) {
      fs::copy_file(kExamples / name, directory_.path() / name);
    }
  }
  PipedResult Run(const std::vector<std::string>& arguments) const {
    return RunVardelRun(arguments, directory_.path());
  }
  std::vector<std::string> Outputs() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory_.path())) {
      const std::string name = entry.path().filename().string();
      if (name != "station-a.dat" && name != "station-b.dat" && !name.ends_with(".toml"))
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  const TempDirectory& directory() const { return directory_; }

 private:
  TempDirectory directory_;
};

// With no errors every member is the plain run: the medians and both ends of
// every interval are the plain run's numbers, each band's ends are its
// median, and the plain run's files are those of the event without a study.
TEST_F(UncertaintyRunTest, MembersWithoutErrorsAreThePlainRun) {
  directory().Write("plain.toml", kEvent);
  fs::create_directory(directory().path() / "plain");
  ASSERT_EQ(0, Run({"-q", "-o", "plain", "--summary", "plain.json", "plain.toml"}).status);
  directory().Write("study.toml", kEvent + kProfile + kNoErrors);
  const PipedResult study = Run({"--summary", "study.json", "study.toml"});
  ASSERT_EQ(0, study.status) << study.errors;
  // Each profile row's median and both ends of its interval are the row's own.
  const std::vector<std::string> rows = Split(directory().Read("profile.tsv"), '\n');
  ASSERT_EQ(1u + 5, rows.size());
  const std::vector<std::string> header = Split(rows[0], '\t');
  const auto column = [&header](const std::string& name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  ASSERT_EQ("note", header.back());
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string> cells = Split(rows[r], '\t');
    ASSERT_EQ(header.size(), cells.size()) << rows[r];
    EXPECT_EQ("50", cells[column("members")]) << rows[r];
    for (const char* name : {"peak_height_m", "peak_time_s", "lead_time_s"}) {
      const std::string own = cells[column(name)];
      for (const char* end : {"_median", "_0.9_low", "_0.9_high"}) {
        EXPECT_EQ(own, cells[column(name + std::string(end))]) << name << end << " " << rows[r];
      }
    }
  }
  for (const char* name : {"corrected-a.dat", "hydrograph-a.dat", "bridge.dat"}) {
    EXPECT_EQ(directory().Read("plain/" + std::string(name)), directory().Read(name)) << name;
  }
  const std::string plain = directory().Read("plain.json");
  const std::string json = directory().Read("study.json");
  const std::size_t uncertainty = json.find("\"uncertainty\"");
  ASSERT_NE(std::string::npos, uncertainty);
  for (const char* name : {"K", "H", "x", "L", "t", "C"}) {
    const std::string value =
        MemberText(plain, "value", plain.find("\"" + std::string(name) + "\""));
    const std::size_t at = json.find("\"" + std::string(name) + "\": {", uncertainty);
    EXPECT_EQ(value, MemberText(json, "median", at)) << name;
    EXPECT_EQ("[" + value + ", " + value + "]", MemberText(json, "0.9", at)) << name;
  }
  const std::size_t bridge = json.find("\"below_a\"", uncertainty);
  const std::string hp = MemberText(plain, "value", plain.find("\"hp\"", plain.find("below_a")));
  EXPECT_EQ(hp, MemberText(json, "median", json.find("peak_height", bridge)));
  EXPECT_EQ("0",
            MemberText(json, "median", json.find("lead_time", json.find("\"at\"", uncertainty))));
  EXPECT_EQ(directory().Read("band-a+1000-median.dat"),
            directory().Read("band-a+1000-0.9-low.dat"));
  EXPECT_EQ(directory().Read("band-a+1000-median.dat"),
            directory().Read("band-a+1000-0.9-high.dat"));
  EXPECT_NE(std::string::npos,
            study.output.find("Uncertainty: 50 members drawn from seed 1; all ran through.\n"
                              "The medians and central intervals over the 50 members that ran "
                              "through:\n"))
      << study.output;
  EXPECT_NE(std::string::npos,
            study.output.find("band-a+1000-0.9-high.dat: the high end of the 90 % band at 1000 m "
                              "below station A, 60 points\n"))
      << study.output;
}

// The members run on any number of threads and give the same bytes: the
// summary, the band files, the figure and standard output.
TEST_F(UncertaintyRunTest, SameBytesWhateverTheThreads) {
  directory().Write("study.toml", kEvent + kProfile + kErrors);
  const PipedResult one = Run({"-j", "1", "--chart", "--summary", "study.json", "study.toml"});
  ASSERT_EQ(0, one.status) << one.errors;
  EXPECT_EQ("", NotWarnings(one.errors));
  const std::vector<std::string> names = Outputs();
  // The plain run's files and profile, the bands, the figure, the summary.
  ASSERT_EQ(3u + 1 + 2 * 7 + 1 + 1, names.size());
  std::vector<std::string> contents;
  for (const std::string& name : names) contents.push_back(directory().Read(name));
  const PipedResult eight =
      Run({"-j", "8", "-f", "--chart", "--summary", "study.json", "study.toml"});
  ASSERT_EQ(0, eight.status) << eight.errors;
  EXPECT_EQ(one.output, eight.output);
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(contents[i], directory().Read(names[i])) << names[i];
  }
  EXPECT_NE(std::string::npos,
            one.output.find("Sobol indices of hp at 1000 m below station A (m)\n"));
}

// Members whose calibration cannot run are counted with their reason and
// left out: the intervals say over how many members they stand.
TEST_F(UncertaintyRunTest, FailedMembersAreCountedAndSaySo) {
  directory().Write("study.toml",
                    kEvent +
                        "[uncertainty]\nmembers = 200\n\"stations.b.peak_height\" = { sd = "
                        "\"40 %\" }\n");
  const PipedResult run = Run({"--summary", "study.json", "study.toml"});
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string json = directory().Read("study.json");
  const std::size_t failed = json.find("\"failed\"", json.find("\"uncertainty\""));
  const int count = std::stoi(MemberText(json, "members", failed));
  EXPECT_GT(count, 10);  // h2 above h1 = 3.12 m, 2.5 sd above 1.93 m, or K beyond what settles
  EXPECT_LT(count, 120);
  EXPECT_NE(std::string::npos,
            json.find("\"the two-station derivation failed: square root of a negative number "
                      "in H\": ",
                      failed));
  EXPECT_EQ(std::to_string(200 - count),
            MemberText(json, "members", json.find("\"K\": {", failed)));
  EXPECT_NE(std::string::npos, run.output.find("Uncertainty: 200 members drawn from seed 1; " +
                                               std::to_string(count) + " failed:\n"))
      << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("The medians and central intervals over the " +
                            std::to_string(200 - count) + " members that ran through:\n"))
      << run.output;
}

// A bad table is a clear message with its place and exit status 2, and
// nothing is written.
TEST_F(UncertaintyRunTest, BadTablesAreRefusedWithNothingWritten) {
  struct Case {
    std::string table;
    std::string message;
  };
  const Case cases[] = {
      {"[uncertainty]\n\"stations.b.peak_heigth\" = { sd = 0.1 }\n",
       "vardel-run: study.toml:21:1: unknown key 'stations.b.peak_heigth' in [uncertainty]; did "
       "you mean 'stations.b.peak_height'?\n"},
      {"[uncertainty]\nslope = { sd = -0.005 }\n",
       "vardel-run: study.toml:21:16: sd in the error of slope must be 0 or above, not -0.005\n"},
      {"[uncertainty]\nlevels = [0.5, 1.5]\nslope = { sd = 0.005 }\n",
       "vardel-run: study.toml:21:16: a level of levels in [uncertainty] must lie between 0 and 1 "
       "(both excluded), not 1.5\n"},
  };
  for (const Case& c : cases) {
    directory().Write("study.toml", kEvent + c.table);
    const PipedResult run = Run({"--summary", "study.json", "study.toml"});
    EXPECT_EQ(2, run.status) << c.table;
    EXPECT_EQ(c.message, run.errors);
    EXPECT_EQ("", run.output);
    EXPECT_TRUE(Outputs().empty()) << c.table;
  }
}

// The guide's example: the tables the guide shows are the example file's,
// the station-B band as vardel-compare scores it, and the peak 1 km below
// station A, whose variance the two peak heights make.
TEST_F(UncertaintyRunTest, ExampleBandAndIndices) {
  std::string shown;
  for (const std::string& line : ReadmeBlock("uncertainty-event", "docs/guide/uncertainty.md"))
    shown += line + "\n";
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(ReadFile(kExamples / "uncertainty-run.toml").ends_with(shown)) << shown;

  const PipedResult run = Run(
      {"-q", "--summary", "study.json", (kExamples / "uncertainty-run.toml").string(), "-o", "."});
  ASSERT_EQ(0, run.status) << run.errors;
  const CompareRun compare =
      RunCompareProgram({"--tsv", "-r", "corrected-b.dat", "--band", "band-b-0.95-low.dat",
                         "band-b-0.95-high.dat", "hydrograph-b.dat"},
                        directory().path());
  ASSERT_EQ(0, compare.status) << compare.errors;
  const std::vector<std::string> lines = Split(compare.output, '\n');
  ASSERT_GE(lines.size(), 2u) << compare.output;
  const std::vector<std::string> names = Split(lines[0], '\t');
  const std::vector<std::string> values = Split(lines[1], '\t');
  const auto column = [&](const std::string& name) {
    const auto at = std::find(names.begin(), names.end(), name);
    return std::stod(values.at(static_cast<std::size_t>(at - names.begin())));
  };
  EXPECT_GT(column("p_factor"), 0.75);
  EXPECT_LT(column("r_factor"), 1.0);

  const std::string json = directory().Read("study.json");
  const std::size_t bridge = json.find("\"output\": \"peak_height at a+1000\"");
  ASSERT_NE(std::string::npos, bridge);
  const std::size_t total = json.find("\"total\"", bridge);
  const double h1 = NumberAfter(json, "value", json.find("stations.a.peak_height", total));
  const double h2 = NumberAfter(json, "value", json.find("stations.b.peak_height", total));
  EXPECT_GT(h1 + h2, 0.9);
}

// On a terminal the study's progress line goes on standard error, and
// Ctrl+C ends it at once with nothing written.
TEST_F(UncertaintyRunTest, CtrlCEndsAStudyAtOnce) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  directory().Write("study.toml", kEvent +
                                      "[uncertainty]\nmembers = 100000\nslope = { sd = 0.005 }\n"
                                      "band_files = \"band\"\n");
  TmuxSession tmux(TmuxOptions()
                       .Command(std::string(kRunBinary) + " -j 2 study.toml")
                       .WorkingDirectory(directory().path()));
  ASSERT_TRUE(tmux.WaitForText("of 100000 members")) << tmux.Dump();
  tmux.Press("C-c");
  const std::optional<int> status = tmux.WaitForExit(std::chrono::seconds(5));
  ASSERT_TRUE(status.has_value()) << tmux.Dump();
  EXPECT_EQ(128 + 2, *status);
  EXPECT_TRUE(Outputs().empty());
}

}  // namespace
}  // namespace vardel::testing
