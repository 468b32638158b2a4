#pragma once

#include "plot/chart.h"

namespace vardel::plot {

/// The chart's colours for the terminal on `fd`, asked of its terminfo entry:
/// none when `fd` is no terminal, when NO_COLOR is set and not empty, or
/// when the terminal has fewer than 8 colours.
ChartColours TerminalColours(int fd);

/// Whether the locale's character set is UTF-8, the chart's glyphs then
/// shown as such. Takes the locale's character set (LC_CTYPE) for the
/// process; numbers stay as C writes them.
bool LocaleIsUtf8();

}  // namespace vardel::plot
