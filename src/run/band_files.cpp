#include "run/band_files.h"

#include <algorithm>

#include "engine/event_hydrograph.h"
#include "run/level_text.h"
#include "run/place_labels.h"
#include "textio/data_line.h"
#include "textio/shortest_decimal.h"

namespace vardel::run {

std::vector<BandFile> BandFilesOf(const Event& event) {
  std::vector<BandFile> files;
  if (!event.uncertainty || event.uncertainty->bandFiles.empty()) return files;
  const UncertaintyPlan& plan = *event.uncertainty;
  const std::string ending = plan.bandCsv ? ".csv" : ".dat";
  const std::vector<std::string> labels = PlaceLabels(event.hydrographs);
  for (std::size_t k = 0; k < plan.bands.size(); ++k) {
    const bool predictive = plan.bands[k] == BandKind::kPredictive;
    for (std::size_t p = 0; p < labels.size(); ++p) {
      const std::string start =
          plan.bandFiles + "-" + labels[p] + (predictive ? "-predictive-" : "-");
      const std::size_t band = k * labels.size() + p;
      const auto named = [&start, &ending](const std::string& middle) {
        std::string name = start;
        name += middle;
        name += ending;
        return name;
      };
      files.push_back({p, band, 0, named("median")});
      for (std::size_t i = 0; i < plan.levels.size(); ++i) {
        const std::string level = LevelText(plan.levels[i]);
        files.push_back({p, band, 1 + 2 * i, named(level + "-low")});
        files.push_back({p, band, 2 + 2 * i, named(level + "-high")});
      }
    }
  }
  for (std::size_t p = 0; p < labels.size(); ++p) {
    for (std::size_t i = 0; i < plan.levels.size(); ++i) {
      files.push_back(
          {p, 0, i,
           plan.bandFiles + "-" + labels[p] + "-" + LevelText(plan.levels[i]) + "-peak" + ending,
           true});
    }
  }
  return files;
}

std::string BandFileDescription(const Event& event, const BandFile& file) {
  const UncertaintyPlan& plan = *event.uncertainty;
  const HydrographEntry& entry = event.hydrographs[file.place];
  if (file.peak) {
    return "the " + PercentText(plan.levels[file.probability]) +
           " interval of the peak's time and height at " + PlaceName(entry.place) +
           " (low ends, medians, high ends)";
  }
  const bool predictive = plan.bands[file.band / event.hydrographs.size()] == BandKind::kPredictive;
  std::string what = predictive ? "the predictive band's median" : "the members' median";
  if (file.probability > 0) {
    const double level = plan.levels[(file.probability - 1) / 2];
    what = std::string(file.probability % 2 == 1 ? "the low" : "the high") + " end of the " +
           PercentText(level) + (predictive ? " predictive band" : " band");
  }
  return what + " at " + PlaceName(entry.place) + ", " + std::to_string(BandPoints(entry)) +
         " points";
}

std::size_t BandPoints(const HydrographEntry& entry) {
  return std::max<std::size_t>(static_cast<std::size_t>(entry.points), 2);
}

std::string BandFileText(const uncertainty::HydrographBand& band, std::size_t probability) {
  TextDataLines lines;
  const std::vector<double>& heights = band.height[probability];
  for (std::size_t i = band.time.size(); i-- > 0;) {
    lines.Add(static_cast<float>(band.time[i]), static_cast<float>(heights[i]));
  }
  return lines.text();
}

std::string BandFileCsv(const uncertainty::HydrographBand& band, std::size_t probability) {
  std::string text = "time_s,height_m\n";
  const std::vector<double>& heights = band.height[probability];
  for (std::size_t i = 0; i < band.time.size(); ++i) {
    text += ShortestDouble(band.time[i]) + "," + ShortestDouble(heights[i]) + "\n";
  }
  return text;
}

std::string PeakFileCsv(const UncertaintySummary& summary, const BandFile& file) {
  const PlaceSummary& place = summary.places[file.place];
  const uncertainty::Interval times = place.bandTime.intervals[file.probability];
  const uncertainty::Interval heights = place.hp.intervals[file.probability];
  return "end,time_s,height_m\nlow," + ShortestDouble(times.low) + "," +
         ShortestDouble(heights.low) + "\nmedian," + ShortestDouble(place.bandTime.median) + "," +
         ShortestDouble(place.hp.median) + "\nhigh," + ShortestDouble(times.high) + "," +
         ShortestDouble(heights.high) + "\n";
}

std::string PeakFileText(const UncertaintySummary& summary, const BandFile& file) {
  const PlaceSummary& place = summary.places[file.place];
  const uncertainty::Interval times = place.bandTime.intervals[file.probability];
  const uncertainty::Interval heights = place.hp.intervals[file.probability];
  TextDataLines lines;
  lines.Add(static_cast<float>(times.low), static_cast<float>(heights.low));
  lines.Add(static_cast<float>(place.bandTime.median), static_cast<float>(place.hp.median));
  lines.Add(static_cast<float>(times.high), static_cast<float>(heights.high));
  return lines.text();
}

}  // namespace vardel::run
