#pragma once

#include "dialogue/run_io.h"

namespace vardel {

struct ModelState;
struct FileSelection;
struct RecordedSeries;

/// Asks whether to correct the station-B record; on Y runs the station-B file
/// dialogue, reads the record, moves every time by t + D/U and writes the
/// corrected data on channel 5, which stays open.
void CorrectStationB(RunIo& io, const ModelState& model, FileSelection& files,
                     RecordedSeries& seriesB);

}  // namespace vardel
