// What vardel-run checks before anything is computed: each station record as
// the dialogue would read it, and inputs that no debris flow has.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/compare_run.h"
#include "support/piped_run.h"
#include "support/split_text.h"
#include "support/temp_directory.h"
#include "support/vardel_run.h"

namespace vardel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VARDEL_SOURCE_DIR) / "examples";

std::string EveryReplaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

class RunChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"station-a.dat", "station-b.dat", "recorded-run.toml"}) {
      fs::copy_file(kExamples / name, directory_.path() / name);
    }
  }
  PipedResult Run() { return RunVardelRun({"recorded-run.toml"}, directory_.path()); }
  std::string Read(const std::string& name) const { return directory_.Read(name); }
  void Write(const std::string& name, const std::string& text) const {
    directory_.Write(name, text);
  }
  const fs::path& Path() const { return directory_.path(); }
  std::size_t FileCount() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(directory_.path()), fs::directory_iterator()));
  }

 private:
  TempDirectory directory_;
};

// What Python, R, a spreadsheet or a Unix tool writes: each refused with its
// file, its line and the way out, exit 2, and nothing written.
TEST_F(RunChecksTest, RecordsTheDialogueWouldMisreadAreRefused) {
  const struct {
    const char* station;
    std::string (*change)(const std::string&);
    const char* trap;
  } cases[] = {
      {"station-a.dat", [](const std::string& s) { return EveryReplaced(s, "\r\n", "\n"); },
       "station-a.dat: line 1: lines end in a line feed alone"},
      {"station-a.dat", [](const std::string& s) { return EveryReplaced(s, ",", ";"); },
       "station-a.dat: line 1: \"0;3.12\": vardel knows no separator ';'"},
      {"station-a.dat", [](const std::string& s) { return "time,height\r\n" + s; },
       "station-a.dat: line 1: \"time\" is text where a number belongs"},
      {"station-a.dat", [](const std::string& s) { return "0,1.2\r\n" + s; },
       "station-a.dat: line 1: the record does not start at its peak (3.12 m, line 2)"},
      {"station-b.dat", [](const std::string& s) { return EveryReplaced(s, "\r\n", "\n"); },
       "station-b.dat: line 1: lines end in a line feed alone"},
      {"station-b.dat", [](const std::string& s) { return EveryReplaced(s, ",", ";"); },
       "station-b.dat: line 1: \"0;1.93\": vardel knows no separator ';'"},
      {"station-b.dat", [](const std::string& s) { return "time,height\r\n" + s; },
       "station-b.dat: line 1: \"time\" is text where a number belongs"},
  };
  const std::size_t files = FileCount();
  for (const auto& c : cases) {
    const std::string record = Read(c.station);
    Write(c.station, c.change(record));
    const PipedResult run = Run();
    EXPECT_EQ(2, run.status) << c.trap << "\n" << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find("vardel-run: " + std::string(c.trap)))
        << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find("vardel-import")) << run.errors;
    EXPECT_EQ("", run.output);
    EXPECT_EQ(files, FileCount());
    Write(c.station, record);
  }
}

// What the dialogue's reader takes as the writer meant is no trap: the same
// files as from the plain record.
TEST_F(RunChecksTest, WhatTheReaderTakesAsMeantRuns) {
  const PipedResult plain = Run();
  ASSERT_EQ(0, plain.status) << plain.errors;
  const std::string hydrograph = Read("hydrograph-b.dat");
  std::string record = EveryReplaced(Read("station-a.dat"), ",", " , ");
  record = EveryReplaced(record, "0 , 3.12\r\n", "0 , 312D-2\r\n");
  Write("station-a.dat", record + "notes of the field team\n");
  const PipedResult run = RunVardelRun({"--force", "recorded-run.toml"}, Path());
  EXPECT_EQ(0, run.status) << run.errors;
  EXPECT_EQ(hydrograph, Read("hydrograph-b.dat"));

  // Station B's record is shifted, never fitted: a reading before its peak
  // is no trap there.
  std::string stationB = Read("station-b.dat");
  stationB.replace(0, 8, "0,1.80\r\n2,1.93\r\n");
  Write("station-b.dat", stationB);
  const PipedResult rising = RunVardelRun({"--force", "-q", "recorded-run.toml"}, Path());
  EXPECT_EQ(0, rising.status) << rising.errors;
}

