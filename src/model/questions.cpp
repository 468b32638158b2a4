#include "model/questions.h"

#include <string_view>

#include "model/peak_height.h"

namespace vardel {
namespace {

constexpr std::string_view kDistancePrompt =
    "Enter the distance at which you want the hydrograph.  ";

}  // namespace

void EnterStationData(Console& console, ModelState& m) {
  m.D = console.PromptNumber("Enter the Distance between the 2 gaging stations.  ", false);
  m.S = console.PromptNumber("Enter the slope of the channel.  ", false);
  m.h1 = console.PromptNumber("Enter the peak height at the first station.  ", false);
  m.h2 = console.PromptNumber("Enter the peak height at the second station.  ", false);
  m.K = console.PromptNumber("Enter an attempt value for K (exponent of the hydraulic radius).  ",
                             false);
  m.U = console.PromptNumber("Enter the mean velocity in the reach.   ", false);
}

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
