#pragma once

#include "model/model_state.h"
#include "records/recorded_series.h"
#include "textio/data_line.h"

namespace vardel {

/// The corrected station-B record of a calibrated `model`: the lines of
/// `recordB` (as read) with every time moved by t + D/U. Throws ModelFailure.
TextDataLines CorrectedStationB(const ModelState& model, const RecordedSeries& recordB);

}  // namespace vardel
