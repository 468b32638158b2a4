#include "dialogue/run_input_refusal.h"

#include "console/console.h"
#include "textio/channel_table.h"

namespace vardel {

bool RefusedAsRunInput(Console& console, const ChannelTable& channels, std::string_view opened) {
  if (!channels.NamesRunInput(opened)) return false;
  console.ShowLine("That is an input file of this run; enter another name.");
  return true;
}

}  // namespace vardel
