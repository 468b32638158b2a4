#include "model/peak_height_questions.h"

#include <string_view>

#include "model/peak_height.h"

namespace vardel {
namespace {

constexpr std::string_view kDistancePrompt =
    "Enter the distance at which you want the hydrograph.  ";

}  // namespace

void EnterOwnParameters(Console& console, ModelState& m) {
  m.S = console.PromptNumber("Enter the slope of the channel.  ", false);
  m.K = console.PromptNumber("Enter K (exponent of the hydraulic radius).  ", false);
  m.C = console.PromptNumber("Enter the coefficient C.  ", false);
  m.H = console.PromptNumber("Enter the height, H, of the initial debris mass.  ", false);
  ComputeDerivedParameters(m);
}

void EnterTargetDistance(Console& console, ModelState& m) {
  m.x = console.PromptNumber(kDistancePrompt, false);
  ComputePeakAtDistance(m);
}

void TargetDesignatedDistance(Console& console, ModelState& m) {
  m.x = console.PromptNumber(kDistancePrompt, true);
  ComputePeakAtDistance(m);
}

}  // namespace vardel
