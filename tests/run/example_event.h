#pragma once

#include <filesystem>
#include <string>

#include "run/record_file.h"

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

// The example event with both records and no hydrograph: what the
// objectives and the misfits of K are set against.
inline const std::string kTwoRecordEvent =
    kExampleEvent.substr(0, kExampleEvent.find("[[hydrograph]]")) +
    "record = \"station-b.dat\"\ncorrected = \"corrected-b.dat\"\n";

/// The example's record of `station` ("a" or "b").
inline RecordedSeries ExampleRecord(const std::string& station) {
  return ReadRecordFile(
      (std::filesystem::path(VARDEL_SOURCE_DIR) / "examples" / ("station-" + station + ".dat"))
          .string());
}

}  // namespace vardel::run