// The record as recorded, set against a curve whose times count from the
// inception, fits nowhere: vardel-compare says which file it meant.
TEST_F(RunChecksTest, CompareNamesTheCorrectedRecordForAnUncorrectedOne) {
  ASSERT_EQ(0, Run().status);
  const CompareRun uncorrected =
      RunCompareProgram({"-r", "station-b.dat", "hydrograph-b.dat"}, Path());
  EXPECT_EQ(0, uncorrected.status) << uncorrected.errors;
  EXPECT_NE(std::string::npos,
            uncorrected.errors.find("station-b.dat: the record starts at 0 s, 128.1 s before the "
                                    "front of hydrograph-b.dat"))
      << uncorrected.errors;
  EXPECT_NE(std::string::npos, uncorrected.errors.find("corrected")) << uncorrected.errors;
  const CompareRun corrected =
      RunCompareProgram({"-r", "corrected-b.dat", "hydrograph-b.dat"}, Path());
  EXPECT_EQ(0, corrected.status);
  EXPECT_EQ("", corrected.errors);
}

// Inputs the model takes but few flows have: a warning each on standard
// error, the same in the summary, and the run goes on.
TEST_F(RunChecksTest, ImplausibleInputsAreWarnedOfInTheSummaryToo) {
  std::string event = Read("recorded-run.toml");
  const std::size_t attempt = event.find("attempt_k = 0.5");
  ASSERT_NE(std::string::npos, attempt);
  event.insert(attempt, "c_from = \"travel_time\"\n");
  Write("plain.toml", event);
  const std::size_t velocity = event.find("mean_velocity = 6.7");
  ASSERT_NE(std::string::npos, velocity);
  event.replace(velocity, 19, "mean_velocity = 26 ");
  Write("event.toml", event);
  const PipedResult run = RunVardelRun({"-q", "--summary", "s.json", "event.toml"}, Path());
  EXPECT_EQ(0, run.status) << run.errors;
  const std::string warning =
      "mean_velocity 26 m/s is outside 0.5 to 25 m/s, the mean velocities of debris flows: "
      "check distance and the times of the peaks";
  EXPECT_EQ("vardel-run: event.toml: warning: " + warning + "\n", run.errors);
  EXPECT_NE(std::string::npos, Read("s.json").find("\"warnings\": [\n    \"" + warning + "\"\n  ]"))
      << Read("s.json");

  const PipedResult plain =
      RunVardelRun({"-q", "--force", "--summary", "s.json", "plain.toml"}, Path());
  EXPECT_EQ("", plain.errors);
  EXPECT_NE(std::string::npos, Read("s.json").find("\"warnings\": []")) << Read("s.json");
}

// Peaks so close that their last digits decide K: the results stand, with a
// warning that says how far K moves.
TEST_F(RunChecksTest, AnIllConditionedEventIsWarnedOf) {
  std::string event = Read("recorded-run.toml");
  const std::size_t peakB = event.find("peak_height = 1.93");
  ASSERT_NE(std::string::npos, peakB);
  event.replace(peakB, 18, "peak_height = 2.5 ");
  Write("event.toml", event);
  const PipedResult run = RunVardelRun({"-q", "--summary", "s.json", "event.toml"}, Path());
  EXPECT_EQ(0, run.status) << run.errors;
  EXPECT_TRUE(
      run.errors.starts_with("vardel-run: event.toml: warning: an ill-conditioned event: "
                             "within 3 % of each peak height K = 0.2829 "))
      << run.errors;
  EXPECT_NE(std::string::npos, Read("s.json").find("an ill-conditioned event")) << Read("s.json");
}

// A hydrograph where no wave passes (x <= 0: no flow; 0 < x < L: the
// initial mass itself) is refused with the reason, and nothing is written.
TEST_F(RunChecksTest, AHydrographWhereNoWavePassesIsRefused) {
  const struct {
    const char* place;
    const char* message;
  } cases[] = {
      {"distance = -100",
       "vardel-run: event.toml:32:12: distance in [[hydrograph]] must be above 0, not -100: at "
       "or above the point of inception no flow reaches\n"},
      {"distance = 0",
       "vardel-run: event.toml:32:12: distance in [[hydrograph]] must be above 0, not 0: at "
       "or above the point of inception no flow reaches\n"},
      {"distance = 50",
       "vardel-run: event.toml: the [[hydrograph]] at 50 m: inside the initial mass: x = 50 m "
       "is within L = 91.30"},
      {"below_a = -700",
       "vardel-run: event.toml: the [[hydrograph]] at -700 m below station A: inside the initial "
       "mass: x = 20.76"},
  };
  const std::size_t files = FileCount();
  for (const auto& c : cases) {
    Write("event.toml", Read("recorded-run.toml") + "\n[[hydrograph]]\n" + c.place +
                            "\npoints = 3\nfile = \"h.dat\"\n");
    const PipedResult run = RunVardelRun({"event.toml"}, Path());
    EXPECT_EQ(2, run.status) << c.place << "\n" << run.errors;
    EXPECT_TRUE(run.errors.starts_with(c.message)) << run.errors;
    EXPECT_EQ(files + 1, FileCount());  // the event file alone
  }
}

