// A complete recorded-mode run driven through a pipe: station files of 100
// pairs, the results printed to a file standing for the printer, hydrographs
// of 150 points at both stations (dimensional and dimensionless), the
// corrected station-B file, then the end screen. The baseline, measured in
// the same run, is the same process start with its input ending at once.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "timed_process.h"

namespace vardel {
namespace {

namespace fs = std::filesystem;

constexpr int kPairs = 100;
const char* const kOutputs[] = {"outa.txt",   "outb.txt",     "first.txt",  "firstnd.txt",
                                "second.txt", "secondnd.txt", "printer.out"};

// The station data D = 1000, S = 0.1, h1 = 3, h2 = 2, attempt K 0.6, U = 5;
// station A falls as h = 3 t^2 (time + t)^-2 with t = 236.7 s (a flow with K = 0.5).
const char* const kAnswers[] = {
    "",  "",        "1",        "1000",       "0.1", "3",
    "2", "0.6",     "5",                                              // to the station data
    "",  "sta.dat", "outa.txt", "y",                                  // station A, printer copy
    "y", "1",       "150",      "first.txt",  "y",   "firstnd.txt",   // hydrograph at station A
    "y", "2",       "150",      "second.txt", "y",   "secondnd.txt",  // hydrograph at station B
    "n", "y",       "stb.dat",  "outb.txt",   "q"};                   // station B, end

std::string Record(double peak, double t) {
  std::string text;
  for (int i = 0; i < kPairs; ++i) {
    const double time = i * 10.0;
    char line[64];
    std::snprintf(line, sizeof line, "%g,%.5f\r\n", time, peak * t * t / std::pow(time + t, 2));
    text += line;
  }
  return text;
}

// A directory with the two station files, removed at the end.
class RunDirectory {
 public:
  RunDirectory() {
    std::string pattern = (fs::temp_directory_path() / "vardel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    std::ofstream(path_ / "sta.dat", std::ios::binary) << Record(3.0, 236.7);
    std::ofstream(path_ / "stb.dat", std::ios::binary) << Record(2.0, 436.7);
  }
  ~RunDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A run finds no output file of an earlier one (it would be asked about it).
  void RemoveOutputs() const {
    for (const char* name : kOutputs) fs::remove(path_ / name);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The program's run in `directory` with `input` through pipes.
int RunProgram(const fs::path& directory, const std::string& input, double& elapsedMs) {
  return bench::RunTimed(directory, {VARDEL_BINARY}, input, elapsedMs);
}

std::string Answers() {
  std::string text;
  for (const char* answer : kAnswers) text += std::string(answer) + "\n";
  return text;
}

// What a complete run leaves: every file of it, each line 20 bytes.
bool RunWasComplete(const fs::path& directory) {
  const auto lines = [&](const char* name) {
    std::error_code error;
    const auto size = fs::file_size(directory / name, error);
    return error ? 0 : size / 20;
  };
  return lines("outa.txt") == kPairs && lines("outb.txt") == kPairs && lines("first.txt") == 150 &&
         lines("secondnd.txt") == 150 && lines("printer.out") > 0;
}

// Each iteration runs the baseline and then the whole run, so that both see
// the same load of the machine; the figures are the medians of the runs.
void BM_RecordedRunThroughPipe(benchmark::State& state) {
  RunDirectory directory;
  setenv("VARDEL_PRINTER", (directory.path() / "printer.out").c_str(), 1);
  const std::string answers = Answers();
  std::vector<double> runs, baselines;
  for (auto _ : state) {
    directory.RemoveOutputs();
    double baselineMs = 0;
    double runMs = 0;
    if (RunProgram(directory.path(), "", baselineMs) != 1 ||
        RunProgram(directory.path(), answers, runMs) != 0) {
      state.SkipWithError("a run did not end as expected");
      return;
    }
    baselines.push_back(baselineMs);
    runs.push_back(runMs);
    state.SetIterationTime(runMs / 1000.0);
  }
  if (!RunWasComplete(directory.path())) {
    state.SkipWithError("the run did not write every file");
    return;
  }
  state.counters["run_ms"] = bench::Median(runs);
  state.counters["baseline_ms"] = bench::Median(baselines);
  state.counters["ratio_to_baseline"] = bench::Median(runs) / bench::Median(baselines);
}
BENCHMARK(BM_RecordedRunThroughPipe)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vardel
