// vardel-compare on 100 recorded points against three theoretical curves of
// 150 points, with the SVG figure, against `vardel-compare --version` as the
// baseline: the same process start with no file read. The two alternate, so
// that both see the same load of the machine.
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

constexpr int kRecordedPoints = 100;
constexpr int kCurvePoints = 150;
const char* const kCurves[] = {"first.txt", "second.txt", "third.txt"};

// A falling limb h = hp (t / time)^2 from the peak at t, written as the
// program writes its hydrographs: last point first, in its line template.
std::string Curve(double peak, double t) {
  std::string text;
  for (int i = kCurvePoints - 1; i >= 0; --i) {
    const double time = t + i * 8.0;
    char line[64];
    std::snprintf(line, sizeof line, "%9.3f %8.3f\r\n", time, peak * t * t / (time * time));
    text += line;
  }
  return text;
}

std::string Record() {
  std::string text;
  for (int i = 0; i < kRecordedPoints; ++i) {
    const double time = 236.7 + i * 10.0;
    char line[64];
    std::snprintf(line, sizeof line, "%9.3f %8.3f\r\n", time, 3.0 * 236.7 * 236.7 / (time * time));
    text += line;
  }
  return text;
}

class RunDirectory {
 public:
  RunDirectory() {
    std::string pattern = (fs::temp_directory_path() / "vardel-compare-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    std::ofstream(path_ / "outa.txt", std::ios::binary) << Record();
    const double peaks[] = {3.0, 2.8, 3.2};
    for (int i = 0; i < 3; ++i) {
      std::ofstream(path_ / kCurves[i], std::ios::binary) << Curve(peaks[i], 236.7 + 5 * i);
    }
  }
  ~RunDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The program's run in `directory`, its output read through a pipe.
int RunProgram(const fs::path& directory, const std::vector<std::string>& arguments,
               double& elapsedMs) {
  std::vector<std::string> command = {VARDEL_COMPARE_BINARY};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return bench::RunTimed(directory, command, "", elapsedMs);
}

void BM_CompareWithFigure(benchmark::State& state) {
  RunDirectory directory;
  const std::vector<std::string> compare = {"-r",        "outa.txt",   "--svg",    "event.svg",
                                            "first.txt", "second.txt", "third.txt"};
  std::vector<double> runs, baselines;
  for (auto _ : state) {
    fs::remove(directory.path() / "event.svg");
    double baselineMs = 0;
    double runMs = 0;
    if (RunProgram(directory.path(), {"--version"}, baselineMs) != 0 ||
        RunProgram(directory.path(), compare, runMs) != 0) {
      state.SkipWithError("a run did not end as expected");
      return;
    }
    baselines.push_back(baselineMs);
    runs.push_back(runMs);
    state.SetIterationTime(runMs / 1000.0);
  }
  if (!fs::exists(directory.path() / "event.svg")) {
    state.SkipWithError("the run wrote no figure");
    return;
  }
  state.counters["run_ms"] = bench::Median(runs);
  state.counters["baseline_ms"] = bench::Median(baselines);
  state.counters["ratio_to_baseline"] = bench::Median(runs) / bench::Median(baselines);
}
BENCHMARK(BM_CompareWithFigure)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vardel
