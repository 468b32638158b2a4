#include "model/hydrograph_generator.h"

#include <string>

#include "console/console.h"
#include "errors/interruption.h"
#include "model/arithmetic.h"
#include "model/hydrograph_point.h"
#include "model/hydrograph_table.h"
#include "model/model_state.h"
#include "model/run_input_refusal.h"
#include "textio/channel_numbers.h"
#include "textio/channel_table.h"
#include "textio/data_line.h"

namespace vardel {
namespace {

struct HydrographFiles {
  std::string dimensional;
  std::string dimensionless;
  bool withDimensionless = false;
};

// A name that names a station record of the run is asked again.
std::string AskOutputName(Console& console, const ChannelTable& channels, std::string_view prompt) {
  for (;;) {
    std::string name = console.PromptText(prompt, Suffix::kNone);
    if (!RefusedAsRunInput(console, channels, name)) return name;
  }
}

HydrographFiles AskFileNames(Console& console, const ChannelTable& channels) {
  HydrographFiles files;
  files.dimensional =
      AskOutputName(console, channels,
                    "Enter the output filename for the theoretical hydrograph (dimensional).  ");
  files.withDimensionless =
      AskYesNo(console, "Do you also want to generate a non dimensional hydrograph (Y/N)  ",
               Suffix::kNone) == "Y";
  if (files.withDimensionless) {
    files.dimensionless =
        AskOutputName(console, channels,
                      "Enter the output filename for theoretical hydrograph (non dimensional).  ");
  }
  return files;
}

void WritePoint(ChannelTable& channels, const ModelState& m, const CheckedArray<Single, 3>& row,
                bool withDimensionless) {
  const Single& eta = row[HydrographTable::kEtaColumn];
  const Single& tau = row[HydrographTable::kTauColumn];
  // The dimensionless line is written before the conversion can fail.
  if (withDimensionless) WriteDataLine(channels, channel::kDimensionless, tau.value(), eta.value());
  const DimensionalPoint point = ToDimensional(m, tau, eta);
  WriteDataLine(channels, channel::kDimensional, point.time.value(), point.height.value());
}

}  // namespace

void GenerateHydrograph(Console& console, ChannelTable& channels, const ModelState& m,
                        HydrographTable& table) {
  BreakCheck();
  // The height step comes first, so that n = -2 fails before any question.
  const Single step = HeightStep(m);

  HydrographFiles files = AskFileNames(console, channels);
  if (files.withDimensionless) {
    channels.OpenChannel(files.dimensionless, channel::kDimensionless, OpenMode::kWrite);
  }
  channels.OpenChannel(files.dimensional, channel::kDimensional, OpenMode::kWrite);

  // The counter and its limit are singles, the test before every pass.
  Single i;
  Single limit;
  limit = Ext(m.n);
  for (i = Ext(1); Ext(i) <= Ext(limit); i = i + 1) {
    CheckedArray<Single, 3>& row = table.cells[static_cast<std::int64_t>(i.value())];
    ComputePoint(m, step, i, row);
    WritePoint(channels, m, row, files.withDimensionless);
  }
  channels.CloseChannels({channel::kDimensional, channel::kDimensionless});
}

}  // namespace vardel
