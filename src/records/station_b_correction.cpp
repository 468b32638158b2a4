#include "records/station_b_correction.h"

#include "model/arithmetic.h"
#include "model/model_state.h"
#include "model/model_step.h"
#include "records/recorded_series.h"
#include "textio/data_line.h"

namespace vardel {

// Station B's peak comes D / U after station A's, and station A's comes t
// after the inception: every station-B time moves by t + D / U (s).
void CorrectStationBTimes(const ModelState& model, RecordedSeries& seriesB, DataLines& lines) {
  const ModelStep thisStep;
  Single travelTime;
  travelTime = model.D / model.U;
  for (int k = 1; k <= seriesB.count; ++k) {
    seriesB.time[k] = (seriesB.time[k] + model.t) + travelTime;
    lines.Add(seriesB.time[k].value(), seriesB.height[k].value());
  }
}

}  // namespace vardel
