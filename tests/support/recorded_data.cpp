#include "support/recorded_data.h"

#include <cmath>
#include <cstdio>

#include "model/two_stations.h"
#include "support/worked_reach.h"

namespace vardel::testing {

std::string StationARecord(int pairs) {
  const double t = 236.7;
  std::string text;
  for (int i = 0; i < pairs; ++i) {
    double time = i * 10.0;
    char line[64];
    std::snprintf(line, sizeof line, "%g,%.5f\r\n", time, 3 * t * t / std::pow(time + t, 2));
    text += line;
  }
  return text;
}

std::string StationBRecord() { return "0,2\r\n10,1.9\r\n20,1.8\r\n30,1.7\r\n"; }

StationRecord PowerLawRecord(float trueK, const std::vector<float>& times) {
  ModelState truth = WorkedReach(trueK);
  ComputeTwoStationParameters(truth);
  const long double t = truth.t.value();
  StationRecord record{times, {}};
  for (float time : times) {
    record.height.push_back(
        static_cast<float>(truth.h1.value() * std::pow(t / (time + t), 1.0L / trueK)));
  }
  return record;
}

RecordedSeries SeriesOf(const StationRecord& record) {
  RecordedSeries series;
  series.count = static_cast<std::int16_t>(record.time.size());
  for (std::size_t k = 0; k < record.time.size(); ++k) {
    series.time[static_cast<std::int64_t>(k + 1)] = record.time[k];
    series.height[static_cast<std::int64_t>(k + 1)] = record.height[k];
  }
  return series;
}

std::string RecordText(const StationRecord& record) {
  std::string text;
  char line[64];
  for (std::size_t k = 0; k < record.time.size(); ++k) {
    std::snprintf(line, sizeof line, "%.9g,%.9g\r\n", record.time[k], record.height[k]);
    text += line;
  }
  return text;
}

}  // namespace vardel::testing
