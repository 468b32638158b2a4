#pragma once

#include "model/arithmetic.h"
#include "records/calibration.h"
#include "records/recorded_series.h"

namespace vardel {

/// Fits ln(height) = intercept + slope ln(time) over the pairs of `series`
/// (times already shifted) into `fit` and returns the estimate -1 / slope
/// of K. Raises 5 for a time or height of 0 or below; 6, 11 or 5 when the
/// centred sums leave no line (no pairs, all times or heights equal).
Single FitLogLog(const RecordedSeries& series, LogLogFit& fit);

}  // namespace vardel
