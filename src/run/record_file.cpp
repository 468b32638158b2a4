#include "run/record_file.h"

#include "errors/error_codes.h"
#include "records/station_file.h"
#include "run/run_failure.h"
#include "textio/visible_text.h"

namespace vardel::run {
namespace {

std::string Why(int errorNumber) {
  switch (errorNumber) {
    case kSubscriptOutOfRange:
      return "more than 100 pairs (a record holds at most 100; the pair (0, 0) or the end of the "
             "file must come within them)";
    case kOverflow:
      return "a number too large for a single";
    case kTypeMismatch:
      return "a type mark that does not fit the number";
    default:
      return std::string(ErrorText(errorNumber));
  }
}

std::string UnreadableText(const std::string& path, const UnreadableRecord& unreadable) {
  if (unreadable.errorNumber == kSubscriptOutOfRange) {
    return VisibleText(path) + ": " + Why(kSubscriptOutOfRange);
  }
  return VisibleText(path) + ": pair " + std::to_string(unreadable.pair) + ", its " +
         (unreadable.inHeight ? "height" : "time") + " (byte " + std::to_string(unreadable.offset) +
         "): " + Why(unreadable.errorNumber);
}

}  // namespace

RecordedSeries ReadRecordFile(const std::string& path) {
  // With a directory in front, a name such as "lpt1:" is a file, never a device.
  const std::string opened = path.find('/') == std::string::npos ? "./" + path : path;
  StationFileReading reading = ReadStationFile(opened);
  if (reading.unreadable) throw RunFailure(UnreadableText(path, *reading.unreadable));
  if (reading.error != 0) {
    std::string what = std::string(ErrorText(reading.error));
    if (reading.error == kBadFileName) {
      what +=
          " (the record reader takes no control characters, and none of \"+,:;<=>[]|\\ "
          "in the file's own name)";
    }
    throw RunFailure(VisibleText(path) + ": cannot be read: " + what);
  }
  return reading.series;
}

}  // namespace vardel::run
