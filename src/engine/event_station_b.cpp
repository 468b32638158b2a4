#include "engine/event_station_b.h"

#include "engine/failure_cause.h"
#include "engine/model_failure.h"
#include "records/station_b_correction.h"

namespace vardel {

TextDataLines CorrectedStationB(const ModelState& model, const RecordedSeries& recordB) {
  RecordedSeries seriesB = recordB;
  TextDataLines lines;
  try {
    CorrectStationBTimes(model, seriesB, lines);
  } catch (const BasicError& error) {
    throw ModelFailure(StationBFailure(error, model, seriesB));
  }
  return lines;
}

}  // namespace vardel
