#include "textio/data_line.h"

#include "textio/channel_table.h"

namespace vardel {

void WriteDataLine(ChannelTable& channels, int channel, float time, float height) {
  channels.WriteLine(channel, FormatWithTemplate(kDataLine, {time, height}));
}

}  // namespace vardel
