#include "textio/data_line.h"

#include "textio/ascii.h"
#include "textio/channel_table.h"

namespace vardel {

void WriteDataLine(ChannelTable& channels, int channel, float time, float height) {
  channels.WriteLine(channel, FormatWithTemplate(kDataLine, {time, height}));
}

void ChannelDataLines::Add(float time, float height) {
  WriteDataLine(channels_, channel_, time, height);
}

void TextDataLines::Add(float time, float height) {
  text_ += FormatWithTemplate(kDataLine, {time, height});
  text_ += ascii::kLineEnd;
  ++count_;
}

}  // namespace vardel
