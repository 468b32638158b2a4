#pragma once

#include "dialogue/run_io.h"
#include "records/calibration.h"

namespace vardel {

struct ModelState;
struct FileSelection;
struct RecordedSeries;

/// The calibration of K as the dialogue runs it: the first pass runs the
/// station-A file dialogue, every pass reads the station-A file again, and a
/// settled calibration writes the corrected station-A data on channel 5. An
/// unsettled one writes nothing (RefineK says when it gives up). `maxPasses`
/// lowers the bound (the tests use it).
CalibrationOutcome CalibrateK(RunIo& io, ModelState& model, FileSelection& files,
                              RecordedSeries& seriesA, LogLogFit& fit,
                              int maxPasses = kMaxCalibrationPasses);

}  // namespace vardel
