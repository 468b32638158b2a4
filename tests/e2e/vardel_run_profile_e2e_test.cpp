// vardel-run's hazard profile as a user meets it: the table, the figure, the
// chart and the summary of examples/profile-run.toml, and how they hold
// with the hydrographs the same run writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/piped_run.h"
#include "support/split_text.h"
#include "support/temp_directory.h"
#include "support/tmux_session.h"
#include "support/vardel_run.h"
#include "textio/data_line.h"
#include "textio/shortest_decimal.h"

namespace vardel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VARDEL_SOURCE_DIR) / "examples";

// The table as rows of cells, the header's names for the columns.
struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;

  explicit Table(const std::string& text) {
    std::vector<std::string> lines = Split(text, '\n');
    if (lines.empty()) return;
    header = Split(lines.front(), '\t');
    for (std::size_t i = 1; i < lines.size(); ++i) {
      std::vector<std::string> cells = Split(lines[i], '\t');
      rows.push_back(cells);
    }
  }
  std::size_t Column(const std::string& name) const {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] == name) return i;
    }
    ADD_FAILURE() << "no column " << name;
    return 0;
  }
  const std::vector<std::string>& Row(const std::string& place) const {
    const std::size_t column = Column("place");
    for (const auto& row : rows) {
      if (row.at(column) == place) return row;
    }
    ADD_FAILURE() << "no row " << place;
    return rows.front();
  }
};

// The last line of a file, with its line end.
std::string LastLine(const std::string& text) {
  const std::size_t end = text.rfind("\r\n");
  const std::size_t before = end == 0 ? std::string::npos : text.rfind("\r\n", end - 1);
  const std::size_t start = before == std::string::npos ? 0 : before + 2;
  return text.substr(start, end + 2 - start);
}

// Columns as a terminal shows UTF-8 text.
std::size_t Columns(const std::string& line) {
  std::size_t columns = 0;
  for (char ch : line) columns += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return columns;
}

class ProfileRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(kExamples / "station-a.dat", directory_.path() / "station-a.dat");
    fs::copy_file(kExamples / "profile-run.toml", directory_.path() / "profile-run.toml");
  }
  PipedResult Run(const std::vector<std::string>& arguments, const Environment& environment = {}) {
    return RunVardelRun(arguments, directory_.path(), environment);
  }
  std::string Event() const { return directory_.Read("profile-run.toml"); }
  void Write(const std::string& name, const std::string& text) { directory_.Write(name, text); }
  std::string Read(const std::string& name) const { return directory_.Read(name); }
  bool Exists(const std::string& name) const { return fs::exists(directory_.path() / name); }
  const fs::path& path() const { return directory_.path(); }

 private:
  TempDirectory directory_;
};

