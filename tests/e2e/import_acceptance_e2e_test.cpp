// vardel-import on the example event as data loggers give it: the TOA5 and
// CSV renditions of station A's readings, and the synthetic 100 Hz records of
// both stations that examples/make-logger-records.py writes, taken through
// to a calibration.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/import_run.h"
#include "support/piped_run.h"
#include "support/readme_block.h"
#include "support/temp_directory.h"

namespace vardel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = VARDEL_SOURCE_DIR;

// The 100 Hz records: the peak passes station A at 14:03:00.000 and station B
// 450 m / 6.7 m/s later, both at +02:00; the bed 0.5 m above the datum.
constexpr double kPeakA = 3 * 60;  // s after 14:00
constexpr double kPeakB = kPeakA + 450 / 6.7;
constexpr double kSample = 0.01;  // s
constexpr double kBed = 0.5;      // m
constexpr double kNoise = 0.01;   // m, at most

// The first pair's height of a station file.
double PeakOf(const std::string& station) {
  return std::stod(station.substr(station.find(',') + 1));
}

// The seconds after 14:00 of the first time "14:MM:SS.fff" after `label`.
double ClockAfter(const std::string& text, const std::string& label) {
  std::smatch match;
  const std::regex pattern(label + R"([^\n]*?T14:([0-9]{2}):([0-9.]+)\+02:00)");
  if (!std::regex_search(text, match, pattern)) {
    ADD_FAILURE() << "no time after " << label << " in\n" << text;
    return -1;
  }
  return 60 * std::stod(match[1]) + std::stod(match[2]);
}

double NumberAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no " << label << " in\n" << text;
    return NAN;
  }
  return std::stod(text.substr(at + label.size()));
}

// The K of the results table a recorded-mode run shows: vardel-run's row of
// K, or the K of the dialogue's results screen.
double CalibratedK(const std::string& transcript) {
  std::smatch match;
  if (std::regex_search(transcript, match,
                        std::regex(R"(\nK +exponent of the velocity law +([0-9.]+))"))) {
    return std::stod(match[1]);
  }
  const std::regex row(
      R"(\n +6\.[0-9]+ +[0-9.]+ +[0-9.]+ +[0-9.]+ +[0-9.]+ +[0-9.]+ +[0-9.]+ +([0-9.]+) +[0-9.]+)");
  if (!std::regex_search(transcript, match, row)) {
    ADD_FAILURE() << "no results table in\n" << transcript;
    return NAN;
  }
  return std::stod(match[1]);
}

// A recorded-mode run of the dialogue through a pipe over a station-A file.
double KOfDialogue(const fs::path& directory, const std::string& stationA, double h1, double h2,
                   double velocity) {
  auto text = [](double value) {
    std::ostringstream out;
    out << value;
    return out.str();
  };
  const std::string answers =
      Lines({"", "", "1", "450", "0.2", text(h1), text(h2), "0.5", text(velocity), "", stationA,
             "calibrated-" + stationA, "n", "n", "n", "q"});
  const PipedResult run = RunPiped(answers, directory);
  EXPECT_EQ(0, run.status) << run.output;
  return CalibratedK(run.output);
}

std::vector<std::string> Split(const std::string& file) {
  std::vector<std::string> lines;
  std::istringstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ImportAcceptanceTest, Toa5AndSemicolonCsvGiveTheExampleStationFileByteForByte) {
  TempDirectory directory;
  const std::string toa5 = (kSource / "examples/station-a-toa5.dat").string();
  const std::string csv = (kSource / "examples/station-a.csv").string();
  const PipedResult fromToa5 =
      RunImportProgram({toa5, "--height-column", "Stage", "--utc-offset", "+01:00", "--bed", "0",
                        "--cut", "0.25", "-o", "from-toa5.dat"},
                       directory.path());
  EXPECT_EQ(0, fromToa5.status) << fromToa5.errors;
  const PipedResult fromCsv = RunImportProgram(
      {csv, "--decimal-comma", "--bed", "0", "--cut", "0.25", "-o", "from-csv.dat"},
      directory.path());
  EXPECT_EQ(0, fromCsv.status) << fromCsv.errors;
  const std::string example = ReadFile(kSource / "examples/station-a.dat");
  EXPECT_EQ(example, directory.Read("from-toa5.dat"));
  EXPECT_EQ(example, directory.Read("from-csv.dat"));
}

