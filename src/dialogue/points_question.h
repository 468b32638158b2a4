#pragma once

#include <cstdint>
#include <string_view>

namespace vardel {

class Console;

/// Asks the number of points of a hydrograph until it is at most 150 (the
/// rows of the hydrograph table), showing "Input must be less than or equal
/// to 150." for a larger one; with `refuseZero`, 0 is asked again silently.
std::int16_t AskNumberOfPoints(Console& console, std::string_view prompt, bool suffix,
                               bool refuseZero);

}  // namespace vardel
