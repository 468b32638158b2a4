#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plot/chart.h"
#include "plot/figure.h"
#include "plot/figure_svg.h"

namespace vardel::plot {

/// One bar: from 0 to its value, with an interval (a whisker) when it has one.
struct Bar {
  double value = 0;
  std::optional<Range> interval;
};

/// A row of the chart: one bar of each series, beside its label.
struct BarGroup {
  std::string label;
  std::vector<Bar> bars;  // in the order of the chart's series
};

/// One block of rows under its title, with its own value axis.
struct BarPanel {
  std::string title;
  std::vector<BarGroup> groups;
};

/// A chart of horizontal bars in panels one below the other (the indices of
/// each output, by input): each group's bars side by side in the series'
/// colours, the values on a round axis that always holds `values` (0 to 1
/// for shares), every bar and every interval, each drawn to its value.
struct BarChart {
  std::string title;
  AxisTitle valueTitle;
  std::vector<std::string> series;  // the legend's names, slot by slot
  std::vector<BarPanel> panels;
  Range values{0, 1};
};

/// The values the value axis must hold: the chart's `values`, every bar and
/// every interval's ends.
Range BarValueRange(const BarChart& chart);

/// The chart in 80 columns: each panel's title (when it has one), then a line per bar (the
/// group's label on its first) of full blocks, or shades for the second
/// series, to its value with half blocks at the ends, the value after it;
/// the value axis under each panel; the legend. An interval is not drawn.
std::string RenderBarChart(const BarChart& chart, Charset charset);

/// The chart as an SVG 1.1 document `widthMm` wide, as high as its panels
/// need, to an A4 page's printable height (277 mm): the panels of a taller
/// chart go into columns side by side in 190 mm, each with its axis' title: each bar a rectangle in
/// its series' colour with the interval as a whisker, a round value axis with grid lines under each
/// panel, the labels at the left, the title and the legend above. The same chart gives the same
/// bytes; every text is escaped.
std::string BarChartSvg(const BarChart& chart, double widthMm = 120);

}  // namespace vardel::plot
