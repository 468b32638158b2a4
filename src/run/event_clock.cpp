#include "run/event_clock.h"

namespace vardel::run {

ClockTime ClockOfModelTime(const TimeOrigin& origin, const ModelState& model, double modelSeconds) {
  const double originTime = origin.at == TimeOrigin::At::kPeakA ? model.t.value() : 0.0;
  return ClockAfter(origin.clock, modelSeconds - originTime);
}

}  // namespace vardel::run
