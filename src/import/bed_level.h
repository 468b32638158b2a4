#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "import/logger_reader.h"
#include "import/logger_record.h"

namespace vardel::import {

/// How long the quiet stretch at the start of a record is, by default, whose
/// median stage is the bed.
inline constexpr double kQuietSeconds = 120;

/// The stage of the bed, and how it was found.
struct BedLevel {
  double level = 0;  // m above the logger's datum
  std::string how;   // "given with --bed", "the median of ..."
  // The rows it is the median of (none when given): they must stay below
  // the threshold.
  std::size_t first = 0;
  std::size_t end = 0;
};

/// The bed: `given`, or the median stage of the rows between the two times
/// of `window` ("FROM/TO", written as the record's time column writes its
/// times, read as RecordTimeOf reads them), or of the first kQuietSeconds.
/// Raises ImportError for a window that cannot be read or holds no row.
BedLevel FindBedLevel(const LoggerRecord& record, std::optional<double> given,
                      const std::optional<std::string>& window, const ReadOptions& options);

}  // namespace vardel::import
