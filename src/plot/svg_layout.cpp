#include "plot/svg_layout.h"

#include <algorithm>
#include <cmath>

#include "plot/figure_bounds.h"
#include "plot/svg_text.h"

namespace vardel::plot::svg {
namespace {

double WidestLabel(const RoundAxis& axis, double size) {
  double widest = 0;
  for (double tick : axis.ticks) widest = std::max(widest, TextWidth(axis.Label(tick), size));
  return widest;
}

// The most x ticks whose labels stand apart over `width` points.
RoundAxis XAxis(const Figure& figure, const Range& bounds, double width) {
  for (int steps = kMaxXSteps;; --steps) {
    RoundAxis axis = XAxisOf(figure, bounds, steps);
    const double spacing = width / static_cast<double>(axis.ticks.size() - 1);
    if (steps <= 2 || spacing >= WidestLabel(axis, kTickSize) + kMinTickSpacing * kTickSize)
      return axis;
  }
}

double Weight(const Panel& panel) { return std::max(panel.weight, 0.0); }

// Room kept free beside the plot areas for the boxes that no corner takes.
struct Reserve {
  double right = 0;  // a column at the right of the page
  double top = 0;    // a band above the plot areas
};

// The plot areas, leaving the reserve free.
Layout MakeLayout(const Figure& figure, const Page& page, const Reserve& reserve) {
  Layout layout;
  layout.width = page.widthMm * kPointsPerMm;
  layout.height = page.heightMm * kPointsPerMm;
  const double top = (figure.title.empty() ? kTickSize : kTitleSize * 2) + reserve.top;
  const double bottom =
      layout.height - (kTickLength + kPad + kTickSize * 1.2 + kPad + kAxisTitleSize * 1.2 + kPad);
  double weights = 0;
  for (const Panel& panel : figure.panels) weights += Weight(panel);
  const double room = bottom - top - kPanelGap * static_cast<double>(figure.panels.size() - 1);
  const Range x = XBounds(figure);
  double widestY = 0;
  double widestRight = 0;
  double at = top;
  for (const Panel& panel : figure.panels) {
    PanelFrame frame;
    frame.top = at;
    const double share = weights > 0 ? Weight(panel) / weights : 1;
    frame.bottom = at + std::max(room * share, kTickSize * 2);
    at = frame.bottom + kPanelGap;
    const int steps = std::clamp(
        static_cast<int>((frame.bottom - frame.top) / (kTickSize * kYTickSpacing)), 2, kMaxYSteps);
    frame.y = PanelAxis(panel, YBounds(panel, x), steps, panel.logarithmic ? 0 : kHeadroom);
    widestY = std::max(widestY, WidestLabel(frame.y, kTickSize));
    if (HasRightAxis(panel)) {
      frame.right =
          PanelAxis(panel, YBounds(panel, x, Side::kRight), steps, kHeadroom, Side::kRight);
      widestRight = std::max(widestRight, WidestLabel(*frame.right, kTickSize));
    }
    layout.panels.push_back(frame);
  }
  layout.left = kPad + kAxisTitleSize * 1.2 + kPad + widestY + kPad + kTickLength;
  // The right-hand axes mirror the left: ticks, labels, a title.
  const double rightAxes =
      widestRight > 0 ? kTickLength + kPad + widestRight + kPad + kAxisTitleSize * 1.2 + kPad : 0;
  const double outside = reserve.right + rightAxes;
  // The end labels of the x axis are centred on the plot's edges: room for
  // their halves inside the page.
  double margin = kPad * 2;
  for (int pass = 0; pass < 3; ++pass) {
    layout.right = layout.width - outside - margin;
    layout.x = XAxis(figure, x, layout.right - layout.left);
    const double first = TextWidth(layout.x.Label(layout.x.ticks.front()), kTickSize) / 2;
    const double last = TextWidth(layout.x.Label(layout.x.ticks.back()), kTickSize) / 2;
    const double left = std::max(layout.left, first + kPad);
    const double needed = std::max(kPad * 2, last + kPad);
    if (needed <= margin && left == layout.left) break;
    layout.left = left;
    margin = std::max(margin, needed);
  }
  layout.rightTitleX =
      layout.right + kTickLength + kPad + widestRight + kPad + kAxisTitleSize * 0.8;
  return layout;
}

// Points of the data of the first panel on the page, every 1.5 points along
// the lines and the bands' edges, for finding a corner that they leave free.
std::vector<std::pair<double, double>> DataSamples(const Figure& figure, const Layout& layout) {
  std::vector<std::pair<double, double>> samples;
  auto along = [&](const PanelFrame& frame, const std::vector<double>& xs,
                   const std::vector<double>& ys) {
    for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
      if (frame.y.logarithmic && ys[i] <= 0) continue;
      const double px = layout.PixelX(xs[i]), py = Layout::PixelY(frame, ys[i]);
      samples.emplace_back(px, py);
      if (i == 0 || (frame.y.logarithmic && ys[i - 1] <= 0)) continue;
      const double qx = layout.PixelX(xs[i - 1]), qy = Layout::PixelY(frame, ys[i - 1]);
      const double length = std::hypot(px - qx, py - qy);
      const int pieces = static_cast<int>(std::min(length / 1.5, 2000.0));
      for (int k = 1; k < pieces; ++k) {
        const double f = static_cast<double>(k) / pieces;
        samples.emplace_back(qx + (px - qx) * f, qy + (py - qy) * f);
      }
    }
  };
  for (const Series& series : figure.panels.front().series) {
    const PanelFrame frame = FrameOf(layout.panels.front(), series);
    if (series.mark == Mark::kPoints) {
      for (std::size_t i = 0; i < series.x.size() && i < series.y.size(); ++i) {
        if (frame.y.logarithmic && series.y[i] <= 0) continue;
        samples.emplace_back(layout.PixelX(series.x[i]), Layout::PixelY(frame, series.y[i]));
      }
      continue;
    }
    if (series.mark == Mark::kErrorBar) {
      if (series.x.size() != 3 || series.y.size() != 3) continue;
      along(frame, series.x, std::vector<double>(3, series.y[1]));
      along(frame, std::vector<double>(3, series.x[1]), series.y);
      continue;
    }
    along(frame, series.x, series.y);
    if (series.mark != Mark::kBand) continue;
    along(frame, series.x, series.yHigh);
    // Its inside too, every 3 points up each of its own points.
    for (std::size_t i = 0; i < series.x.size() && i < series.yHigh.size(); ++i) {
      if (frame.y.logarithmic && series.yHigh[i] <= 0) continue;
      const double low = frame.y.logarithmic && series.y[i] <= 0
                             ? frame.bottom
                             : Layout::PixelY(frame, series.y[i]);
      const double high = Layout::PixelY(frame, std::max(series.yHigh[i], series.y[i]));
      for (double py = std::min(low, high); py < std::max(low, high); py += 3)
        samples.emplace_back(layout.PixelX(series.x[i]), py);
    }
  }
  return samples;
}

// Rows of labels along the top of the first plot area, each label on the
// first row where it keeps kLabelGap from those before it.
class LabelRows {
 public:
  /// The row for a label from `start`, `width` wide, and takes its room.
  std::size_t Take(double start, double width) {
    std::size_t row = 0;
    while (row + 1 < kMostLabelRows && row < taken_.size() && Overlaps(taken_[row], start, width))
      ++row;
    if (row == taken_.size()) taken_.emplace_back();
    taken_[row].emplace_back(start - kLabelGap, start + width + kLabelGap);
    return row;
  }