// A row's peak is the peak line of the hydrograph the generator writes there:
// the table's numbers, read back as singles and laid out in the files' line
// template, are that line, byte for byte.
TEST_F(ProfileRunTest, RowsAgreeWithTheHydrographsOfTheSameRun) {
  std::string event = Event();
  event.insert(event.find("[profile]"),
               "[[hydrograph]]\nat = \"a\"\npoints = 120\nfile = \"at-a.dat\"\n"
               "[[hydrograph]]\nat = \"b\"\npoints = 7\nfile = \"at-b.dat\"\n"
               "[[hydrograph]]\ndistance = 1720\npoints = 150\nfile = \"at-bridge.dat\"\n"
               "[[hydrograph]]\ndistance = 3200\npoints = 1\nfile = \"at-fan.dat\"\n\n");
  Write("event.toml", event);
  const PipedResult run = Run({"--summary", "summary.json", "event.toml"});
  ASSERT_EQ(0, run.status) << run.errors;
  EXPECT_TRUE(
      run.output.ends_with("at-fan.dat: the hydrograph at 3200 m, 1 point\n"
                           "profile.tsv: the profile along the channel, 95 rows\n"
                           "profile.svg: the profile's figure (SVG)\n"
                           "summary.json: the summary (JSON)\n"))
      << run.output;

  const Table table(Read("profile.tsv"));
  EXPECT_EQ((std::vector<std::string>{"distance_m", "place", "xi", "peak_height_m", "peak_time_s",
                                      "peak_velocity_m_s", "h_v_m2_s", "peak_discharge_m3_s",
                                      "lead_time_s", "duration_above_s", "impact_pressure_kpa",
                                      "dynamic_pressure_kpa", "h_v2_m3_s2",
                                      "empirical_velocity_m_s", "below_a_m", "note"}),
            table.header);
  ASSERT_EQ(95u, table.rows.size());
  const std::map<std::string, std::string> files = {{"station A", "at-a.dat"},
                                                    {"station B", "at-b.dat"},
                                                    {"bridge", "at-bridge.dat"},
                                                    {"fan apex", "at-fan.dat"}};
  for (const auto& [place, file] : files) {
    const std::vector<std::string>& row = table.Row(place);
    TextDataLines peak;
    peak.Add(std::strtof(row[table.Column("peak_time_s")].c_str(), nullptr),
             std::strtof(row[table.Column("peak_height_m")].c_str(), nullptr));
    EXPECT_EQ(LastLine(Read(file)), peak.text()) << place;
  }
  EXPECT_EQ("3.12", table.Row("station A")[table.Column("peak_height_m")]);
  EXPECT_EQ("1.93", table.Row("station B")[table.Column("peak_height_m")]);
  EXPECT_EQ("0", table.Row("station A")[table.Column("lead_time_s")]);

  // Every number is the shortest decimal that reads back to its single, in
  // order of distance, and no row lacks its peak.
  float before = -1e30f;
  for (const std::vector<std::string>& row : table.rows) {
    ASSERT_EQ(table.header.size(), row.size());
    for (std::size_t i = 0; i + 1 < row.size(); ++i) {
      if (i == table.Column("place")) continue;
      EXPECT_EQ(row[i], ShortestDecimal(std::strtof(row[i].c_str(), nullptr))) << row[i];
    }
    EXPECT_EQ("", row.back());
    const float distance = std::strtof(row.front().c_str(), nullptr);
    EXPECT_LE(before, distance);
    before = distance;
  }

  const std::string summary = Read("summary.json");
  for (const char* part :
       {"\"profile\": {\n    \"table\": \"profile.tsv\",\n    \"rows\": 95,\n    "
        "\"rows_without_peak\": 0,\n    \"volume_per_width\": {\"value\": 833.6301, \"unit\": "
        "\"m^3/m\"},",
        "\"reach_height\": {\n      \"value\": 4531.6187,\n      \"unit\": \"m\",\n      "
        "\"threshold\": {\"value\": 0.5, \"unit\": \"m\"}\n    },",
        "\"threshold\": {\"value\": 30, \"unit\": \"kPa\"}"}) {
    EXPECT_NE(std::string::npos, summary.find(part)) << part << "\n" << summary;
  }
}

TEST_F(ProfileRunTest, ChartOnATerminalOrWhenAskedFor) {
  const PipedResult piped = Run({"profile-run.toml"});
  ASSERT_EQ(0, piped.status) << piped.errors;
  EXPECT_EQ(std::string::npos, piped.output.find("Peak height (m)")) << piped.output;

  const PipedResult asked = Run({"-f", "--chart", "profile-run.toml"}, {{"LC_ALL", "C.UTF-8"}});
  ASSERT_EQ(0, asked.status) << asked.errors;
  const std::string& output = asked.output;
  const std::size_t chart = output.find("Peak height (m)\n");
  ASSERT_NE(std::string::npos, chart) << output;
  EXPECT_LT(output.find("\nK      exponent of the velocity law"), chart);  // after the results
  EXPECT_LT(output.find("Time of the peak (s)\n"), output.find("profile.tsv: "));
  for (const char* label : {"station A", "station B", "bridge", "fan apex", "o recorded peaks"}) {
    EXPECT_NE(std::string::npos, output.find(label, chart)) << label;
  }
  for (const std::string& line : Split(output, '\n')) EXPECT_LE(Columns(line), 80u) << line;
  EXPECT_EQ("", Run({"-f", "-q", "--chart", "profile-run.toml"}).output);

  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux(TmuxOptions()
                       .Command(std::string(kRunBinary) + " -f profile-run.toml")
                       .WorkingDirectory(path())
                       .Environment("TERM", "xterm-256color"));
  ASSERT_EQ(0, tmux.WaitForExit());
  const std::string drawn = tmux.RawOutput();
  EXPECT_NE(std::string::npos, drawn.find("Time of the peak (s)")) << drawn;
  EXPECT_NE(std::string::npos, drawn.find("\x1b[38;5;25m")) << drawn;  // the first slot's colour
}

