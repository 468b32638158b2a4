#include "import/station_event.h"

#include <algorithm>

#include "import/figure_text.h"
#include "import/import_error.h"
#include "import/record_steps.h"
#include "import/robust_statistics.h"
#include "import/station_file.h"
#include "textio/visible_text.h"

namespace vardel::import {
namespace {

// The default threshold: this share of the highest height.
constexpr double kThresholdShare = 0.1;
// Two surges must be parted by a fall this many noise deviations below the
// threshold.
constexpr double kHysteresisDeviations = 3;

[[noreturn]] void Fail(const LoggerRecord& record, std::size_t row, const std::string& what) {
  throw ImportError(VisibleText(record.file) + ": line " + std::to_string(record.line[row]) + ", " +
                    record.heightColumn + ": " + what);
}

std::size_t HighestRow(const std::vector<double>& height) {
  return static_cast<std::size_t>(std::max_element(height.begin(), height.end()) - height.begin());
}

// The stretch the bed is the median of lies below the threshold.
void CheckQuiet(const LoggerRecord& record, const StationSurges& found) {
  if (found.bed.first >= found.bed.end) return;
  const auto first = found.height.begin() + static_cast<std::ptrdiff_t>(found.bed.first);
  const auto end = found.height.begin() + static_cast<std::ptrdiff_t>(found.bed.end);
  const auto loudest = std::max_element(first, end);
  if (*loudest <= found.threshold) return;
  Fail(record, static_cast<std::size_t>(loudest - found.height.begin()),
       MetresText(*loudest) + " above the bed taken (" + found.bed.how +
           "), above the threshold of " + MetresText(found.threshold) +
           ": that stretch is no quiet one before the event; give --bed LEVEL or "
           "--bed-window FROM/TO");
}

}  // namespace

double StationEvent::writtenPeak() const { return WrittenHeight(pairHeight.front(), decimals); }

StationSurges FindStationSurges(const LoggerRecord& record, const StationOptions& options) {
  StationSurges found;
  found.bed = FindBedLevel(record, options.bed, options.bedWindow, options.read.utcOffset,
                           options.read.decimalComma);
  found.height.reserve(record.size());
  for (double stage : record.stage) found.height.push_back(stage - found.bed.level);
  const std::size_t highest = HighestRow(found.height);
  if (found.height[highest] <= 0) {
    Fail(record, highest,
         "no height above the bed: the highest is " + MetresText(found.height[highest]) + " (" +
             found.bed.how + ")");
  }
  found.thresholdGiven = options.threshold.has_value();
  found.threshold = options.threshold.value_or(kThresholdShare * found.height[highest]);
  if (found.height[highest] <= found.threshold) {
    Fail(record, highest,
         "no surge above " + MetresText(found.threshold) + ": the highest height is " +
             MetresText(found.height[highest]));
  }
  CheckQuiet(record, found);
  found.noise = NoiseLevel(found.height);
  found.surges = FindSurges(found.height, found.threshold, kHysteresisDeviations * found.noise);
  return found;
}

StationEvent AnalyseStation(const LoggerRecord& record, const StationOptions& options,
                            const EventSettings& settings) {
  StationEvent event;
  event.decimals = settings.decimals;
  event.found = FindStationSurges(record, options);
  const std::vector<Surge>& surges = event.found.surges;
  if (options.surge) {
    if (*options.surge > surges.size()) {
      throw ImportError(VisibleText(record.file) + ": no surge " + std::to_string(*options.surge) +
                        ": " + std::to_string(surges.size()) +
                        (surges.size() == 1 ? " surge rises" : " surges rise") + " above " +
                        MetresText(event.found.threshold));
    }
    event.surge = *options.surge - 1;
  } else {
    for (std::size_t i = 1; i < surges.size(); ++i) {
      if (event.found.height[surges[i].highest] > event.found.height[surges[event.surge].highest]) {
        event.surge = i;
      }
    }
  }
  std::optional<std::size_t> next;
  if (event.surge + 1 < surges.size()) next = surges[event.surge + 1].begin;
  event.limb = TakeFallingLimb(record.time, event.found.height, surges[event.surge], next,
                               LimbOptions{settings.smoothSeconds, options.cut});
  const FallingLimb& limb = event.limb;
  if (limb.height.size() < 2) {
    Fail(record, limb.peak, "the record ends at the surge's peak: no falling limb to import");
  }
  RefuseGapInLimb(record, limb);
  std::vector<double> seconds;
  seconds.reserve(limb.height.size());
  for (std::size_t i = 0; i < limb.height.size(); ++i) {
    seconds.push_back(
        LoggerRecord::SecondsBetween(record.time[limb.peak], record.time[limb.peak + i]));
  }
  const int decimals = settings.decimals;
  event.decimation = Decimate(seconds, limb.height, settings.points,
                              [decimals](double h) { return WrittenHeight(h, decimals); });
  for (std::size_t kept : event.decimation.kept) {
    event.pairTime.push_back(record.time[limb.peak + kept] - record.time[limb.peak]);
    event.pairHeight.push_back(limb.height[kept]);
    if (WrittenHeight(limb.height[kept], decimals) <= 0) {
      Fail(record, limb.peak + kept,
           "the limb comes down to " + HeightText(limb.height[kept], decimals) + " m, " +
               SecondsText(event.pairTime.back()) +
               " s after the peak: vardel's calibration takes the logarithm of every height; "
               "give a --cut above it");
    }
  }
  return event;
}

}  // namespace vardel::import
