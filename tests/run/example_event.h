#pragma once

#include <string>

namespace vardel::run {

// The example event (the README's "Try it") with a hydrograph at station A
// and one 1 km below it; the readers' and the studies' tests add tables.
inline const std::string kExampleEvent = R"(slope = 0.2
[stations]
distance = 450
mean_velocity = 6.7
attempt_k = 0.5
[stations.a]
peak_height = 3.12
record = "station-a.dat"
[stations.b]
peak_height = 1.93
[[hydrograph]]
at = "a"
points = 120
[[hydrograph]]
below_a = 1000
points = 40
)";

}  // namespace vardel::run