TEST_F(ProfileRunTest, PlacesWithoutAPeakAreRowsAndTheRunGoesOn) {
  // L = 20 m: no flow reaches x = 0, and up to 15 m the place lies inside the
  // initial mass (where, with K = 1.5, the peak relation has no root either).
  Write("steep.toml",
        "slope = 0.1\n[model]\nk = 1.5\nc = 10\nh = 2\n"
        "[profile]\nfrom = 0\nto = 40\nstep = 5\ntable = \"steep.tsv\"\nsvg = \"steep.svg\"\n");
  const PipedResult run = Run({"--chart", "steep.toml"});
  ASSERT_EQ(0, run.status) << run.errors;
  EXPECT_NE(std::string::npos,
            run.output.find("steep.tsv: the profile along the channel, 9 rows (4 without a peak)"))
      << run.output;
  const Table table(Read("steep.tsv"));
  ASSERT_EQ(9u, table.rows.size());
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const std::string& note = table.rows[i].back();
    EXPECT_EQ(i == 0, note.starts_with("upstream of the point of inception")) << note;
    EXPECT_EQ(i > 0 && i < 4, note.starts_with("inside the initial mass")) << note;
    EXPECT_EQ(i < 4, table.rows[i][table.Column("peak_height_m")].empty());
  }
  EXPECT_NE(std::string::npos, Read("steep.svg").find("<polyline "));
}

TEST_F(ProfileRunTest, FigureIsWellFormedAndTheSameEveryRun) {
  ASSERT_EQ(0, Run({"-q", "profile-run.toml"}).status);
  const std::string first = Read("profile.svg");
  ASSERT_EQ(0, Run({"-q", "-f", "profile-run.toml"}, {{"LC_ALL", "de_DE.UTF-8"}}).status);
  EXPECT_EQ(first, Read("profile.svg"));
  for (const char* part :
       {">Peak height (m)</text>", ">Peak discharge (m\xc2\xb3/s)</text>", ">Time (s)</text>",
        ">lead time after station A</text>", ">hp &lt; 0.5 m</text>",
        ">pressure &lt; 30 kPa</text>", ">threshold_height 0.5 m</text>", ">fan apex</text>"}) {
    EXPECT_NE(std::string::npos, first.find(part)) << part;
  }
  const int status =
      std::system(("xmllint --noout '" + (path() / "profile.svg").string() + "'").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A long profile runs on several threads; its bytes do not depend on them.
TEST_F(ProfileRunTest, TheSameBytesWhateverTheJobs) {
  std::string event = Event();
  event.replace(event.find("to = 5000"), 9, "to = 30000");
  event.replace(event.find("step = 50"), 9, "step = 1");
  Write("long.toml", event);
  ASSERT_EQ(0, Run({"-q", "-j", "1", "long.toml"}).status);
  const std::string table = Read("profile.tsv");
  const std::string figure = Read("profile.svg");
  ASSERT_EQ(0, Run({"-q", "-f", "-j", "8", "long.toml"}).status);
  EXPECT_EQ(29505u, Table(table).rows.size());
  EXPECT_TRUE(table == Read("profile.tsv"));
  EXPECT_TRUE(figure == Read("profile.svg"));
}

TEST_F(ProfileRunTest, BadProfileWritesNothing) {
  std::string event = Event();
  event.replace(event.find("density = 2000"), 14, "density = 0");
  Write("event.toml", event);
  const PipedResult run = Run({"event.toml"});
  EXPECT_EQ(2, run.status);
  EXPECT_EQ("vardel-run: event.toml:25:11: density in [profile] must be above 0, not 0\n",
            run.errors);
  EXPECT_EQ("", run.output);
  EXPECT_FALSE(Exists("profile.tsv") || Exists("profile.svg"));
}

}  // namespace
}  // namespace vardel::testing
