#pragma once

#include <optional>
#include <string>

#include "records/recorded_series.h"

namespace vardel {

/// A station file as the recorded mode reads station A's record, read
/// outside the dialogue (no printer, no handler of the dialogue's own).
struct StationFileReading {
  RecordedSeries series;  // the pairs read
  /// 0 when the data was read to its end; otherwise the error that ended
  /// the reading (9 beyond 100 pairs, 6 or 13 for a number, or the open's).
  int error = 0;
  bool atOpen = false;                         // the error came at the open
  std::optional<UnreadableRecord> unreadable;  // the pair that could not be read
};

/// Reads the station file `name` (spelled as the recorded mode would take
/// it: a name such as "lpt1:" is a device there).
StationFileReading ReadStationFile(const std::string& name);

}  // namespace vardel
