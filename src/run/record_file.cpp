#include "run/record_file.h"

#include "errors/basic_error.h"
#include "errors/error_codes.h"
#include "errors/error_state.h"
#include "records/station_check.h"
#include "run/run_failure.h"
#include "textio/channel_table.h"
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

// With a directory in front, a name such as "lpt1:" is a file, never a device.
std::string Opened(const std::string& path) {
  return path.find('/') == std::string::npos ? "./" + path : path;
}

std::string UnreadableText(const std::string& path, const UnreadableRecord& unreadable) {
  if (unreadable.errorNumber == kSubscriptOutOfRange) return VisibleText(path) + ": " + Why(9);
  return VisibleText(path) + ": pair " + std::to_string(unreadable.pair) + ", its " +
         (unreadable.inHeight ? "height" : "time") + " (byte " + std::to_string(unreadable.offset) +
         "): " + Why(unreadable.errorNumber);
}

}  // namespace

RecordedSeries ReadRecordFile(const std::string& path) {
  // The printer is never opened here.
  ChannelTable channels(PrinterSettings{"/dev/null", false});
  ErrorState errors;
  RecordedSeries series;
  const std::string opened = Opened(path);
  try {
    ReadRecordedPairs(channels, errors, opened, series);
  } catch (const UnreadableRecord& unreadable) {
    throw RunFailure(UnreadableText(path, unreadable));
  } catch (const BasicError& error) {
    std::string what = std::string(ErrorText(error.code));
    if (error.code == kBadFileName) {
      what +=
          " (the record reader takes no control characters, and none of \"+,:;<=>[]|\\ "
          "in the file's own name)";
    }
    throw RunFailure(VisibleText(path) + ": cannot be read: " + what);
  }
  return series;
}

void RefuseMisreadRecords(const std::vector<std::string>& paths) {
  std::vector<std::string> lines;
  std::string files;
  for (const std::string& path : paths) {
    if (path.empty()) continue;
    StationCheck check;
    try {
      check = CheckStationFile(Opened(path));
    } catch (const UnreadableStationFile&) {
      continue;
    }
    bool misread = false;
    for (const Trap& trap : check.traps) {
      if (!trap.misread) continue;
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