TEST(ImportAcceptanceTest, ScriptWritesTheLoggerExamplesAgain) {
  TempDirectory directory;
  const PipedResult run =
      RunPiped("", directory.path(), {},
               {"python3", (kSource / "examples/make-logger-records.py").string(),
                directory.path().string()});
  ASSERT_EQ(0, run.status) << run.errors;
  for (const char* name : {"station-a-toa5.dat", "station-a.csv"}) {
    EXPECT_EQ(ReadFile(kSource / "examples" / name), directory.Read(name)) << name;
  }
}

TEST(ImportAcceptanceTest, SummerTimeKeepsTheTrueSpacingWithOffsetsAndIsRefusedWithout) {
  TempDirectory directory;
  // The clocks go from 02:00 at +01:00 to 03:00 at +02:00 between two rows.
  directory.Write("offsets.csv",
                  "time,h (m)\n2026-03-29T01:59:55+01:00,0\n2026-03-29T01:59:58+01:00,3\n"
                  "2026-03-29T03:00:01+02:00,2\n2026-03-29T03:00:04+02:00,1\n");
  const PipedResult kept =
      RunImportProgram({"offsets.csv", "--bed", "0", "-o", "kept.dat"}, directory.path());
  EXPECT_EQ(0, kept.status) << kept.errors;
  EXPECT_EQ("0,3.00\r\n3,2.00\r\n6,1.00\r\n0,0\r\n", directory.Read("kept.dat"));

  directory.Write("local.csv",
                  "time,h (m)\n2026-03-29 01:59:55,0\n2026-03-29 01:59:58,3\n"
                  "2026-03-29 03:00:01,2\n2026-03-29 03:00:04,1\n");
  const PipedResult refused =
      RunImportProgram({"local.csv", "--bed", "0", "-o", "local.dat"}, directory.path());
  EXPECT_EQ(1, refused.status);
  EXPECT_EQ(
      "vardel-import: local.csv: line 2, column 1 (\"time\"): \"2026-03-29 01:59:55\" has no UTC "
      "offset: give the offset the logger's clock keeps with --utc-offset +HH:MM (local times are "
      "refused: a change of summer time would shift the event silently)\n",
      refused.errors);
  EXPECT_FALSE(directory.Exists("local.dat"));
}

// The two synthetic 100 Hz records, made once for the tests of this suite.
class FastRecordsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    directory_ = new TempDirectory;
    const PipedResult made =
        RunPiped("", directory_->path(), {},
                 {"python3", (kSource / "examples/make-logger-records.py").string(), "--100hz",
                  directory_->path().string()});
    ASSERT_EQ(0, made.status) << made.errors;
  }
  static void TearDownTestSuite() {
    delete directory_;
    directory_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(directory_->Exists("logger-a.csv")); }

  static PipedResult Import(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"logger-a.csv", "logger-b.csv", "--distance", "450",
                                         "--smooth", "1", "--cut", "0.25", "--force"});
    return RunImportProgram(arguments, directory_->path());
  }
  static const TempDirectory& directory() { return *directory_; }

 private:
  static TempDirectory* directory_;
};

TempDirectory* FastRecordsTest::directory_ = nullptr;