 private:
  static constexpr std::size_t kMostLabelRows = 6;
  static constexpr double kLabelGap = 2;  // points between two labels of a row

  static bool Overlaps(const std::vector<std::pair<double, double>>& spans, double start,
                       double width) {
    return std::any_of(spans.begin(), spans.end(), [&](const auto& span) {
      return start < span.second && start + width > span.first;
    });
  }

  std::vector<std::vector<std::pair<double, double>>> taken_;
};

constexpr double kLabelRowSpacing = 1.25;  // label heights from one row's baseline to the next

void PlaceMarkerLabels(const Figure& figure, Layout& layout) {
  layout.markerLabels.clear();
  const double top = layout.panels.front().top;
  layout.labelsBottom = top;
  LabelRows rows;
  for (const Marker& marker : figure.markers) {
    if (marker.x < layout.x.low || marker.x > layout.x.high) continue;
    const double x = layout.PixelX(marker.x);
    const std::string label = Shortened(marker.label, kGuideLabelSize, layout.right - layout.left);
    const double width = TextWidth(label, kGuideLabelSize);
    const double start =
        x + 2 + width <= layout.right ? x + 2 : std::max(layout.left, x - 2 - width);
    const auto row = static_cast<double>(rows.Take(start, width));
    const double y = top + kGuideLabelSize * (1 + kLabelRowSpacing * row);
    layout.markerLabels.push_back({start, y, label});
    layout.labelsBottom = std::max(layout.labelsBottom, y + kGuideLabelSize * 0.3);
  }
}

bool IsFree(const Box& box, const std::vector<std::pair<double, double>>& samples,
            const std::optional<Box>& taken) {
  const Box around{box.x - 2, box.y - 2, box.width + 4, box.height + 4};
  if (taken && around.x < taken->x + taken->width && taken->x < around.x + around.width &&
      around.y < taken->y + taken->height && taken->y < around.y + around.height) {
    return false;
  }
  return std::none_of(samples.begin(), samples.end(),
                      [&](const auto& p) { return around.Holds(p.first, p.second); });
}

// The first corner of the first plot area (top right, top left, bottom
// right, bottom left) where a box of this size leaves the data free.
std::optional<Box> FreeCorner(const Layout& layout, double width, double height,
                              const std::vector<std::pair<double, double>>& samples,
                              const std::optional<Box>& taken) {
  const Box area = layout.PlotArea(0);
  if (width > area.width - 2 * kBoxInset || height > area.height - 2 * kBoxInset) return {};
  const double left = area.x + kBoxInset, right = area.x + area.width - kBoxInset - width;
  // The top corners lie below the markers' labels.
  const double top = std::max(area.y, layout.labelsBottom) + kBoxInset;
  const double bottom = area.y + area.height - kBoxInset - height;
  if (top > bottom) return {};
  for (const Box& corner : {Box{right, top, width, height}, Box{left, top, width, height},
                            Box{right, bottom, width, height}, Box{left, bottom, width, height}}) {
    if (IsFree(corner, samples, taken)) return corner;
  }
  return {};
}

}  // namespace

