#include "records/results_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/key.h"
#include "dialogue/results_screen.h"
#include "dialogue/run_io.h"
#include "errors/error_state.h"
#include "errors/interruption.h"
#include "model/model_state.h"
#include "model/two_stations.h"
#include "records/log_log_fit.h"
#include "support/scripted_backend.h"
#include "support/temp_directory.h"
#include "support/worked_reach.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

// The worked reach derived with K = 0.5: x (about 1975 m) and L (about
// 199.5 m) do not fit their fields.
ModelState DerivedWorkedReach() {
  ModelState m = testing::WorkedReach(0.5f);
  ComputeTwoStationParameters(m);
  return m;
}

LogLogFit SomeFit() {
  LogLogFit fit;
  fit.intercept = -1.2345f;
  fit.r = 0.9996f;
  return fit;
}

const std::vector<std::string> kWorkedScreen = {
    "Intercept is:                  -1.235     ",
    "Correlation coefficient (r):    1.000   ",
    "",
    "",
    "  Mean      Peak      Peak",
    "Velocity   Height    Height    ",
    " in the    at 1st    at 2nd    Dist.  ",
    " Reach    Station   Station     x       H       L      t        k      C",
    "  (m)       (m)       (m)      (m)     (m)     (m)    (s) ",
    "--------------------------------------------------------------------------",
    "  5.00     3.00      2.00      %1975.0  19.95   %199.50  236.7   0.5000  10.00",
    "",
    "",
    "Enter (Y)es to send screen to printer (LPT1) else press any key.  ",
};

const std::vector<std::string> kWorkedPrinter = {
    "Intercept is:                   -1.235 ",
    "Correlation coefficient (r):     0.9996 ",
    "  Mean      Peak      Peak",
    "Velocity   Height    Height    ",
    " in the    at 1st    at 2nd    Dist.  ",
    " Reach    Station   Station     x       H       L      t       k      C",
    "  (m)       (m)       (m)      (m)     (m)     (m)    (s) ",
    "------------------------------------------------------------------------",
    "  5.00     3.00      2.00      %1975.0  19.95   %199.50  236.7   0.5000  10.00",
    "\f",
};

TEST(ResultsReportTest, LinesOfTheWorkedReach) {
  const ModelState m = DerivedWorkedReach();
  EXPECT_EQ(kWorkedScreen, ResultsScreenLines(m, SomeFit()));
  EXPECT_EQ(kWorkedPrinter, ResultsPrinterLines(m, SomeFit()));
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
  // Only the row differs from the worked reach's lines.
  std::vector<std::string> screen = kWorkedScreen;
  screen[10] = row;
  std::vector<std::string> printer = kWorkedPrinter;
  printer[8] = row;
  EXPECT_EQ(screen, ResultsScreenLines(m, SomeFit()));
  EXPECT_EQ(printer, ResultsPrinterLines(m, SomeFit()));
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
  for (const std::string& line : kWorkedPrinter) printed += line + "\r\n";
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

    const std::vector<std::string>& lines = kWorkedScreen;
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