TEST_F(FastRecordsTest, PeaksHeightsAndVelocityOfTheExampleEvent) {
  const PipedResult run = Import({"-o", "station-a.dat", "-O", "station-b.dat", "--event",
                                  "event.toml", "--slope", "0.2", "--attempt-k", "0.5"});
  ASSERT_EQ(0, run.status) << run.errors;
  EXPECT_NEAR(kPeakA, ClockAfter(run.output, "station A:[^]*?peak [0-9.]+ m at"), kSample + 1e-9);
  EXPECT_NEAR(kPeakB, ClockAfter(run.output, "station B:[^]*?peak [0-9.]+ m at"), kSample + 1e-9);
  EXPECT_NEAR(3.12, PeakOf(directory().Read("station-a.dat")), 0.01);
  EXPECT_NEAR(1.93, PeakOf(directory().Read("station-b.dat")), 0.01);
  const std::string event = directory().Read("event.toml");
  EXPECT_NEAR(6.70, NumberAfter(event, "mean_velocity = "), 0.005 * 6.70);
  EXPECT_NEAR(3.12, NumberAfter(event, "[stations.a]\npeak_height = "), 0.01);
  EXPECT_NEAR(1.93, NumberAfter(event, "[stations.b]\npeak_height = "), 0.01);
  // The event file is TOML with the keys of vardel-run.
  const PipedResult parsed = RunPiped(
      "", directory().path(), {},
      {"python3", "-c",
       "import tomllib; e = tomllib.load(open('event.toml', 'rb')); s = e['stations'];"
       "print(e['slope'], s['distance'], s['attempt_k'], s['a']['record'], s['b']['record'],"
       "[h['at'] for h in e['hydrograph']])"});
  EXPECT_EQ("0.2 450 0.5 station-a.dat station-b.dat ['a', 'b']\n", parsed.output) << parsed.errors;

  const PipedResult correlated =
      Import({"--cross-correlate", "-o", "xa.dat", "-O", "xb.dat", "--event", "x.toml"});
  ASSERT_EQ(0, correlated.status) << correlated.errors;
  EXPECT_NEAR(6.70, NumberAfter(directory().Read("x.toml"), "mean_velocity = "), 0.02 * 6.70);
}

TEST_F(FastRecordsTest, TheDecimatedLimbStaysWithinACentimetre) {
  const PipedResult run = Import({"-o", "limb-a.dat", "-O", "limb-b.dat"});
  ASSERT_EQ(0, run.status) << run.errors;
  for (const char* label :
       {"limb-a.dat: 100 pairs; the largest deviation of their lines from the limb ",
        "limb-b.dat: 100 pairs; the largest deviation of their lines from the limb "}) {
    EXPECT_LE(NumberAfter(run.output, label), 1.0) << label;  // cm
  }
  // Checked against the record itself: every row of the limb lies within the
  // centimetre, the noise and the millimetres of the stage of the lines.
  const std::vector<std::string> pairs = Split(directory().Read("limb-a.dat"));
  std::vector<double> t, h;
  for (const std::string& pair : pairs) {
    if (pair == "0,0\r" || pair.empty()) continue;
    t.push_back(kPeakA + std::stod(pair));
    h.push_back(std::stod(pair.substr(pair.find(',') + 1)));
  }
  ASSERT_EQ(100u, t.size());
  const std::vector<std::string> rows = Split(directory().Read("logger-a.csv"));
  double largest = 0;
  std::size_t segment = 0;
  for (std::size_t row = 1; row < rows.size(); ++row) {
    const double time = 0.01 * static_cast<double>(row - 1);
    // The file counts from the peak it found, at most one sample late.
    if (time < t.front() + kSample || time > t.back()) continue;
    while (segment + 2 < t.size() && time > t[segment + 1]) ++segment;
    const double share = (time - t[segment]) / (t[segment + 1] - t[segment]);
    const double line = h[segment] + share * (h[segment + 1] - h[segment]);
    const double height = std::stod(rows[row].substr(rows[row].find(',') + 1)) - kBed;
    largest = std::max(largest, std::fabs(height - line));
  }
  EXPECT_LE(largest, 0.01 + kNoise + 0.0005 + 0.08 * kSample);
}

TEST_F(FastRecordsTest, CalibratesToTheKOfTheExamplesOwnFiles) {
  TempDirectory run;
  fs::copy(kSource / "examples/station-a.dat", run.path() / "station-a.dat");
  const double exampleK = KOfDialogue(run.path(), "station-a.dat", 3.12, 1.93, 6.7);
  const PipedResult imported = Import({"-o", "k-a.dat", "-O", "k-b.dat", "--event", "k.toml"});
  ASSERT_EQ(0, imported.status) << imported.errors;
  const std::string event = directory().Read("k.toml");
  fs::copy(directory().path() / "k-a.dat", run.path() / "k-a.dat");
  const double importedK = KOfDialogue(
      run.path(), "k-a.dat", NumberAfter(event, "[stations.a]\npeak_height = "),
      NumberAfter(event, "[stations.b]\npeak_height = "), NumberAfter(event, "mean_velocity = "));
  EXPECT_NEAR(exampleK, importedK, 0.01);
}

