#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "import/logger_reader.h"
#include "import/logger_time.h"
#include "import/zone_rules.h"

namespace vardel::import {

/// A time field as the file's options read it: by --time-format when given,
/// else ISO 8601 or seconds. With `alsoIso`, ISO 8601 is read beside the
/// format (the times an option gives).
std::optional<TimeField> ReadTimeText(std::string_view text, const ReadOptions& options,
                                      LastDate* lastDate, bool alsoIso = false);

/// The UTC moment of a clock time: at its own offset, --utc-offset's, or the
/// zone's (`zone`, opened from --time-zone). The error's text when it has
/// none or the zone skips or repeats it.
struct ClockUtc {
  Nanoseconds moment = 0;
  OffsetMinutes offset = 0;
};
std::variant<ClockUtc, std::string> UtcOfClock(const TimeField& field, const ReadOptions& options,
                                               const ZoneRules* zone);

}  // namespace vardel::import