PanelFrame FrameOf(const PanelFrame& panel, const Series& series) {
  PanelFrame frame = panel;
  if (series.rightAxis && panel.right) frame.y = *panel.right;
  return frame;
}

std::vector<const Series*> LegendEntries(const Figure& figure) {
  std::vector<const Series*> entries;
  for (const Panel& panel : figure.panels) {
    for (const Series& series : panel.series) {
      if (series.inLegend) entries.push_back(&series);
    }
  }
  return entries;
}

namespace {

// A box's width and height; both 0 for a box that is not drawn.
struct Size {
  double width = 0;
  double height = 0;
};

Size LegendSize(const Figure& figure, double pageWidth) {
  const std::vector<const Series*> entries = LegendEntries(figure);
  if (entries.empty()) return {0, 0};
  double longest = 0;
  for (const Series* series : entries) {
    longest = std::max(
        longest,
        TextWidth(Shortened(series->label, kLegendSize, LegendLabelWidth(pageWidth)), kLegendSize));
  }
  return {kPad * 3 + kSampleLength + longest,
          kPad * 2 + RowHeight(kLegendSize) * static_cast<double>(entries.size())};
}

Size NoteSize(const Figure& figure) {
  const std::vector<std::string>& note = figure.panels.front().note;
  if (note.empty()) return {0, 0};
  double longest = 0;
  for (const std::string& line : note) longest = std::max(longest, TextWidth(line, kNoteSize));
  return {kPad * 2 + longest, kPad * 2 + RowHeight(kNoteSize) * static_cast<double>(note.size())};
}

// The room beside the plot areas for the boxes that go outside them: a
// column at the right when it takes little of the page's width, else a band
// above, the boxes side by side where they fit so.
Reserve ReserveFor(const Size& legend, const Size& note, double pageWidth) {
  const double width = std::max(legend.width, note.width);
  if (width == 0) return {};
  if (width + kPad * 2 <= pageWidth * 0.3) return {width + kPad * 2, 0};
  const bool both = legend.width > 0 && note.width > 0;
  const bool sideBySide = both && legend.width + kPad + note.width <= pageWidth - kPad * 2;
  const double height = both && !sideBySide ? legend.height + kPad + note.height
                                            : std::max(legend.height, note.height);
  return {0, height + kPad};
}

}  // namespace

double LegendLabelWidth(double pageWidth) {
  constexpr double kLegendShare = 0.45;  // of the page's width, at most
  return std::max(pageWidth * kLegendShare - kPad * 3 - kSampleLength, kLegendSize * 4);
}

