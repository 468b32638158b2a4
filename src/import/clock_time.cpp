#include "import/clock_time.h"

namespace vardel::import {

std::optional<TimeField> ReadTimeText(std::string_view text, const ReadOptions& options,
                                      LastDate* lastDate, bool alsoIso) {
  if (options.timeFormat) {
    std::optional<TimeField> field = ParseFormattedTime(text, *options.timeFormat);
    if (field || !alsoIso) return field;
  }
  return ParseTimeField(text, options.decimalComma, lastDate);
}

std::variant<ClockUtc, std::string> UtcOfClock(const TimeField& field, const ReadOptions& options,
                                               const ZoneRules* zone) {
  std::optional<OffsetMinutes> offset = field.offset ? field.offset : options.utcOffset;
  if (!offset && zone != nullptr) {
    const ZoneRules::Local local = zone->Resolve(field.value);
    switch (local.fit) {
      case ZoneRules::Fit::kSkipped:
        return "is a time " + zone->name() +
               " skips (its clocks go forward there): not a time the logger can have written; "
               "give --utc-offset if its clock keeps one offset";
      case ZoneRules::Fit::kRepeated:
        return "is a time " + zone->name() +
               " shows twice (its clocks go back there): which of the two is not known; give "
               "--utc-offset if the logger's clock keeps one offset";
      case ZoneRules::Fit::kOne:
        offset = local.offset;
        break;
    }
  }
  if (!offset) return std::string();
  return ClockUtc{field.value - static_cast<Nanoseconds>(*offset) * 60 * kNanosecondsPerSecond,
                  *offset};
}

}  // namespace vardel::import
