#pragma once

#include "model/model_state.h"

namespace vardel::testing {

/// The station data of the worked reach: D = 1000 m, S = 0.1, h1 = 3 m,
/// h2 = 2 m, U = 5 m/s, with `K`; nothing derived yet. With K = 0.5 the
/// two-station derivation gives H = 19.95 m, x = 1975 m, L = 199.5 m,
/// C = 10 and t = 236.7 s.
ModelState WorkedReach(float K = 0.5f);

/// The own parameters of the worked example: S = 0.1, K = 0.5, C = 10,
/// H = 2 m (so L = 20 m, a = 1.5, b = 0.5); nothing derived yet.
ModelState WorkedOwnParameters();

}  // namespace vardel::testing
