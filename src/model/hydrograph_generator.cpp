#include "model/hydrograph_generator.h"

#include <string>

#include "console/console.h"
#include "errors/interruption.h"
#include "model/arithmetic.h"
#include "model/hydrograph_table.h"
#include "model/model_state.h"
#include "model/power.h"
#include "model/run_input_refusal.h"
#include "textio/channel_table.h"
#include "textio/number_template.h"

namespace vardel {
namespace {

constexpr int kDimensionalChannel = 7;
constexpr int kDimensionlessChannel = 8;
constexpr const char* kLineTemplate = "#####.### ####.###";

struct HydrographFiles {
  std::string dimensional;
  std::string dimensionless;
  bool withDimensionless = false;
};

// A name that names a station record of the run is asked again.
std::string AskOutputName(Console& console, const ChannelTable& channels, std::string_view prompt) {
  for (;;) {
    std::string name = console.PromptText(prompt, false);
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
               false) == "Y";
  if (files.withDimensionless) {
    files.dimensionless =
        AskOutputName(console, channels,
                      "Enter the output filename for theoretical hydrograph (non dimensional).  ");
  }
  return files;
}

// Point i of n, from the lowest height (i = 1) to the peak (i = n):
//   eta(i) = hp/H - (n - i) step                    dimensionless height
//   tau(i) = (xi - eta(i)) / ((K + 1) eta(i)^K)     dimensionless time
void ComputePoint(const ModelState& m, Single step, Single i, CheckedArray<Single, 3>& row) {
  BreakCheck();
  Single& eta = row[HydrographTable::kEtaColumn];
  Single& tau = row[HydrographTable::kTauColumn];
  eta = m.hp / m.H - (Ext(m.n) - i) * step;
  tau = (m.xi - eta) / ((m.K + 1) * Power(eta, m.K));
}

void WritePoint(ChannelTable& channels, const ModelState& m, const CheckedArray<Single, 3>& row,
                bool withDimensionless) {
  const Single& eta = row[HydrographTable::kEtaColumn];
  const Single& tau = row[HydrographTable::kTauColumn];
  if (withDimensionless) {
    channels.WriteText(kDimensionlessChannel,
                       FormatWithTemplate(kLineTemplate, {tau.value(), eta.value()}), true);
  }
  Single time, height;  // seconds from the inception, metres
  time = tau * m.L / m.uH;
  height = eta * m.H;
  channels.WriteText(kDimensionalChannel,
                     FormatWithTemplate(kLineTemplate, {time.value(), height.value()}), true);
}

}  // namespace

void GenerateHydrograph(Console& console, ChannelTable& channels, const ModelState& m,
                        HydrographTable& table) {
  BreakCheck();
  // The height step comes first, so that n = -2 fails before any question.
  Single step;
  step = m.hp / (Ext(AddInt16(m.n, 2)) * m.H);

  HydrographFiles files = AskFileNames(console, channels);
  if (files.withDimensionless) {
    channels.OpenChannel(files.dimensionless, kDimensionlessChannel, OpenMode::kWrite);
  }
  channels.OpenChannel(files.dimensional, kDimensionalChannel, OpenMode::kWrite);

  // The counter and its limit are singles, the test before every pass.
  Single i;
  Single limit;
  limit = Ext(m.n);
  for (i = Ext(1); Ext(i) <= Ext(limit); i = i + 1) {
    CheckedArray<Single, 3>& row = table.cells[static_cast<std::int64_t>(i.value())];
    ComputePoint(m, step, i, row);
    WritePoint(channels, m, row, files.withDimensionless);
  }
  channels.CloseChannels({kDimensionalChannel, kDimensionlessChannel});
}

}  // namespace vardel
