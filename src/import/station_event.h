#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "import/bed_level.h"
#include "import/command_line.h"
#include "import/decimation.h"
#include "import/falling_limb.h"
#include "import/front_peak.h"
#include "import/logger_record.h"
#include "import/spike_filter.h"
#include "import/surges.h"

namespace vardel::import {

/// A record's heights above the bed and its surges.
struct StationSurges {
  BedLevel bed;
  std::optional<double> sensorHeight;  // m: the heights are it less the readings
  // stage - bed (m), the spikes replaced unless they are kept.
  std::vector<double> height;
  std::vector<Spike> spikes;
  SpikeAction spikeAction = SpikeAction::kReplace;
  double interval = 0;  // s, the median time between two rows
  SurgeRule rule;
  bool thresholdGiven = false;
  double noise = 0;  // the standard deviation of the noise (m)
  std::vector<Surge> surges;
};

/// What a station's file is made of: the surge, its limb and the pairs kept.
struct StationEvent {
  StationSurges found;
  std::size_t surge = 0;    // index into found.surges
  std::string surgeChoice;  // "the highest", "--surge 2", "--surge-at ..."
  FallingLimb limb;
  FrontPeak front;
  std::optional<LimbRise> rise;
  Decimation decimation;
  std::vector<Nanoseconds> pairTime;  // from the peak
  std::vector<double> pairHeight;     // m, as smoothed; written with `decimals`
  int decimals = 2;

  /// The peak's time: the front's where the rows missed it.
  Nanoseconds peakTime() const { return front.time; }
  /// The peak's height as the station file writes it.
  double writtenPeak() const;
};

/// The settings of the event that are the same for both stations.
struct EventSettings {
  double smoothSeconds = 0;
  std::size_t points = 100;
  int decimals = 2;
};

/// The bed, the heights, their spikes and the surges. Raises ImportError
/// when no height rises above the bed or the threshold, when the stretch the
/// bed is the median of is not quiet, when the record looks like distances
/// from a sensor above, and for a spike with --spikes refuse.
StationSurges FindStationSurges(const LoggerRecord& record, const StationOptions& options);

/// The whole way from the record to the pairs of its station file. Raises
/// ImportError for a surge that is not there, a record that ends at its
/// peak, and a height that the file would write as 0 or below.
StationEvent AnalyseStation(const LoggerRecord& record, const StationOptions& options,
                            const EventSettings& settings);

}  // namespace vardel::import
