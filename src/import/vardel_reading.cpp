#include "import/vardel_reading.h"

#include <algorithm>

#include "console/console.h"
#include "errors/basic_error.h"
#include "errors/error_state.h"
#include "errors/program_end.h"
#include "records/recorded_series.h"
#include "textio/channel_table.h"

namespace vardel::import {
namespace {

// The console of the reader's fatal report: nobody sees it.
class UnseenConsole : public ConsoleBackend {
 public:
  void Bell() override {}
  InputEvent WaitForKey(const Screen& /*screen*/) override { return {}; }
};

// The printer is never opened by the reader; no device stands for it.
constexpr const char* kNoPrinter = "/dev/null";

}  // namespace

VardelReading ReadAsVardel(const std::string& name) {
  UnseenConsole backend;
  Console console(backend);
  ChannelTable channels(PrinterSettings{kNoPrinter, false});
  ErrorState errors;
  RunIo io{console, channels, errors};
  RecordedSeries series;
  VardelReading reading;
  int pairs = 0;
  try {
    ReadRecordedSeries(io, name, series);
    pairs = series.count;
  } catch (const ProgramExit&) {
    // The fatal report: the pair being read when the error came is not one.
    reading.error = errors.CurrentErrorNumber();
    pairs = std::min<int>(series.count - 1, RecordedSeries::kCapacity);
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

}  // namespace vardel::import