TEST_F(FastRecordsTest, VardelRunCalibratesTheWrittenEventToTheExamplesK) {
  const fs::path runner = fs::path(VARDEL_BINARY).parent_path() / "vardel-run";
  if (!fs::exists(runner)) GTEST_SKIP() << "vardel-run is not built yet: " << runner;
  TempDirectory run;
  fs::copy(kSource / "examples/station-a.dat", run.path() / "station-a.dat");
  const double exampleK = KOfDialogue(run.path(), "station-a.dat", 3.12, 1.93, 6.7);
  const PipedResult imported = Import({"-o", "r-a.dat", "-O", "r-b.dat", "--event", "r.toml",
                                       "--slope", "0.2", "--attempt-k", "0.5"});
  ASSERT_EQ(0, imported.status) << imported.errors;
  const PipedResult calibrated = RunPiped("", directory().path(), {},
                                          {runner.string(), "--force", "-o", run.path().string(),
                                           (directory().path() / "r.toml").string()});
  ASSERT_EQ(0, calibrated.status) << calibrated.errors;
  EXPECT_NEAR(exampleK, CalibratedK(calibrated.output), 0.01);
}

// The README's three commands from the loggers to a run: the import always,
// the run and its check once vardel-run is built.
TEST_F(FastRecordsTest, ReadmeCommandsTakeTheLoggersToARun) {
  const std::vector<std::string> commands = ReadmeBlock("own-records");
  ASSERT_EQ(3u, commands.size());
  EXPECT_TRUE(commands[0].starts_with("vardel-import logger-a.csv logger-b.csv "));
  TempDirectory work;
  for (const char* name : {"logger-a.csv", "logger-b.csv"}) {
    fs::copy(directory().path() / name, work.path() / name);
  }
  const fs::path build = fs::path(VARDEL_BINARY).parent_path();
  const bool runBuilt = fs::exists(build / "vardel-run");
  std::string script = "export PATH=\"" + build.string() + ":$PATH\"\n";
  for (std::size_t i = 0; i < (runBuilt ? commands.size() : 1); ++i) script += commands[i] + "\n";
  work.Write("commands.sh", script);
  const PipedResult run = RunPiped("", work.path(), {}, {"bash", "-e", "commands.sh"});
  EXPECT_EQ(0, run.status) << run.output << run.errors;
  EXPECT_NE(std::string::npos, run.output.find(": 6.700 m/s\n")) << run.output;
  EXPECT_TRUE(work.Exists("event.toml"));
  if (!runBuilt) GTEST_SKIP() << "vardel-run is not built yet: only the import was run";
  EXPECT_TRUE(work.Exists("corrected-station-b.dat"));
}

TEST_F(FastRecordsTest, SurgesAreListedAndTheSecondCanBeTaken) {
  const PipedResult list = RunImportProgram({"--list-surges", "logger-a.csv"}, directory().path());
  ASSERT_EQ(0, list.status) << list.errors;
  EXPECT_NE(std::string::npos, list.output.find(": 2 surges\n")) << list.output;
  EXPECT_NE(std::string::npos, list.output.find("\n      2  2026-06-12T14:07:00.")) << list.output;
  // The peaks are heights above the bed (0.5 m), not the stage.
  for (const auto& [row, peak] : {std::pair{"\n      1  ", 3.12}, std::pair{"\n      2  ", 0.72}}) {
    const std::size_t at = list.output.find(row);
    ASSERT_NE(std::string::npos, at) << list.output;
    std::istringstream fields(list.output.substr(at));
    std::string surge, time;
    double height = 0;
    fields >> surge >> time >> height;
    EXPECT_NEAR(peak, height, 0.01) << row;
  }
  const PipedResult second = RunImportProgram(
      {"logger-a.csv", "--surge", "2", "--smooth", "1", "--force", "-o", "second.dat"},
      directory().path());
  ASSERT_EQ(0, second.status) << second.errors;
  // The second surge: 0.60 m on the first one's tail of 0.12 m.
  EXPECT_NEAR(0.72, PeakOf(directory().Read("second.dat")), 0.01);
}

