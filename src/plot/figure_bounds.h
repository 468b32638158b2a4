#pragma once

#include "plot/figure.h"
#include "plot/round_ticks.h"

namespace vardel::plot {

/// The x values a drawing of the figure must show: the figure's own range,
/// or from the least to the greatest x of its series. Raises nothing; a
/// figure without points gives 0 to 0.
Range XBounds(const Figure& figure);

/// The y values a drawing of the panel must show over `x`: the panel's own
/// range, or from the least to the greatest y of its series inside `x` (both
/// edges of a band, a line's values at the ends of `x`) and thresholds,
/// reaching 0 when the panel asks for it; on a log axis values above 0 only
/// (0 to 0 when there is none).
Range YBounds(const Panel& panel, const Range& x);

/// The x axis over `bounds` (from XBounds) in at most `maxSteps` steps:
/// round ends, or the bounds' own ends when the figure asks for them.
RoundAxis XAxisOf(const Figure& figure, const Range& bounds, int maxSteps);

/// The round y axis of a panel over `bounds` (from YBounds), in at most
/// `maxSteps` steps, with `headroom` (a share of the range) above the
/// highest value; a decade axis for a logarithmic panel.
RoundAxis PanelAxis(const Panel& panel, const Range& bounds, int maxSteps, double headroom);

}  // namespace vardel::plot
