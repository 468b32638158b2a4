#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compare/command_line.h"
#include "compare/series.h"
#include "compare/statistics_table.h"
#include "plot/figure.h"

namespace vardel::compare {

/// What a hydrograph figure shows: the theoretical curves, the record (may
/// be null) and a band between two series (both null or neither).
struct FigureData {
  std::vector<const Series*> curves;
  const Series* recorded = nullptr;
  const Series* bandLow = nullptr;
  const Series* bandHigh = nullptr;
  const Series* peak = nullptr;  // three points: the low ends, the medians, the high ends
};

/// How it shows them, as the command line chose.
struct FigureChoices {
  std::string title;
  std::vector<Label> labels;
  TimeRange timeRange;
  bool logarithmic = false;
  bool residuals = false;
  bool stats = false;
  std::optional<ClockTime> clock;  // the time axis in clock times from this origin
};

/// The name a file goes by in the legend and the table: its --label, or
/// its name as given.
std::string LabelOf(const std::vector<Label>& labels, const std::string& file);

/// The name of the band between `low` and `high`: a --label of either file
/// (the LOW file's first), else "LOW to HIGH".
std::string BandLabel(const std::vector<Label>& labels, const std::string& low,
                      const std::string& high);

/// The times that `range` asks for: by default from just before the first
/// recorded point or the earliest front to a little past the last recorded
/// point (the whole of the curves without a record).
plot::Range TimesShown(const FigureData& data, const TimeRange& range);

/// The figure of flow height against time from inception: each curve a line
/// of its own style slot, the record as black points, the band in grey, the
/// heights from 0 (or in decades); with residuals a panel of record minus
/// model below; with stats each curve's fit in the note. `results` are the
/// curves' statistics, in their order.
plot::Figure HydrographFigure(const FigureData& data, const FigureChoices& choices,
                              const std::vector<CurveResult>& results);

/// The peak's interval as an error bar, both ways about the medians.
plot::Series PeakBar(const Series& peak, const std::string& label);

/// The band as one series on the times of both files where both hold.
plot::Series BandSeries(const Series& low, const Series& high, const std::string& label);

}  // namespace vardel::compare
