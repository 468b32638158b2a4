#include "records/calibration.h"

#include <bit>
#include <cstdint>
#include <unordered_set>

#include "errors/interruption.h"
#include "model/model_state.h"
#include "model/model_step.h"
#include "model/two_stations.h"
#include "records/file_selection.h"
#include "records/log_log_fit.h"
#include "records/recorded_series.h"
#include "textio/channel_numbers.h"
#include "textio/channel_table.h"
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

void WriteCorrectedData(ChannelTable& channels, const RecordedSeries& series) {
  for (int k = 1; k <= series.count; ++k) {
    WriteDataLine(channels, channel::kCorrected, series.time[k].value(), series.height[k].value());
  }
}

// One pass with the current K: read the record afresh, shift it by the t of
// that K, fit, and return the new estimate.
Single RunPass(RunIo& io, const ModelState& model, const FileSelection& files,
               RecordedSeries& seriesA, LogLogFit& fit) {
  ReadRecordedSeries(io, FullFileName(files.location, files.inputNameA), seriesA);
  ShiftTimes(seriesA, model.t);
  return FitLogLog(seriesA, fit);
}

}  // namespace

// A pass depends on K alone (the record and the station data do not change),
// so an estimate equal to a K already used means the passes would repeat for
// ever. Such a calibration, like one that runs out of passes, stops with K,
// its derived parameters and the fit of the last pass, and nothing written.
CalibrationOutcome CalibrateK(RunIo& io, ModelState& model, FileSelection& files,
                              RecordedSeries& seriesA, LogLogFit& fit, int maxPasses) {
  CalibrationOutcome outcome;
  std::unordered_set<std::uint32_t> usedK;
  for (;;) {
    BreakCheck();
    if (outcome.passes == 0) SelectStationAFiles(io, files);
    ++outcome.passes;
    usedK.insert(BitsOf(model.K));
    const Single Knew = RunPass(io, model, files, seriesA, fit);
    if (!(Abs(Knew - model.K) > kTolerance)) break;
    if (usedK.contains(BitsOf(Knew))) {
      outcome.repeating = true;
      return outcome;
    }
    if (outcome.passes >= maxPasses) return outcome;
    model.K = Knew;
    ComputeTwoStationParameters(model);
  }
  WriteCorrectedData(io.channels, seriesA);
  outcome.settled = true;
  return outcome;
}

}  // namespace vardel
