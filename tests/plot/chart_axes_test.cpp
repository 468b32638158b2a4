// The chart's axes whatever the range: every tick label whole and apart from
// the next, in order, and the labels at the ends covering the data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "plot/chart.h"
#include "support/split_text.h"

namespace vardel::plot {
namespace {

std::vector<std::string> Lines(const std::string& text) { return testing::Split(text, '\n'); }

// The numbers of a line of labels; fails the test for a word that is none.
std::vector<double> Numbers(const std::string& line) {
  std::vector<double> numbers;
  std::istringstream words(line);
  for (std::string word; words >> word;) {
    char* end = nullptr;
    numbers.push_back(std::strtod(word.c_str(), &end));
    EXPECT_EQ('\0', *end) << "\"" << word << "\" in \"" << line << "\"";
  }
  return numbers;
}

// Where the y axis stands in a row of the chart: after its label and a blank.
std::size_t AxisColumn(const std::string& row, Charset charset) {
  if (charset == Charset::kUtf8) return row.find("\xe2\x94");
  return std::min(row.find(" +"), row.find(" |"));
}

void ExpectLabelsInOrderCovering(const std::vector<double>& labels, double low, double high) {
  ASSERT_GE(labels.size(), 2u);
  for (std::size_t i = 1; i < labels.size(); ++i) EXPECT_LT(labels[i - 1], labels[i]);
  EXPECT_LE(labels.front(), low);
  EXPECT_GE(labels.back(), high);
}

TEST(ChartAxesTest, LabelsStayWholeAndApart) {
  const struct {
    double x0, x1, y0, y1;
  } cases[] = {
      {-1e36, 1e36, 0, 1},                     // across 0, the widest labels
      {0, 5e6, 0, 5e6},                        // a wide range
      {0.213792667, 0.213798687, 1e-7, 3e-7},  // tiny ranges
      {-0.000467556994, -0.000342897576, 0, 1},
      {1e20, 1e20 + 1e5, -1e20, -1e20 + 1},  // far from 0 against their width
      {-0.0001, 0.0001, -3.4e38, 3.4e38},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x0 << " to " << c.x1 << ", " << c.y0 << " to " << c.y1);
    Figure figure;
    figure.xTitle = {"x", ""};
    Panel& panel = figure.panels.emplace_back();
    panel.yTitle = {"y", ""};
    panel.includesZero = false;
    panel.series.push_back({"line", Mark::kLine, 0, {c.x0, c.x1}, {c.y0, c.y1}, {}});
    for (Charset charset : {Charset::kUtf8, Charset::kAscii}) {
      const std::string chart = RenderChart(figure, {charset, {}});
      const std::vector<std::string> lines = Lines(chart);
      ASSERT_EQ(1u + kPlotRows + 4, lines.size()) << chart;
      for (const std::string& line : lines) EXPECT_LE(DisplayWidth(line, charset), 80u) << line;
      ExpectLabelsInOrderCovering(Numbers(lines[1 + kPlotRows + 1]), c.x0, c.x1);
      std::vector<double> heights;
      for (int row = kPlotRows; row >= 1; --row) {
        const std::string& line = lines[static_cast<std::size_t>(row)];
        const std::vector<double> label = Numbers(line.substr(0, AxisColumn(line, charset)));
        heights.insert(heights.end(), label.begin(), label.end());
      }
      ExpectLabelsInOrderCovering(heights, c.y0, c.y1);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace vardel::plot
