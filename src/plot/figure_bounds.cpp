#include "plot/figure_bounds.h"

#include <algorithm>
#include <limits>

#include "plot/interpolation.h"

namespace vardel::plot {
namespace {

// The least and greatest of values seen; empty until the first.
class Extent {
 public:
  void Take(double value) {
    low_ = std::min(low_, value);
    high_ = std::max(high_, value);
  }
  bool empty() const { return low_ > high_; }
  Range range() const { return empty() ? Range{0, 0} : Range{low_, high_}; }

 private:
  double low_ = std::numeric_limits<double>::infinity();
  double high_ = -std::numeric_limits<double>::infinity();
};

}  // namespace

Range XBounds(const Figure& figure) {
  if (figure.x) return *figure.x;
  Extent extent;
  for (const Panel& panel : figure.panels) {
    for (const Series& series : panel.series) {
      for (double x : series.x) extent.Take(x);
    }
  }
  return extent.range();
}

Range YBounds(const Panel& panel, const Range& x, Side side) {
  const bool right = side == Side::kRight;
  if (panel.y && !right) return *panel.y;
  Extent extent;
  // A log axis (the left only) shows values above 0 only.
  const bool logarithmic = panel.logarithmic && !right;
  auto take = [&](double y) {
    if (!logarithmic || y > 0) extent.Take(y);
  };
  if (panel.includesZero && !logarithmic) extent.Take(0);
  for (const Series& series : panel.series) {
    if (series.rightAxis != right) continue;
    for (std::size_t i = 0; i < series.x.size(); ++i) {
      if (series.x[i] < x.low || series.x[i] > x.high) continue;
      take(series.y[i]);
      if (i < series.yHigh.size()) take(series.yHigh[i]);
    }
    // A line or band cut by the range's ends, at the ends.
    if (series.mark == Mark::kPoints || series.mark == Mark::kErrorBar) continue;
    for (double end : {x.low, x.high}) {
      if (std::optional<double> y = InterpolateAt(series.x, series.y, end)) take(*y);
      if (std::optional<double> y = InterpolateAt(series.x, series.yHigh, end)) take(*y);
    }
  }
  if (!right) {
    for (const Threshold& threshold : panel.thresholds) take(threshold.y);
  }
  return extent.range();
}

bool HasRightAxis(const Panel& panel) {
  return std::any_of(panel.series.begin(), panel.series.end(),
                     [](const Series& series) { return series.rightAxis; });
}

RoundAxis XAxisOf(const Figure& figure, const Range& bounds, int maxSteps) {
  if (figure.xClockAtZero) {
    return MakeClockAxis(bounds.low, bounds.high, maxSteps, *figure.xClockAtZero, figure.xExact);
  }
  if (figure.xExact) return MakeRoundAxisWithin(bounds.low, bounds.high, maxSteps);
  return MakeRoundAxis(bounds.low, bounds.high, maxSteps);
}

RoundAxis PanelAxis(const Panel& panel, const Range& bounds, int maxSteps, double headroom,
                    Side side) {
  if (panel.logarithmic && side == Side::kLeft)
    return MakeLogAxis(bounds.low, bounds.high, maxSteps);
  return MakeRoundAxis(bounds.low, bounds.high + (bounds.high - bounds.low) * headroom, maxSteps);
}

}  // namespace vardel::plot
