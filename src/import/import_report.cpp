#include "import/import_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "import/figure_text.h"
#include "import/robust_statistics.h"
#include "import/station_file.h"
#include "textio/visible_text.h"

namespace vardel::import {
namespace {

std::string Seconds(double seconds) { return FigureText("%.2f s", seconds); }

// The median time between two rows of [first, last], in seconds.
double MedianInterval(const LoggerRecord& record, std::size_t first, std::size_t last) {
  std::vector<double> steps;
  for (std::size_t row = first + 1; row <= last; ++row) {
    steps.push_back(LoggerRecord::SecondsBetween(record.time[row - 1], record.time[row]));
  }
  return MedianOf(steps);
}

std::string LimbEnd(const StationEvent& event) {
  switch (event.limb.endedBy) {
    case FallingLimb::End::kCut:
      return "below the cut of " + MetresText(event.limb.cut);
    case FallingLimb::End::kNextSurge:
      return "at its lowest before the next surge, above the cut of " + MetresText(event.limb.cut);
    case FallingLimb::End::kUntil:
      return "before --until, above the cut of " + MetresText(event.limb.cut);
    case FallingLimb::End::kRecordEnd:
      break;
  }
  return "at the end of the record, above the cut of " + MetresText(event.limb.cut);
}

// Spikes beyond this many are counted, not listed.
constexpr std::size_t kListedSpikes = 20;

std::string SpikesReport(const LoggerRecord& record, const StationSurges& found) {
  if (found.spikes.empty()) return {};
  const bool kept = found.spikeAction == SpikeAction::kKeep;
  std::string text = "  " + std::to_string(found.spikes.size()) +
                     (found.spikes.size() == 1 ? " spike" : " spikes") +
                     " (rows far from the median of their neighbours)" +
                     (kept ? ", kept: the surges are sought without them\n" : ", replaced by it\n");
  for (std::size_t i = 0; i < std::min(found.spikes.size(), kListedSpikes); ++i) {
    const Spike& spike = found.spikes[i];
    text += "  spike at " + record.TimeText(record.time[spike.row]) + ", line " +
            std::to_string(record.line[spike.row]) + ": " + MetresText(spike.value) +
            (kept ? " kept (--spikes keep)" : " replaced by " + MetresText(spike.median)) + "\n";
  }
  if (found.spikes.size() > kListedSpikes) {
    text += "  and " + std::to_string(found.spikes.size() - kListedSpikes) +
            " more spikes (--spikes refuse names the first)\n";
  }
  return text;
}

// The surges before the one taken: a precursor is easily taken for the event.
std::string EarlierSurges(const LoggerRecord& record, const StationEvent& event) {
  std::string text;
  for (std::size_t i = 0; i < event.surge; ++i) {
    const Surge& surge = event.found.surges[i];
    text += "  surge " + std::to_string(i + 1) + ": peak " +
            MetresText(event.found.height[surge.highest]) + " at " +
            record.TimeText(record.time[surge.highest]) + ", line " +
            std::to_string(record.line[surge.highest]) +
            ", comes before the surge taken (--surge " + std::to_string(i + 1) + " takes it)\n";
  }
  return text;
}

std::string LimbRiseReport(const LoggerRecord& record, const StationEvent& event) {
  if (!event.rise) return {};
  const FallingLimb& limb = event.limb;
  const double low = limb.height[event.rise->low];
  const double high = limb.height[event.rise->high];
  const Nanoseconds lowTime = record.time[limb.peak + event.rise->low];
  return "  the falling limb rises again by " + MetresText(high - low) + " (" +
         FigureText("%.0f %%", 100 * (high - low) / limb.height.front()) + " of the peak), from " +
         MetresText(low) + " at " + record.TimeText(lowTime) + " to " + MetresText(high) + " at " +
         record.TimeText(record.time[limb.peak + event.rise->high]) + ", line " +
         std::to_string(record.line[limb.peak + event.rise->high]) +
         ": another surge in the limb? --until " + record.TimeText(lowTime) + " or a --cut above " +
         MetresText(low) + " ends the limb before it\n";
}

std::string PeakText(const LoggerRecord& record, const StationEvent& event) {
  const FrontPeak& front = event.front;
  const std::size_t row = event.limb.peak;
  if (!front.interpolated) return PeakPlace(record, event);
  return record.TimeText(front.time) + ", where the front crosses half its jump (sampled: " +
         MetresText(event.limb.height.front()) + " at " + record.TimeText(record.time[row]) +
         ", line " + std::to_string(record.line[row]) + ", " +
         FigureText("%.3g s", event.found.interval) + " from row to row)";
}

}  // namespace

std::string RecordReport(const LoggerRecord& record) {
  std::string text = VisibleText(record.file) + ": " + record.format + ", " +
                     std::to_string(record.size()) + " rows from " +
                     record.TimeText(record.time.front()) + " to " +
                     record.TimeText(record.time.back()) + "\n";
  text += "  times from " + record.timeColumn + ", heights in " +
          std::string(UnitSymbol(record.unit)) + " (" + record.unitSource + ") from " +
          record.heightColumn + "\n";
  if (record.missing > 0) {
    text += "  " + std::to_string(record.missing) +
            " rows marked NAN left out, the first at line " +
            std::to_string(record.firstMissingLine) + "\n";
  }
  return text;
}

std::string SurgesReport(const LoggerRecord& record, const StationSurges& found) {
  std::string text;
  if (found.sensorHeight) {
    text += "  readings taken as distances down from a sensor " +
            FigureText("%g m", *found.sensorHeight) + " above the bed: heights are " +
            FigureText("%g m", *found.sensorHeight) + " less them\n";
  }
  text += "  bed " + MetresText(found.bed.level) + ": " + found.bed.how + "\n";
  text += SpikesReport(record, found);
  text += "  threshold " + MetresText(found.rule.threshold) +
          (found.thresholdGiven ? " (--threshold)" : " (a tenth of the highest height)") + ": " +
          std::to_string(found.surges.size()) + (found.surges.size() == 1 ? " surge" : " surges") +
          "\n";
  text += "  a surge lasts " + FigureText("%g s", found.rule.minSeconds) +
          " or more and ends when the heights stay below " +
          MetresText(found.rule.threshold - found.rule.hysteresis) + " as long\n";
  return text;
}

std::string SurgeTable(const LoggerRecord& record, const StationSurges& found) {
  std::string text = "  surge  peak at                          peak (m)  above threshold (s)\n";
  for (std::size_t i = 0; i < found.surges.size(); ++i) {
    const Surge& surge = found.surges[i];
    char line[160];
    std::snprintf(line, sizeof line, "  %5zu  %-31s  %8.3f  %19.2f\n", i + 1,
                  record.TimeText(record.time[surge.highest]).c_str(), found.height[surge.highest],
                  LoggerRecord::SecondsBetween(record.time[surge.begin], record.time[surge.end]));
    text += line;
  }
  return text;
}

std::string PeakPlace(const LoggerRecord& record, const StationEvent& event) {
  return record.TimeText(record.time[event.limb.peak]) + ", line " +
         std::to_string(record.line[event.limb.peak]);
}

std::string EventReport(const LoggerRecord& record, const StationEvent& event,
                        const std::string& output, double smoothSeconds) {
  const FallingLimb& limb = event.limb;
  std::string text =
      EarlierSurges(record, event) + "  surge " + std::to_string(event.surge + 1) + " (" +
      event.surgeChoice + "): peak " + HeightText(event.pairHeight.front(), event.decimals) +
      " m at " + PeakText(record, event) +
      (smoothSeconds > 0 ? ", smoothed over " + FigureText("%g", smoothSeconds) + " s"
                         : std::string()) +
      "\n";
  text += "  falling limb: " + std::to_string(limb.height.size()) + " rows to " +
          MetresText(limb.height.back()) + ", " +
          Seconds(LoggerRecord::SecondsBetween(record.time[limb.peak], record.time[limb.end])) +
          " after the peak, " + LimbEnd(event) + "\n";
  text += LimbRiseReport(record, event);
  text += "  " + VisibleText(output) + ": " + std::to_string(event.pairTime.size()) +
          " pairs; the largest deviation of their lines from the limb " +
          CentimetresText(event.decimation.largestDeviation) + "\n";
  // Noise beyond half the last decimal moves the pairs more than their
  // rounding; a window of 1 s smooths it where it holds 10 rows or more.
  const double halfStep = 0.5 * std::pow(10.0, -event.decimals);
  constexpr double kFineInterval = 0.1;  // s
  if (smoothSeconds <= 0 && event.found.noise > halfStep &&
      MedianInterval(record, limb.peak, limb.end) <= kFineInterval) {
    text += "  the record is noisy (about " + CentimetresText(event.found.noise) +
            " from row to row): --smooth 1 smooths it over 1 s\n";
  }
  return text;
}

}  // namespace vardel::import
