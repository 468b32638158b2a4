#pragma once

#include <cstddef>
#include <optional>

#include "compare/series.h"

namespace vardel::compare {

/// The theoretical height at time `t`, linearly interpolated between the
/// curve's points; nothing outside the curve's time range.
std::optional<double> HeightAt(const Series& curve, double t);

/// The highest point of a series (the earliest of equal ones) and the area
/// under it, by trapezoids over its points.
struct CurveSummary {
  double peakHeight = 0;  // m
  double peakTime = 0;    // s
  double area = 0;        // m s
};
CurveSummary SummariseCurve(const Series& curve);

/// How a theoretical curve fits a recorded series, over the recorded points
/// inside the curve's time range. o recorded, s theoretical heights; an
/// undefined statistic (a zero spread or mean) is empty.
struct FitStatistics {
  std::size_t compared = 0;               // n
  std::size_t leftOut = 0;                // recorded points outside the curve's time range
  std::optional<double> nse;              // 1 - sum (o - s)^2 / sum (o - mean o)^2
  double rmse = 0;                        // m
  std::optional<double> rsr;              // RMSE / sigma o
  std::optional<double> pbias;            // 100 sum (o - s) / sum o, positive when the model is low
  std::optional<double> kge;              // 1 - sqrt((r - 1)^2 + (alpha - 1)^2 + (beta - 1)^2)
  std::optional<double> r;                // correlation of o and s
  std::optional<double> alpha;            // sigma s / sigma o
  std::optional<double> beta;             // mean s / mean o
  std::optional<double> peakHeightError;  // %, positive when the model's peak is higher
  double peakTimeError = 0;               // s, positive when the model's peak is later
  double recordedArea = 0;                // m s, over the compared interval
  double theoreticalArea = 0;             // m s, over the same interval
  std::optional<double> areaError;        // %, positive when the model's area is larger
};

/// The statistics of `curve` against `recorded`; raises InputError when
/// fewer than 2 recorded points lie inside the curve's time range.
FitStatistics CompareWithRecord(const Series& curve, const Series& recorded);

}  // namespace vardel::compare