// The three gauges' records of make-logger-records.py --gauges and their
// truth: a radar looking down at station A (1 Hz, lost and false echoes, a
// NAN gap), a 50 Hz TOA5 of station B (a precursor, a surge in the limb) and
// a noisy 10 Hz record of station A.
class GaugeRecordsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    directory_ = new TempDirectory;
    const PipedResult made =
        RunPiped("", directory_->path(), {},
                 {"python3", (kSource / "examples/make-logger-records.py").string(), "--gauges",
                  directory_->path().string()});
    ASSERT_EQ(0, made.status) << made.errors;
  }
  static void TearDownTestSuite() {
    delete directory_;
    directory_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(directory_->Exists("gauges-truth.toml")); }

  static PipedResult Import(std::vector<std::string> arguments) {
    arguments.push_back("--force");
    return RunImportProgram(arguments, directory_->path());
  }
  // Both stations, station A's record first: the radar's with its height.
  static PipedResult ImportEvent(const std::string& recordA, const std::string& name) {
    std::vector<std::string> arguments{
        recordA,   "stage-b.dat",  "--utc-offset", "+02:00",        "--distance",  "450",
        "--cut",   "0.25",         "-o",           name + "-a.dat", "-O",          name + "-b.dat",
        "--event", name + ".toml", "--slope",      "0.2",           "--attempt-k", "0.5"};
    if (recordA == "radar-a.csv") {
      arguments.insert(arguments.end(), {"--sensor-height", "6", "--sensor-height", "none"});
    }
    return Import(arguments);
  }
  // A time of the truth file, "HH:MM:SS" and as many decimals as `decimals`.
  static std::string TruthClock(const std::string& key, int decimals = 0) {
    const std::string truth = directory_->Read("gauges-truth.toml");
    const std::size_t at = truth.find(key + " = \"");
    if (at == std::string::npos) return "no " + key;
    const std::size_t clock = truth.find('T', at) + 1;
    return truth.substr(clock, decimals == 0 ? 8 : 9 + static_cast<std::size_t>(decimals));
  }
  static std::vector<std::string> TruthClocks(const std::string& key) {
    const std::string truth = directory_->Read("gauges-truth.toml");
    const std::size_t from = truth.find(key + " = [");
    const std::size_t to = truth.find(']', from);
    std::vector<std::string> clocks;
    for (std::size_t at = truth.find('T', from); at < to; at = truth.find('T', at + 1)) {
      clocks.push_back(truth.substr(at + 1, 8));
    }
    return clocks;
  }
  static const TempDirectory& directory() { return *directory_; }

 private:
  static TempDirectory* directory_;
};

TempDirectory* GaugeRecordsTest::directory_ = nullptr;

// The line of `text` that holds `needle`, or "".
std::string LineWith(const std::string& text, const std::string& needle) {
  const std::size_t at = text.find(needle);
  if (at == std::string::npos) return "";
  const std::size_t begin = text.rfind('\n', at) + 1;
  return text.substr(begin, text.find('\n', at) - begin);
}

TEST_F(GaugeRecordsTest, ARadarsDistancesReadAsHeightsAreToldToGiveTheSensorHeight) {
  const PipedResult run = Import({"radar-a.csv", "-o", "as-read.dat"});
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos,
            run.errors.find("looks like a distance to the surface: give --sensor-height"))
      << run.errors;
  EXPECT_FALSE(directory().Exists("as-read.dat"));
}

