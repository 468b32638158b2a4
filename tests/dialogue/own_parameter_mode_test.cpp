/*
 * Runs the whole program in its own-parameter mode and checks the exit status, the files and the
 * screen. EnterParameters brings each test through the opening screens and the four parameters;
 * after it a test queues the replies that follow, in the order the program asks. Each reply is
 * tied to a piece of its question. A test may stop queuing early: the run then ends at the next
 * question, which stays on the screen to be read.
 */
#include <gtest/gtest.h>

#include "support/program_fixture.h"

namespace vardel {
namespace {

using testing::Row;

// Pieces of the mode's questions, for the answers meant for them.
constexpr const char* kDrawQuestion = "point of inception of the debris flow (Y/N) ?";
constexpr const char* kPointsQuestion = "number of points of the hydrograph.";
constexpr const char* kDistanceQuestion = "distance at which you want the hydrograph.";
// The word in brackets is what tells this file question from the dimensionless one, so it has to
// be part of the piece.
constexpr const char* kDimensionalFileQuestion = "theoretical hydrograph (dimensional).";
constexpr const char* kDimensionlessQuestion = "generate a non dimensional hydrograph (Y/N)";
constexpr const char* kDimensionlessFileQuestion = "hydrograph (non dimensional).";
constexpr const char* kAnotherQuestion = "compute another theoretical hydrograph (Y/N).";

class OwnParameterModeTest : public testing::ProgramFixture {
 protected:
  // Title, warning, menu 2 and the four parameters S, K, C, H.
  void EnterParameters(const char* S, const char* K, const char* C, const char* H) {
    PassTheOpeningScreens();
    // "2" chooses the mode with parameters of one's own. The four questions after it have to be
    // answered in this order.
    keys.Answer("Enter 1 or 2", "2");
    keys.Answer("slope of the channel", S);
    keys.Answer("Enter K", K);
    keys.Answer("coefficient C", C);
    keys.Answer("height, H, of the initial debris mass", H);
  }
};

TEST_F(OwnParameterModeTest, TwoPointHydrographAtDistanceL) {
  EnterParameters("0.1", "0.5", "10", "2");
  keys.Answer(kDrawQuestion, "yes");
  keys.Answer(kPointsQuestion, "2");
  keys.Answer(kDistanceQuestion, "20");
  keys.Answer(kDimensionalFileQuestion, "dim.txt");
  keys.Answer(kDimensionlessQuestion, "y");
  keys.Answer(kDimensionlessFileQuestion, "nondim.txt");
  keys.Answer(kAnotherQuestion, "N");
  RunOutcome outcome = RunProgramToEnd();
  EXPECT_EQ(0, outcome.status);
  // The peak at distance 20 is 2, so two points have the heights 2 * 3/4 = 1.5 and 2 * 4/4 = 2.
  // Divided by the peak they give the 0.750 and 1.000 of the other file.
  EXPECT_EQ("    0.861    1.500\r\n    0.000    2.000\r\n", FileText("dim.txt"));
  EXPECT_EQ("    0.192    0.750\r\n    0.000    1.000\r\n", FileText("nondim.txt"));
  EXPECT_EQ(std::string(32, ' ') + "ALL DONE.", Row(console.screen(), 12));
}

TEST_F(OwnParameterModeTest, PromptsFollowTheMenuFromRow16) {
  EnterParameters("0.1", "0.5", "10", "2");
  // The replies end after the fourth parameter, so the run stops at the drawing question and its
  // rows can still be read.
  RunProgramToEnd();
  const Screen& screen = console.screen();
  // The menu is not cleared away, so the first parameter prompt comes below it.
  EXPECT_EQ("Enter the slope of the channel.  0.1", Row(screen, 16));
  EXPECT_EQ("Enter K (exponent of the hydraulic radius).  0.5", Row(screen, 17));
  EXPECT_EQ("Enter the coefficient C.  10", Row(screen, 18));
  EXPECT_EQ("Enter the height, H, of the initial debris mass.  2", Row(screen, 19));
  EXPECT_EQ(" Do you want to draw an hydrograph at a certain distance from the", Row(screen, 20));
  EXPECT_EQ(" theoretical point of inception of the debris flow (Y/N) ?", Row(screen, 21));
}

TEST_F(OwnParameterModeTest, PointsAbove150AreAskedAgainAndZeroWritesEmptyFiles) {
  EnterParameters("0.1", "0.5", "10", "2");
  keys.Answer(kDrawQuestion, "Y");
  // 151 is one above the limit and brings the same question back. The 0 behind it is accepted.
  keys.Answer(kPointsQuestion, "151");
  keys.Answer(kPointsQuestion, "0");
  keys.Answer(kDistanceQuestion, "20");
  keys.Answer(kDimensionalFileQuestion, "empty.txt");
  keys.Answer(kDimensionlessQuestion, "n");
  keys.Answer(kAnotherQuestion, "n");
  EXPECT_EQ(0, RunProgramToEnd().status);
  EXPECT_TRUE(std::filesystem::exists(directory / "empty.txt"));
  // With no points the file is created but gets no line.
  EXPECT_EQ("", FileText("empty.txt"));
}

TEST_F(OwnParameterModeTest, WithoutDrawingAnotherYesOnlyAsksAgain) {
  EnterParameters("0.1", "0.5", "10", "2");
  // Without a drawing the questions for points, distance and files are left out, and the run goes
  // straight to the one about another hydrograph.
  keys.Answer(kDrawQuestion, "n");
  keys.Answer(kAnotherQuestion, "y");
  keys.Answer(kAnotherQuestion, "y");
  EXPECT_EQ(1, RunProgramToEnd().status);  // the input ends at the question
  // After each "Y" the screen is cleared and only the question stands on it.
  EXPECT_EQ("Would you like to compute another theoretical hydrograph (Y/N).",
            Row(console.screen(), 1));
  EXPECT_EQ("", Row(console.screen(), 2));
}

TEST_F(OwnParameterModeTest, ZeroSlopeEndsWithTheUntrappedDivisionReport) {
  EnterParameters("0", "0.5", "10", "2");
  RunOutcome outcome = RunProgramToEnd();
  EXPECT_EQ(255, outcome.status);
  // The fourth prompt has its reply, so a slope of 0 is accepted when typed and fails only when
  // the parameters are derived.
  EXPECT_EQ("Enter the height, H, of the initial debris mass.  2", Row(console.screen(), 19));
  EXPECT_EQ("", Row(console.screen(), 20));
  // Just the beginning is compared, as the report goes on after "address ".
  EXPECT_TRUE(
      Row(console.screen(), 21)
          .starts_with("Division by zero in line No line number in module Vardel   at address "));
}

}  // namespace
}  // namespace vardel
