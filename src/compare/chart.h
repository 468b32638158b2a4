#pragma once

#include <string>
#include <vector>

#include "compare/series.h"

namespace vardel::compare {

/// The escape sequences that colour the chart; empty where it is plain.
struct ChartColours {
  std::vector<std::string> curves;  // one for each curve, repeating
  std::string reset;
  bool active() const { return !curves.empty(); }
};

struct ChartOptions {
  bool utf8 = false;  // the glyphs of the code page as UTF-8, else ASCII
  ChartColours colours;
  std::string title;
};

/// Width and height of the chart on the terminal.
inline constexpr int kChartColumns = 80;
inline constexpr int kPlotRows = 15;  // two height steps a row

/// Height against time in 80 columns: round ticks on both axes, each curve a
/// solid line of half blocks (with its own mark along it when there are
/// several), the recorded points as "o", the axis labels and a legend.
std::string RenderChart(const std::vector<const Series*>& curves, const Series* recorded,
                        const ChartOptions& options);

/// The marks that tell the curves apart, in the order of the curves.
char CurveMark(std::size_t index);

}  // namespace vardel::compare
