// vardel-run's three figures, each against its baseline in the same run:
//   1. the recorded example, whole processes: vardel-run on
//      examples/recorded-run.toml against vardel fed recorded-run.answers
//      through a pipe (the same event, the same four files);
//   2. a sweep of 10,000 Latin hypercube members of the example on one
//      thread against 10,000 in-process calls of the engine for the same
//      members (the calibration and its two hydrographs, nothing formatted);
//   3. the same sweep on 4 threads against 1;
//   4. an uncertainty study of 10,000 members of the example on one thread
//      (each its inputs drawn, its record resampled, the calibration and two
//      hydrographs with their points kept for the bands; then the summaries
//      and the bands) against 10,000 in-process calls of the engine for the
//      same members' inputs and records, drawn beforehand;
//   5. the same study on 4 threads against 1;
//   6. the same study with its predictive band against its parameter band,
//      on one thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/event_evaluation.h"
#include "run/event_reader.h"
#include "run/event_studies.h"
#include "run/event_study.h"
#include "run/record_file.h"
#include "run/sweep_runner.h"
#include "run/sweep_table.h"
#include "timed_process.h"

namespace vardel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kExamples = fs::path(VARDEL_SOURCE_DIR) / "examples";
const char* const kOutputs[] = {"corrected-a.dat", "corrected-b.dat", "hydrograph-a.dat",
                                "hydrograph-b.dat"};
constexpr int kMembers = 10000;