TEST_F(GaugeRecordsTest, EachGaugesEventComesOutAtTheTruth) {
  TempDirectory run;
  fs::copy(kSource / "examples/station-a.dat", run.path() / "station-a.dat");
  const double exampleK = KOfDialogue(run.path(), "station-a.dat", 3.12, 1.93, 6.7);
  const fs::path runner = fs::path(VARDEL_BINARY).parent_path() / "vardel-run";
  for (const std::string recordA : {"radar-a.csv", "noisy-a.csv"}) {
    SCOPED_TRACE(recordA);
    const std::string name = recordA.substr(0, 5);
    const PipedResult imported = ImportEvent(recordA, name);
    ASSERT_EQ(0, imported.status) << imported.errors;
    const std::string event = directory().Read(name + ".toml");
    // Within the centimetre, the centimetre itself included.
    constexpr double kCentimetre = 0.01 + 1e-9;
    EXPECT_NEAR(3.12, PeakOf(directory().Read(name + "-a.dat")), kCentimetre) << imported.output;
    EXPECT_NEAR(1.93, PeakOf(directory().Read(name + "-b.dat")), kCentimetre) << imported.output;
    EXPECT_NEAR(3.12, NumberAfter(event, "[stations.a]\npeak_height = "), kCentimetre);
    EXPECT_NEAR(6.7, NumberAfter(event, "mean_velocity = "), 0.003 * 6.7) << imported.output;
    if (!fs::exists(runner)) continue;
    fs::create_directories(run.path() / name);
    const PipedResult calibrated =
        RunPiped("", directory().path(), {},
                 {runner.string(), "--force", "-o", (run.path() / name).string(), name + ".toml"});
    ASSERT_EQ(0, calibrated.status) << calibrated.errors;
    EXPECT_NEAR(exampleK, CalibratedK(calibrated.output), 0.01 * exampleK);
  }
}

TEST_F(GaugeRecordsTest, TheReportNamesTheSpikesThePrecursorAndTheLimbsRise) {
  const PipedResult run = ImportEvent("radar-a.csv", "traps");
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string stationB = run.output.substr(run.output.find("station B: "));
  for (const std::string& clock : TruthClocks("radar_spikes")) {
    EXPECT_NE("", LineWith(run.output.substr(0, run.output.size() - stationB.size()),
                           "spike at 2026-06-12T" + clock))
        << clock << " in\n"
        << run.output;
  }
  EXPECT_NE("", LineWith(stationB, "surge 1: peak 0.34")) << TruthClock("precursor_b") << " in\n"
                                                          << stationB;
  EXPECT_NE(
      std::string::npos,
      LineWith(stationB, "surge 1: peak 0.34").find("T" + TruthClock("precursor_b").substr(0, 5)))
      << stationB;
  const std::string rise = LineWith(stationB, "the falling limb rises again");
  EXPECT_NE(std::string::npos, rise.find("T" + TruthClock("limb_rise_b").substr(0, 5))) << stationB;
}

TEST_F(GaugeRecordsTest, NoiseOnTheTailMakesNoSurges) {
  const PipedResult list = Import({"--list-surges", "noisy-a.csv", "--threshold", "0.03"});
  ASSERT_EQ(0, list.status) << list.errors;
  EXPECT_NE(std::string::npos, list.output.find(": 1 surge\n")) << list.output;
}

// A record at 1 Hz: quiet for 150 s, then a surge of 2 m falling by 1 cm a
// second to 0 at 350 s; with `glitch`, one row of 9.999 m (a logger's
// over-range code) at that second.
std::string LinearSurge(int glitch = -1) {
  std::string text = "time,h (m)\n";
  for (int t = 0; t < 400; ++t) {
    double height = t < 150 ? 0 : std::max(0.0, 2.0 - 0.01 * (t - 150));
    if (t == glitch) height = 9.999;
    text += std::to_string(t) + "," + std::to_string(height) + "\n";
  }
  return text;
}

