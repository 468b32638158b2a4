#pragma once

#include <functional>
#include <string>

#include "plot/display_text.h"
#include "plot/round_ticks.h"

namespace vardel::plot::chart {

/// The axis of the most steps (from 10 down to 2) that `make` gives whose
/// tick labels stand apart under their ticks over `columns` columns that
/// start at column `left` of the chart.
RoundAxis SpacedAxis(const std::function<RoundAxis(int steps)>& make, int columns, int left);

/// The axis's line under a plot area that starts at column `left`: a corner
/// in the column before it, then a tick down at each tick's column.
std::string AxisLine(const RoundAxis& axis, int columns, int left, Charset charset);

/// The tick labels, each centred under its tick inside the chart's width; a
/// label that would touch the one before it is left out.
std::string TickLabelLine(const RoundAxis& axis, int columns, int left);

}  // namespace vardel::plot::chart
