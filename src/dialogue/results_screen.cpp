#include "dialogue/results_screen.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "records/results_report.h"
#include "textio/ascii.h"
#include "textio/channel_numbers.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

constexpr std::string_view kPrinterName = "lpt1:";

}  // namespace

// The question line ends with its line end, so the cursor waits at the start
// of the next row; the key is not echoed.
void ShowResultsReport(RunIo& io, const ModelState& model, const LogLogFit& fit) {
  io.console.ClearScreen();
  for (const std::string& line : ResultsScreenLines(model, fit)) io.console.ShowLine(line);
  const KeyText key = io.console.WaitForKey();
  if (UpperCase(key.substr(0, 1)) == "Y") PrintResultsReport(io, model, fit);
}

void PrintResultsReport(RunIo& io, const ModelState& model, const LogLogFit& fit) {
  io.channels.OpenChannel(kPrinterName, channel::kPrinter, OpenMode::kWrite);
  for (const std::string& line : ResultsPrinterLines(model, fit)) {
    io.channels.WriteLine(channel::kPrinter, line);
  }
  io.channels.CloseChannels({channel::kPrinter});
}

}  // namespace vardel
