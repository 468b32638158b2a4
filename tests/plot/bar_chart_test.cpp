// The bar chart of the sensitivity's indices, on the terminal and in SVG.
#include "plot/bar_chart.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "support/split_text.h"

namespace vardel::plot {
namespace {

// Two inputs, each with a first-order and a total index.
BarChart Indices() {
  return {"Indices & more",
          {"Index", ""},
          {"first order", "total"},
          {{"hp <at> B",
            {{"h1", {{0.5, Range{0.4, 0.6}}, {0.75, Range{0.7, 0.8}}}},
             {"a long name of an input", {{0, std::nullopt}, {-0.02, Range{-0.05, 0.01}}}}}}},
          {0, 1}};
}

std::vector<std::string> Lines(const std::string& text) { return testing::Split(text, '\n'); }

// Each bar runs from 0 to its value on the axis under it, in the glyph of
// its series (full blocks with a half block at the end), its value after it.
TEST(BarChartTest, TerminalBarsEndAtTheirValues) {
  const std::vector<std::string> lines = Lines(RenderBarChart(Indices(), Charset::kAscii));
  ASSERT_EQ(10u, lines.size()) << RenderBarChart(Indices(), Charset::kAscii);
  EXPECT_EQ("Indices & more", lines[0]);
  EXPECT_EQ("hp <at> B", lines[1]);
  const std::size_t axis = lines[2].find('|');
  ASSERT_EQ(std::string("h1                      ").size(), axis);
  EXPECT_TRUE(lines[2].starts_with("h1")) << lines[2];
  EXPECT_TRUE(lines[2].ends_with("  0.50")) << lines[2];
  EXPECT_TRUE(lines[3].ends_with("  0.75")) << lines[3];
  EXPECT_TRUE(lines[5].ends_with(" -0.02")) << lines[5];
  const std::size_t half = lines[2].find_last_of('=') - axis;  // columns of the 0.5 bar
  const std::size_t threeQuarters = lines[3].find_last_of('#') - axis;
  EXPECT_NEAR(1.5, static_cast<double>(threeQuarters) / static_cast<double>(half), 0.06);
  EXPECT_EQ(std::string::npos, lines[4].find_first_of("=#")) << lines[4];  // 0 draws nothing
  EXPECT_EQ("= first order  # total", lines.back());

  const std::string utf8 = RenderBarChart(Indices(), Charset::kUtf8);
  EXPECT_NE(std::string::npos, utf8.find("\xe2\x96\x92"));  // the medium shade
  EXPECT_NE(std::string::npos, utf8.find("\xe2\x96\x88"));  // the full block
  for (const std::string& line : Lines(utf8)) EXPECT_LE(DisplayWidth(line, Charset::kUtf8), 80u);
}

// A bar a rectangle in its series' colour, an interval a whisker; texts
// escaped; the same chart, the same bytes.
TEST(BarChartTest, FigureDrawsBarsAndIntervals) {
  const std::string svg = BarChartSvg(Indices());
  EXPECT_EQ(svg, BarChartSvg(Indices()));
  EXPECT_TRUE(svg.starts_with("<?xml")) << svg;
  EXPECT_NE(std::string::npos, svg.find(">Indices &amp; more</text>"));
  EXPECT_NE(std::string::npos, svg.find(">hp &lt;at&gt; B</text>"));
  const auto count = [](const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++found;
    return found;
  };
  EXPECT_EQ(2u + 1, count(svg, R"(fill="#0072b2"/>)"));  // the first-order bars and the legend's
  EXPECT_EQ(2u + 1, count(svg, R"(fill="#d55e00"/>)"));
  BarChart plain = Indices();
  for (BarGroup& group : plain.panels[0].groups) {
    for (Bar& bar : group.bars) bar.interval.reset();
  }
  const std::string black = R"(stroke="#000000" stroke-width="0.6"/>)";
  EXPECT_EQ(count(BarChartSvg(plain), black) + 3 * 3, count(svg, black));  // a line and two ends
}

// An estimate beyond 1 and its interval are drawn to their values: the axis
// reaches the interval's end instead of cutting the whisker at 1.
TEST(BarChartTest, IntervalsBeyondTheSharesAreDrawnToTheirEnds) {
  BarChart chart = Indices();
  chart.panels[0].groups[0].bars[1] = {1.098, Range{0.9, 1.264}};
  const Range range = BarValueRange(chart);
  EXPECT_EQ(-0.05, range.low);
  EXPECT_EQ(1.264, range.high);
  const std::string svg = BarChartSvg(chart);
  // The axis runs on past 1 to hold it: a tick at 1.2.
  EXPECT_NE(std::string::npos, svg.find(">1.2</text>")) << svg;
}

// A chart taller than an A4 page's printable 277 mm goes into columns side
// by side within its 190 mm, every panel drawn once; a short one stays one
// column of the width asked.
TEST(BarChartTest, TallChartsFitAnA4Page) {
  const auto size = [](const std::string& svg) {
    double width = 0, height = 0;
    const std::size_t at = svg.find("<svg ");
    EXPECT_EQ(2, std::sscanf(svg.c_str() + svg.find("width=\"", at),
                             "width=\"%lfmm\" height=\"%lfmm\"", &width, &height));
    return std::pair{width, height};
  };
  EXPECT_EQ(120, size(BarChartSvg(Indices())).first);
  for (const std::size_t panels : {9u, 14u}) {
    BarChart tall = Indices();
    for (std::size_t i = 1; i < panels; ++i) {
      BarPanel panel = tall.panels[0];
      panel.title = "panel " + std::to_string(i);
      for (int k = 0; k < 4; ++k) panel.groups.push_back(panel.groups[0]);
      tall.panels.push_back(panel);
    }
    const std::string svg = BarChartSvg(tall);
    const auto [width, height] = size(svg);
    EXPECT_LE(width, 190) << panels;
    EXPECT_LE(height, 277) << panels;
    for (std::size_t i = 1; i < panels; ++i) {
      EXPECT_NE(std::string::npos, svg.find(">panel " + std::to_string(i) + "</text>")) << i;
    }
  }
}

}  // namespace
}  // namespace vardel::plot
