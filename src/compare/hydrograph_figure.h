#pragma once

#include <string>
#include <vector>

#include "compare/series.h"
#include "plot/figure.h"

namespace vardel::compare {

/// The figure of theoretical curves (lines, one style slot each) and a
/// recorded series (points in black; may be null): flow height against
/// time from inception, heights from 0.
plot::Figure HydrographFigure(const std::vector<const Series*>& curves, const Series* recorded,
                              const std::string& title);

}  // namespace vardel::compare
