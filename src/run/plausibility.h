#pragma once

#include <string>
#include <vector>

#include "run/event.h"

namespace vardel::run {

/// The inputs of a recorded event that the model takes but few debris flows
/// have (a mean velocity outside 0.5 to 25 m/s, a recorded peak above
/// 15 m), each said with its reason: warnings, not refusals.
std::vector<std::string> PlausibilityWarnings(const Event& event);

}  // namespace vardel::run
