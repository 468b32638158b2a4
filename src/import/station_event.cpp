#include "import/station_event.h"

#include <algorithm>

#include "import/figure_text.h"
#include "import/import_error.h"
#include "import/record_steps.h"
#include "import/record_time.h"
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
// A surge lasts, by default, at least this many intervals between its rows
// (more than one row) and this many seconds.
constexpr double kLeastSurgeIntervals = 1;
constexpr double kLeastSurgeSeconds = 1;

[[noreturn]] void Fail(const LoggerRecord& record, std::size_t row, const std::string& what) {
  throw ImportError(VisibleText(record.file) + ": line " + std::to_string(record.line[row]) + ", " +
                    record.heightColumn + ": " + what);
}

std::size_t HighestRow(const std::vector<double>& height) {
  return static_cast<std::size_t>(std::max_element(height.begin(), height.end()) - height.begin());
}

// The stretch the bed is the median of lies below the threshold.
void CheckQuiet(const LoggerRecord& record, const StationSurges& found,
                const std::vector<double>& height) {
  if (found.bed.first >= found.bed.end) return;
  const auto first = height.begin() + static_cast<std::ptrdiff_t>(found.bed.first);
  const auto end = height.begin() + static_cast<std::ptrdiff_t>(found.bed.end);
  const auto loudest = std::max_element(first, end);
  if (*loudest <= found.rule.threshold) return;
  Fail(record, static_cast<std::size_t>(loudest - height.begin()),
       MetresText(*loudest) + " above the bed taken (" + found.bed.how +
           "), above the threshold of " + MetresText(found.rule.threshold) +
           ": that stretch is no quiet one before the event; give --bed LEVEL or "
           "--bed-window FROM/TO");
}

// A sensor above the channel reads the distance down to the surface: its
// record falls where a gauge of the stage rises, and the bed's reading lies
// above the surges.
void CheckNotDistances(const LoggerRecord& record, const StationSurges& found,
                       const std::vector<double>& height) {
  if (found.sensorHeight) return;
  const auto lowest = std::min_element(height.begin(), height.end());
  const double highest = *std::max_element(height.begin(), height.end());
  if (-*lowest <= std::max(highest, 0.0)) return;
  Fail(record, static_cast<std::size_t>(lowest - height.begin()),
       "the heights fall " + MetresText(-*lowest) + " below the bed and rise " +
           MetresText(std::max(highest, 0.0)) +
           " above it: the record looks like a distance to the surface: give --sensor-height M, "
           "the height of the sensor above the bed");
}

double MedianInterval(const LoggerRecord& record) {
  std::vector<double> steps;
  steps.reserve(record.size());
  for (std::size_t row = 1; row < record.size(); ++row) {
    steps.push_back(LoggerRecord::SecondsBetween(record.time[row - 1], record.time[row]));
  }
  return MedianOf(steps);
}

std::size_t SurgeHolding(const LoggerRecord& record, const StationSurges& found,
                         const StationOptions& options) {
  const Nanoseconds moment = RecordTimeOf(record, "--surge-at", *options.surgeAt, options.read);
  // A surge holds the times from its first row above the threshold to the
  // next surge's, its limb's tail included, whatever the threshold.
  for (std::size_t i = found.surges.size(); i-- > 0;) {
    if (record.time[found.surges[i].begin] <= moment) return i;
  }
  throw ImportError(VisibleText(record.file) + ": --surge-at: no surge holds " +
                    record.TimeText(moment) + " (" + std::to_string(found.surges.size()) +
                    (found.surges.size() == 1 ? " surge" : " surges") + " above " +
                    MetresText(found.rule.threshold) + ": --list-surges lists them)");
}

std::size_t ChooseSurge(const LoggerRecord& record, const StationSurges& found,
                        const StationOptions& options, std::string& choice) {
  const std::vector<Surge>& surges = found.surges;
  if (options.surgeAt) {
    choice = "--surge-at " + VisibleText(*options.surgeAt);
    return SurgeHolding(record, found, options);
  }
  if (options.surge) {
    if (*options.surge > surges.size()) {
      throw ImportError(VisibleText(record.file) + ": no surge " + std::to_string(*options.surge) +
                        ": " + std::to_string(surges.size()) +
                        (surges.size() == 1 ? " surge rises" : " surges rise") + " above " +
                        MetresText(found.rule.threshold));
    }
    choice = "--surge " + std::to_string(*options.surge);
    return *options.surge - 1;
  }
  std::size_t highest = 0;
  for (std::size_t i = 1; i < surges.size(); ++i) {
    if (found.height[surges[i].highest] > found.height[surges[highest].highest]) highest = i;
  }
  choice = "the highest";
  return highest;
}

}  // namespace

double StationEvent::writtenPeak() const { return WrittenHeight(pairHeight.front(), decimals); }

