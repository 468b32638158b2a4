#include "run/season_run.h"

#include <algorithm>
#include <cmath>

#include "engine/model_at_k.h"
#include "engine/model_failure.h"
#include "run/event_file.h"
#include "run/event_reader.h"
#include "run/event_studies.h"
#include "run/parallel_work.h"
#include "run/record_file.h"
#include "run/run_failure.h"
#include "textio/shortest_decimal.h"
#include "textio/visible_text.h"

namespace vardel::run {
namespace {

// The model's results as the study summarises them (kModelResults).
constexpr std::size_t kK = 0;
constexpr std::size_t kC = 5;

Event ReadSurge(const SeasonPlan& plan, const std::string& file) {
  Event event = ReadEvent(ReadEventText(file), file);
  if (event.mode != EventMode::kRecorded) {
    throw EventError(VisibleText(file) +
                     ": a season's event is a recorded one ([stations]): its surges calibrate K");
  }
  if (event.sweep) {
    throw EventError(VisibleText(file) + ": a season's event has no [sweep]");
  }
  if (!event.objectives.empty() &&
      (event.objectives.size() > 1 || event.objectives.front() != Objective::kLogLog)) {
    throw EventError(VisibleText(file) +
                     ": a season's surges calibrate K as the dialogue does (objective = "
                     "\"loglog\"): their studies and the season's statistics are of that K");
  }
  // The season writes none of the surge's own files: its exports and its
  // profile are neither worked out nor a reason for the surge to fail.
  event.exports.clear();
  event.profile.reset();
  if (!event.uncertainty && plan.HasUncertainty()) {
    event.uncertainty = plan.UncertaintyFor(event.mode, event.hydrographs);
  }
  return event;
}

void RunSurge(SurgeResult& surge) {
  try {
    const EventPaths paths = PathsOf(surge.event, surge.file, ".");
    EventRecords& records = surge.records;
    RefuseMisreadRecords({paths.recordA, paths.recordB});
    records.stationA = ReadRecordFile(paths.recordA);
    if (!paths.recordB.empty()) records.stationB = ReadRecordFile(paths.recordB);
    const PlainRun plain = RunPlain(surge.event, records, 1);
    surge.model = plain.model;
    surge.outcome = plain.outcome;
    if (!paths.recordB.empty()) {
      try {
        surge.stationB = ScoresOf(HeightsAtStation(plain.model, records.stationB, Station::kB));
      } catch (const ModelFailure&) {
        // No hydrograph at station B to score: its cells stay empty.
      }
    }
    if (surge.event.uncertainty) {
      surge.study = RunEventStudies(surge.event, records, plain, 1, false).uncertainty;
    }
  } catch (const MisreadRecords& refused) {
    for (const std::string& line : refused.lines()) {
      surge.failure += (surge.failure.empty() ? "" : "; ") + line;
    }
  } catch (const PlaceWithoutWave& refused) {
    surge.failure = refused.what();
  } catch (const RunFailure& failure) {
    surge.failure = failure.what();
  } catch (const ModelFailure& failure) {
    surge.failure = failure.what();
  }
}

std::vector<double> Values(const std::vector<const SurgeResult*>& ran, std::size_t result) {
  std::vector<double> values;
  values.reserve(ran.size());
  for (const SurgeResult* surge : ran) {
    values.push_back(result == kK ? surge->model.K.value() : surge->model.C.value());
  }
  return values;
}

std::optional<uncertainty::VarianceSplit> Split(const std::vector<const SurgeResult*>& ran,
                                                std::size_t result, const SeasonPlan& plan) {
  std::vector<uncertainty::GroupEstimate> groups;
  for (const SurgeResult* surge : ran) {
    if (!surge->study) return std::nullopt;
    const double value = result == kK ? surge->model.K.value() : surge->model.C.value();
    groups.push_back({value, surge->study->model[result].variance});
  }
  return uncertainty::SplitVariance(groups, plan.seed, plan.resamples, 0.95);
}

// The days from the first surge's time origin, when every surge has one.
std::optional<std::vector<double>> Dates(const std::vector<const SurgeResult*>& ran) {
  std::vector<double> days;
  for (const SurgeResult* surge : ran) {
    if (!surge->event.timeOrigin) return std::nullopt;
    const ClockTime& clock = surge->event.timeOrigin->clock;
    days.push_back((static_cast<double>(clock.utcSeconds) + clock.fraction) / 86400);
  }
  const double first = *std::min_element(days.begin(), days.end());
  for (double& day : days) day -= first;
  return days;
}

void AddTrends(const std::vector<const SurgeResult*>& ran, const SeasonPlan& plan,
               SeasonSummary& summary) {
  std::vector<std::pair<std::string, std::vector<double>>> against;
  std::vector<double> volume, h1;
  for (const SurgeResult* surge : ran) {
    volume.push_back(SurgeVolume(*surge, plan.width));
    h1.push_back(surge->event.recorded.h1);
  }
  against.emplace_back("volume", volume);
  against.emplace_back("h1", h1);
  if (const auto dates = Dates(ran)) against.emplace_back("date", *dates);
  for (const std::size_t result : {kK, kC}) {
    const std::vector<double> y = Values(ran, result);
    for (const auto& [name, x] : against) {
      SeasonTrend trend{result == kK ? "K" : "C", name, {}};
      if (uncertainty::FitTrend(x, y, trend.fit)) summary.trends.push_back(trend);
    }
  }
}

// Each surge with station B's record forecast from the others' K and C.
void LeaveEachOut(const std::vector<const SurgeResult*>& ran, SeasonSummary& summary) {
  for (SurgeResult& surge : summary.surges) {
    if (!surge.failure.empty() || !surge.stationB) continue;
    std::vector<const SurgeResult*> others;
    for (const SurgeResult* other : ran) {
      if (other != &surge) others.push_back(other);
    }
    const double levels[] = {0.95};
    LeaveOneOut out;
    out.K = uncertainty::SummariseMembers(Values(others, kK), levels).median;
    out.C = uncertainty::SummariseMembers(Values(others, kC), levels).median;
    try {
      const ModelState m =
          ModelAtKAndC(surge.event.recorded, static_cast<float>(out.K), static_cast<float>(out.C));
      out.scores = ScoresOf(HeightsAtStation(m, surge.records.stationB, Station::kB));
    } catch (const ModelFailure& failure) {
      out.failure = failure.what();
    }
    surge.leftOut = out;
  }
}

void WarnOfDifferentReaches(SeasonSummary& summary) {
  const float distance = summary.surges.front().event.recorded.D;
  for (const SurgeResult& surge : summary.surges) {
    if (surge.event.recorded.D != distance) {
      summary.warnings.push_back("the events do not agree on the distance between the stations: " +
                                 ShortestDecimal(distance) + " m in " +
                                 VisibleText(summary.surges.front().file) + ", " +
                                 ShortestDecimal(surge.event.recorded.D) + " m in " +
                                 VisibleText(surge.file) + ": are they one site?");
      return;
    }
  }
}

}  // namespace

double SurgeVolume(const SurgeResult& surge, double width) {
  const double H = surge.model.H.value();
  const double volume = H * H / (2 * static_cast<double>(surge.model.S.value()));
  return width > 0 ? width * volume : volume;
}

std::vector<SurgeResult> ReadSurges(const SeasonPlan& plan) {
  std::vector<SurgeResult> surges;
  for (const std::string& file : plan.events) {
    SurgeResult surge;
    surge.file = file;
    surge.event = ReadSurge(plan, file);
    surges.push_back(std::move(surge));
  }
  return surges;
}

SeasonSummary RunSeason(const SeasonPlan& plan, std::vector<SurgeResult> surges, int jobs,
                        bool progress) {
  SeasonSummary summary;
  summary.surges = std::move(surges);
  WarnOfDifferentReaches(summary);
  RunInParallel(
      static_cast<std::int64_t>(summary.surges.size()), jobs, 1, progress,
      [&summary](std::int64_t i) { RunSurge(summary.surges[static_cast<std::size_t>(i)]); });
  std::vector<const SurgeResult*> ran;
  for (const SurgeResult& surge : summary.surges) {
    if (surge.failure.empty()) ran.push_back(&surge);
  }
  summary.ran = ran.size();
  if (ran.size() < 2) {
    // No table is written, so the message is the only place that says why.
    std::string failures;
    for (const SurgeResult& surge : summary.surges) {
      if (!surge.failure.empty()) failures += "; " + VisibleText(surge.file) + ": " + surge.failure;
    }
    throw RunFailure("a season needs at least 2 surges that ran; " +
                     std::to_string(summary.surges.size() - ran.size()) + " of " +
                     std::to_string(summary.surges.size()) + " failed: " + failures.substr(2));
  }
  const double levels[] = {0.95};
  summary.k = uncertainty::SummariseMembers(Values(ran, kK), levels);
  summary.c = uncertainty::SummariseMembers(Values(ran, kC), levels);
  summary.kSplit = Split(ran, kK, plan);
  summary.cSplit = Split(ran, kC, plan);
  AddTrends(ran, plan, summary);
  LeaveEachOut(ran, summary);
  return summary;
}

}  // namespace vardel::run
