#include "run/band_files.h"

#include <algorithm>

#include "engine/event_hydrograph.h"
#include "run/level_text.h"
#include "run/place_labels.h"
#include "textio/data_line.h"

namespace vardel::run {

std::vector<BandFile> BandFilesOf(const Event& event) {
  std::vector<BandFile> files;
  if (!event.uncertainty || event.uncertainty->bandFiles.empty()) return files;
  const std::string& first = event.uncertainty->bandFiles;
  const std::vector<std::string> labels = PlaceLabels(event.hydrographs);
  for (std::size_t p = 0; p < labels.size(); ++p) {
    const std::string start = first + "-" + labels[p] + "-";
    files.push_back({p, 0, start + "median.dat"});
    const std::vector<double>& levels = event.uncertainty->levels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      files.push_back({p, 1 + 2 * i, start + LevelText(levels[i]) + "-low.dat"});
      files.push_back({p, 2 + 2 * i, start + LevelText(levels[i]) + "-high.dat"});
    }
  }
  return files;
}

std::string BandFileDescription(const Event& event, const BandFile& file) {
  const HydrographEntry& entry = event.hydrographs[file.place];
  std::string what = "the members' median";
  if (file.probability > 0) {
    const double level = event.uncertainty->levels[(file.probability - 1) / 2];
    what = std::string(file.probability % 2 == 1 ? "the low" : "the high") + " end of the " +
           PercentText(level) + " band";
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

}  // namespace vardel::run
