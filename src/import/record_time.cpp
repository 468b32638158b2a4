#include "import/record_time.h"

#include <string>

#include "import/import_error.h"
#include "textio/visible_text.h"

namespace vardel::import {

Nanoseconds RecordTimeOf(const LoggerRecord& record, std::string_view option, std::string_view text,
                         std::optional<OffsetMinutes> utcOffset, bool decimalComma) {
  const std::optional<TimeField> field = ParseTimeField(text, decimalComma);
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
  const std::optional<OffsetMinutes> offset = field->offset ? field->offset : utcOffset;
  if (!offset) return fail("has no UTC offset: write it, or give --utc-offset");
  return field->value - static_cast<Nanoseconds>(*offset) * 60 * kNanosecondsPerSecond;
}

}  // namespace vardel::import
