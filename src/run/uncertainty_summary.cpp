#include "run/uncertainty_summary.h"

#include <algorithm>
#include <cmath>

#include "run/band_files.h"
#include "run/parallel_work.h"
#include "run/run_failure.h"
#include "uncertainty/central_interval.h"

namespace vardel::run {
namespace {

template <typename Value>
uncertainty::MemberSummary Summary(const std::vector<MemberResult>& members, Value value,
                                   const std::vector<double>& levels) {
  std::vector<double> values;
  values.reserve(members.size());
  for (const MemberResult& member : members) values.push_back(value(member));
  return uncertainty::SummariseMembers(std::move(values), levels);
}

std::string FailureList(const std::vector<FailureCount>& failures) {
  std::string text;
  for (const FailureCount& failure : failures) {
    text += (text.empty() ? "" : "; ") + std::to_string(failure.runs) + ": " + failure.reason;
  }
  return text;
}

// The bands of one place, kind by kind, on one grid.
std::vector<uncertainty::HydrographBand> PlaceBands(const std::vector<MemberResult>& members,
                                                    std::size_t place, std::size_t points,
                                                    const std::vector<double>& probabilities,
                                                    const std::vector<BandKind>& kinds,
                                                    const ModelError* modelError) {
  std::vector<uncertainty::Hydrograph> hydrographs;
  hydrographs.reserve(members.size());
  for (const MemberResult& member : members) hydrographs.push_back(member.hydrographs[place]);
  const std::vector<double> grid = uncertainty::BandGrid(hydrographs, points, probabilities);
  std::vector<uncertainty::HydrographBand> bands;
  for (const BandKind kind : kinds) {
    uncertainty::MemberError error;
    if (kind == BandKind::kPredictive) {
      error = [modelError](std::size_t m, const uncertainty::Hydrograph& hydrograph,
                           std::span<const double> times, std::span<double> heights) {
        modelError->Apply(m, hydrograph, times, heights);
      };
    }
    bands.push_back(uncertainty::PointwiseQuantiles(hydrographs, grid, probabilities, error));
  }
  return bands;
}

// The quantity `value` of row `row` over the members that have it.
std::optional<uncertainty::MemberSummary> RowQuantity(const std::vector<MemberResult>& members,
                                                      std::size_t row, float RowResult::*value,
                                                      const std::vector<double>& levels) {
  std::vector<double> values;
  values.reserve(members.size());
  for (const MemberResult& member : members) {
    const float v = member.profile[row].*value;
    if (std::isfinite(v)) values.push_back(v);
  }
  if (values.empty()) return std::nullopt;
  return uncertainty::SummariseMembers(std::move(values), levels);
}

// Rows summarised together, on one thread.
constexpr std::int64_t kRowsAtATime = 64;

std::vector<RowSummary> ProfileRows(const std::vector<MemberResult>& members,
                                    const std::vector<double>& levels, int jobs) {
  std::vector<RowSummary> rows(members.front().profile.size());
  RunInParallel(static_cast<std::int64_t>(rows.size()), jobs, kRowsAtATime, false,
                [&](std::int64_t i) {
                  const auto r = static_cast<std::size_t>(i);
                  RowSummary& row = rows[r];
                  row.hp = RowQuantity(members, r, &RowResult::hp, levels);
                  row.peakTime = RowQuantity(members, r, &RowResult::peakTime, levels);
                  row.leadTime = RowQuantity(members, r, &RowResult::leadTime, levels);
                  row.discharge = RowQuantity(members, r, &RowResult::discharge, levels);
                  row.pressure = RowQuantity(members, r, &RowResult::pressure, levels);
                  row.durationAbove = RowQuantity(members, r, &RowResult::durationAbove, levels);
                  row.members = row.hp ? row.hp->members : 0;
                });
  return rows;
}

}  // namespace

std::vector<double> BandProbabilities(const std::vector<double>& levels) {
  std::vector<double> probabilities{0.5};
  for (double level : levels) {
    const uncertainty::Interval p = uncertainty::CentralProbabilities(level);
    probabilities.push_back(p.low);
    probabilities.push_back(p.high);
  }
  return probabilities;
}

UncertaintySummary SummariseUncertainty(const Event& event, std::vector<MemberResult> members,
                                        int jobs, const ModelError* modelError) {
  const UncertaintyPlan& plan = *event.uncertainty;
  UncertaintySummary summary;
  summary.members = static_cast<std::int64_t>(members.size());
  summary.failures = CountFailures(members);
  summary.failed = FailedRuns(summary.failures);
  summary.settledInCycle = std::count_if(members.begin(), members.end(), [](const MemberResult& m) {
    return !m.failure.has_value() && m.settledInCycle;
  });
  std::erase_if(members, [](const MemberResult& member) { return member.failure.has_value(); });
  if (members.empty()) {
    throw RunFailure("every one of the " + std::to_string(summary.members) +
                     " members of the uncertainty study failed (" + FailureList(summary.failures) +
                     ")");
  }
  const std::vector<double>& levels = plan.levels;
  if (event.mode == EventMode::kRecorded) {
    for (std::size_t k = 0; k < kModelResults.size(); ++k) {
      summary.model.push_back(Summary(
          members, [k](const MemberResult& m) { return m.model[k]; }, levels));
    }
  }
  for (std::size_t p = 0; p < event.hydrographs.size(); ++p) {
    summary.places.push_back(
        {Summary(
             members, [p](const MemberResult& m) { return m.places[p].hp; }, levels),
         Summary(
             members, [p](const MemberResult& m) { return m.places[p].peakTime; }, levels),
         Summary(
             members, [p](const MemberResult& m) { return m.places[p].leadTime; }, levels),
         Summary(
             members, [p](const MemberResult& m) { return m.places[p].bandTime; }, levels)});
  }
  if (event.profile && !members.front().profile.empty()) {
    summary.profile = ProfileRows(members, levels, jobs);
  }
  if (!plan.bandFiles.empty()) {
    const std::vector<double> probabilities = BandProbabilities(levels);
    const std::size_t places = event.hydrographs.size();
    summary.bands.resize(plan.bands.size() * places);
    RunInParallel(static_cast<std::int64_t>(places), jobs, 1, false, [&](std::int64_t p) {
      const auto place = static_cast<std::size_t>(p);
      std::vector<uncertainty::HydrographBand> bands =
          PlaceBands(members, place, BandPoints(event.hydrographs[place]), probabilities,
                     plan.bands, modelError);
      for (std::size_t k = 0; k < bands.size(); ++k) {
        summary.bands[k * places + place] = std::move(bands[k]);
      }
    });
  }
  return summary;
}

}  // namespace vardel::run
