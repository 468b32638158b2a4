#include "plot/figure_svg.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "plot/svg_layout.h"
#include "plot/svg_shapes.h"
#include "plot/svg_text.h"

namespace vardel::plot {
namespace svg {
namespace {

// Dash patterns that keep the lines apart where their colours print grey.
constexpr const char* kDashes[] = {"", "5 2.5", "1.5 1.5", "6 2 1.5 2", "9 2.5", "1.5 2 5 2"};
constexpr const char* kNeutralColour = "#000000";
constexpr const char* kBandColour = "#808080";
constexpr double kCap = 3;  // pt: half the length of an error bar's end cap
constexpr const char* kGuideColour = "#808080";
constexpr const char* kGridColour = "#d9d9d9";

std::string ColourOf(const Series& series) {
  if (series.slot < 0) return series.mark == Mark::kBand ? kBandColour : kNeutralColour;
  return SlotColour(series.slot);
}

std::string DashOf(const Series& series) {
  if (series.slot < 0) return "";
  return kDashes[static_cast<std::size_t>(series.slot) % std::size(kDashes)];
}

// ---- drawing

std::string Circle(double x, double y, const std::string& colour) {
  return "<circle cx=\"" + Number(x) + "\" cy=\"" + Number(y) + "\" r=\"" + Number(kCircleRadius) +
         R"(" fill="none" stroke=")" + colour + R"(" stroke-width="0.8"/>)" + "\n";
}

std::string Stroke(const Series& series) {
  std::string style = "stroke=\"" + ColourOf(series) + "\" stroke-width=\"" +
                      Number(series.thin ? kLineWidth / 2 : kLineWidth) + "\"";
  const std::string dash = DashOf(series);
  if (!dash.empty()) style += " stroke-dasharray=\"" + dash + "\"";
  return style;
}

std::string Points(const std::vector<std::pair<double, double>>& pixels) {
  std::string points;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (i > 0) points += ' ';
    AppendNumber(points, pixels[i].first);
    points += ',';
    AppendNumber(points, pixels[i].second);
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

// The cross of an error bar, each arm with its end caps.
std::string ErrorBar(const Layout& layout, const PanelFrame& frame, const Series& bar) {
  if (bar.x.size() != 3 || bar.y.size() != 3) return "";
  if (frame.y.logarithmic && bar.y[0] <= 0) return "";
  const double x0 = layout.PixelX(bar.x[0]), x1 = layout.PixelX(bar.x[1]);
  const double x2 = layout.PixelX(bar.x[2]);
  const double y0 = Layout::PixelY(frame, bar.y[0]), y1 = Layout::PixelY(frame, bar.y[1]);
  const double y2 = Layout::PixelY(frame, bar.y[2]);
  const std::string stroke = Stroke(bar);
  return Line(x0, y1, x2, y1, stroke) + Line(x1, y0, x1, y2, stroke) +
         Line(x0, y1 - kCap, x0, y1 + kCap, stroke) + Line(x2, y1 - kCap, x2, y1 + kCap, stroke) +
         Line(x1 - kCap, y0, x1 + kCap, y0, stroke) + Line(x1 - kCap, y2, x1 + kCap, y2, stroke);
}

std::string SeriesOf(const Layout& layout, const PanelFrame& frame, const Series& series) {
  if (series.mark == Mark::kErrorBar) return ErrorBar(layout, frame, series);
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
      if (series.mark == Mark::kBand)
        svg += Band(layout, FrameOf(layout.panels[p], series), series);
    }
    for (const Series& series : figure.panels[p].series) {
      if (series.mark != Mark::kBand)
        svg += SeriesOf(layout, FrameOf(layout.panels[p], series), series);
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
  }
  for (const PlacedLabel& label : layout.markerLabels) {
    svg += Text(label.x, label.y, "start", kGuideLabelSize, label.text);
  }
  for (std::size_t p = 0; p < figure.panels.size(); ++p) {
    const PanelFrame& panel = layout.panels[p];
    for (const Threshold& threshold : figure.panels[p].thresholds) {
      if (threshold.y < panel.y.low || threshold.y > panel.y.high) continue;
      if (panel.y.logarithmic && threshold.y <= 0) continue;
      const double y = Layout::PixelY(panel, threshold.y);
      svg += Line(layout.left, y, layout.right, y, dashed);
      svg += Text(layout.right - 2, y - 2, "end", kGuideLabelSize,
                  Shortened(threshold.label, kGuideLabelSize, layout.right - layout.left - 4));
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
    if (!panel.right) continue;
    for (double tick : panel.right->ticks) {
      const double y = panel.bottom - panel.right->Fraction(tick) * (panel.bottom - panel.top);
      svg += Line(layout.right, y, layout.right + kTickLength, y,
                  R"(stroke="#000000" stroke-width="0.6")");
      svg += Text(layout.right + kTickLength + kPad, y + kTickSize * 0.35, "start", kTickSize,
                  panel.right->Label(tick));
    }
  }
  // Texts longer than their room are shortened: a title of any length stays on the page.
  const double across = layout.width - kPad * 2;
  svg += Text((layout.left + layout.right) / 2, layout.height - kPad - kAxisTitleSize * 0.25,
              "middle", kAxisTitleSize, Shortened(figure.xTitle.Text(), kAxisTitleSize, across));
  const double titleX = kPad + kAxisTitleSize * 0.8;
  for (std::size_t p = 0; p < figure.panels.size(); ++p) {
    const double middle = (layout.panels[p].top + layout.panels[p].bottom) / 2;
    const double up = 2 * std::min(middle, layout.height - middle);
    svg += Text(titleX, middle, "middle", kAxisTitleSize,
                Shortened(figure.panels[p].yTitle.Text(), kAxisTitleSize, up),
                " transform=\"rotate(-90 " + Number(titleX) + " " + Number(middle) + ")\"");
    if (!layout.panels[p].right) continue;
    const double rightX = layout.rightTitleX;
    svg += Text(rightX, middle, "middle", kAxisTitleSize,
                Shortened(figure.panels[p].rightTitle.Text(), kAxisTitleSize, up),
                " transform=\"rotate(-90 " + Number(rightX) + " " + Number(middle) + ")\"");
  }
  if (!figure.title.empty()) {
    svg += Text(layout.width / 2, kTitleSize * 1.3, "middle", kTitleSize,
                Shortened(figure.title, kTitleSize, across));
  }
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
      case Mark::kErrorBar: {
        const double cx = sampleX + kSampleLength / 2, arm = kLegendSize * 0.4;
        svg += Line(sampleX, middle, sampleX + kSampleLength, middle, Stroke(series)) +
               Line(cx, middle - arm, cx, middle + arm, Stroke(series));
        break;
      }
    }
    svg += Text(sampleX + kSampleLength + kPad, middle + kLegendSize * 0.35, "start", kLegendSize,
                Shortened(series.label, kLegendSize, LegendLabelWidth(layout.width)));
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
}  // namespace svg

std::optional<Page> SmallestPage(const Figure& figure, const Page& page) {
  if (figure.panels.empty()) return std::nullopt;
  constexpr double kStepMm = 1;
  constexpr double kLargestMm = 2000;
  Page tried = page;
  bool grown = false;
  while (tried.widthMm <= kLargestMm && tried.heightMm <= kLargestMm) {
    const svg::PageFit fit = svg::FitOf(figure, svg::Arrange(figure, tried));
    if (fit.Holds()) return grown ? std::optional<Page>(tried) : std::nullopt;
    if (!fit.wideEnough) tried.widthMm += kStepMm;
    if (!fit.tallEnough) tried.heightMm += kStepMm;
    grown = true;
  }
  return tried;
}

std::string FigureSvg(const Figure& figure, const Page& page) {
  const std::string yTitle = figure.panels.empty() ? "" : figure.panels.front().yTitle.Text();
  std::string document = svg::DocumentStart(page, figure.title.empty() ? yTitle : figure.title);
  if (!figure.panels.empty()) {
    const svg::Layout layout = svg::Arrange(figure, page);
    document += svg::ClipPaths(layout) + svg::Grid(layout) + svg::DataOf(figure, layout) +
                svg::Guides(figure, layout) + svg::Axes(figure, layout) +
                svg::LegendOf(figure, layout) + svg::NoteOf(figure, layout);
  }
  return document + "</svg>\n";
}

}  // namespace vardel::plot
