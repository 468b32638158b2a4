#include "run/conditioning.h"

#include <algorithm>
#include <cstdio>

#include "engine/event_model.h"
#include "engine/model_failure.h"
#include "uncertainty/error_model.h"

namespace vardel::run {
namespace {

constexpr double kDefaultRelativeError = 0.03;
constexpr double kLargestMove = 0.25;

// The spread of a peak height: the study's, or 3 % of it.
struct HeightSpread {
  double metres = 0;
  bool declared = false;
};

HeightSpread SpreadOf(const Event& event, EventInput input, float height) {
  if (event.uncertainty) {
    for (const InputError& error : event.uncertainty->errors) {
      if (error.input == input && error.error.spread > 0) {
        return {uncertainty::SpreadAround(error.error, height), true};
      }
    }
  }
  return {kDefaultRelativeError * height, false};
}

std::string Fixed(const char* format, double value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::optional<std::string> ConditioningWarning(const Event& event, const RecordedSeries& recordA,
                                               float calibratedK) {
  const RecordedInputs& in = event.recorded;
  const HeightSpread a = SpreadOf(event, EventInput::kPeakHeightA, in.h1);
  const HeightSpread b = SpreadOf(event, EventInput::kPeakHeightB, in.h2);
  double lowest = calibratedK, highest = calibratedK;
  int failed = 0;
  for (const double signA : {-1.0, 1.0}) {
    for (const double signB : {-1.0, 1.0}) {
      RecordedInputs corner = in;
      corner.h1 = static_cast<float>(in.h1 + signA * a.metres);
      corner.h2 = static_cast<float>(in.h2 + signB * b.metres);
      try {
        const CalibratedEvent calibrated = CalibrateEvent(corner, recordA);
        if (corner.h2 >= corner.h1 || !calibrated.outcome.settled) {
          ++failed;
          continue;
        }
        lowest = std::min<double>(lowest, calibrated.model.K.value());
        highest = std::max<double>(highest, calibrated.model.K.value());
      } catch (const ModelFailure&) {
        ++failed;
      }
    }
  }
  const double down = lowest / calibratedK - 1, up = highest / calibratedK - 1;
  if (failed == 0 && -down <= kLargestMove && up <= kLargestMove) return std::nullopt;
  const std::string within = a.declared || b.declared
                                 ? "within the declared errors of the peak heights (" +
                                       Fixed("%.3g", a.metres) + " m at station A, " +
                                       Fixed("%.3g", b.metres) + " m at station B)"
                                 : std::string("within 3 % of each peak height");
  std::string text = "an ill-conditioned event: " + within + " K = " + Fixed("%.4f", calibratedK) +
                     " moves from " + Fixed("%.4f", lowest) + " to " + Fixed("%.4f", highest) +
                     " (" + Fixed("%+.0f", 100 * down) + " % to " + Fixed("%+.0f", 100 * up) +
                     " %)";
  if (failed > 0) {
    text += " and the calibration fails at " + std::to_string(failed) + " of the 4 corners";
  }
  return text +
         ": the results hang on the peaks' last digits (an [uncertainty] study with their "
         "errors shows what they allow)";
}

}  // namespace vardel::run