StationSurges FindStationSurges(const LoggerRecord& record, const StationOptions& options) {
  StationSurges found;
  found.sensorHeight = options.sensorHeight;
  found.bed = FindBedLevel(record, options.bed, options.bedWindow, options.read);
  found.height.reserve(record.size());
  if (const std::optional<double> sensor = options.sensorHeight) {
    // The readings are distances down from the sensor: the stage is the
    // sensor's height less them, the bed's the sensor's height less the
    // quiet reading.
    if (!options.bed) {
      found.bed.level = *sensor - found.bed.level;
      found.bed.how = FigureText("%g m", *sensor) + " (--sensor-height) less " + found.bed.how;
    }
    for (double reading : record.stage) found.height.push_back(*sensor - reading - found.bed.level);
  } else {
    for (double stage : record.stage) found.height.push_back(stage - found.bed.level);
  }
  found.noise = NoiseLevel(found.height);
  found.interval = MedianInterval(record);
  found.spikeAction = options.spikes.action;
  found.spikes = FindSpikes(found.height, found.noise, options.spikes);
  if (options.spikes.action == SpikeAction::kRefuse && !found.spikes.empty()) {
    const Spike& spike = found.spikes.front();
    Fail(record, spike.row,
         MetresText(spike.value) + " is a spike: " + MetresText(spike.median) +
             " is the median of its neighbours (--spikes replace replaces it, --spikes keep "
             "keeps it)");
  }
  // The surges are sought without the spikes even where they are kept.
  std::vector<double> kept;
  if (options.spikes.action == SpikeAction::kKeep && !found.spikes.empty()) kept = found.height;
  for (const Spike& spike : found.spikes) found.height[spike.row] = spike.median;
  const std::vector<double>& height = found.height;
  const std::size_t highest = HighestRow(height);
  if (height[highest] <= 0) {
    Fail(record, highest,
         "no height above the bed: the highest is " + MetresText(height[highest]) + " (" +
             found.bed.how + ")");
  }
  CheckNotDistances(record, found, height);
  found.thresholdGiven = options.threshold.has_value();
  found.rule.threshold = options.threshold.value_or(kThresholdShare * height[highest]);
  if (height[highest] <= found.rule.threshold) {
    Fail(record, highest,
         "no surge above " + MetresText(found.rule.threshold) + ": the highest height is " +
             MetresText(height[highest]));
  }
  CheckQuiet(record, found, height);
  // Noise beyond half the threshold would keep every surge open: the noise
  // of a short record is a poor estimate.
  found.rule.hysteresis = options.hysteresis.value_or(
      std::min(kHysteresisDeviations * found.noise, found.rule.threshold / 2));
  if (!(found.rule.hysteresis < found.rule.threshold)) {
    throw ImportError(VisibleText(record.file) + ": --hysteresis " +
                      MetresText(found.rule.hysteresis) + " is not below the threshold of " +
                      MetresText(found.rule.threshold) +
                      ": no surge would end; give a smaller one or a higher --threshold");
  }
  found.rule.minSeconds = options.minSeconds.value_or(
      std::max(kLeastSurgeIntervals * found.interval, kLeastSurgeSeconds));
  found.surges = FindSurges(record.time, height, found.rule);
  if (found.surges.empty()) {
    Fail(record, highest,
         "no surge above " + MetresText(found.rule.threshold) + " lasts " +
             FigureText("%g s", found.rule.minSeconds) +
             " (--min-duration): the heights above it are noise or single rows");
  }
  if (!kept.empty()) found.height = std::move(kept);
  return found;
}

StationEvent AnalyseStation(const LoggerRecord& record, const StationOptions& options,
                            const EventSettings& settings) {
  StationEvent event;
  event.decimals = settings.decimals;
  event.found = FindStationSurges(record, options);
  const std::vector<Surge>& surges = event.found.surges;
  event.surge = ChooseSurge(record, event.found, options, event.surgeChoice);
  std::optional<std::size_t> next;
  if (event.surge + 1 < surges.size()) next = surges[event.surge + 1].begin;
  LimbOptions limbOptions{settings.smoothSeconds, options.cut, std::nullopt};
  if (options.until) {
    const Nanoseconds until = RecordTimeOf(record, "--until", *options.until, options.read);
    limbOptions.endRow = static_cast<std::size_t>(
        std::lower_bound(record.time.begin(), record.time.end(), until) - record.time.begin());
  }
  event.limb =
      TakeFallingLimb(record.time, event.found.height, surges[event.surge], next, limbOptions);
  const FallingLimb& limb = event.limb;
  if (limb.height.size() < 2) {
    Fail(record, limb.peak,
         options.until && limb.endedBy == FallingLimb::End::kUntil
             ? "--until " + VisibleText(*options.until) + " comes before the surge's peak"
             : "the record ends at the surge's peak: no falling limb to import");
  }
  RefuseGapInLimb(record, limb);
  event.rise = FindLimbRise(limb.height, kLimbRiseShare);
  event.front = PeakAtFront(record.time, event.found.height, limb.peak, limb.height);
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
    // The pairs count from the front's time; the first is the peak there.
    const bool first = event.pairTime.empty();
    event.pairTime.push_back(first ? 0 : record.time[limb.peak + kept] - event.front.time);
    event.pairHeight.push_back(first ? event.front.height : limb.height[kept]);
    if (WrittenHeight(event.pairHeight.back(), decimals) <= 0) {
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
