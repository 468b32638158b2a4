/*
 * Takes the theoretical hydrograph from the model's values to its output files. GenerateHydrograph
 * computes the height step, collects the names through AskFileNames, opens the channels and hands
 * line writers for them to ComputeHydrograph, which also receives the table. The dimensionless
 * file is optional, and one flag in HydrographFiles decides whether its name is asked, its channel
 * opened and its writer passed on.
 */
#include "dialogue/hydrograph_dialogue.h"

#include <string>

#include "console/console.h"
#include "dialogue/run_input_refusal.h"
#include "errors/interruption.h"
#include "model/hydrograph_generator.h"
#include "model/hydrograph_point.h"
#include "model/hydrograph_table.h"
#include "model/model_state.h"
#include "textio/channel_numbers.h"
#include "textio/channel_table.h"
#include "textio/data_line.h"

namespace vardel {
namespace {

struct HydrographFiles {
  std::string dimensional;
  std::string dimensionless;
  // The name in `dimensionless` was asked for only when this is true; check it before using that
  // name.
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

}  // namespace

void GenerateHydrograph(Console& console, ChannelTable& channels, const ModelState& m,
                        HydrographTable& table) {
  BreakCheck();
  // The height step comes first, so that n = -2 fails before any question.
  const Single step = HeightStep(m);

  // Both names are settled before either file is opened for writing, so a refused name is asked
  // again while no output has been touched.
  HydrographFiles files = AskFileNames(console, channels);
  if (files.withDimensionless) {
    channels.OpenChannel(files.dimensionless, channel::kDimensionless, OpenMode::kWrite);
  }
  channels.OpenChannel(files.dimensional, channel::kDimensional, OpenMode::kWrite);
  ChannelDataLines dimensionless(channels, channel::kDimensionless);
  ChannelDataLines dimensional(channels, channel::kDimensional);
  // The dimensionless writer exists either way, but its channel may not have been opened; the null
  // pointer keeps it out of the computation.
  ComputeHydrograph(m, step, table,
                    {files.withDimensionless ? &dimensionless : nullptr, &dimensional});
  channels.CloseChannels({channel::kDimensional, channel::kDimensionless});
}

}  // namespace vardel
