#pragma once

#include <functional>

namespace vardel::uncertainty {

/// Where a function of one variable is least on [from, to] (from < to): the
/// best of `scan` evenly spaced points (ends included, at least 3), then a
/// golden-section search between that point's neighbours until the bracket
/// is narrower than `tolerance`. The scan keeps a search from settling in a
/// minimum that is not the lowest; a value that is not finite (a point where
/// the function is undefined) counts as the highest.
struct Minimum {
  double at = 0;
  double value = 0;
};
Minimum BoundedMinimum(const std::function<double(double)>& f, double from, double to,
                       int scan = 41, double tolerance = 1e-6);

}  // namespace vardel::uncertainty
