#include "records/vardel_reading.h"

#include <algorithm>

#include "records/station_file.h"

namespace vardel {

VardelReading ReadAsVardel(const std::string& name) {
  const StationFileReading read = ReadStationFile(name);
  VardelReading reading;
  reading.error = read.error;
  reading.atOpen = read.atOpen;
  // Where vardel gives its fatal report: the pair being read then is not one.
  const int pairs = read.unreadable
                        ? std::min<int>(read.unreadable->pair - 1, RecordedSeries::kCapacity)
                        : read.series.count;
  for (int k = 1; k <= pairs; ++k) {
    reading.time.push_back(read.series.time[k].value());
    reading.height.push_back(read.series.height[k].value());
  }
  return reading;
}

}  // namespace vardel
