#pragma once

#include <vector>

#include "records/station_check.h"

namespace vardel::import {

/// The checks of a station file's limb that vardel-import adds to the
/// reader's traps: a limb that rises again by more than a tenth of its peak
/// (another surge), and a clock put forward an hour inside it.
const std::vector<PairCheck>& LimbChecks();

}  // namespace vardel::import
