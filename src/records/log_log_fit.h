#pragma once

#include "model/arithmetic.h"
#include "records/recorded_series.h"

namespace vardel {

/// The least-squares line ln(height) = intercept + slope ln(shifted time) of
/// the last calibration pass, and |r|, its correlation coefficient.
struct LogLogFit {
  Single slope;
  Single intercept;
  Single r;
};

/// Fits ln(height) = intercept + slope ln(time) over the pairs of `series`
/// (times already shifted) into `fit` and returns the estimate -1 / slope
/// of K. Raises 5 for a time or height of 0 or below; 6, 11 or 5 when the
/// centred sums leave no line (no pairs, all times or heights equal).
Single FitLogLog(const RecordedSeries& series, LogLogFit& fit);

}  // namespace vardel
