#include "plot/chart.h"

#include <gtest/gtest.h>

#include <sstream>

#include "compare/compare_fixture.h"
#include "compare/hydrograph_figure.h"
#include "plot/display_text.h"

namespace vardel::compare {
namespace {

using plot::Charset;
using plot::ChartColours;

std::string Chart(const std::vector<const Series*>& curves, const Series* recorded,
                  const std::string& title, Charset charset, const ChartColours& colours = {}) {
  FigureChoices choices;
  choices.title = title;
  return plot::RenderChart(HydrographFigure({curves, recorded, nullptr, nullptr}, choices, {}),
                           {charset, colours});
}

using testing::FixtureModel;
using testing::FixtureOther;
using testing::FixtureRecord;
using testing::GoldenFile;

TEST(ChartTest, FixtureInUtf8AndInAscii) {
  const Series model = FixtureModel(), other = FixtureOther(), record = FixtureRecord();
  EXPECT_EQ(GoldenFile("fixture_chart.txt"),
            Chart({&model, &other}, &record, "Fixture <&>", Charset::kUtf8));
  EXPECT_EQ(GoldenFile("fixture_chart_ascii.txt"), Chart({&model}, &record, "", Charset::kAscii));
}

TEST(ChartTest, ColoursEachCurveAndEndsEveryStretch) {
  const Series model = FixtureModel(), other = FixtureOther(), record = FixtureRecord();
  const ChartColours colours{{"<c1>", "<c2>"}, "<off>"};
  const std::string plain = Chart({&model, &other}, &record, "", Charset::kUtf8);
  const std::string coloured = Chart({&model, &other}, &record, "", Charset::kUtf8, colours);
  std::string stripped = coloured;
  for (const char* escape : {"<c1>", "<c2>", "<off>"}) {
    for (std::size_t at; (at = stripped.find(escape)) != std::string::npos;) {
      stripped.erase(at, std::string_view(escape).size());
    }
  }
  EXPECT_EQ(plain, stripped);
  // Each colour is ended before the next one starts and before the line ends.
  std::istringstream lines(coloured);
  auto count = [](const std::string& line, const char* text) {
    int found = 0;
    for (std::size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + 1)) {
      ++found;
    }
    return found;
  };
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(count(line, "<c"), count(line, "<off>")) << line;
    const std::size_t lastOn = line.rfind("<c");
    if (lastOn != std::string::npos) {
      EXPECT_GT(line.rfind("<off>"), lastOn) << line;
    }
  }
  EXPECT_NE(std::string::npos, coloured.find("<c1>"));
  EXPECT_NE(std::string::npos, coloured.find("<c2>"));
}

// Whatever the data, the chart keeps to 80 columns and leaves room for the
// table in 25 rows.
TEST(ChartTest, KeepsTo80ColumnsAnd22Rows) {
  const Series model = FixtureModel(), record = FixtureRecord();
  const Series narrow = ParseTheoretical("5 1\r\n5.001 1.1\r\n",
                                         "a-very-long-directory-name/of/"
                                         "a/curve-file-name.txt");
  const Series single = ParseTheoretical("1000000 12345.678\r\n", "single.txt");
  const Series flat = ParseTheoretical("0 0\r\n10 0\r\n", "flat.txt");
  const std::string longTitle(200, 'T');
  const struct {
    std::vector<const Series*> curves;
    const Series* recorded;
    std::string title;
  } cases[] = {
      {{&model, &narrow}, &record, longTitle},
      {{&single}, nullptr, "\x1b[31m title with an escape"},
      {{&flat, &model, &narrow, &single}, &record, ""},
  };
  for (const auto& c : cases) {
    for (Charset charset : {Charset::kUtf8, Charset::kAscii}) {
      const std::string chart = Chart(c.curves, c.recorded, c.title, charset);
      std::istringstream lines(chart);
      int rows = 0;
      for (std::string line; std::getline(lines, line); ++rows) {
        EXPECT_LE(plot::DisplayWidth(line, charset), 80u) << line;
        EXPECT_EQ(std::string::npos, line.find('\x1b')) << line;
      }
      EXPECT_LE(rows, 22) << chart;
    }
  }
}

}  // namespace
}  // namespace vardel::compare
