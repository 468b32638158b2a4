// The synthetic events of examples/make-example.py: a seed gives the same
// bytes every time, the truth it writes is the model's own, the errors it
// reports are the ones in its files, and the program calibrates both the
// event as typed and its exact reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model/checked_array.h"
#include "model/hydrograph_point.h"
#include "model/model_state.h"
#include "model/peak_height.h"
#include "model/two_stations.h"
#include "support/piped_run.h"
#include "support/temp_directory.h"

namespace vardel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kScript = fs::path(VARDEL_SOURCE_DIR) / "examples/make-example.py";
const char* const kFiles[] = {"station-a.dat", "station-b.dat",  "recorded-run.answers",
                              "exact-a.dat",   "exact-b.dat",    "reference-run.answers",
                              "event.toml",    "reference.toml", "truth.json"};

// The number after "key": in the JSON text, searched from the first
// occurrence of `within` (a key of an enclosing object, or "").
double JsonNumber(const std::string& json, const std::string& within, const std::string& key) {
  const std::size_t from = within.empty() ? 0 : json.find("\"" + within + "\":");
  const std::size_t at = json.find("\"" + key + "\": ", from);
  EXPECT_NE(std::string::npos, at) << key;
  if (at == std::string::npos) return NAN;
  return std::strtod(json.c_str() + at + key.size() + 4, nullptr);
}

// The pairs of a record file, "time,height" a line, without the closing 0,0.
std::vector<std::pair<double, double>> Pairs(const std::string& text) {
  std::vector<std::pair<double, double>> pairs;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t comma = line.find(',');
    const double time = std::stod(line.substr(0, comma)),
                 height = std::stod(line.substr(comma + 1));
    if (time == 0 && height == 0) break;
    pairs.emplace_back(time, height);
  }
  return pairs;
}

// The fields of the results row of a recorded run's output (the line below
// the dashes): U, h1, h2, x, H, L, t, K, C.
std::vector<double> ResultsRow(const std::string& output) {
  const std::size_t dashes = output.find("-----\n");
  if (dashes == std::string::npos) return {};
  std::istringstream row(output.substr(output.find('\n', dashes) + 1));
  std::vector<double> fields(9);
  for (double& field : fields) row >> field;
  return fields;
}

class SyntheticEventTest : public ::testing::Test {
 protected:
  void Make(const fs::path& directory, const std::vector<std::string>& options) {
    Command command = {"python3", kScript.string()};
    command.insert(command.end(), options.begin(), options.end());
    command.push_back(directory.string());
    const PipedResult run = RunPiped("", directory, {}, command);
    ASSERT_EQ(0, run.status) << run.errors;
  }

  TempDirectory first_, second_;
};

TEST_F(SyntheticEventTest, ASeedWritesTheSameBytesAndAnotherSeedAnotherEvent) {
  Make(first_.path(), {"--seed", "17"});
  Make(second_.path(), {"--seed", "17"});
  for (const char* name : kFiles) {
    EXPECT_NE("", first_.Read(name)) << name;
    EXPECT_EQ(first_.Read(name), second_.Read(name)) << name;
  }
  Make(second_.path(), {"--seed", "18"});
  for (const char* name : {"station-a.dat", "exact-a.dat", "truth.json"}) {
    EXPECT_NE(first_.Read(name), second_.Read(name)) << name;
  }
}

// The README's example with --truth: the same three files as without it, and
// the truth that made them.
TEST_F(SyntheticEventTest, TheExampleKeepsItsFilesAndGainsItsTruth) {
  Make(first_.path(), {"--truth"});
  for (const char* name : {"station-a.dat", "station-b.dat", "recorded-run.answers"}) {
    EXPECT_EQ(ReadFile(kScript.parent_path() / name), first_.Read(name)) << name;
  }
  const std::string truth = first_.Read("truth.json");
  EXPECT_EQ(0.6, JsonNumber(truth, "truth", "K"));
  EXPECT_EQ(18, JsonNumber(truth, "truth", "H"));
  EXPECT_EQ(6.7, JsonNumber(truth, "typed", "stations.mean_velocity"));
}