PageFit FitOf(const Figure& figure, const Layout& layout) {
  // Plot areas smaller than these show no data one could read.
  constexpr double kNarrowestPlot = 20 * kPointsPerMm;
  constexpr double kLowestFirstPanel = 12 * kPointsPerMm;
  constexpr double kLowestPanel = kTickSize * 2;
  PageFit fit;
  fit.wideEnough = layout.right - layout.left >= kNarrowestPlot &&
                   TextWidth(figure.xTitle.Text(), kAxisTitleSize) <= layout.width - kPad * 2;
  const double axisBand = kTickLength + kPad + kTickSize * 1.2 + kPad + kAxisTitleSize * 1.2;
  fit.tallEnough = layout.panels.back().bottom <= layout.height - axisBand;
  for (std::size_t p = 0; p < layout.panels.size(); ++p) {
    const PanelFrame& panel = layout.panels[p];
    const double span = panel.bottom - panel.top;
    fit.tallEnough =
        fit.tallEnough && span >= (p == 0 ? kLowestFirstPanel : kLowestPanel) && panel.top >= 0;
    // The axis titles go up the page, centred on their panel.
    const double middle = (panel.top + panel.bottom) / 2;
    const double room = 2 * std::min(middle, layout.height - middle);
    for (const AxisTitle* title : {&figure.panels[p].yTitle, &figure.panels[p].rightTitle}) {
      fit.tallEnough = fit.tallEnough && TextWidth(title->Text(), kAxisTitleSize) <= room;
    }
  }
  for (const std::optional<Box>& box : {layout.legend, layout.note}) {
    if (!box) continue;
    fit.wideEnough = fit.wideEnough && box->x >= 0 && box->x + box->width <= layout.width;
    fit.tallEnough = fit.tallEnough && box->y >= 0 && box->y + box->height <= layout.height;
  }
  return fit;
}

// The layout with the legend and the note in free corners of the first plot
// area; those that find none go beside the plot areas (ReserveFor).
Layout Arrange(const Figure& figure, const Page& page) {
  const Size legend = LegendSize(figure, page.widthMm * kPointsPerMm);
  const Size note = NoteSize(figure);
  bool legendOutside = false, noteOutside = false;
  Reserve reserve;
  Layout layout;
  // A box that goes outside changes the plot areas and so the corners of
  // the others: again until nothing more goes outside.
  for (int pass = 0; pass < 3; ++pass) {
    layout = MakeLayout(figure, page, reserve);
    PlaceMarkerLabels(figure, layout);
    const std::vector<std::pair<double, double>> samples = DataSamples(figure, layout);
    layout.legend.reset();
    layout.note.reset();
    if (legend.width > 0 && !legendOutside) {
      layout.legend = FreeCorner(layout, legend.width, legend.height, samples, std::nullopt);
      legendOutside = !layout.legend;
    }
    if (note.width > 0 && !noteOutside) {
      layout.note = FreeCorner(layout, note.width, note.height, samples, layout.legend);
      noteOutside = !layout.note;
    }
    const Reserve needed =
        ReserveFor(legendOutside ? legend : Size{}, noteOutside ? note : Size{}, layout.width);
    if (needed.right == reserve.right && needed.top == reserve.top) break;
    reserve = needed;
  }
  const double legendWidth = legend.width, legendHeight = legend.height;
  const double noteWidth = note.width, noteHeight = note.height;
  // The boxes outside: down the column, or in the band from its left, side
  // by side where they fit so.
  const PanelFrame& first = layout.panels.front();
  if (reserve.right > 0) {
    double y = first.top;
    if (legendOutside) {
      layout.legend = Box{layout.width - reserve.right + kPad, y, legendWidth, legendHeight};
      y += legendHeight + kPad * 2;
    }
    if (noteOutside)
      layout.note = Box{layout.width - reserve.right + kPad, y, noteWidth, noteHeight};
  } else if (reserve.top > 0) {
    const double y = first.top - reserve.top;
    if (legendOutside) layout.legend = Box{layout.left, y, legendWidth, legendHeight};
    if (noteOutside) {
      const bool besideLegend =
          legendOutside && layout.left + legendWidth + kPad + noteWidth <= layout.width - kPad;
      layout.note = !legendOutside ? Box{layout.left, y, noteWidth, noteHeight}
                    : besideLegend
                        ? Box{layout.left + legendWidth + kPad, y, noteWidth, noteHeight}
                        : Box{layout.left, y + legendHeight + kPad, noteWidth, noteHeight};
    }
  }
  return layout;
}

}  // namespace vardel::plot::svg
