#include "records/recorded_series.h"

#include "errors/error_codes.h"
#include "errors/error_state.h"
#include "textio/channel_numbers.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

// Pairs until the end of the file or the pair (0, 0). Both elements are
// taken before the read, so the 101st pair raises 9 before anything is read;
// the time is stored before the height is read.
void ReadPairs(ChannelTable& channels, RecordedSeries& series, bool& inHeight) {
  for (;;) {
    inHeight = false;
    if (channels.AtEndOfFile(channel::kRecorded)) return;
    series.count = AddInt16(series.count, 1);
    Single& time = series.time[series.count];
    Single& height = series.height[series.count];
    time = channels.ReadNumber(channel::kRecorded);
    inHeight = true;
    height = channels.ReadNumber(channel::kRecorded);
    if (time.value() == 0.0f && height.value() == 0.0f) {
      series.count = AddInt16(series.count, -1);
      return;
    }
  }
}

}  // namespace

void ReadRecordedPairs(ChannelTable& channels, ErrorState& errors, std::string_view fullName,
                       RecordedSeries& series) {
  channels.OpenChannel(fullName, channel::kRecorded, OpenMode::kRead);
  series.count = 0;
  bool inHeight = false;
  RunWithHandler(
      errors, [&] { ReadPairs(channels, series, inHeight); },
      [&](int errorNumber) {
        if (errorNumber != kInputPastEndOfFile) {
          throw UnreadableRecord{errorNumber, series.count, inHeight,
                                 channels.LastNumberOffset(channel::kRecorded)};
        }
        // The file ended inside a pair: that pair is dropped.
        series.count = AddInt16(series.count, -1);
      });
  channels.CloseChannels({channel::kRecorded});
}

}  // namespace vardel
