#pragma once

#include <cstdint>
#include <vector>

#include "uncertainty/random_stream.h"

namespace vardel::uncertainty {

/// One input of a Latin hypercube of `members` points: a place in [0, 1) for
/// each member, stratum k ([k, k + 1) / members) taken by one member alone,
/// the strata in a random order and each place uniform in its stratum, all
/// from `stream` (the order first, then the places in the members' order).
std::vector<double> LatinHypercubeColumn(std::int64_t members, RandomStream& stream);

}  // namespace vardel::uncertainty
