// The pieces of a figure that other programs draw (panels on one x axis,
// bands, markers and thresholds), in the terminal chart and in the SVG.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "plot/chart.h"
#include "plot/figure_svg.h"
#include "support/split_text.h"
#include "support/temp_directory.h"

namespace vardel::plot {
namespace {

// A depth profile with its band and a station, above a panel of velocities
// with a threshold.
Figure ProfileFigure() {
  Figure figure;
  figure.title = "Profile";
  figure.xTitle = {"Distance", "m"};
  figure.markers = {{300, "B"}};
  Panel& depth = figure.panels.emplace_back();
  depth.yTitle = {"Depth", "m"};
  depth.series.push_back(
      {"band", Mark::kBand, 0, {0, 200, 400, 600}, {1.6, 1.2, 0.8, 0.5}, {2.4, 1.8, 1.2, 0.7}});
  depth.series.push_back({"median", Mark::kLine, 0, {0, 200, 400, 600}, {2, 1.5, 1, 0.6}, {}});
  depth.series.push_back({"gauged", Mark::kPoints, kNeutralSlot, {100, 500}, {1.7, 0.8}, {}});
  Panel& speed = figure.panels.emplace_back();
  speed.yTitle = {"Speed", "m/s"};
  speed.weight = 0.4;
  speed.thresholds = {{4, "limit"}};
  speed.series.push_back({"speed", Mark::kLine, 1, {0, 600}, {6, 2}, {}});
  return figure;
}

std::vector<std::string> Lines(const std::string& text) { return testing::Split(text, '\n'); }

TEST(FigureDrawingTest, ChartStacksThePanelsOnOneAxis) {
  const std::string chart = RenderChart(ProfileFigure(), {Charset::kUtf8, {}});
  const std::vector<std::string> lines = Lines(chart);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.front().starts_with("Depth (m)")) << chart;
  EXPECT_NE(std::string::npos, lines.front().find("Profile")) << chart;
  // The first panel's 15 rows, the second's title and its 6, one x axis.
  ASSERT_EQ(1u + 15 + 1 + 6 + 3 + 1, lines.size()) << chart;
  EXPECT_EQ("Speed (m/s)", lines[16]);
  std::size_t axes = 0;
  for (const std::string& line : lines) {
    EXPECT_LE(DisplayWidth(line, Charset::kUtf8), 80u) << line;
    if (line.find("\xe2\x94\x94") != std::string::npos) ++axes;  // the corner
  }
  EXPECT_EQ(1u, axes) << chart;
  EXPECT_NE(std::string::npos, chart.find("\xe2\x96\x91")) << chart;  // the band's shade
  EXPECT_NE(std::string::npos, chart.find("\xc2\xb7")) << chart;      // dotted guides
  EXPECT_NE(std::string::npos, lines[1].find("B")) << chart;          // the marker's label
  EXPECT_NE(std::string::npos, chart.find("limit")) << chart;
  EXPECT_NE(std::string::npos, lines.back().find("\xe2\x96\x91\xe2\x96\x91 band")) << chart;
  EXPECT_EQ("                                                                    Distance (m)",
            lines[lines.size() - 2]);
}

TEST(FigureDrawingTest, SvgDrawsEveryPanelAndGuide) {
  const std::string svg = FigureSvg(ProfileFigure());
  auto count = [&](const std::string& text) {
    std::size_t found = 0;
    for (std::size_t at = svg.find(text); at != std::string::npos; at = svg.find(text, at + 1))
      ++found;
    return found;
  };
  EXPECT_EQ(2u, count("fill=\"none\" stroke=\"#000000\" stroke-width=\"0.6\"/>"));  // two frames
  EXPECT_EQ(1u, count("<polygon "));                                                // the band
  EXPECT_EQ(2u, count("<polyline "));
  EXPECT_EQ(2u, count("<circle ") - 1);              // the points and the legend's sample
  EXPECT_EQ(3u, count("stroke-dasharray=\"3 2\""));  // the marker in each panel, the threshold
  EXPECT_EQ(1u, count(">Distance (m)</text>"));
  EXPECT_EQ(1u, count(">Speed (m/s)</text>"));
  EXPECT_EQ(1u, count(">limit</text>"));
  EXPECT_EQ(1u, count(">B</text>"));
  ::vardel::testing::TempDirectory directory;
  directory.Write("profile.svg", svg);
  const int status = std::system(
      ("xmllint --noout '" + (directory.path() / "profile.svg").string() + "'").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Two stations close together and a place near the right edge.
Figure CrowdedMarkers() {
  Figure figure;
  figure.xTitle = {"Distance", "m"};
  figure.markers = {{100, "station A"}, {130, "station B"}, {980, "fan"}};
  Panel& depth = figure.panels.emplace_back();
  depth.yTitle = {"Depth", "m"};
  depth.series.push_back({"depth", Mark::kLine, 0, {0, 1000}, {0.2, 0.1}, {}});
  depth.y = Range{0, 1};  // the labels' rows free of data
  return figure;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++found;
  return found;
}

TEST(FigureDrawingTest, MarkerLabelsStackWhereTheyWouldRunTogether) {
  const std::vector<std::string> lines =
      Lines(RenderChart(CrowdedMarkers(), {Charset::kAscii, {}}));
  ASSERT_GT(lines.size(), 3u);
  // Each label whole; the second station's a row below the first's, the
  // place's left of its line at the edge, on the first row.
  EXPECT_NE(std::string::npos, lines[1].find("station A")) << lines[1];
  EXPECT_NE(std::string::npos, lines[2].find("station B")) << lines[2];
  const std::size_t fan = lines[1].find("fan");
  ASSERT_NE(std::string::npos, fan) << lines[1];
  EXPECT_EQ('|', lines[1][fan + 3]) << lines[1];

  const std::string svg = FigureSvg(CrowdedMarkers(), Page{90, 60});
  auto yOf = [&svg](const std::string& label) {
    const std::size_t text = svg.rfind("<text ", svg.find(">" + label + "</text>"));
    const std::size_t y = svg.find(" y=\"", text) + 4;
    return svg.substr(y, svg.find('"', y) - y);
  };
  EXPECT_NE(yOf("station A"), yOf("station B"));
  EXPECT_EQ(yOf("station A"), yOf("fan"));
}

TEST(FigureDrawingTest, MarkerLabelsAreMeasuredInCharacters) {
  Figure figure = CrowdedMarkers();
  figure.markers = {{300, "Brücke"}, {980, "Étang"}};
  const std::vector<std::string> lines = Lines(RenderChart(figure, {Charset::kUtf8, {}}));
  ASSERT_GT(lines.size(), 3u);
  EXPECT_NE(std::string::npos, lines[1].find("·Brücke")) << lines[1];
  // Left of its line at the right edge, by its width in columns.
  EXPECT_NE(std::string::npos, lines[1].find("Étang·")) << lines[1];
  // A terminal that shows bytes gets a stand-in for each character.
  const std::vector<std::string> ascii = Lines(RenderChart(figure, {Charset::kAscii, {}}));
  EXPECT_NE(std::string::npos, ascii[1].find("|Br?cke")) << ascii[1];
  EXPECT_NE(std::string::npos, ascii[1].find("?tang|")) << ascii[1];
}

TEST(FigureDrawingTest, MarkerLabelsThatCannotAllStandAreNumberedAndListed) {
  Figure figure = CrowdedMarkers();
  figure.markers.clear();
  for (int dam = 1; dam <= 14; ++dam) {
    figure.markers.push_back({150.0 + 60 * dam, "check dam " + std::to_string(dam)});
  }
  const std::string chart = RenderChart(figure, {Charset::kAscii, {}});
  const std::vector<std::string> lines = Lines(chart);
  const std::size_t axis = static_cast<std::size_t>(
      std::find_if(lines.begin(), lines.end(),
                   [](const std::string& line) { return line.find("+--") != std::string::npos; }) -
      lines.begin());
  ASSERT_LT(axis, lines.size()) << chart;
  for (std::size_t row = 0; row < axis; ++row) {
    EXPECT_EQ(std::string::npos, lines[row].find("dam")) << lines[row];
  }
  const std::string below = chart.substr(chart.find(lines[axis]));
  for (int dam = 1; dam <= 14; ++dam) {
    const std::string number = std::to_string(dam);
    EXPECT_NE(std::string::npos, below.find(number + " check dam " + number)) << below;
    bool onChart = false;
    for (std::size_t row = 1; row < axis; ++row) {
      onChart = onChart || lines[row].find("|" + number) != std::string::npos ||
                lines[row].find(number + "|") != std::string::npos;
    }
    EXPECT_TRUE(onChart) << number << "\n" << chart;
  }
}

TEST(FigureDrawingTest, SvgGivesARightHandAxisItsOwnScale) {
  Figure figure = CrowdedMarkers();
  figure.markers.clear();
  Panel& panel = figure.panels.front();
  panel.rightTitle = {"Speed", "m/s"};
  panel.series.push_back({"speed", Mark::kLine, 1, {0, 1000}, {40, 20}, {}, true, true});
  const std::string svg = FigureSvg(figure);
  EXPECT_EQ(1u, Count(svg, ">Speed (m/s)</text>"));
  EXPECT_EQ(1u, Count(svg, "text-anchor=\"start\" font-size=\"7.5\">40</text>")) << svg;
  EXPECT_EQ(0u, Count(svg, "text-anchor=\"end\" font-size=\"7.5\">40</text>")) << svg;
  EXPECT_EQ(2u, Count(svg, "<polyline "));
  // The chart draws the left axis only, its scale untouched by the speeds.
  Figure left = figure;
  left.panels.front().series.pop_back();
  EXPECT_EQ(RenderChart(left, {Charset::kAscii, {}}), RenderChart(figure, {Charset::kAscii, {}}));
}

}  // namespace
}  // namespace vardel::plot