// The mean-height rule's C makes the model's peak take longer from station A
// to station B than D / U: said, with c_from, and the travel-time rule's C
// makes the two agree.
TEST_F(RunChecksTest, TheModelsTravelTimeStandsBesideDOverU) {
  const PipedResult plain =
      RunVardelRun({"-q", "--summary", "s.json", "recorded-run.toml"}, Path());
  ASSERT_EQ(0, plain.status) << plain.errors;
  EXPECT_EQ(
      "vardel-run: recorded-run.toml: warning: the model's peak takes 69.27 s from station A to "
      "station B, 3.1 % longer than D / U = 67.16 s: its C is the velocity law's at the mean "
      "peak height (c_from = \"mean_height\"); c_from = \"travel_time\" takes the C that "
      "gives D / U\n",
      plain.errors);
  const std::string summary = Read("s.json");
  EXPECT_NE(std::string::npos,
            summary.find("\"travel_time\": {\"value\": 67.164185, \"unit\": \"s\"}"))
      << summary;
  EXPECT_NE(std::string::npos, summary.find("\"model_travel_time\": {\"value\": 69.26934"))
      << summary;

  std::string event = Read("recorded-run.toml");
  const std::size_t attempt = event.find("attempt_k = 0.5");
  ASSERT_NE(std::string::npos, attempt);
  event.insert(attempt, "c_from = \"travel_time\"\n");
  Write("event.toml", event);
  const PipedResult consistent =
      RunVardelRun({"-q", "--force", "--summary", "s.json", "event.toml"}, Path());
  ASSERT_EQ(0, consistent.status) << consistent.errors;
  EXPECT_EQ("", consistent.errors);
  EXPECT_NE(std::string::npos, Read("s.json").find("\"model_travel_time\": {\"value\": 67.16"))
      << Read("s.json");
}

// The exact event of seed 4 calibrates into passes that cycle a few units of
// the fifth decimal apart: in a sweep that is settled at the cycle's mean
// (a row of its own kind), and fails as the plain run does with
// settle = "strict".
TEST_F(RunChecksTest, ASweepTakesACalibrationThatCyclesAsSettled) {
  const PipedResult made = RunPiped(
      "", Path(), {},
      {"python3", (kExamples / "make-example.py").string(), "--seed", "4", Path().string()});
  ASSERT_EQ(0, made.status) << made.errors;
  const std::string event = Read("reference.toml");
  Write("plain.toml", event);
  const PipedResult plain = RunVardelRun({"-q", "plain.toml"}, Path());
  ASSERT_EQ(1, plain.status);
  ASSERT_NE(std::string::npos, plain.errors.find("came back to a value it had before"));
  const struct {
    const char* settle;
    const char* cell;
  } cases[] = {{"", "\tcycle\t\t"}, {"settle = \"strict\"\n", "\tno\tthe calibration"}};
  for (const auto& c : cases) {
    Write("sweep.toml", event + "\n[sweep]\ntable = \"sweep.tsv\"\n" + c.settle +
                            "\"stations.attempt_k\" = [0.5]\n");
    const PipedResult run = RunVardelRun({"-q", "--force", "sweep.toml"}, Path());
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_NE(std::string::npos, Read("sweep.tsv").find(c.cell)) << Read("sweep.tsv");
  }
}

// attempt_k as a list: each tried in turn until a calibration settles, the
// files those of that attempt alone, and the summary says which it was.
TEST_F(RunChecksTest, AttemptsAreTriedInTurnUntilOneSettles) {
  const PipedResult made = RunPiped(
      "", Path(), {},
      {"python3", (kExamples / "make-example.py").string(), "--seed", "4", Path().string()});
  ASSERT_EQ(0, made.status) << made.errors;
  std::string event = Read("reference.toml");
  const std::size_t attempt = event.find("attempt_k = 0.5");
  ASSERT_NE(std::string::npos, attempt);
  Write("single.toml", std::string(event).replace(attempt, 15, "attempt_k = 0.6"));
  Write("list.toml", event.replace(attempt, 15, "attempt_k = [0.5, 0.6, 0.7]"));
  ASSERT_EQ(0, RunVardelRun({"-q", "single.toml"}, Path()).status);
  const std::string single = Read("reference-hydrograph-b.dat");
  const PipedResult list =
      RunVardelRun({"-q", "--force", "--summary", "s.json", "list.toml"}, Path());
  ASSERT_EQ(0, list.status) << list.errors;
  EXPECT_EQ(single, Read("reference-hydrograph-b.dat"));
  EXPECT_NE(std::string::npos,
            Read("s.json").find("\"attempt_k\": {\"value\": 0.6, \"unit\": \"1\"}"))
      << Read("s.json");
}

