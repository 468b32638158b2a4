// vardel-run's seasons as a user meets them: a season of make-example.py's
// surges gives its table, the same bytes on any threads; a surge that fails
// is a row that says why; a season file's mistakes are named, nothing
// written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/piped_run.h"
#include "support/temp_directory.h"
#include "support/vardel_run.h"

namespace vardel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kScript = fs::path(VARDEL_SOURCE_DIR) / "examples/make-example.py";

std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class VardelRunSeasonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const PipedResult made = RunPiped("", directory_.path(), {},
                                      {"python3", kScript.string(), "--season", "4", "--seed", "2",
                                       "--members", "60", directory_.path().string()});
    ASSERT_EQ(0, made.status) << made.errors;
  }
  PipedResult Run(const std::vector<std::string>& arguments) {
    return RunVardelRun(arguments, directory_.path());
  }
  TempDirectory directory_;
};

TEST_F(VardelRunSeasonTest, TableOfEverySurgeTheSameOnAnyThreads) {
  const PipedResult one = Run({"-j", "1", "season-run.toml"});
  ASSERT_EQ(0, one.status) << one.errors;
  const std::string table = directory_.Read("season.tsv");
  EXPECT_EQ(5u, Lines(table));
  EXPECT_TRUE(table.starts_with("event\ttime_origin\th1_m\th2_m\tU_m_s\tD_m\tS\tK\tK_median\t"));
  EXPECT_NE(std::string::npos, table.find("surge-03/event.toml\t2024-06-11T14:00:00.000+02:00\t"));
  EXPECT_NE(std::string::npos,
            one.output.find("Season of 4 surges\nover the 4 surges that ran, K "))
      << one.output;
  EXPECT_NE(std::string::npos, one.output.find("K: the surges' spread, sd ")) << one.output;
  EXPECT_NE(std::string::npos, one.output.find("6 trends tested")) << one.output;
  EXPECT_TRUE(one.output.ends_with("season.tsv: the season's table, 4 surges\n")) << one.output;
  fs::remove(directory_.path() / "season.tsv");
  const PipedResult four = Run({"-j", "4", "season-run.toml"});
  ASSERT_EQ(0, four.status) << four.errors;
  EXPECT_EQ(table, directory_.Read("season.tsv"));
  EXPECT_EQ(one.output, four.output);
}

// The cells of a tab-separated line.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t from = 0;
  for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1) {
    cells.push_back(line.substr(from, tab - from));
  }
  cells.push_back(line.substr(from));
  return cells;
}

// Each surge forecast from the other three: their median K, scored at its
// own station B beside its own calibration's score; all of it in the summary.
TEST_F(VardelRunSeasonTest, LeaveOneOutForecastsEachSurgeFromTheOthers) {
  const PipedResult run = Run({"--summary", "season.json", "season-run.toml"});
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string table = directory_.Read("season.tsv");
  std::vector<std::vector<std::string>> rows;
  for (std::size_t from = 0, end; (end = table.find('\n', from)) != std::string::npos;
       from = end + 1) {
    rows.push_back(Cells(table.substr(from, end - from)));
  }
  ASSERT_EQ(5u, rows.size());
  const auto column = [&rows](const std::string& name) {
    const auto at = std::find(rows[0].begin(), rows[0].end(), name);
    EXPECT_NE(rows[0].end(), at) << name;
    return static_cast<std::size_t>(at - rows[0].begin());
  };
  const std::size_t k = column("K");
  const std::size_t looK = column("loo_K");
  std::vector<double> ks;
  for (std::size_t i = 1; i < rows.size(); ++i) ks.push_back(std::stod(rows[i][k]));
  for (std::size_t i = 1; i < rows.size(); ++i) {
    std::vector<double> others;
    for (std::size_t j = 0; j < ks.size(); ++j) {
      if (j != i - 1) others.push_back(ks[j]);
    }
    std::sort(others.begin(), others.end());
    EXPECT_FLOAT_EQ(static_cast<float>(others[1]), std::stof(rows[i][looK])) << i;
    for (const char* scored : {"nse_b", "kge_b", "loo_nse_b", "loo_peak_time_error_b_s"}) {
      EXPECT_NE("", rows[i][column(scored)]) << scored << " " << i;
    }
    // H from its own h2: the forecast's peak at station B is the typed one.
    EXPECT_EQ("0", rows[i][column("loo_peak_height_error_b_pct")]) << i;
  }
  EXPECT_NE(std::string::npos, run.output.find("leave-one-out: each surge's station B forecast"))
      << run.output;
  EXPECT_NE(std::string::npos, run.output.find("the forecasts' median NSE at station B: "))
      << run.output;
  EXPECT_TRUE(run.output.ends_with("season.json: the summary (JSON)\n")) << run.output;
  const std::string json = directory_.Read("season.json");
  for (const char* key : {"\"split_K\": {", "\"trends_tested\": 6,", "\"leave_one_out\": {",
                          "\"station_b\": {", "\"study_K\": {"}) {
    EXPECT_NE(std::string::npos, json.find(key)) << key;
  }
}

