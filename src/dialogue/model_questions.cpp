/*
 * Fills the model from the user's replies. Each function stores the numbers straight into the
 * ModelState it is given, and all but EnterStationData then call a computation that works on that
 * same state, so the questions have to come first.
 */
#include "dialogue/model_questions.h"

#include <string_view>

#include "model/peak_height.h"

namespace vardel {
namespace {

constexpr std::string_view kDistancePrompt =
    "Enter the distance at which you want the hydrograph.  ";

}  // namespace

void EnterStationData(Console& console, ModelState& m) {
  // Replies are stored one at a time: if a later prompt throws, the earlier values have already
  // replaced the old ones.
  m.D = console.PromptNumber("Enter the Distance between the 2 gaging stations.  ", Suffix::kNone);
  m.S = console.PromptNumber("Enter the slope of the channel.  ", Suffix::kNone);
  m.h1 = console.PromptNumber("Enter the peak height at the first station.  ", Suffix::kNone);
  m.h2 = console.PromptNumber("Enter the peak height at the second station.  ", Suffix::kNone);
  m.K = console.PromptNumber("Enter an attempt value for K (exponent of the hydraulic radius).  ",
                             Suffix::kNone);
  m.U = console.PromptNumber("Enter the mean velocity in the reach.   ", Suffix::kNone);
}

void EnterOwnParameters(Console& console, ModelState& m) {
  m.S = console.PromptNumber("Enter the slope of the channel.  ", Suffix::kNone);
  m.K = console.PromptNumber("Enter K (exponent of the hydraulic radius).  ", Suffix::kNone);
  m.C = console.PromptNumber("Enter the coefficient C.  ", Suffix::kNone);
  m.H = console.PromptNumber("Enter the height, H, of the initial debris mass.  ", Suffix::kNone);
  // Runs after the last of the four replies, so that no derived value rests on a parameter from an
  // earlier entry.
  ComputeDerivedParameters(m);
}

void EnterTargetDistance(Console& console, ModelState& m) {
  m.x = console.PromptNumber(kDistancePrompt, Suffix::kNone);
  ComputePeakAtDistance(m);
}

// Differs from EnterTargetDistance only in the suffix of the prompt; a change to one usually
// belongs in the other.
void TargetDesignatedDistance(Console& console, ModelState& m) {
  m.x = console.PromptNumber(kDistancePrompt, Suffix::kQuestionMark);
  ComputePeakAtDistance(m);
}

}  // namespace vardel
