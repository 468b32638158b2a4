#include "plot/figure_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "plot/figure_bounds.h"
#include "plot/round_ticks.h"
#include "textio/utf8.h"

namespace vardel::plot {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 500;
constexpr double kLeft = 80, kRight = 780, kTop = 50, kBottom = 420;  // the plot's frame
constexpr double kPanelGap = 30;  // between two panels, for the upper one's lowest label
constexpr int kMaxXSteps = 10;
constexpr int kMaxYSteps = 8;       // of a panel as high as the whole plot area
constexpr double kHeadroom = 0.03;  // of the y range, above the highest value
constexpr double kCharWidth = 7.5;  // of the legend's 13 px text, for the legend's box
// Colours that stay apart for readers with a colour deficiency.
constexpr const char* kColours[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                                    "#e69f00", "#56b4e9", "#f0e442"};
constexpr const char* kNeutralColour = "#000000";
constexpr const char* kGuideColour = "#808080";

std::string ColourOf(int slot) {
  if (slot < 0) return kNeutralColour;
  return kColours[static_cast<std::size_t>(slot) % std::size(kColours)];
}

// A coordinate with at most two decimals and no trailing zeros.
std::string Number(double value) {
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  std::string number(text, result.ptr);
  while (number.ends_with('0')) number.pop_back();
  if (number.ends_with('.')) number.pop_back();
  return number == "-0" ? "0" : number;
}

// Whether a character of a text is written as it is: XML 1.0 holds neither
// U+FFFE nor U+FFFF, and a control other than tab has no place in a label.
bool IsShown(char32_t ch) { return (ch >= 0x20 || ch == '\t') && ch != 0xFFFE && ch != 0xFFFF; }

// Text as XML character data: markup escaped, and what XML cannot hold
// (control bytes, bytes that are no UTF-8 of a scalar value, the
// noncharacters U+FFFE and U+FFFF) shown as "?".
std::string Escaped(std::string_view text) {
  std::string escaped;
  for (std::size_t at = 0; at < text.size();) {
    const char ch = text[at];
    const utf8::Decoded decoded = utf8::DecodeFirst(text.substr(at));
    const std::size_t length = decoded.length;
    if (decoded.form != utf8::Form::kScalar || !IsShown(decoded.codePoint)) {
      escaped += '?';
      at += length;
      continue;
    }
    switch (ch) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        escaped.append(text.substr(at, length));
    }
    at += length;
  }
  return escaped;
}

// Where one panel lies on the canvas, with its y axis.
struct PanelFrame {
  RoundAxis y;
  double top = kTop;
  double bottom = kBottom;
};

// The figure's axes and the panels' places on the canvas.
struct Layout {
  RoundAxis x;
  std::vector<PanelFrame> panels;

  double PixelX(double value) const { return kLeft + x.Fraction(value) * (kRight - kLeft); }
  static double PixelY(const PanelFrame& panel, double value) {
    return panel.bottom - panel.y.Fraction(value) * (panel.bottom - panel.top);
  }
};

Layout LayoutOf(const Figure& figure) {
  Layout layout;
  const Range x = XBounds(figure);
  layout.x = MakeRoundAxis(x.low, x.high, kMaxXSteps);
  double weights = 0;
  for (const Panel& panel : figure.panels) weights += std::max(panel.weight, 0.0);
  const double gaps = kPanelGap * static_cast<double>(figure.panels.size() - 1);
  const double room = kBottom - kTop - gaps;
  double top = kTop;
  for (const Panel& panel : figure.panels) {
    PanelFrame frame;
    const double share = weights > 0 ? std::max(panel.weight, 0.0) / weights : 1;
    frame.top = top;
    frame.bottom = top + room * share;
    const Range y = YBounds(panel, x);
    // A little room above the highest value, so that it does not run along the frame.
    const double headroom = (y.high - y.low) * kHeadroom;
    const int steps = std::max(2, static_cast<int>(std::lround(kMaxYSteps * share)));
    frame.y = MakeRoundAxis(y.low, y.high + headroom, steps);
    top = frame.bottom + kPanelGap;
    layout.panels.push_back(frame);
  }
  return layout;
}

std::string Text(double x, double y, const std::string& anchor, int size, std::string_view text,
                 const std::string& extra = "") {
  return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" text-anchor=\"" + anchor +
         "\" font-size=\"" + std::to_string(size) + "\"" + extra + ">" + Escaped(text) +
         "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& style) {
  return "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) +
         "\" y2=\"" + Number(y2) + "\"" + (style.empty() ? "" : " ") + style + "/>\n";
}

