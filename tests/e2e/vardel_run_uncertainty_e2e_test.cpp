// vardel-run's uncertainty and sensitivity studies as a user runs them: the
// plain run's files unchanged, members with no errors that are the plain
// run, failures counted, bytes that do not depend on the threads, bad tables
// refused, and the example's band and indices.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/compare_run.h"
#include "support/json_reader.h"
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
width = 10
density = 2000
pressure_coefficient = 1
threshold_height = 0.5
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
band = ["parameters", "predictive"]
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
    for (const char* name : {"peak_height_m", "peak_time_s", "lead_time_s", "peak_discharge_m3_s",
                             "impact_pressure_kpa", "duration_above_s"}) {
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
  // A band runs in its hydrograph file's order, over the same span of times.
  for (const auto& [band, file] : {std::pair{"band-a-median.dat", "hydrograph-a.dat"},
                                   std::pair{"band-a+1000-0.9-low.dat", "bridge.dat"}}) {
    const std::vector<std::string> bandLines = Split(directory().Read(band), '\n');
    const std::vector<std::string> fileLines = Split(directory().Read(file), '\n');
    ASSERT_EQ(fileLines.size(), bandLines.size()) << band;
    EXPECT_EQ(fileLines.front(), bandLines.front()) << band;
    EXPECT_EQ(fileLines.back(), bandLines.back()) << band;
  }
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
// Band files as tables for analysis: the same band, in increasing time,
// every digit, a header.
TEST_F(UncertaintyRunTest, BandFilesAsTablesForAnalysis) {
  const std::string study = kEvent +
                            "[uncertainty]\nmembers = 100\nseed = 5\n"
                            "\"stations.a.peak_height\" = { half_width = \"3 %\" }\n"
                            "band_files = \"band\"\n";
  directory().Write("dat.toml", study);
  ASSERT_EQ(0, Run({"-q", "-o", "dat", "dat.toml"}).status);
  const std::string dat = directory().Read("dat/band-a+1000-0.95-high.dat");
  directory().Write("study.toml", study + "band_format = \"csv\"\n");
  const PipedResult run = Run({"-o", "csv", "study.toml"});
  ASSERT_EQ(0, run.status) << run.errors;
  EXPECT_NE(std::string::npos, run.output.find("csv/band-a+1000-0.95-high.csv: ")) << run.output;
  const std::vector<std::string> rows =
      Split(directory().Read("csv/band-a+1000-0.95-high.csv"), '\n');
  ASSERT_EQ("time_s,height_m", rows.front());
  // The hydrograph file's lines, from the latest time down, are the table's
  // rows read upwards, as singles at the template's three decimals.
  const std::vector<std::string> lines = Split(dat, '\n');
  ASSERT_EQ(lines.size() + 1, rows.size());
  double last = -1e300;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::size_t comma = rows[i].find(',');
    const double time = std::stod(rows[i].substr(0, comma));
    const double height = std::stod(rows[i].substr(comma + 1));
    EXPECT_GT(time, last);
    last = time;
    const std::string& line = lines[lines.size() - i];
    EXPECT_NEAR(std::stod(line.substr(0, 9)), time, 0.0006) << line;  // a single, then 3 decimals
    EXPECT_NEAR(std::stod(line.substr(10, 8)), height, 0.0006) << line;
  }
  EXPECT_TRUE(
      directory().Read("csv/band-a+1000-0.95-peak.csv").starts_with("end,time_s,height_m\nlow,"));
}

