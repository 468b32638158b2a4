#pragma once

#include "model/arithmetic.h"
#include "records/log_log_fit.h"
#include "records/run_io.h"

namespace vardel {

struct ModelState;
struct FileSelection;
struct RecordedSeries;

/// How a calibration ended.
struct CalibrationOutcome {
  bool settled = false;    // K settled and the corrected station-A data was written
  bool repeating = false;  // not settled: K came back to a value it had before
  int passes = 0;          // passes run, the last one included
};

/// A calibration that has not settled after this many passes is given up.
inline constexpr int kMaxCalibrationPasses = 10000;

/// Refines K by log-log fits of the station-A record until two estimates lie
/// within the tolerance, re-deriving the two-station parameters after every
/// change of K; then writes the corrected station-A data on channel 5. The
/// first pass runs the station-A file dialogue. A K that repeats, or no
/// settling within kMaxCalibrationPasses, ends the calibration unsettled with
/// nothing written. `maxPasses` lowers the bound (the tests use it).
CalibrationOutcome CalibrateK(RunIo& io, ModelState& model, FileSelection& files,
                              RecordedSeries& seriesA, LogLogFit& fit,
                              int maxPasses = kMaxCalibrationPasses);

}  // namespace vardel
