#include "compare/series_bounds.h"

#include <algorithm>

namespace vardel::compare {

SeriesBounds BoundsOf(const std::vector<const Series*>& curves, const Series* recorded) {
  std::vector<const Series*> all = curves;
  if (recorded != nullptr) all.push_back(recorded);
  SeriesBounds bounds{all.front()->time.front(), all.front()->time.back(), 0, 0};
  for (const Series* series : all) {
    bounds.minTime = std::min(bounds.minTime, series->time.front());
    bounds.maxTime = std::max(bounds.maxTime, series->time.back());
    for (double h : series->height) {
      bounds.minHeight = std::min(bounds.minHeight, h);
      bounds.maxHeight = std::max(bounds.maxHeight, h);
    }
  }
  return bounds;
}

}  // namespace vardel::compare
