#pragma once

#include "textio/number_template.h"

namespace vardel {

class ChannelTable;

/// A line of every hydrograph file the program writes: time, then height.
inline constexpr NumberTemplate kDataLine = "#####.### ####.###";

/// Writes `time` and `height` laid out in kDataLine, with a line end, to
/// `channel`; raises as ChannelTable::WriteLine and FormatWithTemplate do.
void WriteDataLine(ChannelTable& channels, int channel, float time, float height);

}  // namespace vardel
