#pragma once

#include "plot/figure.h"
#include "plot/round_ticks.h"

namespace vardel::plot {

/// The x values a drawing of the figure must show: the figure's own range,
/// or from the least to the greatest x of its series. Raises nothing; a
/// figure without points gives 0 to 0.
Range XBounds(const Figure& figure);

/// Which of a panel's y axes.
enum class Side { kLeft, kRight };

/// The y values a drawing of the panel must show over `x` on its `side`:
/// the panel's own range (left), or from the least to the greatest y of the
/// series of that side inside `x` (both edges of a band, a line's values at
/// the ends of `x`) and thresholds (left), reaching 0 when the panel asks
/// for it; on a log axis values above 0 only (0 to 0 when there is none).
Range YBounds(const Panel& panel, const Range& x, Side side = Side::kLeft);

/// Whether any series of the panel is on its right-hand axis.
bool HasRightAxis(const Panel& panel);

/// The x axis over `bounds` (from XBounds) in at most `maxSteps` steps:
/// round ends, or the bounds' own ends when the figure asks for them.
RoundAxis XAxisOf(const Figure& figure, const Range& bounds, int maxSteps);

/// The round y axis of a panel over `bounds` (from YBounds), in at most
/// `maxSteps` steps, with `headroom` (a share of the range) above the
/// highest value; a decade axis for a logarithmic panel (its left axis).
RoundAxis PanelAxis(const Panel& panel, const Range& bounds, int maxSteps, double headroom,
                    Side side = Side::kLeft);

}  // namespace vardel::plot
