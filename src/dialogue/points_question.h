#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"

namespace vardel {

/// Whether a hydrograph of no points is an answer.
enum class ZeroPoints { kAccepted, kRefused };

/// Asks the number of points of a hydrograph until it is at most kMaxPoints
/// (the rows of the hydrograph table), showing "Input must be less than or
/// equal to 150." for a larger one; a refused 0 is asked again silently.
std::int16_t AskNumberOfPoints(Console& console, std::string_view prompt, Suffix suffix,
                               ZeroPoints zero);

}  // namespace vardel
