#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compare/fit_statistics.h"
#include "compare/series.h"
#include "plot/display_text.h"

namespace vardel::compare {

/// One theoretical curve and, when a record was given, its fit to it.
struct CurveResult {
  const Series* curve = nullptr;
  std::string label;  // as the table shows the curve: its --label, or its file's name
  CurveSummary summary;
  std::optional<FitStatistics> fit;
};

/// A band between two series and how it holds the record.
struct BandResult {
  std::string label;  // "LOW to HIGH", or the band's --label
  std::string lowFile, highFile;
  std::optional<double> pFactor;  // the share of recorded points inside the band
  std::optional<double> rFactor;  // its mean width at the recorded times / sigma o
};

/// The statistics as a table within 80 columns: a line per curve, the
/// columns as wide as their headers and values with two blanks between
/// them, in blocks of related columns that wrap to a further block where the
/// line would pass 80 columns; then the band's line. With a record: the
/// fit, the peaks and the front, the areas over the compared points and over
/// the record's span; without one each curve's peak and area.
std::string StatisticsTable(const std::vector<CurveResult>& results,
                            const std::optional<BandResult>& band, plot::Charset charset);

/// The same as tab-separated values: one header line, one line per curve,
/// the file's name first; "n/a" for an undefined statistic; with a band its
/// P-factor and R-factor on every line.
std::string StatisticsTsv(const std::vector<CurveResult>& results,
                          const std::optional<BandResult>& band);

}  // namespace vardel::compare
