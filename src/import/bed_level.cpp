#include "import/bed_level.h"

#include <algorithm>
#include <vector>

#include "import/import_error.h"
#include "import/record_time.h"
#include "import/robust_statistics.h"
#include "textio/visible_text.h"

namespace vardel::import {

BedLevel FindBedLevel(const LoggerRecord& record, std::optional<double> given,
                      const std::optional<std::string>& window, const ReadOptions& options) {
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
    from =
        RecordTimeOf(record, "--bed-window", std::string_view(*window).substr(0, slash), options);
    to = RecordTimeOf(record, "--bed-window", std::string_view(*window).substr(slash + 1), options);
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