TEST_F(UncertaintyRunTest, SameBytesWhateverTheThreads) {
  directory().Write("study.toml", kEvent + kProfile + kErrors);
  const PipedResult one = Run({"-j", "1", "--chart", "--summary", "study.json", "study.toml"});
  ASSERT_EQ(0, one.status) << one.errors;
  EXPECT_EQ("", NotWarnings(one.errors));
  const std::vector<std::string> names = Outputs();
  // The plain run's files and profile, the bands of both kinds, the peaks'
  // intervals, the figure, the summary.
  ASSERT_EQ(3u + 1 + 2 * 2 * 7 + 2 * 3 + 1 + 1, names.size());
  std::vector<std::string> contents;
  for (const std::string& name : names) contents.push_back(directory().Read(name));
  const PipedResult eight =
      Run({"-j", "8", "-f", "--chart", "--summary", "study.json", "study.toml"});
  ASSERT_EQ(0, eight.status) << eight.errors;
  EXPECT_EQ(one.output, eight.output);
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(contents[i], directory().Read(names[i])) << names[i];
  }
  EXPECT_NE(std::string::npos, one.output.find("Sobol indices of hp at 1000 m below station A\n"));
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
  const std::optional<JsonValue> json = ReadJson(directory().Read("study.json"));
  ASSERT_TRUE(json) << directory().Read("study.json");
  const JsonValue* failed = json->At({"uncertainty", "failed"});
  ASSERT_NE(nullptr, failed);
  const int count = std::stoi(failed->Find("members")->text);
  EXPECT_GT(count, 10);  // h2 above h1 = 3.12 m, 2.5 sd above 1.93 m, or K beyond what settles
  EXPECT_LT(count, 120);
  // Each reason once, and the reasons' counts add up to the failed members.
  const JsonValue* reasons = failed->Find("reasons");
  ASSERT_NE(nullptr, reasons);
  int counted = 0;
  std::vector<std::string> names;
  for (const auto& [reason, runs] : reasons->members) {
    counted += std::stoi(runs.text);
    names.push_back(reason);
  }
  EXPECT_EQ(count, counted);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names.end(), std::adjacent_find(names.begin(), names.end()));
  EXPECT_TRUE(
      reasons->Find("the two-station derivation failed: square root of a negative number in H"));
  EXPECT_EQ(std::to_string(200 - count), json->At({"uncertainty", "K", "members"})->text);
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
  const std::string errors = "[uncertainty]\nslope = { sd = 0.005 }\n";
  const Case cases[] = {
      {errors + "band_files = \"band\"\nband = \"both\"\n",
       "vardel-run: study.toml:23:8: band in [uncertainty] must be \"parameters\" or "
       "\"predictive\", not \"both\"\n"},
      {errors + "band_files = \"band\"\nband = []\n",
       "vardel-run: study.toml:23:8: band in [uncertainty] needs a kind: \"parameters\", "
       "\"predictive\" or both\n"},
      {errors + "band_files = \"band\"\nband = [\"predictive\", \"predictive\"]\n",
       "vardel-run: study.toml:23:23: band in [uncertainty] names the kind \"predictive\" twice\n"},
      {errors + "band_files = \"band\"\nband = 2\n",
       "vardel-run: study.toml:23:8: band in [uncertainty] must be \"parameters\" or "
       "\"predictive\", not an integer\n"},
      {errors + "band = \"predictive\"\n",
       "vardel-run: study.toml:22:8: band in [uncertainty] needs band_files, the files its bands "
       "are written to\n"},
      {errors + "band_format = \"csv\"\n",
       "vardel-run: study.toml:22:15: band_format in [uncertainty] needs band_files, the files "
       "its bands are written to\n"},
      {errors + "band_files = \"band\"\nband_format = \"tsv\"\n",
       "vardel-run: study.toml:23:15: band_format in [uncertainty] must be \"hydrograph\" (the "
       "hydrograph files' format) or \"csv\" (tables for analysis), not \"tsv\"\n"},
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
    EXPECT_EQ(c.message, run.errors) << c.table;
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

  // The example writes both bands: the records are beside it in the folder.
  const std::string example = ReadFile(kExamples / "uncertainty-run.toml");
  EXPECT_NE(std::string::npos, example.find("\nband = [\"parameters\", \"predictive\"]"));
  directory().Write("example.toml", example);
  const PipedResult run = Run({"-q", "--summary", "study.json", "example.toml"});
  ASSERT_EQ(0, run.status) << run.errors;
  const auto scores = [this](const std::string& kind) {
    const CompareRun compare = RunCompareProgram(
        {"--tsv", "-r", "corrected-b.dat", "--band", "band-b" + kind + "-0.95-low.dat",
         "band-b" + kind + "-0.95-high.dat", "hydrograph-b.dat"},
        directory().path());
    EXPECT_EQ(0, compare.status) << compare.errors;
    const std::vector<std::string> lines = Split(compare.output, '\n');
    const std::vector<std::string> names = Split(lines.at(0), '\t');
    const std::vector<std::string> values = Split(lines.at(1), '\t');
    const auto column = [&](const std::string& name) {
      const auto at = std::find(names.begin(), names.end(), name);
      return std::stod(values.at(static_cast<std::size_t>(at - names.begin())));
    };
    return std::pair{column("p_factor"), column("r_factor")};
  };
  // In the records' clock the measurement errors move the model at station B
  // far less than the record scatters about it: a narrow band that holds
  // few of the points. With the model's error at station A multiplied in,
  // the band holds most of station B's record, and stays narrow.
  const auto [parametersP, parametersR] = scores("");
  EXPECT_LT(parametersR, 0.3);
  EXPECT_LT(parametersP, 0.5);
  const auto [predictiveP, predictiveR] = scores("-predictive");
  EXPECT_GE(predictiveP, 0.85);
  EXPECT_LE(predictiveR, 1.2);
  // The band's median keeps the peak: at its top within 3 % of the members'
  // median peak at station B (and 3.1 % 1 km below station A, where the
  // members' fronts spread over 15 s), its front a jump; the peak file holds
  // that median peak at the median of the members' peak times.
  const auto top = [this](const std::string& file) {
    std::istringstream lines(directory().Read(file));
    double highest = 0;
    for (double t = 0, h = 0; lines >> t >> h;) highest = std::max(highest, h);
    return highest;
  };
  const std::string peaks = directory().Read("band-b-0.95-peak.dat");
  EXPECT_EQ("  126.005    1.875\r\n  128.115    1.930\r\n  130.160    1.986\r\n", peaks);
  EXPECT_NEAR(1.929, top("band-b-median.dat"), 0.03 * 1.929);
  EXPECT_NEAR(1.315, top("band-a+1000-median.dat"), 0.031 * 1.315);

  const std::string json = directory().Read("study.json");
  // The failed runs of both studies, each reason once with its count.
  const std::optional<JsonValue> summary = ReadJson(json);
  ASSERT_TRUE(summary) << json;
  for (const auto& [study, noun] :
       {std::pair{"uncertainty", "members"}, std::pair{"sensitivity", "runs"}}) {
    const JsonValue* failed = summary->At({study, "failed"});
    ASSERT_NE(nullptr, failed) << study;
    int counted = 0;
    for (const auto& [reason, runs] : failed->Find("reasons")->members)
      counted += std::stoi(runs.text);
    EXPECT_EQ(failed->Find(noun)->text, std::to_string(counted)) << study;
  }
  const std::size_t bridge = json.find("\"output\": \"peak_height at a+1000\"");
  ASSERT_NE(std::string::npos, bridge);
  const std::size_t total = json.find("\"total\"", bridge);
  const double h1 = NumberAfter(json, "value", json.find("stations.a.peak_height", total));
  const double h2 = NumberAfter(json, "value", json.find("stations.b.peak_height", total));
  EXPECT_GT(h1 + h2, 0.9);
}