TEST_F(VardelRunSeasonTest, FigureOfKAgainstVolume) {
  std::string season = directory_.Read("season-run.toml");
  season.replace(season.find("table = "), 0, "svg = \"season.svg\"\n");
  directory_.Write("season-run.toml", season);
  const PipedResult run = Run({"season-run.toml"});
  ASSERT_EQ(0, run.status) << run.errors;
  EXPECT_TRUE(run.output.ends_with("season.svg: K against the volume (SVG)\n")) << run.output;
  const std::string svg = directory_.Read("season.svg");
  EXPECT_NE(std::string::npos, svg.find("<svg")) << svg.substr(0, 200);
  EXPECT_NE(std::string::npos, svg.find("between surges: sd "));
}

TEST_F(VardelRunSeasonTest, FailedSurgeIsARowAndTheSeasonStands) {
  // Station A's record with a line feed alone at each line's end, which the
  // dialogue would misread: refused before the surge is computed.
  std::string record = directory_.Read("surge-02/station-a.dat");
  for (std::size_t at = record.find("\r\n"); at != std::string::npos; at = record.find("\r\n", at))
    record.erase(at, 1);
  directory_.Write("surge-02/station-a.dat", record);
  const PipedResult run = Run({"season-run.toml"});
  ASSERT_EQ(0, run.status) << run.errors;
  EXPECT_NE(std::string::npos, run.output.find("Season of 4 surges (1 failed: their rows say why)"))
      << run.output;
  const std::string table = directory_.Read("season.tsv");
  const std::size_t row = table.find("surge-02/event.toml");
  const std::string line = table.substr(row, table.find('\n', row) - row);
  EXPECT_NE(std::string::npos, line.find("lines end in a line feed alone")) << line;
  // With one surge left that ran there is no season, and the message says why the others failed.
  directory_.Write("two.toml",
                   "[season]\nevents = [\"surge-01/event.toml\", \"surge-02/event.toml\"]\n"
                   "table = \"two.tsv\"\n");
  const PipedResult two = Run({"two.toml"});
  EXPECT_EQ(1, two.status);
  EXPECT_NE(std::string::npos,
            two.errors.find("a season needs at least 2 surges that ran; 1 of 2 failed: "
                            "surge-02/event.toml: "))
      << two.errors;
  EXPECT_NE(std::string::npos, two.errors.find("lines end in a line feed alone")) << two.errors;
  EXPECT_FALSE(fs::exists(directory_.path() / "two.tsv"));
}

// The season writes none of a surge's own files: an export that its own run
// would refuse neither fails the surge nor changes its row.
TEST_F(VardelRunSeasonTest, ASurgesOwnExportsAreNotItsConcern) {
  const PipedResult plain = Run({"season-run.toml"});
  ASSERT_EQ(0, plain.status) << plain.errors;
  const std::string table = directory_.Read("season.tsv");
  directory_.Write("surge-02/event.toml",
                   directory_.Read("surge-02/event.toml") +
                       "[[export]]\ndistance = 10\nformat = \"csv\"\nwidth = 10\nstep = 5\n"
                       "file = \"inside-the-mass.csv\"\n");
  const PipedResult run = Run({"--force", "season-run.toml"});
  ASSERT_EQ(0, run.status) << run.errors;
  EXPECT_EQ(plain.output, run.output);
  EXPECT_EQ(table, directory_.Read("season.tsv"));
}

