#include "uncertainty/bounded_minimum.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vardel::uncertainty {
namespace {

double Finite(double value) {
  return std::isfinite(value) ? value : std::numeric_limits<double>::infinity();
}

}  // namespace

Minimum BoundedMinimum(const std::function<double(double)>& f, double from, double to, int scan,
                       double tolerance) {
  scan = std::max(scan, 3);
  const double step = (to - from) / (scan - 1);
  int best = 0;
  double bestValue = std::numeric_limits<double>::infinity();
  for (int i = 0; i < scan; ++i) {
    const double value = Finite(f(i == scan - 1 ? to : from + i * step));
    if (value < bestValue) {
      best = i;
      bestValue = value;
    }
  }
  Minimum found{best == scan - 1 ? to : from + best * step, bestValue};
  if (!std::isfinite(bestValue)) return found;
  // The golden section of the bracket around the best point of the scan.
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  double a = from + std::max(best - 1, 0) * step;
  double b = best + 1 >= scan - 1 ? to : from + (best + 1) * step;
  double c = b - ratio * (b - a);
  double d = a + ratio * (b - a);
  double fc = Finite(f(c));
  double fd = Finite(f(d));
  while (b - a > tolerance) {
    if (fc <= fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - ratio * (b - a);
      fc = Finite(f(c));
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + ratio * (b - a);
      fd = Finite(f(d));
    }
  }
  const Minimum inside = fc <= fd ? Minimum{c, fc} : Minimum{d, fd};
  return inside.value < found.value ? inside : found;
}

}  // namespace vardel::uncertainty