// A bridge given below station A stands at the same place on the ground in
// every member of a study: its profile row has the intervals of the
// [[hydrograph]] below_a at the same place, for a place of the list and for
// a row of distances from station A.
TEST_F(RunChecksTest, AStudysProfilePlaceBelowStationAIsTheHydrographsPlace) {
  std::string event = ReadFile(kExamples / "uncertainty-run.toml");
  event = event.substr(0, event.find("[sensitivity]"));
  event = event.replace(event.find("members = 2000"), 14, "members = 200");
  Write("study.toml",
        event +
            "[profile]\norigin = \"a\"\ndistances = [1000]\n"
            "places = [ { name = \"bridge\", below_a = 1000 } ]\ntable = \"p.tsv\"\n");
  const PipedResult run = RunVardelRun({"-q", "--summary", "s.json", "study.toml"}, Path());
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string summary = Read("s.json");
  const std::size_t below =
      summary.find("\"below_a\": {\"value\": 1000", summary.find("\"uncertainty\": {"));
  ASSERT_NE(std::string::npos, below) << summary;
  const std::size_t height = summary.find("\"peak_height\": {\n", below);
  const std::size_t median = summary.find("\"median\": ", height) + 10;
  const std::string hydrographMedian = summary.substr(median, summary.find(',', median) - median);
  const std::size_t interval = summary.find("\"0.95\": [", height) + 9;
  const std::string hydrographInterval =
      summary.substr(interval, summary.find(']', interval) - interval);

  const std::string table = Read("p.tsv");
  const std::vector<std::string> header = Split(table.substr(0, table.find('\n')), '\t');
  const auto column = [&](const std::string& name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  int rows = 0;
  for (std::size_t at = table.find('\n') + 1; at < table.size(); at = table.find('\n', at) + 1) {
    const std::vector<std::string> cells = Split(table.substr(at, table.find('\n', at) - at), '\t');
    if (cells.at(column("below_a_m")) != "1000") continue;
    ++rows;
    EXPECT_EQ(hydrographMedian, cells.at(column("peak_height_m_median"))) << cells.at(1);
    EXPECT_EQ(hydrographInterval, cells.at(column("peak_height_m_0.95_low")) + ", " +
                                      cells.at(column("peak_height_m_0.95_high")))
        << cells.at(1);
  }
  EXPECT_EQ(2, rows) << table;
}

// A study promises only the errors it is given: declared errors of the
// peak heights smaller than the scatter of station A's record about its fit
// are said, with both figures, and so is a record that is not resampled.
TEST_F(RunChecksTest, AStudySaysWhenItsErrorsAreSmallerThanTheRecordsShow) {
  std::string event = ReadFile(kExamples / "uncertainty-run.toml");
  event = event.substr(0, event.find("[sensitivity]"));
  event = event.replace(event.find("members = 2000"), 14, "members = 50");
  Write("fair.toml", event);
  const PipedResult fair = RunVardelRun({"-q", "--summary", "fair.json", "fair.toml"}, Path());
  ASSERT_EQ(0, fair.status) << fair.errors;
  EXPECT_EQ(std::string::npos, fair.errors.find("declared")) << fair.errors;

  const std::string declared = "\"stations.a.peak_height\" = { half_width = \"3 %\" }";
  const std::size_t a = event.find(declared);
  ASSERT_NE(std::string::npos, a);
  event.replace(a, declared.size(), "\"stations.a.peak_height\" = { sd = \"0.2 %\" }");
  event.replace(event.find("record = { resample"), 6, "# record");
  Write("small.toml", event);
  const PipedResult small =
      RunVardelRun({"-q", "--force", "--summary", "small.json", "small.toml"}, Path());
  ASSERT_EQ(0, small.status) << small.errors;
  EXPECT_NE(std::string::npos,
            small.errors.find("warning: the declared error of stations.a.peak_height, a standard "
                              "deviation of 0.2 %, is smaller than the scatter of station A's "
                              "record about its fit, "))
      << small.errors;
  EXPECT_NE(std::string::npos, small.errors.find("warning: the station-A record is not resampled"))
      << small.errors;
  EXPECT_NE(std::string::npos, Read("small.json").find("the declared error of"));
}

}  // namespace
}  // namespace vardel::testing