// In a study the profile's figure shades each row's interval of the peak
// height, the peak discharge and the lead time at the widest level, the
// others as lines; without a study it is the plain run's.
TEST_F(UncertaintyRunTest, ProfileFigureDrawsTheRowsIntervals) {
  const std::string profile = kProfile + "svg = \"profile.svg\"\n";
  directory().Write("plain.toml", kEvent + profile);
  fs::create_directory(directory().path() / "plain");
  ASSERT_EQ(0, Run({"-q", "-o", "plain", "plain.toml"}).status);
  const std::string plain = directory().Read("plain/profile.svg");
  EXPECT_EQ(std::string::npos, plain.find("interval")) << plain;
  directory().Write("study.toml",
                    kEvent + profile + kErrors.substr(0, kErrors.find("[sensitivity]")));
  const PipedResult run = Run({"-q", "study.toml"});
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string svg = directory().Read("profile.svg");
  EXPECT_NE(std::string::npos, svg.find(">95 % intervals (50 %, 90 %: thin lines)</text>")) << svg;
  std::size_t polygons = 0;
  for (std::size_t at = svg.find("<polygon"); at != std::string::npos;
       at = svg.find("<polygon", at + 1))
    ++polygons;
  EXPECT_EQ(3u, polygons);  // the peak height, the peak discharge, the lead time
}

