#include "import/bed_level.h"

#include <algorithm>
#include <vector>

#include "import/import_error.h"
#include "import/robust_statistics.h"
#include "textio/visible_text.h"

namespace vardel::import {
namespace {

Nanoseconds WindowTime(const LoggerRecord& record, std::string_view text,
                       std::optional<OffsetMinutes> utcOffset, bool decimalComma) {
  const std::optional<TimeField> field = ParseTimeField(text, decimalComma);
  const bool clock = record.timeKind == TimeField::Kind::kClock;
  auto fail = [&](const std::string& why) -> Nanoseconds {
    throw ImportError(VisibleText(record.file) + ": --bed-window: \"" + VisibleText(text) + "\" " +
                      why);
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

}  // namespace

BedLevel FindBedLevel(const LoggerRecord& record, std::optional<double> given,
                      const std::optional<std::string>& window,
                      std::optional<OffsetMinutes> utcOffset, bool decimalComma) {
  BedLevel bed;
  if (given) {
    bed.level = *given;
    bed.how = "given with --bed";
    return bed;
  }
  Nanoseconds from = record.time.front();
  Nanoseconds to = from + static_cast<Nanoseconds>(kQuietSeconds) * kNanosecondsPerSecond;
  std::string what = "the first 2 minutes";
  if (window) {
    const std::size_t slash = window->find('/');
    from = WindowTime(record, std::string_view(*window).substr(0, slash), utcOffset, decimalComma);
    to = WindowTime(record, std::string_view(*window).substr(slash + 1), utcOffset, decimalComma);
    if (to <= from) {
      throw ImportError(VisibleText(record.file) + ": --bed-window: \"" + VisibleText(*window) +
                        "\" ends before it starts");
    }
    what = "--bed-window";
  }
  bed.first = static_cast<std::size_t>(
      std::lower_bound(record.time.begin(), record.time.end(), from) - record.time.begin());
  bed.end = static_cast<std::size_t>(std::upper_bound(record.time.begin(), record.time.end(), to) -
                                     record.time.begin());
  if (bed.first >= bed.end) {
    throw ImportError(VisibleText(record.file) + ": --bed-window: no row from " +
                      record.TimeText(from) + " to " + record.TimeText(to));
  }
  std::vector<double> stages(record.stage.begin() + static_cast<std::ptrdiff_t>(bed.first),
                             record.stage.begin() + static_cast<std::ptrdiff_t>(bed.end));
  bed.level = MedianOf(stages);
  bed.how = "the median of the " + std::to_string(bed.end - bed.first) + " rows of " + what +
            ", lines " + std::to_string(record.line[bed.first]) + " to " +
            std::to_string(record.line[bed.end - 1]);
  return bed;
}

}  // namespace vardel::import