std::string Circle(double x, double y, const std::string& colour) {
  return "<circle cx=\"" + Number(x) + "\" cy=\"" + Number(y) +
         R"(" r="3.5" fill="none" stroke=")" + colour + R"(" stroke-width="1.5"/>)" + "\n";
}

std::string Grid(const Layout& layout) {
  std::string svg = "<g stroke=\"#d9d9d9\" stroke-width=\"1\">\n";
  for (const PanelFrame& panel : layout.panels) {
    for (double tick : layout.x.ticks) {
      const double x = layout.PixelX(tick);
      svg += Line(x, panel.top, x, panel.bottom, "");
    }
    for (double tick : panel.y.ticks) {
      const double y = Layout::PixelY(panel, tick);
      svg += Line(kLeft, y, kRight, y, "");
    }
  }
  return svg + "</g>\n";
}

std::string Points(const std::vector<std::pair<double, double>>& pixels) {
  std::string points;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (i > 0) points += ' ';
    points += Number(pixels[i].first);
    points += ',';
    points += Number(pixels[i].second);
  }
  return points;
}

std::string Band(const Layout& layout, const PanelFrame& frame, const Series& band) {
  std::vector<std::pair<double, double>> outline;
  const std::size_t size = std::min(band.x.size(), band.yHigh.size());
  for (std::size_t i = 0; i < size; ++i)
    outline.emplace_back(layout.PixelX(band.x[i]), Layout::PixelY(frame, band.y[i]));
  for (std::size_t i = size; i-- > 0;)
    outline.emplace_back(layout.PixelX(band.x[i]), Layout::PixelY(frame, band.yHigh[i]));
  return R"(<polygon fill=")" + ColourOf(band.slot) + R"(" fill-opacity="0.25" points=")" +
         Points(outline) + "\"/>\n";
}

std::string SeriesOf(const Layout& layout, const PanelFrame& frame, const Series& series) {
  if (series.mark == Mark::kPoints) {
    std::string svg;
    for (std::size_t i = 0; i < series.x.size(); ++i) {
      svg += Circle(layout.PixelX(series.x[i]), Layout::PixelY(frame, series.y[i]),
                    ColourOf(series.slot));
    }
    return svg;
  }
  std::vector<std::pair<double, double>> line;
  for (std::size_t i = 0; i < series.x.size(); ++i)
    line.emplace_back(layout.PixelX(series.x[i]), Layout::PixelY(frame, series.y[i]));
  return R"(<polyline fill="none" stroke=")" + ColourOf(series.slot) +
         R"(" stroke-width="2" stroke-linejoin="round" points=")" + Points(line) + "\"/>\n";
}

std::string DataOf(const Figure& figure, const Layout& layout) {
  std::string svg;
  for (std::size_t p = 0; p < figure.panels.size(); ++p) {
    for (const Series& series : figure.panels[p].series) {
      if (series.mark == Mark::kBand) svg += Band(layout, layout.panels[p], series);
    }
    for (const Series& series : figure.panels[p].series) {
      if (series.mark != Mark::kBand) svg += SeriesOf(layout, layout.panels[p], series);
    }
  }
  return svg;
}

// Markers across every panel, labelled at the top of the first; thresholds
// across their panel, labelled above their right end.
std::string Guides(const Figure& figure, const Layout& layout) {
  if (figure.markers.empty() &&
      std::all_of(figure.panels.begin(), figure.panels.end(),
                  [](const Panel& panel) { return panel.thresholds.empty(); })) {
    return "";
  }
  const std::string dashed =
      std::string("stroke=\"") + kGuideColour + R"(" stroke-width="1" stroke-dasharray="4 3")";
  std::string svg = std::string(R"(<g font-family="sans-serif" fill=")") + kGuideColour + "\">\n";
  for (const Marker& marker : figure.markers) {
    if (marker.x < layout.x.low || marker.x > layout.x.high) continue;
    const double x = layout.PixelX(marker.x);
    for (const PanelFrame& panel : layout.panels)
      svg += Line(x, panel.top, x, panel.bottom, dashed);
    svg += Text(x + 3, layout.panels.front().top + 12, "start", 11, marker.label);
  }
  for (std::size_t p = 0; p < figure.panels.size(); ++p) {
    const PanelFrame& panel = layout.panels[p];
    for (const Threshold& threshold : figure.panels[p].thresholds) {
      if (threshold.y < panel.y.low || threshold.y > panel.y.high) continue;
      const double y = Layout::PixelY(panel, threshold.y);
      svg += Line(kLeft, y, kRight, y, dashed);
      svg += Text(kRight - 4, y - 4, "end", 11, threshold.label);
    }
  }
  return svg + "</g>\n";
}