TEST(ImportSpikesTest, AGlitchRowIsNamedAndReplacedAndTheSurgeIsTheTrueOne) {
  TempDirectory directory;
  directory.Write("clean.csv", LinearSurge());
  const struct {
    int second;  // of the glitch: in the limb, or alone after the surge
    const char* named;
  } glitches[] = {
      {200, "spike at 200 s, line 202: 9.999 m replaced by 1.500 m"},
      {380, "spike at 380 s, line 382: 9.999 m replaced by 0.000 m"},
  };
  for (const auto& glitch : glitches) {
    directory.Write("glitch.csv", LinearSurge(glitch.second));
    for (const std::vector<std::string>& options :
         std::vector<std::vector<std::string>>{{}, {"--smooth", "5"}}) {
      std::vector<std::string> clean{"clean.csv", "-o", "clean.dat", "--force"};
      std::vector<std::string> glitched{"glitch.csv", "-o", "glitch.dat", "--force"};
      clean.insert(clean.end(), options.begin(), options.end());
      glitched.insert(glitched.end(), options.begin(), options.end());
      ASSERT_EQ(0, RunImportProgram(clean, directory.path()).status);
      const PipedResult run = RunImportProgram(glitched, directory.path());
      ASSERT_EQ(0, run.status) << run.errors;
      EXPECT_EQ(directory.Read("clean.dat"), directory.Read("glitch.dat")) << run.output;
      EXPECT_NE("", LineWith(run.output, glitch.named)) << run.output;
    }
  }
}

TEST(ImportSpikesTest, SpikesAreKeptWithAWarningOrRefusedWithTheirLine) {
  TempDirectory directory;
  directory.Write("glitch.csv", LinearSurge(200));
  const PipedResult kept = RunImportProgram(
      {"glitch.csv", "--spikes", "keep", "--cut", "1.4", "-o", "kept.dat"}, directory.path());
  ASSERT_EQ(0, kept.status) << kept.errors;
  EXPECT_NE("", LineWith(kept.output, "spike at 200 s, line 202: 9.999 m kept (--spikes keep)"))
      << kept.output;
  EXPECT_NE(std::string::npos, directory.Read("kept.dat").find(",10.00\r\n")) << kept.output;
  const PipedResult refused =
      RunImportProgram({"glitch.csv", "--spikes", "refuse", "-o", "refused.dat"}, directory.path());
  EXPECT_EQ(1, refused.status);
  EXPECT_EQ(
      "vardel-import: glitch.csv: line 202, column 2 (\"h (m)\"): 9.999 m is a spike: "
      "1.500 m is the median of its neighbours (--spikes replace replaces it, "
      "--spikes keep keeps it)\n",
      refused.errors);
  EXPECT_FALSE(directory.Exists("refused.dat"));
}

TEST_F(GaugeRecordsTest, SurgeAtAndUntilTakeTheSurgeAndTheLimbAsked) {
  // 2 s after the precursor's front, and the time the limb's surge rises.
  const std::string precursor = "2026-06-12T14:03:09.5+02:00";
  ASSERT_EQ("14:03:07.5", TruthClock("precursor_b", 1));
  const std::string rise = "2026-06-12T" + TruthClock("limb_rise_b", 1) + "+02:00";
  const PipedResult taken = Import({"stage-b.dat", "--utc-offset", "+02:00", "--threshold", "0.3",
                                    "--surge-at", precursor, "-o", "precursor.dat"});
  ASSERT_EQ(0, taken.status) << taken.errors;
  EXPECT_NEAR(0.34, PeakOf(directory().Read("precursor.dat")), 0.01) << taken.output;
  EXPECT_NE("", LineWith(taken.output, "surge 1 (--surge-at " + precursor + "): peak 0.34"))
      << taken.output;

  const PipedResult before = Import({"stage-b.dat", "--utc-offset", "+02:00", "--until", rise,
                                     "--cut", "0.25", "-o", "until.dat"});
  ASSERT_EQ(0, before.status) << before.errors;
  EXPECT_EQ("", LineWith(before.output, "rises again")) << before.output;
  EXPECT_NE("", LineWith(before.output, "before --until")) << before.output;

  const PipedResult none =
      Import({"stage-b.dat", "--utc-offset", "+02:00", "--surge-at", "14:00:30", "-o", "none.dat"});
  EXPECT_EQ(1, none.status);
  EXPECT_NE(std::string::npos, none.errors.find("--surge-at: \"14:00:30\" is not a clock time"))
      << none.errors;
  const PipedResult quiet = Import({"stage-b.dat", "--utc-offset", "+02:00", "--surge-at",
                                    "2026-06-12T14:00:30+02:00", "-o", "none.dat"});
  EXPECT_EQ(1, quiet.status);
  EXPECT_NE(std::string::npos,
            quiet.errors.find("--surge-at: no surge holds 2026-06-12T14:00:30+02:00"))
      << quiet.errors;
}

