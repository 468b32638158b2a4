#include "model/two_stations_questions.h"

namespace vardel {

void EnterStationData(Console& console, ModelState& m) {
  m.D = console.PromptNumber("Enter the Distance between the 2 gaging stations.  ", false);
  m.S = console.PromptNumber("Enter the slope of the channel.  ", false);
  m.h1 = console.PromptNumber("Enter the peak height at the first station.  ", false);
  m.h2 = console.PromptNumber("Enter the peak height at the second station.  ", false);
  m.K = console.PromptNumber("Enter an attempt value for K (exponent of the hydraulic radius).  ",
                             false);
  m.U = console.PromptNumber("Enter the mean velocity in the reach.   ", false);
}

}  // namespace vardel
