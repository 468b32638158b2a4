#pragma once

#include "console/console.h"
#include "model/model_state.h"

namespace vardel {

/// Asks D, S, h1, h2, the attempt K and U (no "? "). Nothing is validated and
/// nothing is derived: the caller clears the screen and derives.
void EnterStationData(Console& console, ModelState& m);

}  // namespace vardel