TEST(ImportTimesTest, AEuropeanExportInAZonesTimeKeepsTheTrueSpacingAndRefusesGaps) {
  TempDirectory directory;
  // The clocks of Europe/Zurich go from 02:00 to 03:00 between two rows.
  directory.Write("local.csv",
                  "Zeit;Pegel (m)\n29.03.2026 01:59:55;0\n29.03.2026 01:59:58;3\n"
                  "29.03.2026 03:00:01;2\n29.03.2026 03:00:04;1\n");
  const PipedResult kept =
      RunImportProgram({"local.csv", "--time-format", "%d.%m.%Y %H:%M:%S", "--time-zone",
                        "Europe/Zurich", "--bed", "0", "-o", "kept.dat"},
                       directory.path());
  EXPECT_EQ(0, kept.status) << kept.errors;
  EXPECT_EQ("0,3.00\r\n3,2.00\r\n6,1.00\r\n0,0\r\n", directory.Read("kept.dat"));
  EXPECT_NE("", LineWith(kept.output,
                         "rows from 2026-03-29T01:59:55+01:00 to "
                         "2026-03-29T02:00:04+01:00"))
      << kept.output;

  // 02:30 on that day is a time the zone's clocks never show.
  directory.Write("gap.csv", "Zeit;Pegel (m)\n29.03.2026 01:59:58;0\n29.03.2026 02:30:00;3\n");
  const PipedResult refused =
      RunImportProgram({"gap.csv", "--time-format", "%d.%m.%Y %H:%M:%S", "--time-zone",
                        "Europe/Zurich", "--bed", "0", "-o", "gap.dat"},
                       directory.path());
  EXPECT_EQ(1, refused.status);
  EXPECT_EQ(
      "vardel-import: gap.csv: line 3, column 1 (\"Zeit\"): \"29.03.2026 02:30:00\" is a time "
      "Europe/Zurich skips (its clocks go forward there): not a time the logger can have "
      "written; give --utc-offset if its clock keeps one offset\n",
      refused.errors);
  EXPECT_FALSE(directory.Exists("gap.dat"));
}

TEST_F(GaugeRecordsTest, TheProposedUncertaintyStudyRunsWhenItsLinesAreUncommented) {
  const PipedResult imported = ImportEvent("radar-a.csv", "study");
  ASSERT_EQ(0, imported.status) << imported.errors;
  std::string event = directory().Read("study.toml");
  const std::size_t table = event.find("# [uncertainty]\n");
  ASSERT_NE(std::string::npos, table) << event;
  // Each key's line as a user takes it in: the first "# " removed.
  std::string study = event.substr(0, table);
  for (const std::string& line : Split(event.substr(table))) {
    const bool key = line.starts_with("# [") || line.find(" = ") != std::string::npos;
    study += (key ? line.substr(2) : line) + "\n";
  }
  EXPECT_NE(std::string::npos, study.find("\n\"stations.a.peak_height\" = { sd = ")) << study;
  EXPECT_NE(std::string::npos, study.find("\n\"stations.mean_velocity\" = { sd = \"")) << study;
  EXPECT_NE(std::string::npos, study.find("\nrecord = { resample = \"block\", block = ")) << study;
  const std::size_t members = study.find("members = 1000");
  ASSERT_NE(std::string::npos, members);
  study.replace(members, 14, "members = 20");
  directory().Write("study-run.toml", study);
  const fs::path runner = fs::path(VARDEL_BINARY).parent_path() / "vardel-run";
  if (!fs::exists(runner)) GTEST_SKIP() << "vardel-run is not built yet: " << runner;
  TempDirectory out;
  const PipedResult run =
      RunPiped("", directory().path(), {},
               {runner.string(), "-q", "--force", "-o", out.path().string(), "study-run.toml"});
  EXPECT_EQ(0, run.status) << run.errors << study;
}

}  // namespace
}  // namespace vardel::testing
