#include "plot/figure_bounds.h"

#include <algorithm>
#include <limits>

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

Range YBounds(const Panel& panel, const Range& x) {
  if (panel.y) return *panel.y;
  Extent extent;
  if (panel.includesZero) extent.Take(0);
  for (const Series& series : panel.series) {
    for (std::size_t i = 0; i < series.x.size(); ++i) {
      if (series.x[i] < x.low || series.x[i] > x.high) continue;
      extent.Take(series.y[i]);
      if (i < series.yHigh.size()) extent.Take(series.yHigh[i]);
    }
  }
  for (const Threshold& threshold : panel.thresholds) extent.Take(threshold.y);
  return extent.range();
}

}  // namespace vardel::plot
