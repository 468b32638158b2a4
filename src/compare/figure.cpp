/*
 * Gathers series into a Figure with round axes and draws it as SVG text. HydrographFigure copies
 * the curves and the record into the figure and fits both axes to their common bounds. FigureSvg
 * then joins the grid, the data, the axes and the legend, each built as a string by its own
 * function. Data coordinates pass through PixelX and PixelY on the way, coordinates are written by
 * Number, and labels and titles go through Escaped. Colours and style strings are written as they
 * are, so they must already be valid inside an attribute.
 */
#include "compare/figure.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "compare/series_bounds.h"
#include "textio/utf8.h"

namespace vardel::compare {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 500;
constexpr double kLeft = 80, kRight = 780, kTop = 50, kBottom = 420;  // the plot's frame
constexpr int kMaxTimeSteps = 10;
constexpr int kMaxHeightSteps = 8;
constexpr double kCharWidth = 7.5;  // of the legend's 13 px text, for the legend's box
// Colours that stay apart for readers with a colour deficiency.
constexpr const char* kColours[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                                    "#e69f00", "#56b4e9", "#f0e442"};

// A coordinate with at most two decimals and no trailing zeros.
std::string Number(double value) {
  char text[64];
  // std::to_chars ignores the locale, so the decimal mark is always a point. Two decimals are
  // always written, so stripping zeros stops at the point at the latest: 420.00 becomes "420" and
  // 12.50 becomes "12.5".
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  std::string number(text, result.ptr);
  while (number.ends_with('0')) number.pop_back();
  if (number.ends_with('.')) number.pop_back();
  // A small negative such as -0.001 is rounded to "-0.00" and stripped to "-0".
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
    // A rejected sequence gives one "?" however many bytes it spans. The loop moves on by the
    // decoded length alone, so it relies on that being at least 1.
    if (decoded.form != utf8::Form::kScalar || !IsShown(decoded.codePoint)) {
      escaped += '?';
      at += length;
      continue;
    }
    // Testing the first byte is enough: the markup characters are ASCII, and no byte of a longer
    // UTF-8 sequence equals one of them.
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

// The axis gives the share of its range that lies below `x`, and that share is laid over the
// frame's 700 px: 0.5 falls at 80 + 350 = 430.
double PixelX(const Figure& figure, double x) {
  return kLeft + figure.x.Fraction(x) * (kRight - kLeft);
}
// SVG's y grows downwards, so the share is taken off the bottom edge: 0.25 falls at 420 - 92.5 =
// 327.5.
double PixelY(const Figure& figure, double y) {
  return kBottom - figure.y.Fraction(y) * (kBottom - kTop);
}

// Only `text` is escaped. `anchor` and `extra` go in as given, and `extra` must bring its own
// leading space to stay apart from the attribute before it.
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

std::string Grid(const Figure& figure) {
  // The stroke is set on the group, and the lines inherit it because Grid gives them an empty
  // style.
  std::string svg = "<g stroke=\"#d9d9d9\" stroke-width=\"1\">\n";
  for (double tick : figure.x.ticks) {
    const double x = PixelX(figure, tick);
    svg += Line(x, kTop, x, kBottom, "");
  }
  for (double tick : figure.y.ticks) {
    const double y = PixelY(figure, tick);
    svg += Line(kLeft, y, kRight, y, "");
  }
  return svg + "</g>\n";
}

std::string Axes(const Figure& figure) {
  std::string svg = "<rect x=\"" + Number(kLeft) + "\" y=\"" + Number(kTop) + "\" width=\"" +
                    Number(kRight - kLeft) + "\" height=\"" + Number(kBottom - kTop) +
                    "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n";
  svg += "<g font-family=\"sans-serif\" fill=\"#000000\">\n";
  for (double tick : figure.x.ticks) {
    const double x = PixelX(figure, tick);
    svg += Line(x, kBottom, x, kBottom + 5, "stroke=\"#000000\"");
    svg += Text(x, kBottom + 20, "middle", 12, figure.x.Label(tick));
  }
  for (double tick : figure.y.ticks) {
    const double y = PixelY(figure, tick);
    svg += Line(kLeft - 5, y, kLeft, y, "stroke=\"#000000\"");
    // SVG places text by its baseline, so 4 px down brings the middle of a 12 px label about level
    // with its tick.
    svg += Text(kLeft - 8, y + 4, "end", 12, figure.y.Label(tick));
  }
  svg += Text((kLeft + kRight) / 2, kBottom + 45, "middle", 14, figure.xLabel);
  const double middle = (kTop + kBottom) / 2;
  // The turn is about the text's own anchor point, (22, 235), so the label stays centred on the
  // frame's height and reads upwards. Both uses of 22 must change together.
  svg += Text(22, middle, "middle", 14, figure.yLabel,
              " transform=\"rotate(-90 22 " + Number(middle) + ")\"");
  if (!figure.title.empty()) svg += Text(kWidth / 2.0, 30, "middle", 16, figure.title);
  return svg + "</g>\n";
}

std::string DataOf(const Figure& figure) {
  std::string svg;
  for (const Figure::Data& data : figure.data) {
    if (data.style == Figure::Style::kOpenCircles) {
      // The length of `x` rules here and in the line branch below, so `y` must hold at least as
      // many values.
      for (std::size_t i = 0; i < data.x.size(); ++i) {
        svg += Circle(PixelX(figure, data.x[i]), PixelY(figure, data.y[i]), data.colour);
      }
      continue;
    }
    svg += R"(<polyline fill="none" stroke=")" + data.colour +
           R"(" stroke-width="2" stroke-linejoin="round" points=")";
    for (std::size_t i = 0; i < data.x.size(); ++i) {
      if (i > 0) svg += ' ';
      svg += Number(PixelX(figure, data.x[i]));
      svg += ',';
      svg += Number(PixelY(figure, data.y[i]));
    }
    svg += "\"/>\n";
  }
  return svg;
}

// In the upper right corner of the plot, where a falling hydrograph leaves room.
std::string LegendOf(const Figure& figure) {
  if (figure.data.empty()) return "";
  std::size_t longest = 0;
  for (const Figure::Data& data : figure.data) longest = std::max(longest, data.label.size());
  // The 50 is 40 px up to where the text starts plus 10 px after it. Lengths are in bytes, so a
  // label with non-ASCII characters widens the box rather than overrunning it. A longest label of
  // 10 bytes gives 50 + 75 = 125, and the box starts at 780 - 10 - 125 = 645.
  const double width = 50 + kCharWidth * static_cast<double>(longest);
  // Two series give 10 + 40 = 50, so the box runs from 60 to 110 with its text baselines at 80 and
  // 100.
  const double height = 10 + 20 * static_cast<double>(figure.data.size());
  const double x = kRight - 10 - width, y = kTop + 10;
  std::string svg = "<g font-family=\"sans-serif\" fill=\"#000000\">\n";
  svg += "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(width) +
         "\" height=\"" + Number(height) +
         "\" fill=\"#ffffff\" fill-opacity=\"0.85\" stroke=\"#808080\" stroke-width=\"1\"/>\n";
  for (std::size_t i = 0; i < figure.data.size(); ++i) {
    const Figure::Data& data = figure.data[i];
    const double rowY = y + 20 + 20 * static_cast<double>(i);
    if (data.style == Figure::Style::kOpenCircles) {
      // The mark sits 4 px above the baseline, near the middle of the row's text.
      svg += Circle(x + 20, rowY - 4, data.colour);
    } else {
      svg += Line(x + 8, rowY - 4, x + 32, rowY - 4,
                  "stroke=\"" + data.colour + R"(" stroke-width="2")");
    }
    svg += Text(x + 40, rowY, "start", 13, data.label);
  }
  return svg + "</g>\n";
}

}  // namespace

