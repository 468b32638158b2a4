#include "uncertainty/central_interval.h"

#include <stdexcept>
#include <string>

namespace vardel::uncertainty {

bool IsLevel(double level) { return level > 0 && level < 1; }

Interval CentralProbabilities(double level) {
  if (!IsLevel(level)) {
    throw std::invalid_argument("a level must lie between 0 and 1, not " + std::to_string(level));
  }
  return {(1 - level) / 2, (1 + level) / 2};
}

}  // namespace vardel::uncertainty
