#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plot/figure.h"
#include "plot/figure_svg.h"
#include "plot/round_ticks.h"

namespace vardel::plot::svg {

// Lengths are in points (1/72 inch) at the printed size.
inline constexpr double kPointsPerMm = 72 / 25.4;
// Font sizes at print size: nothing below 7 pt.
inline constexpr double kTitleSize = 9;
inline constexpr double kAxisTitleSize = 8;
inline constexpr double kTickSize = 7.5;
inline constexpr double kLegendSize = 7.5;
inline constexpr double kNoteSize = 7;
inline constexpr double kGuideLabelSize = 7;
inline constexpr double kPad = 3;  // between a text and what it labels
inline constexpr double kTickLength = 3;
inline constexpr double kPanelGap = 6;     // between two panels
inline constexpr double kBoxInset = 4;     // between the plot area's frame and a box in its corner
inline constexpr double kLineWidth = 1.2;  // of the data's lines
inline constexpr double kCircleRadius = 2;
inline constexpr double kSampleLength = 16;     // of a line in the legend
inline constexpr double kMinTickSpacing = 1.5;  // ems of the tick labels between two x labels
inline constexpr double kYTickSpacing = 2.6;    // tick label heights between two y ticks
inline constexpr int kMaxXSteps = 10;
inline constexpr int kMaxYSteps = 8;
inline constexpr double kHeadroom = 0.03;  // of the y range, above the highest value

/// A rectangle on the page.
struct Box {
  double x = 0, y = 0, width = 0, height = 0;
  bool Holds(double px, double py) const {
    return px >= x && px <= x + width && py >= y && py <= y + height;
  }
};

/// Where one panel lies on the page, with its y axis (and its right-hand
/// one, when a series is on it).
struct PanelFrame {
  RoundAxis y;
  double top = 0;
  double bottom = 0;
  std::optional<RoundAxis> right;
};

/// The frame that `series` of the panel is drawn in: the panel's, with the
/// right-hand axis as its y axis for a series on that axis.
PanelFrame FrameOf(const PanelFrame& panel, const Series& series);

/// A text at its place on the page: its start and baseline.
struct PlacedLabel {
  double x = 0, y = 0;
  std::string text;
};

/// The page's parts: the x axis, the plot areas, the markers' labels, the
/// boxes of the legend and of the first panel's note.
struct Layout {
  double width = 0, height = 0;  // of the page
  double left = 0, right = 0;    // of the plot areas
  double rightTitleX = 0;        // the right-hand axes' titles, when there are any
  RoundAxis x;
  std::vector<PanelFrame> panels;
  std::vector<PlacedLabel> markerLabels;  // along the top of the first plot area
  double labelsBottom = 0;                // below the lowest of them (its top: none)
  std::optional<Box> legend, note;

  double PixelX(double value) const { return left + x.Fraction(value) * (right - left); }
  static double PixelY(const PanelFrame& panel, double value) {
    return panel.bottom - panel.y.Fraction(value) * (panel.bottom - panel.top);
  }
  Box PlotArea(std::size_t panel) const {
    return {left, panels[panel].top, right - left, panels[panel].bottom - panels[panel].top};
  }
};

/// The series that the legend names, in the figure's order.
std::vector<const Series*> LegendEntries(const Figure& figure);

/// The widest a legend's label may be on a page of this width: longer ones
/// are shortened.
double LegendLabelWidth(double pageWidth);

/// Whether the page holds the figure's layout: plot areas of a size that
/// shows the data, the boxes and the program's own axis titles whole on the
/// page; and in which direction it does not.
struct PageFit {
  bool wideEnough = true;
  bool tallEnough = true;
  bool Holds() const { return wideEnough && tallEnough; }
};
PageFit FitOf(const Figure& figure, const Layout& layout);

/// The height of a line of a box's text in a font of `size` points.
inline double RowHeight(double size) { return size * 1.35; }

/// The layout of the figure on the page: round axes that fit the plot areas
/// with every tick label on the page; the markers' labels along the top of
/// the first plot area, each right of its line (left of it at the right
/// edge) on the first row where it runs into no label before it; and the
/// legend and the note each in a corner of the first plot area that leaves
/// its data and those labels free, or, where none does, in a column at the
/// right of the page when that takes little of its width, else in a band
/// above the plot areas.
Layout Arrange(const Figure& figure, const Page& page);

}  // namespace vardel::plot::svg
