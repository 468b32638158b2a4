// The sensitivity's tables and figure as a reader meets them.
#include "run/sensitivity_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "plot/bar_chart.h"

namespace vardel::run {
namespace {

// The indices of hp at station B over two inputs, the first estimated at
// 1.004 (interval to 1.090), and a tornado whose second input's high end failed.
SensitivitySummary Summary(double firstIndex) {
  SensitivitySummary summary;
  summary.inputs = {"stations.b.peak_height", "record"};
  summary.tornadoInputs = {"stations.b.peak_height", "slope"};
  summary.tornadoEnds = {{1.875, 1.985}, {0.19, 0.21}};
  summary.tornadoLevel = 0.95;
  summary.base = 64;
  summary.rowsUsed = 64;
  summary.runs = 64 * 4 + 5;
  OutputSensitivity output;
  output.output = {StudyOutput::Kind::kPeakHeight, 0, "peak_height at b", "hp at station B", "m"};
  output.indices =
      uncertainty::SobolIndices{0.001,
                                {{firstIndex, {0.924, firstIndex + 0.086}}, {0, {0, 0}}},
                                {{1, {0.9, 1}}, {0, {0, 0}}}};
  const double failed = std::numeric_limits<double>::quiet_NaN();
  output.tornado = uncertainty::Tornado{1.93, {{0, 1.875, 1.985}, {1, 1.93, failed}}};
  summary.outputs.push_back(output);
  return summary;
}

TEST(SensitivityReportTest, TablesSayWhatTheyCannotShow) {
  SensitivityPlan plan;
  const std::string beyond = SensitivityText(Summary(1.004), plan, std::nullopt);
  // An index is a share: no unit in its table's title.
  EXPECT_NE(std::string::npos, beyond.find("\nSobol indices of hp at station B\n")) << beyond;
  EXPECT_NE(std::string::npos,
            beyond.find("\nBelow 0 or above 1: the estimators' noise (an index is a share, 0 to "
                        "1).\n"))
      << beyond;
  EXPECT_NE(std::string::npos, beyond.find("n/a: the run with the input at that end failed"))
      << beyond;
  const std::string within = SensitivityText(Summary(0.9), plan, std::nullopt);
  EXPECT_EQ(std::string::npos, within.find("noise")) << within;
}

// The figure names the inputs in words and draws an index beyond 1 to its
// value: its axis reaches the interval's end.
TEST(SensitivityReportTest, FigureNamesInputsInWords) {
  SensitivityPlan plan;
  const plot::BarChart chart = SensitivityChart(Summary(1.004), plan);
  ASSERT_EQ(1u, chart.panels.size());
  EXPECT_EQ("Sobol indices of hp at station B", chart.panels[0].title);
  EXPECT_EQ("peak height at station B", chart.panels[0].groups[0].label);
  EXPECT_EQ("station-A record", chart.panels[0].groups[1].label);
  EXPECT_DOUBLE_EQ(1.09, plot::BarValueRange(chart).high);
}

}  // namespace
}  // namespace vardel::run
