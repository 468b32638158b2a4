/*
 * Shows the number and line of the current error, closes the program's channels and ends the run
 * by throwing ProgramExit, so control never returns to the caller.
 */
#include "dialogue/fatal_report.h"

#include "console/console.h"
#include "errors/error_state.h"
#include "errors/program_end.h"
#include "textio/channel_numbers.h"
#include "textio/channel_table.h"

namespace vardel {

std::string IntegerText(std::int32_t value) {
  std::string digits = std::to_string(value);
  // The minus sign comes from to_string: 53 gives " 53 " and -2 gives "-2 ".
  return (value < 0 ? "" : " ") + digits + " ";
}

void FatalReport(Console& console, ChannelTable& channels, const ErrorState& errors) {
  console.ShowLine("ERROR DETECTED.  " + IntegerText(errors.CurrentErrorNumber()));
  console.ShowLine("LINE DETECTED.  " + IntegerText(errors.CurrentErrorLine()));
  console.ShowLine("Debug and restart program.");
  channels.CloseChannelRange(channel::kFirstOfProgram, channel::kLastOfProgram);
  throw ProgramExit{0};
}

}  // namespace vardel
