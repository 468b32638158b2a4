#pragma once

#include <optional>
#include <string>

#include "import/height_units.h"
#include "import/line_source.h"
#include "import/logger_record.h"
#include "import/logger_time.h"

namespace vardel::import {

/// How to read one logger file; what is not given is taken from the file.
struct ReadOptions {
  std::optional<std::string> timeColumn;    // a name, or a number from 1
  std::optional<std::string> heightColumn;  // a name, or a number from 1
  std::optional<char> delimiter;            // a character, or kBlanks
  bool decimalComma = false;
  std::optional<HeightUnit> unit;
  std::optional<OffsetMinutes> utcOffset;  // of clock times written without one
  std::optional<std::string> timeZone;     // the same from a zone's rules
  std::optional<std::string> timeFormat;   // strftime's fields; default ISO 8601
};

/// At most this many rows are read: 46 hours at 100 Hz.
inline constexpr std::size_t kMostRows = std::size_t{1} << 24;

/// Reads a logger file, CSV or TOA5, from its lines. Raises ImportError,
/// naming the file, the line and the column, for anything it cannot take.
LoggerRecord ReadLoggerLines(LineSource& lines, const ReadOptions& options);

/// The same from the file `name`.
LoggerRecord ReadLoggerFile(const std::string& name, const ReadOptions& options);

}  // namespace vardel::import
