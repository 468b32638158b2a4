#include "records/log_log_fit.h"

#include "model/model_step.h"
#include "model/power.h"

namespace vardel {
namespace {

// The seven running sums of one pass, each a stored single. The means are
// built term by term (each logarithm divided by the count before it is
// added), which rounds differently from a sum divided once.
struct LogSums {
  Single Sxy, Sx, Sy, Mx, My, Sxx, Syy;
};

LogSums SumLogarithms(const RecordedSeries& series) {
  const ModelStep thisStep;
  LogSums s;
  const Ext count = series.count;
  for (int k = 1; k <= series.count; ++k) {
    Single x, y;  // ln(time), ln(height), stored as singles
    x = NaturalLog(series.time[k]);
    y = NaturalLog(series.height[k]);
    s.Sxy = s.Sxy + x * y;
    s.Sx = s.Sx + x;
    s.Sy = s.Sy + y;
    s.Mx = s.Mx + x / count;
    s.My = s.My + y / count;
    s.Sxx = s.Sxx + Power(x, 2);
    s.Syy = s.Syy + Power(y, 2);
  }
  return s;
}

}  // namespace

// Least squares from the centred sums; |r| takes the root with Power, so a
// rounding residue below 0 in Cxx Cyy raises 5 rather than passing a NaN.
Single FitLogLog(const RecordedSeries& series, LogLogFit& fit) {
  const ModelStep thisStep;
  const LogSums s = SumLogarithms(series);
  Single Cxy, Cxx, Cyy;
  Cxy = s.Sxy - s.Sx * s.My;
  Cxx = s.Sxx - s.Sx * s.Mx;
  Cyy = s.Syy - s.Sy * s.My;
  fit.slope = Cxy / Cxx;
  fit.intercept = s.My - fit.slope * s.Mx;
  fit.r = Abs(Cxy / Power(Cxx * Cyy, 0.5));
  Single Knew;
  Knew = -1 / fit.slope;
  return Knew;
}

}  // namespace vardel
