#include "run/record_file.h"

#include <sys/stat.h>

#include "errors/error_codes.h"
#include "records/station_check.h"
#include "records/station_file.h"
#include "run/run_failure.h"
#include "textio/visible_text.h"

namespace vardel::run {
namespace {

constexpr off_t kLargestRecord = 16 << 20;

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

// With a directory in front, a name such as "lpt1:" is a file, never a device.
std::string Opened(const std::string& path) {
  return path.find('/') == std::string::npos ? "./" + path : path;
}

std::string UnreadableText(const std::string& path, const UnreadableRecord& unreadable) {
  if (unreadable.errorNumber == kSubscriptOutOfRange) {
    return VisibleText(path) + ": " + Why(kSubscriptOutOfRange);
  }
  return VisibleText(path) + ": pair " + std::to_string(unreadable.pair) + ", its " +
         (unreadable.inHeight ? "height" : "time") + " (byte " + std::to_string(unreadable.offset) +
         "): " + Why(unreadable.errorNumber);
}

// A station file of 100 pairs is a few kilobytes even with wide margins of
// blanks; the reader skips zero bytes, so a device or an endless FIFO would
// be read for ever.
void RefuseNoStationFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return;  // the reader says why
  if (!S_ISREG(info.st_mode)) {
    throw RunFailure(VisibleText(path) + ": not a regular file: a record is a station file");
  }
  if (info.st_size > kLargestRecord) {
    throw RunFailure(VisibleText(path) +
                     ": larger than 16 MiB: no station file (a record holds at most 100 pairs)");
  }
}

}  // namespace

RecordedSeries ReadRecordFile(const std::string& path) {
  RefuseNoStationFile(path);
  const std::string opened = Opened(path);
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

void RefuseMisreadRecords(const std::vector<std::string>& paths) {
  std::vector<std::string> lines;
  std::string files;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    const bool stationA = i == 0;
    if (path.empty()) continue;
    StationCheck check;
    try {
      check = CheckStationFile(Opened(path));
    } catch (const UnreadableStationFile&) {
      continue;
    }
    bool misread = false;
    for (const Trap& trap : check.traps) {
      // Station B's record is shifted, never fitted: its rising limb is no trap.
      if (!trap.misread || (trap.beforePeak && !stationA)) continue;
      misread = true;
      lines.push_back(VisibleText(path) + ": " +
                      (trap.line > 0 ? "line " + std::to_string(trap.line) + ": " : "") +
                      trap.what);
    }
    if (misread) files += (files.empty() ? "" : " and ") + VisibleText(path);
  }
  if (lines.empty()) return;
  const bool both = files.find(" and ") != std::string::npos;
  lines.push_back(files + ": refused, as the dialogue would misread " + (both ? "them" : "it") +
                  "; a station file has CR LF "
                  "line ends, a comma in each pair and its peak first (vardel-import writes "
                  "one from a logger's record and cuts the rising limb; vardel-import --check "
                  "names what it finds)");
  throw MisreadRecords(std::move(lines));
}

}  // namespace vardel::run