TEST_F(VardelRunSeasonTest, MistakesAreNamedAndNothingWritten) {
  struct Case {
    std::string season;
    std::string message;
  };
  const Case cases[] = {
      {"[season]\nevents = [\"surge-01/event.toml\", \"surge-09/event.toml\"]\ntable = \"s.tsv\"\n",
       "vardel-run: s.toml:2:34: events in [season]: \"surge-09/event.toml\" is not a file\n"},
      {"[season]\nevents = [\"none-*/event.toml\"]\ntable = \"s.tsv\"\n",
       "vardel-run: s.toml:2:11: events in [season]: \"none-*/event.toml\" matches no file\n"},
      {"[season]\nevents = [\"surge-01/event.toml\"]\ntable = \"s.tsv\"\n",
       "vardel-run: s.toml:2:10: a season needs at least 2 events: its statistics are over "
       "surges\n"},
      {"[season]\nevents = [\"surge-0*/event.toml\"]\ntabel = \"s.tsv\"\n",
       "vardel-run: s.toml:3:1: unknown key 'tabel' in [season]; did you mean 'table'?\n"},
      // One event by two names would count one surge twice.
      {"[season]\nevents = [\"surge-01/event.toml\", \"surge-02/../surge-01/event.toml\"]\n"
       "table = \"s.tsv\"\n",
       "vardel-run: s.toml:2:10: events in [season] names \"surge-02/../surge-01/event.toml\", "
       "the file of \"surge-01/event.toml\", again\n"},
      {"[season]\nevents = [\"s.toml\", \"surge-01/event.toml\"]\ntable = \"s.tsv\"\n",
       "vardel-run: s.toml:2:11: events in [season]: \"s.toml\" is the season file itself\n"},
  };
  for (const Case& c : cases) {
    directory_.Write("s.toml", c.season);
    const PipedResult run = Run({"s.toml"});
    EXPECT_EQ(2, run.status) << c.season;
    EXPECT_EQ(c.message, run.errors);
    EXPECT_FALSE(fs::exists(directory_.path() / "s.tsv"));
  }
  // A surge's record is an input: no table or figure replaces it, not even with --force.
  const std::string record = directory_.Read("surge-03/station-b.dat");
  for (const char* key : {"table", "svg"}) {
    directory_.Write("s.toml", std::string("[season]\nevents = [\"surge-0*/event.toml\"]\n") +
                                   (key == std::string("svg") ? "table = \"s.tsv\"\n" : "") + key +
                                   " = \"surge-03/station-b.dat\"\n");
    const PipedResult run = Run({"--force", "s.toml"});
    EXPECT_EQ(1, run.status) << key;
    EXPECT_EQ(
        "vardel-run: s.toml: surge-03/station-b.dat: is an input of this run; not overwritten\n",
        run.errors);
    EXPECT_EQ(record, directory_.Read("surge-03/station-b.dat"));
    EXPECT_FALSE(fs::exists(directory_.path() / "s.tsv"));
  }
  // A glob that matches the season file itself leaves it out.
  directory_.Write("surge-01/s.toml",
                   "[season]\nevents = [\"[es]*.toml\", \"../surge-02/event.toml\"]\n"
                   "table = \"s.tsv\"\n");
  const PipedResult glob = Run({"surge-01/s.toml"});
  EXPECT_EQ(0, glob.status) << glob.errors;
  EXPECT_NE(std::string::npos, glob.output.find("Season of 2 surges\n")) << glob.output;
  fs::remove(directory_.path() / "surge-01/s.toml");
  // A surge whose K another objective chooses: its study would not be of it.
  const std::string surge = directory_.Read("surge-03/event.toml");
  directory_.Write("surge-03/event.toml", surge.substr(0, surge.find("attempt_k")) +
                                              "objective = \"rmse_a\"\n" +
                                              surge.substr(surge.find("attempt_k")));
  const PipedResult objective = Run({"season-run.toml"});
  EXPECT_EQ(2, objective.status);
  EXPECT_EQ(
      "vardel-run: surge-03/event.toml: a season's surges calibrate K as the dialogue does "
      "(objective = \"loglog\"): their studies and the season's statistics are of that K\n",
      objective.errors);
  directory_.Write("surge-03/event.toml", surge);
  // Events of two sites: a warning, and the season still runs.
  std::string event = directory_.Read("surge-04/event.toml");
  const std::size_t at = event.find("distance = ");
  event.replace(at, event.find('\n', at) - at, "distance = 999");
  directory_.Write("surge-04/event.toml", event);
  const PipedResult run = Run({"season-run.toml"});
  EXPECT_EQ(0, run.status);
  EXPECT_NE(std::string::npos,
            run.errors.find("vardel-run: warning: the events do not agree on the distance "
                            "between the stations: "))
      << run.errors;
}

}  // namespace
}  // namespace vardel::testing
