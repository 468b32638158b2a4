/*
 * Runs the calibration of K against the station-A file and writes the corrected data once K has
 * settled. RefineK drives the passes and calls back into StationAFile for the series, so the file
 * dialogue happens inside the first pass.
 */
#include "dialogue/calibration_dialogue.h"

#include "dialogue/file_selection.h"
#include "dialogue/record_reading.h"
#include "records/recorded_series.h"
#include "textio/channel_numbers.h"
#include "textio/data_line.h"

namespace vardel {
namespace {

// The station-A file, asked for on the first pass and read on every one.
class StationAFile final : public RecordSource {
 public:
  StationAFile(RunIo& io, FileSelection& files) : io_(io), files_(files) {}

  void Fill(RecordedSeries& series) override {
    // The flag is set only after the dialogue returns, so an exception thrown from it leaves the
    // question still to be asked.
    if (!asked_) SelectStationAFiles(io_, files_);
    asked_ = true;
    ReadRecordedSeries(io_, FullFileName(files_.location, files_.inputNameA), series);
  }

 private:
  RunIo& io_;
  FileSelection& files_;
  bool asked_ = false;
};

}  // namespace

CalibrationOutcome CalibrateK(RunIo& io, ModelState& model, FileSelection& files,
                              RecordedSeries& seriesA, LogLogFit& fit, int maxPasses) {
  StationAFile stationA(io, files);
  const CalibrationOutcome outcome = RefineK(model, stationA, seriesA, fit, maxPasses);
  if (outcome.settled) {
    // Writes to the channel that SelectStationAFiles left open on the output file.
    ChannelDataLines corrected(io.channels, channel::kCorrected);
    AddCorrectedData(seriesA, corrected);
  }
  return outcome;
}

}  // namespace vardel
