#include "records/results_report.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/key.h"
#include "errors/error_state.h"
#include "errors/interruption.h"
#include "model/model_state.h"
#include "model/two_stations.h"
#include "records/calibration.h"
#include "support/scripted_backend.h"
#include "support/temp_directory.h"
#include "support/worked_reach.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

const std::string kHeading[] = {
    "  Mean      Peak      Peak",
    "Velocity   Height    Height    ",
    " in the    at 1st    at 2nd    Dist.  ",
};
const std::string kUnits = "  (m)       (m)       (m)      (m)     (m)     (m)    (s) ";

// The worked reach derived with K = 0.5: x (about 1975 m) and L (about
// 199.5 m) do not fit their fields.
ModelState DerivedWorkedReach() {
  ModelState m = testing::WorkedReach(0.5f);
  ComputeTwoStationParameters(m);
  return m;
}
const std::string kWorkedRow =
    "  5.00     3.00      2.00      %1975.0  19.95   %199.50  236.7   0.5000  10.00";

LogLogFit SomeFit() {
  LogLogFit fit;
  fit.intercept = -1.2345f;
  fit.r = 0.9996f;
  return fit;
}

std::vector<std::string> ScreenLines(const std::string& row) {
  std::vector<std::string> lines = {
      "Intercept is:                  -1.235     ",
      "Correlation coefficient (r):    1.000   ",
      "",
      "",
  };
  lines.insert(lines.end(), std::begin(kHeading), std::end(kHeading));
  lines.push_back(" Reach    Station   Station     x       H       L      t        k      C");
  lines.push_back(kUnits);
  lines.push_back(std::string(74, '-'));
  lines.push_back(row);
  lines.insert(lines.end(),
               {"", "", "Enter (Y)es to send screen to printer (LPT1) else press any key.  "});
  return lines;
}

std::vector<std::string> PrinterLines(const std::string& row) {
  std::vector<std::string> lines = {
      "Intercept is:                   -1.235 ",
      "Correlation coefficient (r):     0.9996 ",
  };
  lines.insert(lines.end(), std::begin(kHeading), std::end(kHeading));
  lines.push_back(" Reach    Station   Station     x       H       L      t       k      C");
  lines.push_back(kUnits);
  lines.push_back(std::string(72, '-'));
  lines.push_back(row);
  lines.push_back("\f");
  return lines;
}

TEST(ResultsReportTest, LinesOfTheWorkedReach) {
  const ModelState m = DerivedWorkedReach();
  EXPECT_EQ(ScreenLines(kWorkedRow), ResultsScreenLines(m, SomeFit()));
  EXPECT_EQ(PrinterLines(kWorkedRow), ResultsPrinterLines(m, SomeFit()));
}

TEST(ResultsReportTest, RowKeepsItsColumnsWhenEveryValueFits) {
  ModelState m;
  m.U = 2.5f;
  m.h1 = 1.234f;
  m.h2 = 0.875f;
  m.x = 150.0f;
  m.H = 1.5f;
  m.L = 37.5f;
  m.t = 125.25f;
  m.K = 0.6667f;
  m.C = 10.0f;
  const std::string row =
      "  2.50     1.23      0.88      150.0   1.50   37.50  125.3   0.6667  10.00";
  EXPECT_EQ(ScreenLines(row), ResultsScreenLines(m, SomeFit()));
  EXPECT_EQ(PrinterLines(row), ResultsPrinterLines(m, SomeFit()));
}

// The printer is a plain file here; every line reaches it with CR LF.
class ResultsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearPendingSignals(); }

  testing::TempDirectory scratch;
};

TEST_F(ResultsScreenTest, PrintsOnYOnly) {
  struct Case {
    const char* name;
    KeyText key;
    bool prints;
  };
  const Case cases[] = {
      {"y", CharacterKey('y'), true},
      {"Y", CharacterKey('Y'), true},
      {"n", CharacterKey('n'), false},
      {"Enter", CharacterKey('\r'), false},
      {"arrow up", ExtendedKey(scan::kUp), false},
      {"extended key coded as Y", ExtendedKey('Y'), false},
  };
  const ModelState m = DerivedWorkedReach();
  std::string printed;
  for (const std::string& line : PrinterLines(kWorkedRow)) printed += line + "\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string printer = "printer-" + std::to_string(&c - cases);
    testing::ScriptedBackend keys;
    Console console{keys};
    ChannelTable channels{PrinterSettings{(scratch.path() / printer).string(), true}};
    ErrorState errors;
    RunIo io{console, channels, errors};
    console.ShowLine("left from the dialogue before");
    keys.Press({c.key});

    ShowResultsReport(io, m, SomeFit());

    const std::vector<std::string> lines = ScreenLines(kWorkedRow);
    for (std::size_t row = 1; row <= lines.size(); ++row) {
      std::string expected = lines[row - 1];
      expected.erase(expected.find_last_not_of(' ') + 1);
      EXPECT_EQ(expected, testing::Row(console.screen(), static_cast<int>(row))) << row;
    }
    EXPECT_EQ(static_cast<int>(lines.size()) + 1, console.screen().cursorRow());
    EXPECT_EQ(1, console.screen().cursorColumn());
    EXPECT_EQ(0u, keys.keysLeft());
    EXPECT_FALSE(channels.IsOpen(10));
    if (c.prints) {
      EXPECT_EQ(printed, scratch.Read(printer));
    } else {
      EXPECT_FALSE(scratch.Exists(printer)) << "the printer was opened";
    }
  }
}

}  // namespace
}  // namespace vardel
