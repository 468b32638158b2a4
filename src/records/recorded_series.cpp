#include "records/recorded_series.h"

#include "errors/error_codes.h"
#include "errors/error_state.h"
#include "records/fatal_report.h"
#include "textio/channel_numbers.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

// Pairs until the end of the file or the pair (0, 0). Both elements are
// taken before the read, so the 101st pair raises 9 before anything is read;
// the time is stored before the height is read.
void ReadPairs(ChannelTable& channels, RecordedSeries& series) {
  for (;;) {
    if (channels.AtEndOfFile(channel::kRecorded)) return;
    series.count = AddInt16(series.count, 1);
    Single& time = series.time[series.count];
    Single& height = series.height[series.count];
    time = channels.ReadNumber(channel::kRecorded);
    height = channels.ReadNumber(channel::kRecorded);
    if (time.value() == 0.0f && height.value() == 0.0f) {
      series.count = AddInt16(series.count, -1);
      return;
    }
  }
}

}  // namespace

void ReadRecordedSeries(RunIo& io, std::string_view fullName, RecordedSeries& series) {
  io.channels.OpenChannel(fullName, channel::kRecorded, OpenMode::kRead);
  series.count = 0;
  RunWithHandler(
      io.errors, [&] { ReadPairs(io.channels, series); },
      [&](int errorNumber) {
        // The file ended inside a pair: that pair is dropped.
        if (errorNumber != kInputPastEndOfFile) FatalReport(io.console, io.channels, io.errors);
        series.count = AddInt16(series.count, -1);
      });
  io.channels.CloseChannels({channel::kRecorded});
}

}  // namespace vardel
