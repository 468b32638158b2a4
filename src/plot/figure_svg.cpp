#include "plot/figure_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "plot/figure_bounds.h"
#include "plot/round_ticks.h"
#include "textio/utf8.h"

namespace vardel::plot {
namespace {

// Lengths are in points (1/72 inch) at the printed size.
constexpr double kPointsPerMm = 72 / 25.4;
// Font sizes at print size: nothing below 7 pt.
constexpr double kTitleSize = 9;
constexpr double kAxisTitleSize = 8;
constexpr double kTickSize = 7.5;
constexpr double kLegendSize = 7.5;
constexpr double kNoteSize = 7;
constexpr double kGuideLabelSize = 7;
constexpr double kPad = 3;  // between a text and what it labels
constexpr double kTickLength = 3;
constexpr double kPanelGap = 6;     // between two panels
constexpr double kBoxInset = 4;     // between the plot area's frame and a box in its corner
constexpr double kLineWidth = 1.2;  // of the data's lines
constexpr double kCircleRadius = 2;
constexpr double kSampleLength = 16;     // of a line in the legend
constexpr double kMinTickSpacing = 1.5;  // ems of the tick labels between two x labels
constexpr double kYTickSpacing = 2.6;    // tick label heights between two y ticks
constexpr int kMaxXSteps = 10;
constexpr int kMaxYSteps = 8;
constexpr double kHeadroom = 0.03;  // of the y range, above the highest value

// Colours that stay apart for readers with a colour deficiency, and dash
// patterns that keep the lines apart where the colours are grey.
constexpr const char* kColours[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                                    "#e69f00", "#56b4e9", "#f0e442"};
constexpr const char* kDashes[] = {"", "5 2.5", "1.5 1.5", "6 2 1.5 2", "9 2.5", "1.5 2 5 2"};
constexpr const char* kNeutralColour = "#000000";
constexpr const char* kBandColour = "#808080";
constexpr const char* kGuideColour = "#808080";
constexpr const char* kGridColour = "#d9d9d9";

std::string ColourOf(const Series& series) {
  if (series.slot < 0) return series.mark == Mark::kBand ? kBandColour : kNeutralColour;
  return kColours[static_cast<std::size_t>(series.slot) % std::size(kColours)];
}

std::string DashOf(const Series& series) {
  if (series.slot < 0) return "";
  return kDashes[static_cast<std::size_t>(series.slot) % std::size(kDashes)];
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

// The advance of a character in a sans-serif font, in ems, on the wide side
// so that an estimate errs wide: digits are 0.556 em in Helvetica and 0.636
// in DejaVu Sans, a blank or a point about 0.3, capitals and wide letters more.
double Advance(char32_t ch) {
  if (ch == ' ' || ch == '.' || ch == ',' || ch == ':' || ch == ';' || ch == '\'' || ch == '!' ||
      ch == '|' || ch == 'i' || ch == 'j' || ch == 'l') {
    return 0.3;
  }
  if (ch == 'f' || ch == 't' || ch == 'r' || ch == '(' || ch == ')' || ch == '-' || ch == '[' ||
      ch == ']' || ch == '/') {
    return 0.4;
  }
  if (ch >= '0' && ch <= '9') return 0.64;
  if (ch >= 'a' && ch <= 'z') return ch == 'm' || ch == 'w' ? 0.92 : 0.62;
  if (ch >= 'A' && ch <= 'Z') return ch == 'M' || ch == 'W' ? 0.95 : 0.75;
  if (ch == '%' || ch == '@') return 0.95;
  return 0.75;  // anything else, a character beyond ASCII among them
}

// The width a text is expected to take in a font of `size` points.
double TextWidth(std::string_view text, double size) {
  double ems = 0;
  for (std::size_t at = 0; at < text.size();) {
    const utf8::Decoded decoded = utf8::DecodeFirst(text.substr(at));
    ems += Advance(decoded.form == utf8::Form::kScalar ? decoded.codePoint : U'?');
    at += decoded.length;
  }
  return ems * size;
}

struct Box {
  double x = 0, y = 0, width = 0, height = 0;
  bool Holds(double px, double py) const {
    return px >= x && px <= x + width && py >= y && py <= y + height;
  }
};

// Where one panel lies on the page, with its y axis.
struct PanelFrame {
  RoundAxis y;
  double top = 0;
  double bottom = 0;
};

// The page's parts: the x axis, the plot areas, the boxes of the legend
// and the note.
struct Layout {
  double width = 0, height = 0;  // of the page
  double left = 0, right = 0;    // of the plot areas
  RoundAxis x;
  std::vector<PanelFrame> panels;
  std::optional<Box> legend, note;

  double PixelX(double value) const { return left + x.Fraction(value) * (right - left); }
  static double PixelY(const PanelFrame& panel, double value) {
    return panel.bottom - panel.y.Fraction(value) * (panel.bottom - panel.top);
  }
  Box PlotArea(std::size_t panel) const {
    return {left, panels[panel].top, right - left, panels[panel].bottom - panels[panel].top};
  }
};

// ---- layout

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
  const double outside = reserve.right;
  const double top = (figure.title.empty() ? kTickSize : kTitleSize * 2) + reserve.top;
  const double bottom =
      layout.height - (kTickLength + kPad + kTickSize * 1.2 + kPad + kAxisTitleSize * 1.2 + kPad);
  double weights = 0;
  for (const Panel& panel : figure.panels) weights += Weight(panel);
  const double room = bottom - top - kPanelGap * static_cast<double>(figure.panels.size() - 1);
  const Range x = XBounds(figure);
  double widestY = 0;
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
    layout.panels.push_back(frame);
  }
  layout.left = kPad + kAxisTitleSize * 1.2 + kPad + widestY + kPad + kTickLength;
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
  return layout;
}

// Points of the data of the first panel on the page, every 1.5 points along
// the lines and the bands' edges, for finding a corner that they leave free.
std::vector<std::pair<double, double>> DataSamples(const Figure& figure, const Layout& layout) {
  std::vector<std::pair<double, double>> samples;
  const PanelFrame& frame = layout.panels.front();
  auto along = [&](const std::vector<double>& xs, const std::vector<double>& ys) {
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
    if (series.mark == Mark::kPoints) {
      for (std::size_t i = 0; i < series.x.size() && i < series.y.size(); ++i) {
        if (frame.y.logarithmic && series.y[i] <= 0) continue;
        samples.emplace_back(layout.PixelX(series.x[i]), Layout::PixelY(frame, series.y[i]));
      }
      continue;
    }
    along(series.x, series.y);
    if (series.mark != Mark::kBand) continue;
    along(series.x, series.yHigh);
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
  const double top = area.y + kBoxInset, bottom = area.y + area.height - kBoxInset - height;
  for (const Box& corner : {Box{right, top, width, height}, Box{left, top, width, height},
                            Box{right, bottom, width, height}, Box{left, bottom, width, height}}) {
    if (IsFree(corner, samples, taken)) return corner;
  }
  return {};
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

double RowHeight(double size) { return size * 1.35; }

// A box's width and height; both 0 for a box that is not drawn.
struct Size {
  double width = 0;
  double height = 0;
};

Size LegendSize(const Figure& figure) {
  const std::vector<const Series*> entries = LegendEntries(figure);
  if (entries.empty()) return {0, 0};
  double longest = 0;
  for (const Series* series : entries)
    longest = std::max(longest, TextWidth(series->label, kLegendSize));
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

// The layout with the legend and the note in free corners of the first plot
// area; those that find none go beside the plot areas (ReserveFor).
Layout Arrange(const Figure& figure, const Page& page) {
  const Size legend = LegendSize(figure);
  const Size note = NoteSize(figure);
  bool legendOutside = false, noteOutside = false;
  Reserve reserve;
  Layout layout;
  // A box that goes outside changes the plot areas and so the corners of
  // the others: again until nothing more goes outside.
  for (int pass = 0; pass < 3; ++pass) {
    layout = MakeLayout(figure, page, reserve);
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

// ---- drawing

std::string Text(double x, double y, const std::string& anchor, double size, std::string_view text,
                 const std::string& extra = "") {
  return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" text-anchor=\"" + anchor +
         "\" font-size=\"" + Number(size) + "\"" + extra + ">" + Escaped(text) + "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& style) {
  return "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) +
         "\" y2=\"" + Number(y2) + "\"" + (style.empty() ? "" : " ") + style + "/>\n";
}

std::string Rect(const Box& box, const std::string& style) {
  return "<rect x=\"" + Number(box.x) + "\" y=\"" + Number(box.y) + "\" width=\"" +
         Number(box.width) + "\" height=\"" + Number(box.height) + "\" " + style + "/>\n";
}

std::string Circle(double x, double y, const std::string& colour) {
  return "<circle cx=\"" + Number(x) + "\" cy=\"" + Number(y) + "\" r=\"" + Number(kCircleRadius) +
         R"(" fill="none" stroke=")" + colour + R"(" stroke-width="0.8"/>)" + "\n";
}

std::string Stroke(const Series& series) {
  std::string style =
      "stroke=\"" + ColourOf(series) + "\" stroke-width=\"" + Number(kLineWidth) + "\"";
  const std::string dash = DashOf(series);
  if (!dash.empty()) style += " stroke-dasharray=\"" + dash + "\"";
  return style;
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

// The indices of the points that the plot area shows, with one neighbour
// beyond each end of the x axis so that a line runs to the frame.
std::pair<std::size_t, std::size_t> VisibleIndices(const std::vector<double>& xs,
                                                   const RoundAxis& x) {
  const auto first = std::lower_bound(xs.begin(), xs.end(), x.low);
  const auto last = std::upper_bound(xs.begin(), xs.end(), x.high);
  std::size_t from = static_cast<std::size_t>(first - xs.begin());
  std::size_t to = static_cast<std::size_t>(last - xs.begin());
  if (from > 0) --from;
  if (to < xs.size()) ++to;
  return {from, to};
}

// The runs of a line that a log axis can show: values above 0.
std::vector<std::vector<std::pair<double, double>>> Runs(const Layout& layout,
                                                         const PanelFrame& frame,
                                                         const std::vector<double>& xs,
                                                         const std::vector<double>& ys) {
  std::vector<std::vector<std::pair<double, double>>> runs(1);
  const auto [from, to] = VisibleIndices(xs, layout.x);
  for (std::size_t i = from; i < to && i < ys.size(); ++i) {
    if (frame.y.logarithmic && ys[i] <= 0) {
      if (!runs.back().empty()) runs.emplace_back();
      continue;
    }
    runs.back().emplace_back(layout.PixelX(xs[i]), Layout::PixelY(frame, ys[i]));
  }
  return runs;
}

std::string Band(const Layout& layout, const PanelFrame& frame, const Series& band) {
  std::vector<std::pair<double, double>> outline;
  const auto [from, to] = VisibleIndices(band.x, layout.x);
  // On a log axis a lower edge at 0 or below lies on the axis's foot.
  auto y = [&](double value) {
    if (frame.y.logarithmic && value <= 0) return frame.bottom;
    return Layout::PixelY(frame, value);
  };
  for (std::size_t i = from; i < to && i < band.yHigh.size(); ++i)
    outline.emplace_back(layout.PixelX(band.x[i]), y(band.y[i]));
  for (std::size_t i = std::min(to, band.yHigh.size()); i-- > from;)
    outline.emplace_back(layout.PixelX(band.x[i]), y(band.yHigh[i]));
  if (outline.empty()) return "";
  return R"(<polygon fill=")" + ColourOf(band) + R"(" fill-opacity="0.3" points=")" +
         Points(outline) + "\"/>\n";
}

std::string SeriesOf(const Layout& layout, const PanelFrame& frame, const Series& series) {
  std::string svg;
  if (series.mark == Mark::kPoints) {
    for (std::size_t i = 0; i < series.x.size() && i < series.y.size(); ++i) {
      if (series.x[i] < layout.x.low || series.x[i] > layout.x.high) continue;
      if (frame.y.logarithmic && series.y[i] <= 0) continue;
      svg +=
          Circle(layout.PixelX(series.x[i]), Layout::PixelY(frame, series.y[i]), ColourOf(series));
    }
    return svg;
  }
  for (const auto& run : Runs(layout, frame, series.x, series.y)) {
    if (run.empty()) continue;
    svg += "<polyline fill=\"none\" " + Stroke(series) + R"( stroke-linejoin="round" points=")" +
           Points(run) + "\"/>\n";
  }
  return svg;
}

std::string ClipPaths(const Layout& layout) {
  std::string svg = "<defs>\n";
  for (std::size_t p = 0; p < layout.panels.size(); ++p) {
    svg += "<clipPath id=\"plot-area-" + std::to_string(p) + "\">\n" +
           Rect(layout.PlotArea(p), "") + "</clipPath>\n";
  }
  return svg + "</defs>\n";
}

std::string Grid(const Layout& layout) {
  std::string svg = std::string("<g stroke=\"") + kGridColour + "\" stroke-width=\"0.4\">\n";
  for (const PanelFrame& panel : layout.panels) {
    for (double tick : layout.x.ticks) {
      const double x = layout.PixelX(tick);
      svg += Line(x, panel.top, x, panel.bottom, "");
    }
    for (double tick : panel.y.ticks) {
      const double y = Layout::PixelY(panel, tick);
      svg += Line(layout.left, y, layout.right, y, "");
    }
  }
  return svg + "</g>\n";
}

std::string DataOf(const Figure& figure, const Layout& layout) {
  std::string svg;
  for (std::size_t p = 0; p < figure.panels.size(); ++p) {
    svg += "<g clip-path=\"url(#plot-area-" + std::to_string(p) + ")\">\n";
    for (const Series& series : figure.panels[p].series) {
      if (series.mark == Mark::kBand) svg += Band(layout, layout.panels[p], series);
    }
    for (const Series& series : figure.panels[p].series) {
      if (series.mark != Mark::kBand) svg += SeriesOf(layout, layout.panels[p], series);
    }
    svg += "</g>\n";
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
      std::string("stroke=\"") + kGuideColour + R"(" stroke-width="0.6" stroke-dasharray="3 2")";
  std::string svg = std::string(R"(<g fill=")") + kGuideColour + "\">\n";
  for (const Marker& marker : figure.markers) {
    if (marker.x < layout.x.low || marker.x > layout.x.high) continue;
    const double x = layout.PixelX(marker.x);
    for (const PanelFrame& panel : layout.panels)
      svg += Line(x, panel.top, x, panel.bottom, dashed);
    svg += Text(x + 2, layout.panels.front().top + kGuideLabelSize, "start", kGuideLabelSize,
                marker.label);
  }
  for (std::size_t p = 0; p < figure.panels.size(); ++p) {
    const PanelFrame& panel = layout.panels[p];
    for (const Threshold& threshold : figure.panels[p].thresholds) {
      if (threshold.y < panel.y.low || threshold.y > panel.y.high) continue;
      if (panel.y.logarithmic && threshold.y <= 0) continue;
      const double y = Layout::PixelY(panel, threshold.y);
      svg += Line(layout.left, y, layout.right, y, dashed);
      svg += Text(layout.right - 2, y - 2, "end", kGuideLabelSize, threshold.label);
    }
  }
  return svg + "</g>\n";
}

std::string Axes(const Figure& figure, const Layout& layout) {
  std::string svg;
  for (std::size_t p = 0; p < layout.panels.size(); ++p) {
    svg += Rect(layout.PlotArea(p), R"(fill="none" stroke="#000000" stroke-width="0.6")");
  }
  svg += "<g fill=\"#000000\">\n";
  const double bottom = layout.panels.back().bottom;
  double free = 0;  // where the next label may start: none runs into the one before
  for (double tick : layout.x.ticks) {
    const double x = layout.PixelX(tick);
    svg += Line(x, bottom, x, bottom + kTickLength, R"(stroke="#000000" stroke-width="0.6")");
    const std::string label = layout.x.Label(tick);
    const double half = TextWidth(label, kTickSize) / 2;
    if (x - half < free) continue;
    free = x + half + kTickSize * 0.5;
    svg += Text(x, bottom + kTickLength + kPad + kTickSize * 0.75, "middle", kTickSize, label);
  }
  for (const PanelFrame& panel : layout.panels) {
    for (double tick : panel.y.ticks) {
      const double y = Layout::PixelY(panel, tick);
      svg += Line(layout.left - kTickLength, y, layout.left, y,
                  R"(stroke="#000000" stroke-width="0.6")");
      svg += Text(layout.left - kTickLength - kPad, y + kTickSize * 0.35, "end", kTickSize,
                  panel.y.Label(tick));
    }
  }
  svg += Text((layout.left + layout.right) / 2, layout.height - kPad - kAxisTitleSize * 0.25,
              "middle", kAxisTitleSize, figure.xTitle.Text());
  const double titleX = kPad + kAxisTitleSize * 0.8;
  for (std::size_t p = 0; p < figure.panels.size(); ++p) {
    const double middle = (layout.panels[p].top + layout.panels[p].bottom) / 2;
    svg += Text(titleX, middle, "middle", kAxisTitleSize, figure.panels[p].yTitle.Text(),
                " transform=\"rotate(-90 " + Number(titleX) + " " + Number(middle) + ")\"");
  }
  if (!figure.title.empty())
    svg += Text(layout.width / 2, kTitleSize * 1.3, "middle", kTitleSize, figure.title);
  return svg + "</g>\n";
}

std::string BoxFrame(const Box& box) {
  return Rect(box, R"(fill="#ffffff" fill-opacity="0.85" stroke="#808080" stroke-width="0.5")");
}

std::string LegendOf(const Figure& figure, const Layout& layout) {
  if (!layout.legend) return "";
  const Box& box = *layout.legend;
  std::string svg = "<g fill=\"#000000\">\n" + BoxFrame(box);
  const std::vector<const Series*> entries = LegendEntries(figure);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Series& series = *entries[i];
    const double middle = box.y + kPad + RowHeight(kLegendSize) * (static_cast<double>(i) + 0.5);
    const double sampleX = box.x + kPad;
    switch (series.mark) {
      case Mark::kPoints:
        svg += Circle(sampleX + kSampleLength / 2, middle, ColourOf(series));
        break;
      case Mark::kLine:
        svg += Line(sampleX, middle, sampleX + kSampleLength, middle, Stroke(series));
        break;
      case Mark::kBand:
        svg += Rect(Box{sampleX, middle - kLegendSize * 0.4, kSampleLength, kLegendSize * 0.8},
                    "fill=\"" + ColourOf(series) + R"(" fill-opacity="0.3")");
        break;
    }
    svg += Text(sampleX + kSampleLength + kPad, middle + kLegendSize * 0.35, "start", kLegendSize,
                series.label);
  }
  return svg + "</g>\n";
}

std::string NoteOf(const Figure& figure, const Layout& layout) {
  if (!layout.note) return "";
  const Box& box = *layout.note;
  std::string svg = "<g fill=\"#000000\">\n" + BoxFrame(box);
  const std::vector<std::string>& note = figure.panels.front().note;
  for (std::size_t i = 0; i < note.size(); ++i) {
    const double middle = box.y + kPad + RowHeight(kNoteSize) * (static_cast<double>(i) + 0.5);
    svg += Text(box.x + kPad, middle + kNoteSize * 0.35, "start", kNoteSize, note[i]);
  }
  return svg + "</g>\n";
}

}  // namespace

std::string FigureSvg(const Figure& figure, const Page& page) {
  const double width = page.widthMm * kPointsPerMm, height = page.heightMm * kPointsPerMm;
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  svg += R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width=")" + Number(page.widthMm) +
         "mm\" height=\"" + Number(page.heightMm) + "mm\" viewBox=\"0 0 " + Number(width) + " " +
         Number(height) + R"(" font-family="sans-serif">)" + "\n";
  const std::string yTitle = figure.panels.empty() ? "" : figure.panels.front().yTitle.Text();
  svg += "<title>" + Escaped(figure.title.empty() ? yTitle : figure.title) + "</title>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  if (!figure.panels.empty()) {
    const Layout layout = Arrange(figure, page);
    svg += ClipPaths(layout) + Grid(layout) + DataOf(figure, layout) + Guides(figure, layout) +
           Axes(figure, layout) + LegendOf(figure, layout) + NoteOf(figure, layout);
  }
  return svg + "</svg>\n";
}

}  // namespace vardel::plot
