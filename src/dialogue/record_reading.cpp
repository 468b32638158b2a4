#include "dialogue/record_reading.h"

#include "dialogue/fatal_report.h"
#include "records/recorded_series.h"

namespace vardel {

void ReadRecordedSeries(RunIo& io, std::string_view fullName, RecordedSeries& series) {
  try {
    ReadRecordedPairs(io.channels, io.errors, fullName, series);
  } catch (const UnreadableRecord&) {
    // The read handler is still running: the report shows its error.
    FatalReport(io.console, io.channels, io.errors);
  }
}

}  // namespace vardel
