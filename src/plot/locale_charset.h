#pragma once

#include "plot/display_text.h"

namespace vardel::plot {

/// How a terminal shows the chart in the user's locale (LC_CTYPE from the
/// environment; numbers stay as C writes them): UTF-8 where the locale's
/// character set is UTF-8, else ASCII.
Charset LocaleCharset();

}  // namespace vardel::plot
