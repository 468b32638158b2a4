// vardel-compare on 100 recorded points against three theoretical curves of
// 150 points, with the SVG figure, against `vardel-compare --version` as the
// baseline: the same process start with no file read. The two alternate, so
// that both see the same load of the machine.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vardel {
namespace {

using Clock = std::chrono::steady_clock;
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

// Runs the program in `directory` with its output to /dev/null; the exit
// status and the wall-clock time from the start to the end of the process.
int RunProgram(const fs::path& directory, const std::vector<std::string>& arguments,
               double& elapsedMs) {
  std::vector<std::string> words = {VARDEL_COMPARE_BINARY};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0 || freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  elapsedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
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
  state.counters["run_ms"] = Median(runs);
  state.counters["baseline_ms"] = Median(baselines);
  state.counters["ratio_to_baseline"] = Median(runs) / Median(baselines);
}
BENCHMARK(BM_CompareWithFigure)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vardel
