#pragma once

#include "model/model_state.h"
#include "run/event.h"
#include "textio/clock_time.h"

namespace vardel::run {

/// The clock time of `modelSeconds` (from the theoretical inception) of the
/// event's `model` by its time origin: station A's peak is the model's time
/// t, as the corrected records have it.
ClockTime ClockOfModelTime(const TimeOrigin& origin, const ModelState& model, double modelSeconds);

}  // namespace vardel::run
