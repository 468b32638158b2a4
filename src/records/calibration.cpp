#include "records/calibration.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_set>

#include "errors/interruption.h"
#include "model/model_state.h"
#include "model/model_step.h"
#include "model/two_stations.h"
#include "records/log_log_fit.h"
#include "records/recorded_series.h"
#include "textio/data_line.h"

namespace vardel {
namespace {

// Two estimates of K this close count as settled.
const Single kTolerance = [] {
  Single tolerance;
  tolerance = 1e-5f;
  return tolerance;
}();

std::uint32_t BitsOf(Single value) { return std::bit_cast<std::uint32_t>(value.value()); }

// Moves the time origin to the inception of the flow.
void ShiftTimes(RecordedSeries& series, Single t) {
  const ModelStep thisStep;
  for (int k = 1; k <= series.count; ++k) series.time[k] = series.time[k] + t;
}

void KeepEstimate(CalibrationOutcome& outcome, Single Knew) {
  auto& kept = outcome.lastEstimates;
  if (outcome.estimates == static_cast<int>(kept.size())) {
    std::rotate(kept.begin(), kept.begin() + 1, kept.end());
    kept.back() = Knew.value();
  } else {
    kept[outcome.estimates++] = Knew.value();
  }
}

}  // namespace

void RecordCopy::Fill(RecordedSeries& series) {
  // Only the pairs count; the rest of the arrays is never read.
  series.count = record_.count;
  for (int k = 1; k <= record_.count; ++k) {
    series.time[k] = record_.time[k];
    series.height[k] = record_.height[k];
  }
}

// A pass depends on K alone (the record and the station data do not change),
// so an estimate equal to a K already used means the passes would repeat for
// ever. Such a calibration, like one that runs out of passes, stops with K,
// its derived parameters and the fit of the last pass.
CalibrationOutcome RefineK(ModelState& model, RecordSource& record, RecordedSeries& seriesA,
                           LogLogFit& fit, int maxPasses, CoefficientRule rule) {
  CalibrationOutcome outcome;
  std::unordered_set<std::uint32_t> usedK;
  for (;;) {
    BreakCheck();
    ++outcome.passes;
    usedK.insert(BitsOf(model.K));
    // One pass with the current K: the record afresh, shifted by the t of
    // that K, fitted.
    record.Fill(seriesA);
    ShiftTimes(seriesA, model.t);
    const Single Knew = FitLogLog(seriesA, fit);
    KeepEstimate(outcome, Knew);
    if (!(Abs(Knew - model.K) > kTolerance)) break;
    if (usedK.contains(BitsOf(Knew))) {
      outcome.repeating = true;
      return outcome;
    }
    if (outcome.passes >= maxPasses) return outcome;
    model.K = Knew;
    ComputeTwoStationParameters(model, rule);
  }
  outcome.settled = true;
  return outcome;
}

bool SettleInCycle(ModelState& model, RecordSource& record, RecordedSeries& seriesA, LogLogFit& fit,
                   CalibrationOutcome& outcome, CoefficientRule rule) {
  if (outcome.settled || !outcome.repeating || outcome.estimates < 2) return false;
  const auto first = outcome.lastEstimates.begin();
  const auto last = first + outcome.estimates;
  const auto [lowest, highest] = std::minmax_element(first, last);
  if (!(*highest - *lowest <= kCycleSpread)) return false;
  double sum = 0;
  for (auto k = first; k != last; ++k) sum += *k;
  model.K = static_cast<float>(sum / outcome.estimates);
  ComputeTwoStationParameters(model, rule);
  record.Fill(seriesA);
  ShiftTimes(seriesA, model.t);
  FitLogLog(seriesA, fit);
  ++outcome.passes;
  outcome.settled = true;
  outcome.inCycle = true;
  return true;
}

void AddCorrectedData(const RecordedSeries& series, DataLines& lines) {
  for (int k = 1; k <= series.count; ++k)
    lines.Add(series.time[k].value(), series.height[k].value());
}

}  // namespace vardel
