#pragma once

#include <string_view>

namespace vardel {

class Console;
class ChannelTable;

/// Whether the output name `opened` (as it would be opened) names a station
/// record of the run; if so, shows the line that refuses it, and the caller
/// asks for the name again. The records are measurements that cannot be made
/// twice.
bool RefusedAsRunInput(Console& console, const ChannelTable& channels, std::string_view opened);

}  // namespace vardel
