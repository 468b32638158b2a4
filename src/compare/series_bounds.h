#pragma once

#include <vector>

#include "compare/series.h"

namespace vardel::compare {

/// The times and heights that a chart or a figure of the series must show;
/// heights always from 0 or below.
struct SeriesBounds {
  double minTime = 0, maxTime = 0;
  double minHeight = 0, maxHeight = 0;
};

/// The bounds of the curves and of `recorded` (may be null); the curves are
/// not empty and none of them is.
SeriesBounds BoundsOf(const std::vector<const Series*>& curves, const Series* recorded);

}  // namespace vardel::compare
