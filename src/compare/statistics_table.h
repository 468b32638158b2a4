#pragma once

#include <string>
#include <vector>

#include "compare/fit_statistics.h"
#include "compare/series.h"
#include "plot/display_text.h"

namespace vardel::compare {

/// One theoretical curve and, when a record was given, its fit to it.
struct CurveResult {
  const Series* curve = nullptr;
  CurveSummary summary;
  std::optional<FitStatistics> fit;
};

/// The statistics as a table of at most 80 columns: with a record two blocks
/// (the fit, then the peak and the area), one line per curve in each;
/// without one the peak and the area of each curve.
std::string StatisticsTable(const std::vector<CurveResult>& results, plot::Charset charset);

/// The same as tab-separated values: one header line, one line per curve;
/// "n/a" for an undefined statistic.
std::string StatisticsTsv(const std::vector<CurveResult>& results);

}  // namespace vardel::compare
