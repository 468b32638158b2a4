// The own-parameter mode and the error endings in a real 80 x 25 terminal.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <utility>

#include "support/temp_directory.h"
#include "support/tmux_session.h"

namespace vardel::testing {
namespace {

class OwnModeTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    tmux.emplace();
  }

  // Title, warning, menu 2 and the four parameters.
  void EnterParameters(const char* S) {
    ASSERT_TRUE(tmux->WaitForText("press any key to continue"));
    tmux->Press("Enter");
    ASSERT_TRUE(tmux->WaitForText("PRESS ANY KEY."));
    tmux->Press("Space");
    ASSERT_TRUE(tmux->WaitForText(" Enter 1 or 2"));
    tmux->TypeLine("2");
    const std::pair<const char*, const char*> answers[] = {
        {"Enter the slope of the channel.", S},
        {"Enter K (exponent of the hydraulic radius).", "0.5"},
        {"Enter the coefficient C.", "10"},
        {"Enter the height, H, of the initial debris mass.", "2"}};
    for (const auto& [question, value] : answers) Answer(question, value);
  }

  void Answer(std::string_view prompt, std::string_view reply) {
    ASSERT_TRUE(tmux->WaitForText(prompt));
    tmux->TypeLine(reply);
  }

  // Keys typed during the short pause before the key wait are dropped, so
  // the key is pressed until the program ends.
  std::optional<TmuxSession> tmux;
};

TEST_F(OwnModeTerminalTest, TwoHydrographsThenTheEndScreen) {
  EnterParameters("0.1");
  Answer("(Y/N) ?", "Y");
  Answer("Enter the number of points of the hydrograph.", "2");
  Answer("Enter the distance at which you want the hydrograph.", "20");
  Answer("(dimensional).", "dim.txt");
  Answer("non dimensional hydrograph (Y/N)", "y");
  Answer("(non dimensional).", "nondim.txt");
  Answer("Would you like to compute another theoretical hydrograph (Y/N).", "Y");
  ASSERT_TRUE(tmux->WaitForRow(1, "Enter the number of points of the hydrograph."));
  tmux->TypeLine("150");
  Answer("Enter the distance at which you want the hydrograph.", "20");
  Answer("(dimensional).", "big.txt");
  Answer("non dimensional hydrograph (Y/N)", "n");
  Answer("Would you like to compute another theoretical hydrograph (Y/N).", "N");
  ASSERT_TRUE(tmux->WaitForRow(12, "                                ALL DONE."));
  EXPECT_EQ(0, tmux->WaitForExit());
  const auto& directory = tmux->workingDirectory();
  EXPECT_EQ("    0.861    1.500\r\n    0.000    2.000\r\n", ReadFile(directory / "dim.txt"));
  EXPECT_EQ("    0.192    0.750\r\n    0.000    1.000\r\n", ReadFile(directory / "nondim.txt"));
  std::string big = ReadFile(directory / "big.txt");
  EXPECT_EQ(150 * 20u, big.size());
  EXPECT_TRUE(big.ends_with("    0.000    2.000\r\n"));
}

TEST_F(OwnModeTerminalTest, ZeroSlopeShowsTheUntrappedReportAndWaitsForAKey) {
  EnterParameters("0");
  ASSERT_TRUE(tmux->WaitForText("Hit any key to return to system"));
  std::string report = tmux->Row(21);
  EXPECT_TRUE(std::regex_match(
      report, std::regex("Division by zero in line No line number in module Vardel   at address "
                         "[0-9A-F]{4}:[0-9A-F]{4} *")))
      << tmux->Dump();
  EXPECT_EQ(std::string::npos, tmux->Row(20).find_first_not_of(' '));
  EXPECT_EQ(std::string::npos, tmux->Row(22).find_first_not_of(' '));
  EXPECT_TRUE(tmux->Row(23).starts_with("Hit any key to return to system"));
  EXPECT_EQ(255, tmux->PressUntilExit("x"));
  // The report stays readable after the program has ended.
  EXPECT_TRUE(tmux->WaitForText("Division by zero in line No line number"));
  EXPECT_EQ(tmux->ModesBefore(), tmux->ModesAfter());
}

TEST_F(OwnModeTerminalTest, BreakAtAQuestionStandsRightBehindThePrompt) {
  EnterParameters("0.1");
  ASSERT_TRUE(tmux->WaitForText("(Y/N) ?"));
  tmux->Type("ye");
  ASSERT_TRUE(tmux->WaitForText("(Y/N) ?  ye"));
  tmux->Press("C-c");
  ASSERT_TRUE(tmux->WaitForText("Hit any key to return to system"));
  EXPECT_TRUE(tmux->Row(21).starts_with(
      " theoretical point of inception of the debris flow (Y/N) ?  ye*Break*"))
      << tmux->Dump();
  EXPECT_TRUE(tmux->Row(22).starts_with("Hit any key to return to system"));
  EXPECT_EQ(0, tmux->PressUntilExit("Enter"));
  EXPECT_EQ(tmux->ModesBefore(), tmux->ModesAfter());
}

}  // namespace
}  // namespace vardel::testing
