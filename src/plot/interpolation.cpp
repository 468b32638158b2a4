#include "plot/interpolation.h"

#include <algorithm>

namespace vardel::plot {

std::optional<double> InterpolateAt(const std::vector<double>& x, const std::vector<double>& y,
                                    double at) {
  if (x.empty() || y.size() != x.size() || at < x.front() || at > x.back()) return std::nullopt;
  auto after = std::upper_bound(x.begin(), x.end(), at);
  if (after == x.end()) return y.back();
  const auto i = static_cast<std::size_t>(after - x.begin());
  const double x0 = x[i - 1], x1 = x[i];
  const double y0 = y[i - 1], y1 = y[i];
  return y0 + (y1 - y0) * ((at - x0) / (x1 - x0));
}

}  // namespace vardel::plot
