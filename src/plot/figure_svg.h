#pragma once

#include <optional>
#include <string>

#include "plot/figure.h"

namespace vardel::plot {

/// The printed size of a figure. The default is a single journal column.
struct Page {
  double widthMm = 90;
  double heightMm = 60;
};

/// The figure as an SVG 1.1 document of the page's size, its fonts in points
/// at that size (none below 7 pt): the panels one below the other with round
/// axes and grid lines, every tick label inside the page; the bands filled
/// behind the lines and points, each line in its slot's colour and dash
/// pattern (apart in grey print too), the data clipped to the plot areas;
/// markers and thresholds dashed; axis titles; the legend and the first
/// panel's note each in a corner of the first plot area that leaves the
/// data free, or beside the plot areas when none does; and the title. The
/// same figure gives the same bytes, whatever the locale; every text is
/// escaped.
std::string FigureSvg(const Figure& figure, const Page& page = {});

/// None when the page holds the figure: plot areas that show the data, the
/// legend, the note and the axis titles whole on the page (longer titles and
/// labels are shortened to fit); else the smallest page, from this one
/// grown a millimetre at a time in the direction it lacks, that does.
std::optional<Page> SmallestPage(const Figure& figure, const Page& page);

}  // namespace vardel::plot
