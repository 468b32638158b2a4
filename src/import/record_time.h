#pragma once

#include <optional>
#include <string_view>

#include "import/logger_record.h"
#include "import/logger_time.h"

namespace vardel::import {

/// A time an option gives, on the record's clock: a clock time (its own
/// offset, else `utcOffset`) for a file of clock times, seconds for a file
/// of seconds. Raises ImportError naming the file and `option` for a time
/// that is not of the file's kind or has no offset.
Nanoseconds RecordTimeOf(const LoggerRecord& record, std::string_view option, std::string_view text,
                         std::optional<OffsetMinutes> utcOffset, bool decimalComma);

}  // namespace vardel::import
