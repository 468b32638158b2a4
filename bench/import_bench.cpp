// vardel-import over a CSV of 1,000,000 rows: the synthetic 100 Hz record of
// station A that examples/make-logger-records.py writes, 10,000 s long, read,
// searched for spikes (the default --spikes replace), smoothed and decimated. The
// baseline, measured in the same run, is awk summing the second column of the
// same file. Each iteration runs both, in turns; the figures are medians, and
// the peak resident memory of vardel-import is set against the file's size.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace vardel {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr const char* kSeconds = "10000";  // 1,000,000 rows at 100 Hz

struct Finished {
  int status = -1;
  double ms = 0;
  long peakKb = 0;  // the child's largest resident set
};

// Runs the command in `directory`, its output to /dev/null.
Finished Run(const fs::path& directory, const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0 || !freopen("/dev/null", "w", stdout)) _exit(126);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Finished finished;
  finished.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  finished.peakKb = usage.ru_maxrss;
  return finished;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

class RecordDirectory {
 public:
  RecordDirectory() {
    std::string pattern = (fs::temp_directory_path() / "vardel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    made_ = Run(path_, {"python3", VARDEL_SOURCE_DIR "/examples/make-logger-records.py", "--100hz",
                        "--duration", kSeconds, "--station", "a", path_.string()})
                .status == 0;
  }
  ~RecordDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  bool made() const { return made_; }

 private:
  fs::path path_;
  bool made_ = false;
};

void BM_ImportMillionRows(benchmark::State& state) {
  RecordDirectory directory;
  if (!directory.made()) {
    state.SkipWithError("the record could not be made");
    return;
  }
  const std::vector<std::string> import = {
      VARDEL_IMPORT_BINARY, "logger-a.csv", "--smooth", "1", "--force", "-o", "station-a.dat"};
  const std::vector<std::string> awk = {"awk", "-F,", "{s += $2} END {print s}", "logger-a.csv"};
  std::vector<double> imports, awks, peaks;
  for (auto _ : state) {
    const Finished baseline = Run(directory.path(), awk);
    const Finished run = Run(directory.path(), import);
    if (baseline.status != 0 || run.status != 0) {
      state.SkipWithError("a run did not end with status 0");
      return;
    }
    awks.push_back(baseline.ms);
    imports.push_back(run.ms);
    peaks.push_back(static_cast<double>(run.peakKb));
    state.SetIterationTime(run.ms / 1000.0);
  }
  const double fileMb = static_cast<double>(fs::file_size(directory.path() / "logger-a.csv")) / 1e6;
  state.counters["import_ms"] = Median(imports);
  state.counters["awk_ms"] = Median(awks);
  state.counters["ratio"] = Median(imports) / Median(awks);
  state.counters["file_MB"] = fileMb;
  state.counters["peak_MB"] = Median(peaks) * 1024 / 1e6;
  state.counters["peak_per_file"] = Median(peaks) * 1024 / 1e6 / fileMb;
}
BENCHMARK(BM_ImportMillionRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
}  // namespace vardel
