#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "plot/display_text.h"
#include "plot/figure.h"

namespace vardel::plot {

/// The escape sequences that colour the chart; empty where it is plain.
struct ChartColours {
  std::vector<std::string> slots;  // one for each style slot, repeating
  std::string reset;
  bool active() const { return !slots.empty(); }
};

struct ChartOptions {
  Charset charset = Charset::kAscii;  // the glyphs of the code page as UTF-8, or ASCII
  ChartColours colours;
};

/// Width of the chart on the terminal, and the rows of a figure's first
/// panel (two y steps a row); a further panel has rows in proportion to its
/// weight.
inline constexpr int kChartColumns = 80;
inline constexpr int kPlotRows = 15;

/// The figure in 80 columns: its title beside the first panel's y title,
/// round ticks on every axis, each line a solid line of half blocks (with
/// its slot's mark along it when there are several), points as "o", bands
/// as a light shade behind them, markers and thresholds dotted, the x axis
/// under the last panel and a legend.
std::string RenderChart(const Figure& figure, const ChartOptions& options);

/// The marks that tell the lines apart, in the order of the slots.
char CurveMark(std::size_t slot);

}  // namespace vardel::plot
