#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "import/height_units.h"
#include "import/logger_time.h"

namespace vardel::import {

/// A logger's record as read: the time and the stage of each row, in rows
/// of strictly increasing time.
struct LoggerRecord {
  std::string file;    // the name given, for messages
  std::string format;  // "TOA5", "CSV (';')"
  TimeField::Kind timeKind = TimeField::Kind::kSeconds;
  OffsetMinutes shownOffset = 0;  // clock times are shown at this offset
  std::string timeColumn;         // "\"TIMESTAMP\" (column 1)"
  std::string heightColumn;
  HeightUnit unit = HeightUnit::kMetre;
  std::string unitSource;  // "the header" or "--unit"

  std::vector<Nanoseconds> time;    // UTC for clock times
  std::vector<double> stage;        // m above the logger's own datum
  std::vector<std::uint32_t> line;  // the line of each row

  std::size_t missing = 0;  // rows whose height the logger marked NAN, left out
  std::uint32_t firstMissingLine = 0;

  std::size_t size() const { return time.size(); }
  /// The time of a moment as the file writes such times: a clock time at the
  /// file's offset, or seconds.
  std::string TimeText(Nanoseconds moment) const;
  /// The number of seconds from `from` to `to`.
  static double SecondsBetween(Nanoseconds from, Nanoseconds to);
};

}  // namespace vardel::import
