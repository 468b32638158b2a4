#pragma once

#include <string>

namespace vardel::testing {

/// Station data of the recorded-mode tests: D = 1000, S = 0.1, h1 = 3, h2 = 2,
/// U = 5 (the two-station derivation then gives K = 0.5 a t of about 236.7 s).
inline constexpr const char* kStationData[] = {"1000", "0.1", "3", "2", "0.6", "5"};

/// A station-A record of `pairs` CR LF lines "time,height" on the falling limb
/// heights = 3 t^2 (time + t)^-2 with t = 236.7: a flow with K = 0.5.
std::string StationARecord(int pairs = 12);
/// A short station-B record.
std::string StationBRecord();

}  // namespace vardel::testing
