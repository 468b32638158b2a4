#pragma once

#include <cstddef>
#include <optional>

#include "compare/series.h"
#include "uncertainty/fit_criteria.h"

namespace vardel::compare {

/// The theoretical height at time `t`, linearly interpolated between the
/// curve's points; nothing outside the curve's time range.
std::optional<double> HeightAt(const Series& curve, double t);

/// The highest point of a series (the earliest of equal ones) and the area
/// under it, by trapezoids over its points; a series has at least a point.
struct CurveSummary {
  double peakHeight = 0;  // m
  double peakTime = 0;    // s
  double area = 0;        // m s
};
CurveSummary SummariseCurve(const Series& curve);

/// A stretch of time, from its first to its last second.
struct Interval {
  double from = 0;  // s
  double to = 0;    // s
};

/// How a theoretical curve fits a recorded series. The criteria of the fit
/// (RMSE in m) are taken over the recorded points inside the curve's time
/// range (o recorded, s theoretical heights, the curve interpolated at the
/// recorded times); the peaks and fronts compare each series whole. An
/// undefined statistic (a zero spread or mean) is empty.
struct FitStatistics : uncertainty::FitCriteria {
  std::size_t compared = 0;               // n
  std::size_t beforeFront = 0;            // recorded points before the curve's first time
  std::size_t afterEnd = 0;               // recorded points after its last time
  std::optional<double> peakHeightError;  // %, the curve's highest point against the record's
  double peakTimeError = 0;               // s, the curve's peak time minus the record's
  double frontTimeError = 0;              // s, the curve's first time minus the record's
  Interval comparedSpan;                  // the first to the last compared point
  double recordedArea = 0;                // m s, over `comparedSpan`
  double theoreticalArea = 0;             // m s, over `comparedSpan`
  std::optional<double> areaError;        // %, positive when the model's area is larger
  Interval recordSpan;                    // the record's first to its last point
  double wholeRecordArea = 0;             // m s, over `recordSpan`
  double curveAreaOverRecord = 0;  // m s, over `recordSpan`: none before the front, to its end
  std::optional<double> wholeAreaError;  // %, positive when the model's area is larger
};

/// How a band between two series holds a record, as the 95PPU practice
/// scores it.
struct BandFit {
  std::optional<double> pFactor;  // the share of recorded points between the edges
  std::optional<double> rFactor;  // the band's mean width over sigma o, at the points it covers
};

/// The band between `low` and `high` (either may be the upper edge at any
/// time) against `recorded`: a point at a time where either edge has no
/// value counts as outside; the R-factor is taken over the points where both
/// have one (none when their heights are all equal).
BandFit BandAgainstRecord(const Series& low, const Series& high, const Series& recorded);

/// The statistics of `curve` against `recorded`; raises InputError when
/// fewer than 2 recorded points lie inside the curve's time range.
FitStatistics CompareWithRecord(const Series& curve, const Series& recorded);

}  // namespace vardel::compare
