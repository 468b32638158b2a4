#include "import/record_time.h"

#include <string>
#include <variant>

#include "import/clock_time.h"
#include "import/import_error.h"
#include "textio/visible_text.h"

namespace vardel::import {

Nanoseconds RecordTimeOf(const LoggerRecord& record, std::string_view option, std::string_view text,
                         const ReadOptions& options) {
  const std::optional<TimeField> field = ReadTimeText(text, options, nullptr, true);
  const bool clock = record.timeKind == TimeField::Kind::kClock;
  auto fail = [&](const std::string& why) -> Nanoseconds {
    throw ImportError(VisibleText(record.file) + ": " + std::string(option) + ": \"" +
                      VisibleText(text) + "\" " + why);
  };
  if (!field || (field->kind == TimeField::Kind::kClock) != clock) {
    return fail(clock ? "is not a clock time as the file's times are"
                      : "is not a number of seconds as the file's times are");
  }
  if (!clock) return field->value;
  std::optional<ZoneRules> zone;
  if (options.timeZone) zone = ZoneRules::Open(*options.timeZone);
  const std::variant<ClockUtc, std::string> utc =
      UtcOfClock(*field, options, zone ? &*zone : nullptr);
  if (const std::string* why = std::get_if<std::string>(&utc)) {
    return fail(why->empty() ? "has no UTC offset: write it, or give --utc-offset" : *why);
  }
  return std::get<ClockUtc>(utc).moment;
}

}  // namespace vardel::import
