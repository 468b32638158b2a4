#include "records/vardel_reading.h"

#include <algorithm>

#include "errors/basic_error.h"
#include "errors/error_state.h"
#include "records/recorded_series.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

// The printer is never opened by the reader; no device stands for it.
constexpr const char* kNoPrinter = "/dev/null";

}  // namespace

VardelReading ReadAsVardel(const std::string& name) {
  ChannelTable channels(PrinterSettings{kNoPrinter, false});
  ErrorState errors;
  RecordedSeries series;
  VardelReading reading;
  int pairs = 0;
  try {
    ReadRecordedPairs(channels, errors, name, series);
    pairs = series.count;
  } catch (const UnreadableRecord& unreadable) {
    // Where vardel gives its fatal report: the pair being read then is not one.
    reading.error = unreadable.errorNumber;
    pairs = std::min<int>(unreadable.pair - 1, RecordedSeries::kCapacity);
  } catch (const BasicError& error) {
    // The open, with no handler in force: vardel's run ends untrapped there.
    reading.error = error.code;
    reading.atOpen = true;
  } catch (const UntrappedError& untrapped) {
    reading.error = untrapped.error.code;
  }
  for (int k = 1; k <= pairs; ++k) {
    reading.time.push_back(series.time[k].value());
    reading.height.push_back(series.height[k].value());
  }
  return reading;
}

}  // namespace vardel
