// The pieces of a figure that other programs draw (panels on one x axis,
// bands, markers and thresholds), in the terminal chart and in the SVG.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "plot/chart.h"
#include "plot/figure_svg.h"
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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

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

}  // namespace
}  // namespace vardel::plot
