#include "dialogue/station_b_dialogue.h"

#include <string>

#include "console/console.h"
#include "dialogue/file_selection.h"
#include "dialogue/record_reading.h"
#include "records/recorded_series.h"
#include "records/station_b_correction.h"
#include "textio/ascii.h"
#include "textio/channel_numbers.h"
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

}  // namespace

void CorrectStationB(RunIo& io, const ModelState& model, FileSelection& files,
                     RecordedSeries& seriesB) {
  if (!CorrectionWanted(io.console)) return;
  SelectStationBFiles(io, files);
  ReadRecordedSeries(io, FullFileName(files.location, files.inputNameB), seriesB);
  ChannelDataLines corrected(io.channels, channel::kCorrected);
  CorrectStationBTimes(model, seriesB, corrected);
}

}  // namespace vardel
