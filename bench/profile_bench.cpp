// The hazard profile's two figures, each against its baseline in the same run:
//   1. 100,000 distances of the example's profile (examples/profile-run.toml
//      with a finer step), run as vardel-run runs it and its table saved, on
//      one thread and on one a processor, against 100,000 in-process calls
//      of the engine's peak at a distance for the same places, on one thread
//      (twice: the peak alone, and the peak with the quantities the example
//      asks for);
//   2. vardel-run of that event with 1,000 distances and its SVG against
//      vardel-run of the same event without its [profile], whole processes
//      (the profile's rows on the threads that vardel-run takes by default).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/event_model.h"
#include "engine/event_profile.h"
#include "run/event_reader.h"
#include "run/event_study.h"
#include "run/record_file.h"
#include "timed_process.h"

namespace vardel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kExamples = fs::path(VARDEL_SOURCE_DIR) / "examples";

// The example event with its profile's range stepped as given.
std::string ExampleEvent(const std::string& steps, bool profile = true) {
  std::string event = bench::FileText(kExamples / "profile-run.toml");
  const std::size_t table = event.find("[profile]");
  if (!profile) return event.substr(0, table);
  const std::size_t from = event.find("from = ", table);
  const std::size_t places = event.find("places = ", table);
  return event.replace(from, places - from, steps + "\n");
}

// A directory of the benchmark's own, removed at the end.
class BenchDirectory {
 public:
  BenchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "vardel-profile-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    fs::copy_file(kExamples / "station-a.dat", path_ / "station-a.dat");
  }
  ~BenchDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The calibrated example and its profile: 99,998 distances and its two places
// (100,000, the most a profile takes), and its two stations; the table alone.
struct LongProfile {
  run::Event event = WithoutFigure(
      run::ReadEvent(ExampleEvent("from = 500\nto = 5499.85\nstep = 0.05"), "profile-run.toml"));
  run::EventRecords records{run::ReadRecordFile((kExamples / "station-a.dat").string()), {}};
  ModelState model = CalibrateEvent(event.recorded, records.stationA).model;
  const ProfileRequest& request = event.profile->request;

  static run::Event WithoutFigure(run::Event event) {
    event.profile->svg.clear();
    return event;
  }
};

// The study as vardel-run runs it (the calibration, the rows on `jobs`
// threads, the table), and the table saved.
double WrittenProfile(const LongProfile& profile, int jobs, const fs::path& file) {
  const Clock::time_point start = Clock::now();
  const run::PlainRun study = run::RunPlain(profile.event, profile.records, jobs);
  std::ofstream(file, std::ios::binary) << study.profileTable;
  return bench::SecondsSince(start);
}

double PeakCalls(const LongProfile& profile, const std::vector<ProfileRowPlace>& places,
                 const ProfileQuantities& wanted) {
  const Clock::time_point start = Clock::now();
  for (const ProfileRowPlace& at : places) {
    benchmark::DoNotOptimize(ProfilePeakAt(profile.model, at.place, wanted));
  }
  return bench::SecondsSince(start);
}

// The four take turns in every iteration, so that all see the same load.
void BM_ProfileAgainstPeakCalls(benchmark::State& state) {
  const LongProfile profile;
  const BenchDirectory directory;
  const std::vector<ProfileRowPlace> places =
      ProfileRowPlaces(profile.model, true, profile.request);
  const ProfileQuantities wanted = QuantitiesOf(profile.model, true, profile.request);
  const int processors = static_cast<int>(std::thread::hardware_concurrency());
  std::vector<double> oneThread, threads, peaks, quantities;
  for (auto _ : state) {
    peaks.push_back(PeakCalls(profile, places, {}));
    quantities.push_back(PeakCalls(profile, places, wanted));
    oneThread.push_back(WrittenProfile(profile, 1, directory.path() / "profile.tsv"));
    threads.push_back(WrittenProfile(profile, processors, directory.path() / "profile.tsv"));
    state.SetIterationTime(oneThread.back());
  }
  state.counters["rows"] = static_cast<double>(places.size());
  state.counters["threads"] = processors;
  state.counters["profile_one_thread_s"] = bench::Median(oneThread);
  state.counters["profile_threads_s"] = bench::Median(threads);
  state.counters["peak_calls_s"] = bench::Median(peaks);
  state.counters["peak_with_quantities_calls_s"] = bench::Median(quantities);
  state.counters["ratio_one_thread_to_peak_calls"] =
      bench::Median(oneThread) / bench::Median(peaks);
  state.counters["ratio_one_thread_to_calls_with_quantities"] =
      bench::Median(oneThread) / bench::Median(quantities);
  state.counters["ratio_threads_to_peak_calls"] = bench::Median(threads) / bench::Median(peaks);
}
BENCHMARK(BM_ProfileAgainstPeakCalls)->Iterations(9)->UseManualTime()->Unit(benchmark::kSecond);

// Each iteration runs the plain event, then the one with its profile.
void BM_ProfileRunAgainstPlainRun(benchmark::State& state) {
  const BenchDirectory directory;
  std::ofstream(directory.path() / "plain.toml") << ExampleEvent("", false);
  std::ofstream(directory.path() / "profile.toml")
      << ExampleEvent("from = 500\nto = 5495\nstep = 5");
  std::vector<double> plain, profiled;
  for (auto _ : state) {
    double plainMs = 0;
    double profileMs = 0;
    // Written afresh each time, as the first run of an event writes them.
    for (const char* output : {"profile.tsv", "profile.svg"}) fs::remove(directory.path() / output);
    if (bench::RunTimed(directory.path(), {VARDEL_RUN_BINARY, "-q", "plain.toml"}, "", plainMs) !=
            0 ||
        bench::RunTimed(directory.path(), {VARDEL_RUN_BINARY, "-q", "profile.toml"}, "",
                        profileMs) != 0) {
      state.SkipWithError("a run did not end as expected");
      return;
    }
    plain.push_back(plainMs);
    profiled.push_back(profileMs);
    state.SetIterationTime(profileMs / 1000.0);
  }
  if (!fs::exists(directory.path() / "profile.svg")) {
    state.SkipWithError("the profile's run wrote no figure");
    return;
  }
  state.counters["profile_run_ms"] = bench::Median(profiled);
  state.counters["plain_run_ms"] = bench::Median(plain);
  state.counters["ratio_to_plain_run"] = bench::Median(profiled) / bench::Median(plain);
}
BENCHMARK(BM_ProfileRunAgainstPlainRun)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vardel