std::string Axes(const Figure& figure, const Layout& layout) {
  std::string svg;
  for (const PanelFrame& panel : layout.panels) {
    svg += "<rect x=\"" + Number(kLeft) + "\" y=\"" + Number(panel.top) + "\" width=\"" +
           Number(kRight - kLeft) + "\" height=\"" + Number(panel.bottom - panel.top) +
           "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n";
  }
  svg += "<g font-family=\"sans-serif\" fill=\"#000000\">\n";
  const double bottom = layout.panels.back().bottom;
  for (double tick : layout.x.ticks) {
    const double x = layout.PixelX(tick);
    svg += Line(x, bottom, x, bottom + 5, "stroke=\"#000000\"");
    svg += Text(x, bottom + 20, "middle", 12, layout.x.Label(tick));
  }
  for (const PanelFrame& panel : layout.panels) {
    for (double tick : panel.y.ticks) {
      const double y = Layout::PixelY(panel, tick);
      svg += Line(kLeft - 5, y, kLeft, y, "stroke=\"#000000\"");
      svg += Text(kLeft - 8, y + 4, "end", 12, panel.y.Label(tick));
    }
  }
  svg += Text((kLeft + kRight) / 2, bottom + 45, "middle", 14, figure.xTitle.Text());
  for (std::size_t p = 0; p < figure.panels.size(); ++p) {
    const double middle = (layout.panels[p].top + layout.panels[p].bottom) / 2;
    svg += Text(22, middle, "middle", 14, figure.panels[p].yTitle.Text(),
                " transform=\"rotate(-90 22 " + Number(middle) + ")\"");
  }
  if (!figure.title.empty()) svg += Text(kWidth / 2.0, 30, "middle", 16, figure.title);
  return svg + "</g>\n";
}

// In the upper right corner of the first panel, where a falling hydrograph
// leaves room.
std::string LegendOf(const Figure& figure, const Layout& layout) {
  std::vector<const Series*> entries;
  for (const Panel& panel : figure.panels) {
    for (const Series& series : panel.series) entries.push_back(&series);
  }
  if (entries.empty()) return "";
  std::size_t longest = 0;
  for (const Series* series : entries) longest = std::max(longest, series->label.size());
  const double width = 50 + kCharWidth * static_cast<double>(longest);
  const double height = 10 + 20 * static_cast<double>(entries.size());
  const double x = kRight - 10 - width, y = layout.panels.front().top + 10;
  std::string svg = "<g font-family=\"sans-serif\" fill=\"#000000\">\n";
  svg += "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(width) +
         "\" height=\"" + Number(height) +
         "\" fill=\"#ffffff\" fill-opacity=\"0.85\" stroke=\"#808080\" stroke-width=\"1\"/>\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Series& series = *entries[i];
    const double rowY = y + 20 + 20 * static_cast<double>(i);
    const std::string colour = ColourOf(series.slot);
    switch (series.mark) {
      case Mark::kPoints:
        svg += Circle(x + 20, rowY - 4, colour);
        break;
      case Mark::kLine:
        svg +=
            Line(x + 8, rowY - 4, x + 32, rowY - 4, "stroke=\"" + colour + R"(" stroke-width="2")");
        break;
      case Mark::kBand:
        svg += "<rect x=\"" + Number(x + 8) + "\" y=\"" + Number(rowY - 10) +
               R"(" width="24" height="12" fill=")" + colour + R"(" fill-opacity="0.25"/>)" + "\n";
        break;
    }
    svg += Text(x + 40, rowY, "start", 13, series.label);
  }
  return svg + "</g>\n";
}

}  // namespace

std::string FigureSvg(const Figure& figure) {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  svg += R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width=")" +
         std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) + "\" viewBox=\"0 0 " +
         std::to_string(kWidth) + " " + std::to_string(kHeight) + "\">\n";
  const std::string yTitle = figure.panels.empty() ? "" : figure.panels.front().yTitle.Text();
  svg += "<title>" + Escaped(figure.title.empty() ? yTitle : figure.title) + "</title>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  if (!figure.panels.empty()) {
    const Layout layout = LayoutOf(figure);
    svg += Grid(layout) + DataOf(figure, layout) + Guides(figure, layout) + Axes(figure, layout) +
           LegendOf(figure, layout);
  }
  return svg + "</svg>\n";
}

}  // namespace vardel::plot
