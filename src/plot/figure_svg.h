#pragma once

#include <string>

#include "plot/figure.h"

namespace vardel::plot {

/// The figure as an SVG 1.1 document: the panels one below the other with
/// round axes, grid lines, the bands filled behind the lines and points, the
/// markers and thresholds dashed, axis titles, a legend and the title. The
/// same figure gives the same bytes, whatever the locale; every text is
/// escaped.
std::string FigureSvg(const Figure& figure);

}  // namespace vardel::plot