// The README's band figure comes from these commands alone: the example
// run as it is, then vardel-compare with the band, the peak's interval and
// names for the legend. docs/vardel-run-band-b.svg is their figure, and the
// PNG beside it is rendered from it (rsvg-convert -d 150 -p 150).
TEST_F(UncertaintyRunTest, TheReadmeBandFigureIsMadeByItsCommands) {
  const PipedResult run = Run({"-q", "-o", ".", (kExamples / "uncertainty-run.toml").string()});
  ASSERT_EQ(0, run.status) << run.errors;
  const CompareRun compare = RunCompareProgram({"-r",
                                                "corrected-b.dat",
                                                "--band",
                                                "band-b-0.95-low.dat",
                                                "band-b-0.95-high.dat",
                                                "--peak",
                                                "band-b-0.95-peak.dat",
                                                "hydrograph-b.dat",
                                                "--label",
                                                "band-b-0.95-low.dat=95 % band (parameters)",
                                                "--label",
                                                "band-b-0.95-peak.dat=95 % interval of the peak",
                                                "--label",
                                                "hydrograph-b.dat=calibrated model",
                                                "--label",
                                                "corrected-b.dat=corrected record",
                                                "--title",
                                                "Station B",
                                                "--size",
                                                "120x80",
                                                "--svg",
                                                "band-b.svg",
                                                "--no-chart"},
                                               directory().path());
  ASSERT_EQ(0, compare.status) << compare.errors;
  const std::string svg = directory().Read("band-b.svg");
  EXPECT_NE(std::string::npos, svg.find(">95 % band (parameters)</text>"));
  EXPECT_EQ(std::string::npos, svg.find(".dat<")) << "a file name in the legend";
  EXPECT_EQ(ReadFile(fs::path(VARDEL_SOURCE_DIR) / "docs" / "vardel-run-band-b.svg"), svg);
}

// The predictive band's error is the model's at station A: a station-B
// record that says something else moves the corrected copy of station B
// and not one byte of the bands.
TEST_F(UncertaintyRunTest, PredictiveBandTakesNothingFromStationB) {
  std::string event = kEvent + "[[hydrograph]]\nat = \"b\"\npoints = 60\n" +
                      kErrors.substr(0, kErrors.find("[sensitivity]"));
  const std::string b = "peak_height = 1.93\n";
  event.insert(event.find(b) + b.size(),
               "record = \"station-b.dat\"\ncorrected = \"corrected-b.dat\"\n");
  directory().Write("study.toml", event);
  const auto bands = [this](const std::string& output) {
    fs::create_directory(directory().path() / output);
    const PipedResult run = Run({"-q", "-o", output, "study.toml"});
    EXPECT_EQ(0, run.status) << run.errors;
    std::vector<std::string> texts;
    for (const char* name : {"band-b-predictive-0.95-high.dat", "band-b-predictive-median.dat",
                             "band-a+1000-predictive-0.5-low.dat"}) {
      texts.push_back(directory().Read(output + "/" + name));
    }
    return std::pair{texts, directory().Read(output + "/corrected-b.dat")};
  };
  const auto [given, givenB] = bands("given");
  // Station B's record scaled by 0.8 and its times moved by 7 s.
  std::string moved;
  for (const std::string& line : Split(ReadFile(kExamples / "station-b.dat"), '\n')) {
    const std::vector<std::string> cells = Split(line, ',');
    if (cells.size() != 2) continue;
    if (std::stod(cells[1]) == 0) {  // the 0,0 that ends the data stays as it is
      moved += "0,0\r\n";
      continue;
    }
    moved += std::to_string(std::stod(cells[0]) + 7) + "," +
             std::to_string(0.8 * std::stod(cells[1])) + "\r\n";
  }
  directory().Write("station-b.dat", moved);
  const auto [other, otherB] = bands("other");
  EXPECT_NE(givenB, otherB);
  EXPECT_EQ(given, other);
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
