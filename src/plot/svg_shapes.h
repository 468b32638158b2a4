#pragma once

#include <string>
#include <string_view>

#include "plot/figure_svg.h"
#include "plot/svg_layout.h"

namespace vardel::plot::svg {

/// A text at (x, y) of `size` points, anchored "start", "middle" or "end",
/// with `extra` attributes (" transform=...").
std::string Text(double x, double y, const std::string& anchor, double size, std::string_view text,
                 const std::string& extra = "");
std::string Line(double x1, double y1, double x2, double y2, const std::string& style);
std::string Rect(const Box& box, const std::string& style);

/// The colour of a style slot: colours that stay apart for readers with a
/// colour deficiency, in turn.
std::string SlotColour(int slot);

/// The document's start up to its content: the SVG element of the page's
/// size (viewBox in points), its title and a white page.
std::string DocumentStart(const Page& page, std::string_view title);

}  // namespace vardel::plot::svg
