#include "records/station_b_correction.h"

#include <string>

#include "console/console.h"
#include "model/arithmetic.h"
#include "model/model_state.h"
#include "model/model_step.h"
#include "records/file_selection.h"
#include "records/recorded_series.h"
#include "textio/ascii.h"
#include "textio/channel_numbers.h"
#include "textio/channel_table.h"
#include "textio/data_line.h"

namespace vardel {
namespace {

// Asked once: only a reply starting with y means yes.
bool CorrectionWanted(Console& console) {
  console.ShowLine("Enter (Y)es if you would like to correct the data of the ");
  console.ShowLine("recorded hydrograph at station B with the calculated value of t,");
  std::string reply = console.PromptText("otherwise enter (N)o.  ", Suffix::kQuestionMark);
  return UpperCase(reply.substr(0, 1)) == "Y";
}

// Station B's peak comes D / U after station A's, and station A's comes t
// after the inception: every station-B time moves by t + D / U (s).
void ShiftAndWrite(RunIo& io, const ModelState& model, RecordedSeries& seriesB) {
  const ModelStep thisStep;
  Single travelTime;
  travelTime = model.D / model.U;
  for (int k = 1; k <= seriesB.count; ++k) {
    seriesB.time[k] = (seriesB.time[k] + model.t) + travelTime;
    WriteDataLine(io.channels, channel::kCorrected, seriesB.time[k].value(),
                  seriesB.height[k].value());
  }
}

}  // namespace

void CorrectStationB(RunIo& io, const ModelState& model, FileSelection& files,
                     RecordedSeries& seriesB) {
  if (!CorrectionWanted(io.console)) return;
  SelectStationBFiles(io, files);
  ReadRecordedSeries(io, FullFileName(files.location, files.inputNameB), seriesB);
  ShiftAndWrite(io, model, seriesB);
}

}  // namespace vardel