// The model's own code, in single precision, gives the truth's peaks and
// times at both stations and 1 km below station A; and the two-station
// derivation from the exact inputs with the generating K gives back H and x.
TEST_F(SyntheticEventTest, TruthIsTheModels) {
  for (const char* seed : {"1", "2", "3"}) {
    SCOPED_TRACE(std::string("seed ") + seed);
    Make(first_.path(), {"--seed", seed});
    const std::string truth = first_.Read("truth.json");
    const auto value = [&](const char* key) { return JsonNumber(truth, "truth", key); };
    ModelState m;
    m.S = static_cast<float>(value("slope"));
    m.K = static_cast<float>(value("K"));
    m.C = static_cast<float>(value("C"));
    m.H = static_cast<float>(value("H"));
    ComputeDerivedParameters(m);
    m.n = 1;  // a hydrograph of one point: the peak
    const double x = value("x"), below = JsonNumber(truth, "below_a", "x");
    const struct {
      double distance, peakHeight, peakTime;
    } places[] = {
        {x, value("stations.a.peak_height"), value("t")},
        {x + value("stations.distance"), value("stations.b.peak_height"), NAN},
        {below, JsonNumber(truth, "below_a", "peak_height"),
         JsonNumber(truth, "below_a", "peak_time")},
    };
    for (const auto& place : places) {
      m.x = static_cast<float>(place.distance);
      ComputePeakAtDistance(m);
      EXPECT_NEAR(place.peakHeight, m.hp.value(), 2e-6 * place.peakHeight) << place.distance;
      if (std::isnan(place.peakTime)) continue;
      CheckedArray<Single, 3> row;
      Single one;
      one = 1.0f;
      ComputePoint(m, HeightStep(m), one, row);
      const double time = ToDimensional(m, row[1], row[2]).time.value();
      EXPECT_NEAR(place.peakTime, time, 2e-6 * place.peakTime) << place.distance;
    }
    EXPECT_NEAR(JsonNumber(truth, "below_a", "peak_time") - value("t"),
                JsonNumber(truth, "below_a", "lead_time"), 1e-9);

    ModelState reach;
    reach.S = static_cast<float>(value("slope"));
    reach.K = static_cast<float>(value("K"));
    reach.D = static_cast<float>(value("stations.distance"));
    reach.h1 = static_cast<float>(value("stations.a.peak_height"));
    reach.h2 = static_cast<float>(value("stations.b.peak_height"));
    reach.U = static_cast<float>(value("stations.mean_velocity"));
    ComputeTwoStationParameters(reach);
    EXPECT_NEAR(value("H"), reach.H.value(), 1e-4 * value("H"));
    EXPECT_NEAR(x, reach.x.value(), 1e-4 * x);
  }
}

// Each recorded height is its exact height scattered by up to 3 % and rounded
// to the centimetre; the typed peaks are the records' first readings, and the
// errors the truth reports are the typed values less the true ones.
TEST_F(SyntheticEventTest, ErrorsAreTheOnesApplied) {
  Make(first_.path(), {"--seed", "5"});
  const std::string truth = first_.Read("truth.json");
  for (const char* station : {"a", "b"}) {
    SCOPED_TRACE(station);
    const auto exact = Pairs(first_.Read(std::string("exact-") + station + ".dat"));
    const auto recorded = Pairs(first_.Read(std::string("station-") + station + ".dat"));
    ASSERT_EQ(exact.size(), recorded.size());
    EXPECT_EQ(exact.size(), JsonNumber(truth, "readings", station));
    for (std::size_t k = 0; k < exact.size(); ++k) {
      EXPECT_EQ(5.0 * static_cast<double>(k), recorded[k].first);
      EXPECT_EQ(recorded[k].first, exact[k].first);
      EXPECT_NEAR(exact[k].second, recorded[k].second, 0.03 * exact[k].second + 0.005) << k;
      if (k > 0) {
        EXPECT_LT(exact[k].second, exact[k - 1].second) << k;
      }
    }
    const std::string input = std::string("stations.") + station + ".peak_height";
    EXPECT_EQ(recorded[0].second, JsonNumber(truth, "typed", input));
    EXPECT_NEAR(exact[0].second, JsonNumber(truth, "truth", input), 1e-12);
  }
  for (const char* input : {"slope", "stations.distance", "stations.mean_velocity",
                            "stations.a.peak_height", "stations.b.peak_height"}) {
    const std::size_t errors = truth.find("\"errors\":");
    const std::size_t entry = truth.find(std::string("\"") + input + "\":", errors);
    EXPECT_NEAR(JsonNumber(truth, "typed", input) - JsonNumber(truth, "truth", input),
                JsonNumber(truth.substr(entry), "", "applied"), 1e-12)
        << input;
  }
}

// The piped dialogue calibrates the event as typed and its exact reference;
// the reference's K lies near the generating K (the fit of a finite falling
// limb does not give it exactly).
TEST_F(SyntheticEventTest, TheProgramCalibratesTheEventAndItsReference) {
  Make(first_.path(), {"--seed", "1"});
  const double trueK = JsonNumber(first_.Read("truth.json"), "truth", "K");
  for (const char* answers : {"recorded-run.answers", "reference-run.answers"}) {
    SCOPED_TRACE(answers);
    const PipedResult run = RunPiped(first_.Read(answers), first_.path());
    EXPECT_EQ(0, run.status) << run.errors;
    EXPECT_EQ(std::string::npos, run.output.find("did not settle")) << run.output;
    const std::vector<double> results = ResultsRow(run.output);
    ASSERT_EQ(9u, results.size()) << run.output;
    EXPECT_NEAR(trueK, results[7], 0.05 * trueK);
  }
  for (const char* written : {"corrected-a.dat", "hydrograph-b.dat", "corrected-b.dat",
                              "reference-corrected-a.dat", "reference-hydrograph-b.dat"}) {
    EXPECT_TRUE(first_.Exists(written)) << written;
  }
}

}  // namespace
}  // namespace vardel::testing
