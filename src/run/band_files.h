#pragma once

#include <string>
#include <vector>

#include "run/event.h"
#include "run/uncertainty_summary.h"
#include "uncertainty/hydrograph_band.h"

namespace vardel::run {

/// One file of a place's band.
struct BandFile {
  std::size_t place = 0;        // the [[hydrograph]]
  std::size_t band = 0;         // in the summary's bands: its kind's, then its place's
  std::size_t probability = 0;  // in BandProbabilities: 0 the median, then each level's ends;
                                // of a peak file, its level's index
  std::string name;             // from the output directory
  bool peak = false;            // the interval of the peak's time and height
};

/// The band files of the event's uncertainty study, place by place: the
/// median, then for each level its low and its high end
/// ("band-b-median.dat", "band-b-0.95-low.dat", "band-b-0.95-high.dat"),
/// kind by kind in the order asked; a predictive band's files say so
/// ("band-b-predictive-0.95-low.dat"). Then, place by place, the study's
/// interval of the peak's time (in the bands' clock) and height of each
/// level ("band-b-0.95-peak.dat").
std::vector<BandFile> BandFilesOf(const Event& event);

/// The points of a band's grid: the hydrograph's, and 2 at least.
std::size_t BandPoints(const HydrographEntry& entry);

/// What the band file holds, for the listing of a run.
std::string BandFileDescription(const Event& event, const BandFile& file);

/// The file's text in the hydrograph file's format: a line of time (s in the
/// band's clock) and height (m) per point of the band's grid,
/// from the latest time to the earliest, as a hydrograph file runs from its
/// lowest point to its peak.
std::string BandFileText(const uncertainty::HydrographBand& band, std::size_t probability);

/// The band file as a table for analysis: a header "time_s,height_m", then
/// the band's grid in increasing time, every digit of its doubles.
std::string BandFileCsv(const uncertainty::HydrographBand& band, std::size_t probability);

/// A peak file's text in the hydrograph file's format: three lines of time
/// (s in the bands' clock) and height (m), the interval's low ends, the
/// members' medians and the interval's high ends.
std::string PeakFileText(const UncertaintySummary& summary, const BandFile& file);

/// A peak file as a table for analysis: a header "end,time_s,height_m" and
/// the rows low, median and high.
std::string PeakFileCsv(const UncertaintySummary& summary, const BandFile& file);

}  // namespace vardel::run
