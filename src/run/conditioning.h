#pragma once

#include <optional>
#include <string>

#include "records/recorded_series.h"
#include "run/event.h"

namespace vardel::run {

/// Whether the calibrated K (`calibratedK`) of a recorded event hangs on the
/// peak heights' last digits: K calibrated again at the four corners of the
/// peak heights' errors (those of the [uncertainty] study, or 3 % of each
/// height where it declares none) and, where it moves by more than 25 % or
/// fails at a corner, the warning that says how far.
std::optional<std::string> ConditioningWarning(const Event& event, const RecordedSeries& recordA,
                                               float calibratedK);

}  // namespace vardel::run
