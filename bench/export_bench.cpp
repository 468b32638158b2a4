// An export of 100,000 steps against a profile of 100,000 rows, each as
// vardel-run works it out and writes it, on one thread, taking turns in
// every iteration: the export at the example's fan apex (3200 m from the
// inception) as its CSV table, its step such that the tail to 99.5 % of the
// volume takes 100,000 steps; the profile of examples/profile-run.toml
// every 5 cm from 500 m (99,998 distances, its 2 places) and its table.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/event_export.h"
#include "engine/event_model.h"
#include "run/event_reader.h"
#include "run/event_study.h"
#include "run/export_formats.h"
#include "run/record_file.h"
#include "timed_process.h"

namespace vardel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kExamples = fs::path(VARDEL_SOURCE_DIR) / "examples";

run::Event LongProfileEvent() {
  std::string event = bench::FileText(kExamples / "profile-run.toml");
  const std::size_t table = event.find("[profile]");
  const std::size_t from = event.find("from = ", table);
  const std::size_t places = event.find("places = ", table);
  event.replace(from, places - from, "from = 500\nto = 5499.85\nstep = 0.05\n");
  run::Event read = run::ReadEvent(event, "profile-run.toml");
  read.profile->svg.clear();
  return read;
}

void BM_ExportAgainstProfile(benchmark::State& state) {
  const run::Event profileEvent = LongProfileEvent();
  const run::EventRecords records{run::ReadRecordFile((kExamples / "station-a.dat").string()), {}};
  const ModelState model = CalibrateEvent(profileEvent.recorded, records.stationA).model;
  run::ExportEntry entry;
  entry.place = {HydrographPlace::Kind::kDistance, 3200};
  entry.width = 10;
  const ExportedHydrograph sizing = ExportAt(model, entry.place, 1, entry.until);
  entry.step = (sizing.tailEnd - sizing.firstStart) / 99'999.5;
  std::vector<double> exports, profiles;
  std::size_t steps = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    const ExportedHydrograph h = ExportAt(model, entry.place, entry.step, entry.until);
    benchmark::DoNotOptimize(run::ExportText(entry, h, model, std::nullopt));
    exports.push_back(bench::SecondsSince(start));
    steps = h.unitDischarge.size();
    start = Clock::now();
    const run::PlainRun study = run::RunPlain(profileEvent, records, 1);
    benchmark::DoNotOptimize(study.profileTable);
    profiles.push_back(bench::SecondsSince(start));
    state.SetIterationTime(exports.back());
  }
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["export_s"] = bench::Median(exports);
  state.counters["profile_s"] = bench::Median(profiles);
  state.counters["ratio_to_profile"] = bench::Median(exports) / bench::Median(profiles);
}
BENCHMARK(BM_ExportAgainstProfile)->Iterations(9)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vardel
