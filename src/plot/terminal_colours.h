#pragma once

#include "plot/chart.h"

namespace vardel::plot {

/// The chart's colours for the terminal on `fd`, asked of its terminfo entry:
/// none when `fd` is no terminal, when NO_COLOR is set and not empty, or
/// when the terminal has fewer than 8 colours.
ChartColours TerminalColours(int fd);

}  // namespace vardel::plot
