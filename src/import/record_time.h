#pragma once

#include <optional>
#include <string_view>

#include "import/logger_reader.h"
#include "import/logger_record.h"
#include "import/logger_time.h"

namespace vardel::import {

/// A time an option gives, on the record's clock: a clock time (ISO 8601 or
/// as --time-format writes it; its own offset, else --utc-offset's or
/// --time-zone's) for a file of clock times, seconds for a file of seconds.
/// Raises ImportError naming the file and `option` for a time that is not of
/// the file's kind, has no offset, or is one the zone skips or repeats.
Nanoseconds RecordTimeOf(const LoggerRecord& record, std::string_view option, std::string_view text,
                         const ReadOptions& options);

}  // namespace vardel::import
