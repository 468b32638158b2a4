#include <gtest/gtest.h>

#include <algorithm>

#include "support/program_fixture.h"
#include "support/recorded_data.h"

namespace vardel {
namespace {

using testing::Row;

// Pieces of the mode's questions, for the answers meant for them.
constexpr const char* kStationQuestions[] = {"Distance between the 2 gaging stations.",
                                             "slope of the channel.",
                                             "peak height at the first station.",
                                             "peak height at the second station.",
                                             "attempt value for K",
                                             "mean velocity in the reach."};
constexpr const char* kLocationQuestion = "or else enter the new drive and path.";
constexpr const char* kInputFileQuestion = "input file with time, height data.";
constexpr const char* kOutputFileQuestionA = "corrected hydrograph data (station A).";
constexpr const char* kPrinterQuestion = "send screen to printer (LPT1) else press any key.";
constexpr const char* kHydrographQuestion = "Do you want to generate a hydrograph (Y/N) ?";
constexpr const char* kTargetQuestion =
    "from the theoretical point of inception of the debris flow.";
constexpr const char* kPointsQuestion = "number of points on the theoretical hydrograph.";
constexpr const char* kDimensionalFileQuestion = "theoretical hydrograph (dimensional).";
constexpr const char* kDimensionlessQuestion = "generate a non dimensional hydrograph (Y/N)";
constexpr const char* kAnotherQuestion = "compute another theoretical hydrograph (Y/N)?";
constexpr const char* kCorrectionQuestion = "otherwise enter (N)o.";
constexpr const char* kRestartQuestion = "Press Space bar to RUN program again";

class RecordedModeTest : public testing::ProgramFixture {
 protected:
  // Menu 1 and the station data.
  void EnterStationData(const char* const (&values)[6] = testing::kStationData) {
    keys.Answer(" Enter 1 or 2", "1");
    for (int i = 0; i < 6; ++i) keys.Answer(kStationQuestions[i], values[i]);
  }
  // Title, warning, menu 1, the station data and the station-A files; the
  // calibration settles and the results screen waits for its key.
  void CalibrateFrom(const char* outputName = "outa.txt") {
    WriteFile("sta.dat", testing::StationARecord());
    PassTheOpeningScreens();
    EnterStationData();
    keys.Answer(kLocationQuestion, "");
    keys.Answer(kInputFileQuestion, "sta.dat");
    keys.Answer(kOutputFileQuestionA, outputName);
    keys.AnswerKey(kPrinterQuestion, CharacterKey('n'));  // no printer copy
  }
};

TEST_F(RecordedModeTest, LocationMenuAcceptsOnlyExactlyOneTwoOrThree) {
  CalibrateFrom();
  keys.Answer(kHydrographQuestion, "y");
  keys.Answer(kTargetQuestion, "2.5");
  keys.Answer(kTargetQuestion, "4");
  keys.Answer(kTargetQuestion, "");
  keys.Answer(kTargetQuestion, "3");
  EXPECT_EQ(1, RunProgramToEnd().status);  // the input ends at the distance question
  const Screen& screen = console.screen();
  EXPECT_EQ("Enter 1 to calculate theoretical hydrograph at the first station.", Row(screen, 1));
  EXPECT_EQ("        from the theoretical point of inception of the debris flow.         3",
            Row(screen, 4));
  EXPECT_EQ("Enter the distance at which you want the hydrograph.  ?", Row(screen, 5));
}

TEST_F(RecordedModeTest, PointsQuestionRefusesAbove150AndZero) {
  CalibrateFrom();
  keys.Answer(kHydrographQuestion, "y");
  keys.Answer(kTargetQuestion, "1");
  keys.Answer(kPointsQuestion, "151");
  keys.Answer(kPointsQuestion, "0");
  keys.Answer(kPointsQuestion, "-3");
  EXPECT_EQ(1, RunProgramToEnd().status);  // the input ends at the file name
  const Screen& screen = console.screen();
  EXPECT_EQ("Enter the number of points on the theoretical hydrograph.  ? 151", Row(screen, 1));
  EXPECT_EQ("Input must be less than or equal to 150.", Row(screen, 2));
  EXPECT_EQ("Enter the number of points on the theoretical hydrograph.  ? 0", Row(screen, 3));
  EXPECT_EQ("Enter the number of points on the theoretical hydrograph.  ? -3", Row(screen, 4));
  EXPECT_EQ(-3, run.model.n);
}

TEST_F(RecordedModeTest, NoHydrographGoesStraightToTheRestartQuestion) {
  CalibrateFrom();
  keys.Answer(kHydrographQuestion, "n");
  EXPECT_EQ(1, RunProgramToEnd().status);  // the input ends at the restart key
  EXPECT_EQ("Press Space bar to RUN program again, or any other key to EXIT.",
            Row(console.screen(), 1));
  EXPECT_EQ("", Row(console.screen(), 2));
}

TEST_F(RecordedModeTest, StationTargetsGivePeaksH1AndH2) {
  CalibrateFrom();
  keys.Answer(kHydrographQuestion, "Y");
  for (const char* choice : {"1", "2"}) {
    keys.Answer(kTargetQuestion, choice);
    keys.Answer(kPointsQuestion, "3");
    keys.Answer(kDimensionalFileQuestion, std::string("h") + choice + ".txt");
    keys.Answer(kDimensionlessQuestion, "n");
    keys.Answer(kAnotherQuestion, *choice == '1' ? "y" : "n");
  }
  keys.Answer(kCorrectionQuestion, "n");                // no station-B correction
  keys.AnswerKey(kRestartQuestion, CharacterKey('x'));  // end
  EXPECT_EQ(0, RunProgramToEnd().status);
  EXPECT_TRUE(FileText("h1.txt").ends_with("    3.000\r\n")) << FileText("h1.txt");
  EXPECT_TRUE(FileText("h2.txt").ends_with("    2.000\r\n")) << FileText("h2.txt");
}

TEST_F(RecordedModeTest, SpaceBarRestartsAtTheMenuAndAsksTheOutputNamesAgain) {
  CalibrateFrom();
  keys.Answer(kHydrographQuestion, "n");
  keys.AnswerKey(kRestartQuestion, CharacterKey(' '));
  EnterStationData();
  EXPECT_EQ(1, RunProgramToEnd().status);
  EXPECT_EQ("", run.files.outputNameA);
  EXPECT_EQ("sta.dat", run.files.inputNameA);  // everything else is kept
  EXPECT_TRUE(run.files.createdFlag);
  EXPECT_FALSE(channels.IsOpen(5));
  EXPECT_TRUE(Row(console.screen(), 1).starts_with("The current drive and working directory are "));
}

TEST_F(RecordedModeTest, AnArrowKeyAtTheRestartQuestionEnds) {
  CalibrateFrom();
  keys.Answer(kHydrographQuestion, "n");
  keys.AnswerKey(kRestartQuestion, ExtendedKey(scan::kUp));
  EXPECT_EQ(0, RunProgramToEnd().status);
  EXPECT_EQ(std::string(32, ' ') + "ALL DONE.", Row(console.screen(), 12));
}

// A short record far from the peak: the estimates of K wander and come back
// to a value they had, so the calibration cannot settle.
TEST_F(RecordedModeTest, UnsettledCalibrationSaysSoAndOffersTheRestart) {
  WriteFile("cycle.dat",
            testing::RecordText(testing::PowerLawRecord(0.6f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})));
  PassTheOpeningScreens();
  EnterStationData({"1000", "0.1", "3", "2", "0.5", "5"});
  keys.Answer(kLocationQuestion, "");
  keys.Answer(kInputFileQuestion, "cycle.dat");
  keys.Answer(kOutputFileQuestionA, "outa.txt");
  keys.AnswerKey(kRestartQuestion, CharacterKey(' '));
  keys.RecordScreens();
  EXPECT_EQ(1, RunProgramToEnd().status);  // the input ends at the main menu again
  const std::vector<Screen>& screens = keys.screensAtWaits();
  auto unsettled = std::find_if(screens.begin(), screens.end(), [](const Screen& screen) {
    return Row(screen, 1).starts_with("K did not settle: after ");
  });
  ASSERT_NE(screens.end(), unsettled);
  EXPECT_EQ("Nothing was written to the corrected data file of station A.", Row(*unsettled, 3));
  EXPECT_EQ("Press Space bar to RUN program again, or any other key to EXIT.", Row(*unsettled, 6));
  EXPECT_EQ("", FileText("outa.txt"));
  EXPECT_EQ(" Enter 1 or 2", Row(console.screen(), 15));
  EXPECT_FALSE(channels.IsOpen(5));
}

}  // namespace
}  // namespace vardel
