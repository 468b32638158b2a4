#include "run/plausibility.h"

#include "textio/shortest_decimal.h"

namespace vardel::run {
namespace {

// The range of mean velocities reported for debris flows, and a peak height
// above what gauges record of them: beyond either, a unit or a time is more
// likely wrong than the flow.
constexpr float kSlowestMeanVelocity = 0.5f;  // m/s
constexpr float kFastestMeanVelocity = 25;    // m/s
constexpr float kHighestPeak = 15;            // m

void WarnOfPeak(std::vector<std::string>& warnings, const char* station, float height) {
  if (height <= kHighestPeak) return;
  warnings.push_back("peak_height in [stations." + std::string(station) + "] " +
                     ShortestDecimal(height) +
                     " m is above 15 m, higher than recorded debris flows' peaks: check that "
                     "it is in metres");
}

}  // namespace

std::vector<std::string> PlausibilityWarnings(const Event& event) {
  std::vector<std::string> warnings;
  if (event.mode != EventMode::kRecorded) return warnings;
  const RecordedInputs& in = event.recorded;
  if (in.U < kSlowestMeanVelocity || in.U > kFastestMeanVelocity) {
    warnings.push_back("mean_velocity " + ShortestDecimal(in.U) +
                       " m/s is outside 0.5 to 25 m/s, the mean velocities of debris flows: "
                       "check distance and the times of the peaks");
  }
  WarnOfPeak(warnings, "a", in.h1);
  WarnOfPeak(warnings, "b", in.h2);
  return warnings;
}

}  // namespace vardel::run
