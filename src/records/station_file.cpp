#include "records/station_file.h"

#include "errors/basic_error.h"
#include "errors/error_state.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

// The printer is never opened by the reader; no device stands for it.
constexpr const char* kNoPrinter = "/dev/null";

}  // namespace

StationFileReading ReadStationFile(const std::string& name) {
  ChannelTable channels(PrinterSettings{kNoPrinter, false});
  ErrorState errors;
  StationFileReading reading;
  try {
    ReadRecordedPairs(channels, errors, name, reading.series);
  } catch (const UnreadableRecord& unreadable) {
    reading.error = unreadable.errorNumber;
    reading.unreadable = unreadable;
  } catch (const BasicError& error) {
    // The open, with no handler in force.
    reading.error = error.code;
    reading.atOpen = true;
  } catch (const UntrappedError& untrapped) {
    reading.error = untrapped.error.code;
  }
  return reading;
}

}  // namespace vardel
