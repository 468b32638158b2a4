// The bar chart as a figure for a report: sizes in points at print size,
// the fonts of the hydrograph figures.
#include <algorithm>
#include <limits>

#include "plot/bar_chart.h"
#include "plot/svg_layout.h"
#include "plot/svg_shapes.h"
#include "plot/svg_text.h"

namespace vardel::plot {
namespace {

using namespace svg;

constexpr double kBarHeight = 5;   // of one bar
constexpr double kGroupGap = 3;    // between the bars of two groups
constexpr double kWhiskerCap = 2;  // the height of an interval's ends
constexpr double kAxisRoom = kTickLength + kPad + kTickSize * 1.2;  // under a panel
constexpr const char* kGridColour = "#d9d9d9";
constexpr const char* kBlack = R"(stroke="#000000" stroke-width="0.6")";
// An A4 page less margins of 10 mm: the columns of a tall chart share it.
constexpr double kPrintWidthMm = 190;
constexpr double kPrintHeightMm = 277;

struct Frame {
  double left = 0, right = 0;
  RoundAxis axis;
  double X(double value) const {
    return left + std::clamp(axis.Fraction(value), 0.0, 1.0) * (right - left);
  }
};

double PanelHeight(const BarPanel& panel) {
  double height = kAxisTitleSize * 1.6;  // its title
  for (const BarGroup& group : panel.groups) {
    height += kBarHeight * static_cast<double>(group.bars.size()) + kGroupGap;
  }
  return height + kAxisRoom;
}

double LabelColumn(const BarChart& chart) {
  double widest = 0;
  for (const BarPanel& panel : chart.panels) {
    for (const BarGroup& group : panel.groups)
      widest = std::max(widest, TextWidth(group.label, kTickSize));
  }
  return kPad * 2 + widest;
}

RoundAxis ValueAxis(const BarChart& chart, double width) {
  const Range range = BarValueRange(chart);
  for (int steps = kMaxXSteps;; --steps) {
    RoundAxis axis = MakeRoundAxisWithin(range.low, range.high, steps);
    double widest = 0;
    for (double tick : axis.ticks)
      widest = std::max(widest, TextWidth(axis.Label(tick), kTickSize));
    const double spacing = width / static_cast<double>(axis.ticks.size() - 1);
    if (steps <= 2 || spacing >= widest + kMinTickSpacing * kTickSize) return axis;
  }
}

std::string BarOf(const Frame& frame, const Bar& bar, double top, std::size_t slot) {
  const double zero = frame.X(0), end = frame.X(bar.value);
  const Box box{std::min(zero, end), top + 0.5, std::fabs(end - zero), kBarHeight - 1};
  std::string svg = Rect(box, "fill=\"" + SlotColour(static_cast<int>(slot)) + "\"");
  if (!bar.interval) return svg;
  const double middle = top + kBarHeight / 2;
  const double low = frame.X(bar.interval->low), high = frame.X(bar.interval->high);
  svg += Line(low, middle, high, middle, kBlack);
  for (double x : {low, high})
    svg += Line(x, middle - kWhiskerCap, x, middle + kWhiskerCap, kBlack);
  return svg;
}

std::string PanelOf(const BarPanel& panel, const Frame& frame, double top, double columnLeft) {
  std::string svg =
      Text(columnLeft + kPad, top + kAxisTitleSize, "start", kAxisTitleSize, panel.title);
  const double plotTop = top + kAxisTitleSize * 1.6;
  const double plotBottom = top + PanelHeight(panel) - kAxisRoom;
  svg += std::string("<g stroke=\"") + kGridColour + "\" stroke-width=\"0.4\">\n";
  for (double tick : frame.axis.ticks) {
    svg += Line(frame.X(tick), plotTop, frame.X(tick), plotBottom, "");
  }
  svg += "</g>\n";
  double at = plotTop + kGroupGap / 2;
  for (const BarGroup& group : panel.groups) {
    const double height = kBarHeight * static_cast<double>(group.bars.size());
    svg +=
        Text(frame.left - kPad, at + height / 2 + kTickSize * 0.35, "end", kTickSize, group.label);
    for (std::size_t slot = 0; slot < group.bars.size(); ++slot) {
      svg += BarOf(frame, group.bars[slot], at + kBarHeight * static_cast<double>(slot), slot);
    }
    at += height + kGroupGap;
  }
  svg += Line(frame.X(0), plotTop, frame.X(0), plotBottom, kBlack);
  svg += Line(frame.left, plotBottom, frame.right, plotBottom, kBlack);
  for (double tick : frame.axis.ticks) {
    const double x = frame.X(tick);
    svg += Line(x, plotBottom, x, plotBottom + kTickLength, kBlack);
    svg += Text(x, plotBottom + kTickLength + kPad + kTickSize * 0.75, "middle", kTickSize,
                frame.axis.Label(tick));
  }
  return svg;
}

// The panels in columns, in order, each column as high as `room` allows
// (a panel taller than that alone in its own): as few columns as fit, and
// the panels shared out evenly between them when that fits too.
std::vector<std::vector<const BarPanel*>> PageColumns(const BarChart& chart, double room) {
  const auto split = [&chart](double most, std::size_t columnsAtMost) {
    std::vector<std::vector<const BarPanel*>> columns(1);
    double used = 0;
    for (const BarPanel& panel : chart.panels) {
      const double height = PanelHeight(panel) + kPanelGap;
      if (used > 0 && used + height > most && columns.size() < columnsAtMost) {
        columns.emplace_back();
        used = 0;
      }
      columns.back().push_back(&panel);
      used += height;
    }
    return columns;
  };
  std::vector<std::vector<const BarPanel*>> fewest =
      split(room, std::numeric_limits<std::size_t>::max());
  if (fewest.size() == 1) return fewest;
  double total = 0;
  for (const BarPanel& panel : chart.panels) total += PanelHeight(panel) + kPanelGap;
  const double even = total / static_cast<double>(fewest.size());
  for (double most = even; most < room; most += kBarHeight) {
    std::vector<std::vector<const BarPanel*>> columns = split(most, fewest.size());
    const auto fits = [&](const std::vector<const BarPanel*>& column) {
      double used = 0;
      for (const BarPanel* panel : column) used += PanelHeight(*panel) + kPanelGap;
      return used <= room;
    };
    if (std::all_of(columns.begin(), columns.end(), fits)) return columns;
  }
  return fewest;
}

std::string LegendOf(const BarChart& chart, double y) {
  std::string svg;
  double x = kPad * 2;
  for (std::size_t slot = 0; slot < chart.series.size(); ++slot) {
    svg += Rect(Box{x, y - kLegendSize * 0.7, kSampleLength, kLegendSize * 0.8},
                "fill=\"" + SlotColour(static_cast<int>(slot)) + "\"");
    x += kSampleLength + kPad;
    svg += Text(x, y, "start", kLegendSize, chart.series[slot]);
    x += TextWidth(chart.series[slot], kLegendSize) + kPad * 3;
  }
  return svg;
}

}  // namespace

std::string BarChartSvg(const BarChart& chart, double widthMm) {
  const double titleRoom = chart.title.empty() ? kPad : kTitleSize * 2;
  const double legendRoom = chart.series.empty() ? 0 : RowHeight(kLegendSize) + kPad;
  const double footRoom = kAxisTitleSize * 1.2 + kPad * 2;
  const std::vector<std::vector<const BarPanel*>> columns =
      PageColumns(chart, kPrintHeightMm * kPointsPerMm - titleRoom - legendRoom - footRoom);
  // Side by side, the columns share the page's printable width.
  const double columnMm =
      columns.size() == 1 ? widthMm
                          : std::min(widthMm, kPrintWidthMm / static_cast<double>(columns.size()));
  const double columnWidth = columnMm * kPointsPerMm;
  const double width = columnWidth * static_cast<double>(columns.size());
  double tallest = 0;
  for (const std::vector<const BarPanel*>& column : columns) {
    double height = 0;
    for (const BarPanel* panel : column) height += PanelHeight(*panel) + kPanelGap;
    tallest = std::max(tallest, height);
  }
  const double height = titleRoom + legendRoom + tallest + footRoom;

  Frame frame;
  frame.left = LabelColumn(chart);
  frame.right = columnWidth - kPad * 4;
  frame.axis = ValueAxis(chart, frame.right - frame.left);
  std::string document = DocumentStart({width / kPointsPerMm, height / kPointsPerMm},
                                       chart.title.empty() ? "" : chart.title);
  document += "<g fill=\"#000000\">\n";
  if (!chart.title.empty()) {
    document += Text(width / 2, kTitleSize * 1.3, "middle", kTitleSize, chart.title);
  }
  document += LegendOf(chart, titleRoom + kLegendSize);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    Frame shifted = frame;
    const double offset = columnWidth * static_cast<double>(c);
    shifted.left += offset;
    shifted.right += offset;
    double at = titleRoom + legendRoom;
    for (const BarPanel* panel : columns[c]) {
      document += PanelOf(*panel, shifted, at, offset);
      at += PanelHeight(*panel) + kPanelGap;
    }
    document += Text((shifted.left + shifted.right) / 2, height - kPad * 2, "middle",
                     kAxisTitleSize, chart.valueTitle.Text());
  }
  return document + "</g>\n</svg>\n";
}

}  // namespace vardel::plot