Figure HydrographFigure(const std::vector<const Series*>& curves, const Series* recorded,
                        const std::string& title) {
  Figure figure;
  figure.title = title;
  figure.xLabel = "Time from inception (s)";
  figure.yLabel = "Flow height (m)";
  auto add = [&](const Series& series, Figure::Style style, const std::string& colour) {
    // The figure holds its own copies of the name and the values, so it does not depend on the
    // series afterwards.
    figure.data.push_back({series.name, style, colour, series.time, series.height});
  };
  for (std::size_t i = 0; i < curves.size(); ++i) {
    // The colours repeat after the seventh curve, so the eighth looks like the first.
    add(*curves[i], Figure::Style::kLine, kColours[i % std::size(kColours)]);
  }
  if (recorded != nullptr) add(*recorded, Figure::Style::kOpenCircles, "#000000");
  const SeriesBounds bounds = BoundsOf(curves, recorded);
  figure.x = MakeRoundAxis(bounds.minTime, bounds.maxTime, kMaxTimeSteps);
  // A little room above the peak, so that it does not run along the frame.
  const double headroom = (bounds.maxHeight - bounds.minHeight) * 0.03;
  // Heights from 0 to 2 m ask for an axis up to 2.06 m. Series of one constant height get no
  // headroom, and the axis is then asked for a range of zero length.
  figure.y = MakeRoundAxis(bounds.minHeight, bounds.maxHeight + headroom, kMaxHeightSteps);
  return figure;
}

std::string FigureSvg(const Figure& figure) {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  svg += R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width=")" +
         std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) + "\" viewBox=\"0 0 " +
         std::to_string(kWidth) + " " + std::to_string(kHeight) + "\">\n";
  // An untitled figure takes its y label here, while Axes simply draws no title.
  svg += "<title>" + Escaped(figure.title.empty() ? figure.yLabel : figure.title) + "</title>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  // SVG paints in document order: the grid lies under the data, the frame and its labels over it,
  // and the nearly opaque legend over everything.
  svg += Grid(figure) + DataOf(figure) + Axes(figure) + LegendOf(figure);
  return svg + "</svg>\n";
}

}  // namespace vardel::compare
