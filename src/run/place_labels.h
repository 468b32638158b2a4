#pragma once

#include <string>
#include <vector>

#include "run/event.h"

namespace vardel::run {

/// The labels of the [[hydrograph]] places in tables and file names, in
/// order: "a", "b", the distance ("1720") or the distance below station A
/// ("a+1000", "a-200"); a second hydrograph at one place is "a_2", a third
/// "a_3".
std::vector<std::string> PlaceLabels(const std::vector<HydrographEntry>& hydrographs);

}  // namespace vardel::run
