#pragma once

#include "plot/figure.h"

namespace vardel::plot {

/// The x values a drawing of the figure must show: the figure's own range,
/// or from the least to the greatest x of its series. Raises nothing; a
/// figure without points gives 0 to 0.
Range XBounds(const Figure& figure);

/// The y values a drawing of the panel must show over `x`: the panel's own
/// range, or from the least to the greatest y of its series (both edges of
/// a band) and thresholds, reaching 0 when the panel asks for it.
Range YBounds(const Panel& panel, const Range& x);

}  // namespace vardel::plot
