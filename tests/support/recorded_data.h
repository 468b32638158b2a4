#pragma once

#include <string>
#include <vector>

#include "records/recorded_series.h"

namespace vardel::testing {

/// Station data of the recorded-mode tests: D = 1000, S = 0.1, h1 = 3, h2 = 2,
/// U = 5 (the two-station derivation then gives K = 0.5 a t of about 236.7 s).
inline constexpr const char* kStationData[] = {"1000", "0.1", "3", "2", "0.6", "5"};

/// A station-A record of `pairs` CR LF lines "time,height" on the falling limb
/// heights = 3 t^2 (time + t)^-2 with t = 236.7: a flow with K = 0.5.
std::string StationARecord(int pairs = 12);
/// A short station-B record.
std::string StationBRecord();

/// Station-A pairs, time in s and height in m.
struct StationRecord {
  std::vector<float> time;
  std::vector<float> height;
};
/// The record of the worked reach for a flow whose true K is `trueK`:
/// h = h1 (t / (time + t))^(1/K), t being what the two-station derivation
/// gives for that K, so that the shifted pairs lie on a line of slope -1/K in
/// log-log.
StationRecord PowerLawRecord(float trueK, const std::vector<float>& times);
/// The pairs as a series, as the reader would give them.
RecordedSeries SeriesOf(const StationRecord& record);
/// The pairs as CR LF lines "time,height", every digit of the singles kept.
std::string RecordText(const StationRecord& record);

}  // namespace vardel::testing
