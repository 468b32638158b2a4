#pragma once

#include <string_view>

#include "dialogue/run_io.h"

namespace vardel {

struct RecordedSeries;

/// Reads the time and height pairs of the file `fullName` on channel 4 until
/// the end of the file or the pair (0, 0). A missing file is an untrapped
/// error; any other failure of the read (more than 100 pairs: error 9) ends
/// the run with the fatal report.
void ReadRecordedSeries(RunIo& io, std::string_view fullName, RecordedSeries& series);

}  // namespace vardel