// A directory with the example's records, removed at the end.
class ExampleDirectory {
 public:
  ExampleDirectory() {
    std::string pattern = (fs::temp_directory_path() / "vardel-run-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    for (const char* record : {"station-a.dat", "station-b.dat"}) {
      fs::copy_file(kExamples / record, path_ / record);
    }
  }
  ~ExampleDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  void RemoveOutputs() const {
    for (const char* name : kOutputs) fs::remove(path_ / name);
  }
  bool Complete() const {
    return std::all_of(std::begin(kOutputs), std::end(kOutputs),
                       [this](const char* name) { return fs::exists(path_ / name); });
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Each iteration runs the dialogue and then vardel-run, so that both see the
// same load of the machine; the figures are the medians of the runs.
void BM_RunAgainstPipedDialogue(benchmark::State& state) {
  const ExampleDirectory asked;
  const ExampleDirectory ran;
  const std::string answers = bench::FileText(kExamples / "recorded-run.answers");
  const std::string event = (kExamples / "recorded-run.toml").string();
  std::vector<double> runs, dialogues;
  for (auto _ : state) {
    asked.RemoveOutputs();
    ran.RemoveOutputs();
    double dialogueMs = 0;
    double runMs = 0;
    if (bench::RunTimed(asked.path(), {VARDEL_BINARY}, answers, dialogueMs) != 0 ||
        bench::RunTimed(ran.path(), {VARDEL_RUN_BINARY, "-q", event}, "", runMs) != 0) {
      state.SkipWithError("a run did not end as expected");
      return;
    }
    dialogues.push_back(dialogueMs);
    runs.push_back(runMs);
    state.SetIterationTime(runMs / 1000.0);
  }
  if (!asked.Complete() || !ran.Complete()) {
    state.SkipWithError("a run did not write every file");
    return;
  }
  state.counters["run_ms"] = bench::Median(runs);
  state.counters["dialogue_ms"] = bench::Median(dialogues);
  state.counters["ratio_to_dialogue"] = bench::Median(runs) / bench::Median(dialogues);
}
BENCHMARK(BM_RunAgainstPipedDialogue)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The example event with a Latin hypercube over three of its inputs.
struct Sweep {
  run::Event event =
      run::ReadEvent(bench::FileText(kExamples / "recorded-run.toml") +
                         "[sweep]\ntable = \"sweep.tsv\"\nmethod = \"lhs\"\nmembers = " +
                         std::to_string(kMembers) +
                         "\nseed = 1\nslope = { from = 0.18, to = 0.22 }\n"
                         "\"stations.mean_velocity\" = { from = 6.2, to = 7.2 }\n"
                         "\"stations.b.peak_height\" = { from = 1.8, to = 2.0 }\n",
                     "sweep.toml");
  run::EventRecords records{run::ReadRecordFile((kExamples / "station-a.dat").string()), {}};
  run::SweepContext context{event, records};
};

// The engine alone, member by member, for the same members' inputs.
double InProcessCalls(const Sweep& sweep) {
  std::vector<RecordedInputs> inputs;
  for (std::int64_t m = 0; m < kMembers; ++m) inputs.push_back(sweep.context.RecordedInputsOf(m));
  const Clock::time_point start = Clock::now();
  for (const RecordedInputs& member : inputs) {
    benchmark::DoNotOptimize(
        EvaluateRecordedEvent(member, sweep.records.stationA, sweep.context.requests()));
  }
  return bench::SecondsSince(start);
}

double SweepOn(const Sweep& sweep, int threads) {
  const Clock::time_point start = Clock::now();
  benchmark::DoNotOptimize(run::RunSweep(sweep.context, threads, false));
  return bench::SecondsSince(start);
}

// Sweep and calls take turns in every iteration.
void BM_SweepAgainstInProcessCalls(benchmark::State& state) {
  const Sweep sweep;
  std::vector<double> sweeps, calls;
  for (auto _ : state) {
    calls.push_back(InProcessCalls(sweep));
    sweeps.push_back(SweepOn(sweep, 1));
    state.SetIterationTime(sweeps.back());
  }
  state.counters["sweep_s"] = bench::Median(sweeps);
  state.counters["calls_s"] = bench::Median(calls);
  state.counters["ratio_to_calls"] = bench::Median(sweeps) / bench::Median(calls);
}
BENCHMARK(BM_SweepAgainstInProcessCalls)->Iterations(9)->UseManualTime()->Unit(benchmark::kSecond);

void BM_SweepOnFourThreadsAgainstOne(benchmark::State& state) {
  const Sweep sweep;
  std::vector<double> four, one;
  for (auto _ : state) {
    one.push_back(SweepOn(sweep, 1));
    four.push_back(SweepOn(sweep, 4));
    state.SetIterationTime(four.back());
  }
  state.counters["four_threads_s"] = bench::Median(four);
  state.counters["one_thread_s"] = bench::Median(one);
  state.counters["speed_up"] = bench::Median(one) / bench::Median(four);
}
BENCHMARK(BM_SweepOnFourThreadsAgainstOne)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The example's uncertainty study without its sensitivity: 10,000 members.
struct Study {
  run::Event event = Read();
  run::EventRecords records{run::ReadRecordFile((kExamples / "station-a.dat").string()), {}};
  run::PlainRun plain = run::RunPlain(event, records);

  explicit Study(run::BandKind kind = run::BandKind::kParameters) {
    event.uncertainty->bands = {kind};
  }

  static run::Event Read() {
    std::string text = bench::FileText(kExamples / "uncertainty-run.toml");
    text = text.substr(0, text.find("[sensitivity]"));
    run::Event event = run::ReadEvent(text, "uncertainty-run.toml");
    event.uncertainty->members = kMembers;
    event.correctedB.clear();
    return event;
  }
};

double StudyOn(const Study& study, int threads) {
  const Clock::time_point start = Clock::now();
  benchmark::DoNotOptimize(
      run::RunEventStudies(study.event, study.records, study.plain, threads, false));
  return bench::SecondsSince(start);
}

// The engine alone for the same members: their inputs and records drawn
// before the clock starts.
double StudyCalls(const Study& study) {
  const run::StudyMembers members(study.event, study.records, study.plain);
  std::vector<RecordedInputs> inputs;
  std::vector<RecordedSeries> records;
  for (std::int64_t m = 0; m < kMembers; ++m) {
    inputs.push_back(run::RecordedInputsOf(members.DrawnInputs(m)));
    records.push_back(members.MemberRecord(m));
  }
  std::vector<HydrographRequest> requests;
  for (const run::HydrographEntry& entry : study.event.hydrographs) {
    requests.push_back({entry.place, entry.points, false});
  }
  const Clock::time_point start = Clock::now();
  for (std::size_t m = 0; m < inputs.size(); ++m) {
    benchmark::DoNotOptimize(EvaluateRecordedEvent(inputs[m], records[m], requests));
  }
  return bench::SecondsSince(start);
}

void BM_StudyAgainstInProcessCalls(benchmark::State& state) {
  const Study study;
  std::vector<double> studies, calls;
  for (auto _ : state) {
    calls.push_back(StudyCalls(study));
    studies.push_back(StudyOn(study, 1));
    state.SetIterationTime(studies.back());
  }
  state.counters["study_s"] = bench::Median(studies);
  state.counters["calls_s"] = bench::Median(calls);
  state.counters["ratio_to_calls"] = bench::Median(studies) / bench::Median(calls);
}
BENCHMARK(BM_StudyAgainstInProcessCalls)->Iterations(9)->UseManualTime()->Unit(benchmark::kSecond);

void BM_StudyOnFourThreadsAgainstOne(benchmark::State& state) {
  const Study study;
  std::vector<double> four, one;
  for (auto _ : state) {
    one.push_back(StudyOn(study, 1));
    four.push_back(StudyOn(study, 4));
    state.SetIterationTime(four.back());
  }
  state.counters["four_threads_s"] = bench::Median(four);
  state.counters["one_thread_s"] = bench::Median(one);
  state.counters["speed_up"] = bench::Median(one) / bench::Median(four);
}
BENCHMARK(BM_StudyOnFourThreadsAgainstOne)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Bands of one kind against the other, taking turns in every iteration.
void BM_PredictiveBandAgainstParameterBand(benchmark::State& state) {
  const Study parameters(run::BandKind::kParameters);
  const Study predictive(run::BandKind::kPredictive);
  std::vector<double> predictives, parameterBands;
  for (auto _ : state) {
    parameterBands.push_back(StudyOn(parameters, 1));
    predictives.push_back(StudyOn(predictive, 1));
    state.SetIterationTime(predictives.back());
  }
  state.counters["predictive_s"] = bench::Median(predictives);
  state.counters["parameters_s"] = bench::Median(parameterBands);
  state.counters["ratio_to_parameters"] =
      bench::Median(predictives) / bench::Median(parameterBands);
}
BENCHMARK(BM_PredictiveBandAgainstParameterBand)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vardel
