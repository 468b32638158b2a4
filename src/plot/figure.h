#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vardel::plot {

/// An axis's name and unit, as the caller words them; shown as
/// "Name (unit)", or the name alone without a unit.
struct AxisTitle {
  std::string name;
  std::string unit;
  std::string Text() const { return unit.empty() ? name : name + " (" + unit + ")"; }
};

/// How a series is drawn.
enum class Mark {
  kLine,      // a line through its points, in x order
  kPoints,    // each point alone (open circles, "o" on the terminal)
  kBand,      // the area between y and yHigh, filled behind the other series
  kErrorBar,  // an interval both ways about a point: x and y hold the low ends, the
              // point and the high ends; drawn as a cross with end caps
};

/// The style slot of a series that is drawn in black, without a colour of
/// its own (a record); slots 0, 1, ... take the palettes' colours in turn.
inline constexpr int kNeutralSlot = -1;

/// One series of a panel. Its x values are in increasing order.
struct Series {
  std::string label;  // the legend's text
  Mark mark = Mark::kLine;
  int slot = 0;  // colour, dash and terminal mark; kNeutralSlot for black (a band: grey)
  std::vector<double> x, y;
  std::vector<double> yHigh;  // a band's upper edge, beside y
  bool inLegend = true;       // false for a series that another one names already
  bool rightAxis = false;     // on its panel's right-hand axis: the SVG's only (the
                              // terminal chart leaves such a series out)
  bool thin = false;          // a line of half the width in the SVG (an interval's end)
};

/// A vertical line at one x across every panel, with its label (a station,
/// a place). Labels that would run into one another stack downwards.
struct Marker {
  double x = 0;
  std::string label;
};

/// A horizontal line at one y in one panel, with its label (a threshold).
struct Threshold {
  double y = 0;
  std::string label;
};

/// A closed interval of an axis.
struct Range {
  double low = 0;
  double high = 0;
};

/// One plot area; the panels of a figure lie one below the other and share
/// its x axis.
struct Panel {
  AxisTitle yTitle;
  AxisTitle rightTitle;  // of the right-hand axis, when a series is on it
  std::vector<Series> series;
  std::vector<Threshold> thresholds;
  bool includesZero = true;       // the y axis reaches 0 whatever the data (not on a log axis)
  bool logarithmic = false;       // the y axis in decades; values of 0 or below are not drawn
  std::optional<Range> y;         // the y values to show (left axis); else the data's
  double weight = 1;              // its height against the other panels'
  std::vector<std::string> note;  // lines of text in a box inside the plot area (the figure's)
};

/// A figure: panels one below the other on one x axis, a title, markers.
/// The terminal chart (RenderChart) and the SVG writer (FigureSvg) both
/// draw it, each choosing round axes for its own space that cover the x
/// range and the data inside it; what lies outside the axes is not drawn.
struct Figure {
  std::string title;  // none when empty
  AxisTitle xTitle;
  std::optional<Range> x;  // the x values to show; else the data's
  bool xExact = false;     // the x axis ends at x's ends, its round ticks inside them
  // x in seconds shown as times of day: the time of day (s after midnight)
  // of the value 0.
  std::optional<double> xClockAtZero;
  std::vector<Marker> markers;
  std::vector<Panel> panels;
};

}  // namespace vardel::plot
