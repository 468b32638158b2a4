#include "compare/fit_statistics.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plot/interpolation.h"
#include "textio/visible_text.h"
#include "uncertainty/band_scores.h"
#include "uncertainty/fit_criteria.h"

namespace vardel::compare {
namespace {

struct Point {
  double time = 0;
  double height = 0;
};

std::optional<double> Ratio(double numerator, double denominator) {
  if (denominator == 0) return std::nullopt;
  return numerator / denominator;
}

double Trapezoids(const std::vector<Point>& points) {
  double area = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    area += (points[i].time - points[i - 1].time) * (points[i].height + points[i - 1].height) / 2;
  }
  return area;
}

// The highest of the points, the earliest of equal ones.
Point Peak(const std::vector<Point>& points) {
  Point peak = points.front();
  for (const Point& point : points) {
    if (point.height > peak.height) peak = point;
  }
  return peak;
}

// The curve between `from` and `to`: its ends interpolated, its own points
// in between.
std::vector<Point> CurveBetween(const Series& curve, double from, double to) {
  std::vector<Point> points{{from, *HeightAt(curve, from)}};
  for (std::size_t i = 0; i < curve.size(); ++i) {
    if (curve.time[i] > from && curve.time[i] < to)
      points.push_back({curve.time[i], curve.height[i]});
  }
  if (to > from) points.push_back({to, *HeightAt(curve, to)});
  return points;
}

std::string Seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", value);
  return text;
}

}  // namespace

std::optional<double> HeightAt(const Series& curve, double t) {
  return plot::InterpolateAt(curve.time, curve.height, t);
}

CurveSummary SummariseCurve(const Series& curve) {
  std::vector<Point> points;
  for (std::size_t i = 0; i < curve.size(); ++i) points.push_back({curve.time[i], curve.height[i]});
  const Point peak = Peak(points);
  return {peak.height, peak.time, Trapezoids(points)};
}

FitStatistics CompareWithRecord(const Series& curve, const Series& recorded) {
  FitStatistics fit;
  std::vector<Point> observed;
  std::vector<double> o, s;
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    std::optional<double> model = HeightAt(curve, recorded.time[i]);
    if (!model) continue;
    observed.push_back({recorded.time[i], recorded.height[i]});
    o.push_back(recorded.height[i]);
    s.push_back(*model);
  }
  const std::size_t n = o.size();
  fit.compared = n;
  fit.beforeFront =
      static_cast<std::size_t>(std::count_if(recorded.time.begin(), recorded.time.end(),
                                             [&](double t) { return t < curve.time.front(); }));
  fit.afterEnd = recorded.size() - n - fit.beforeFront;
  if (n < 2) {
    throw InputError(VisibleText(recorded.name) + ": " + std::to_string(n) + " of its " +
                     std::to_string(recorded.size()) + " points lie inside the time range of " +
                     VisibleText(curve.name) + " (" + Seconds(curve.time.front()) + " to " +
                     Seconds(curve.time.back()) + "); at least 2 are needed");
  }
  static_cast<uncertainty::FitCriteria&>(fit) = uncertainty::FitOf(o, s);
  // Peaks and fronts: each series whole, so that a recorded peak before the
  // model's front still counts against it.
  const CurveSummary peakS = SummariseCurve(curve), peakO = SummariseCurve(recorded);
  fit.peakHeightError = Ratio(100 * (peakS.peakHeight - peakO.peakHeight), peakO.peakHeight);
  fit.peakTimeError = peakS.peakTime - peakO.peakTime;
  fit.frontTimeError = curve.time.front() - recorded.time.front();
  fit.comparedSpan = {observed.front().time, observed.back().time};
  fit.recordedArea = Trapezoids(observed);
  fit.theoreticalArea = Trapezoids(CurveBetween(curve, fit.comparedSpan.from, fit.comparedSpan.to));
  fit.areaError = Ratio(100 * (fit.theoreticalArea - fit.recordedArea), fit.recordedArea);
  fit.recordSpan = {recorded.time.front(), recorded.time.back()};
  fit.wholeRecordArea = peakO.area;
  const double from = std::max(fit.recordSpan.from, curve.time.front());
  const double to = std::min(fit.recordSpan.to, curve.time.back());
  if (to > from) fit.curveAreaOverRecord = Trapezoids(CurveBetween(curve, from, to));
  fit.wholeAreaError =
      Ratio(100 * (fit.curveAreaOverRecord - fit.wholeRecordArea), fit.wholeRecordArea);
  return fit;
}

BandFit BandAgainstRecord(const Series& low, const Series& high, const Series& recorded) {
  // The points where both edges have a value, scored as the uncertainty
  // studies score their bands; the others count as outside.
  std::vector<double> lows, highs, heights;
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    const std::optional<double> a = HeightAt(low, recorded.time[i]);
    const std::optional<double> b = HeightAt(high, recorded.time[i]);
    if (!a || !b) continue;
    lows.push_back(std::min(*a, *b));
    highs.push_back(std::max(*a, *b));
    heights.push_back(recorded.height[i]);
  }
  BandFit fit;
  if (recorded.size() == 0) return fit;
  fit.pFactor = 0;
  if (heights.empty()) return fit;
  const uncertainty::BandScores scores = uncertainty::ScoreBand(lows, highs, heights);
  fit.pFactor =
      scores.pFactor * static_cast<double>(scores.points) / static_cast<double>(recorded.size());
  fit.rFactor = scores.rFactor;
  return fit;
}

}  // namespace vardel::compare
