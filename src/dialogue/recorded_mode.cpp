#include "dialogue/recorded_mode.h"

#include <string>

#include "console/console.h"
#include "dialogue/calibration_dialogue.h"
#include "dialogue/hydrograph_dialogue.h"
#include "dialogue/model_questions.h"
#include "dialogue/points_question.h"
#include "dialogue/program_frame.h"
#include "dialogue/program_run.h"
#include "dialogue/results_screen.h"
#include "dialogue/station_b_dialogue.h"
#include "model/peak_height.h"
#include "model/two_stations.h"
#include "textio/channel_numbers.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

// The location menu, until the reply is exactly 1, 2 or 3; sets the target.
void ChooseTarget(ProgramRun& run) {
  Console& console = run.console;
  for (;;) {
    console.ShowLine("Enter 1 to calculate theoretical hydrograph at the first station.  ");
    console.ShowLine("Enter 2 to calculate theoretical hydrograph at the second station.  ");
    console.ShowLine("Enter 3 to calculate theoretical hydrograph at a designated distance");
    float& choice = run.flow.locationChoice;
    choice = console.PromptNumber(
        "        from the theoretical point of inception of the debris flow.         ",
        Suffix::kNone);
    if (choice == 1) return TargetFirstStation(run.model);
    if (choice == 2) return TargetSecondStation(run.model);
    if (choice == 3) return TargetDesignatedDistance(console, run.model);
    console.ClearScreen();
  }
}

// Theoretical hydrographs at chosen targets, until the user wants no more.
void DrawHydrographs(ProgramRun& run) {
  Console& console = run.console;
  for (;;) {
    ChooseTarget(run);
    console.ClearScreen();
    run.model.n =
        AskNumberOfPoints(console, "Enter the number of points on the theoretical hydrograph.  ",
                          Suffix::kQuestionMark, ZeroPoints::kRefused);
    GenerateHydrograph(console, run.channels, run.model, run.table);
    console.ClearScreen();
    run.flow.anotherReply =
        AskYesNo(console, "Would you like to compute another theoretical hydrograph (Y/N)?  ",
                 Suffix::kQuestionMark);
    if (run.flow.anotherReply == "N") return;
    console.ClearScreen();
  }
}

// A calibration that cannot settle: the user may start again with another
// attempt value of K.
void ShowUnsettledCalibration(Console& console, const CalibrationOutcome& outcome) {
  console.ClearScreen();
  const std::string passes = std::to_string(outcome.passes);
  if (outcome.repeating) {
    console.ShowLine("K did not settle: after " + passes +
                     " passes the estimate of K came back to a value it had");
    console.ShowLine("before, so further passes would only repeat themselves.");
  } else {
    console.ShowLine("K did not settle: after " + passes +
                     " passes the estimates of K still differ by more");
    console.ShowLine("than the tolerance of 0.00001.");
  }
  console.ShowLine("Nothing was written to the corrected data file of station A.");
  console.ShowLine("Try again with another attempt value for K.");
  console.ShowLine();
}

// The restart question. Returns for a new pass from the main menu; any key
// other than the space bar ends the run at the end screen.
void AskRestart(ProgramRun& run) {
  Console& console = run.console;
  console.ShowLine("Press Space bar to RUN program again, or any other key to EXIT.");
  run.flow.restartKey = console.WaitForKey();
  if (run.flow.restartKey != " ") ShowEndScreen(run);
  console.ClearScreen();
  run.files.outputNameA.clear();
  run.files.outputNameB.clear();
  run.channels.CloseChannelRange(channel::kFirstOfProgram, channel::kLastOfProgram);
}

}  // namespace

void RunRecordedMode(ProgramRun& run) {
  Console& console = run.console;
  RunIo io = run.io();
  console.ClearScreen();
  EnterStationData(console, run.model);
  console.ClearScreen();
  ComputeTwoStationParameters(run.model);
  CalibrationOutcome calibration = CalibrateK(io, run.model, run.files, run.seriesA, run.fit);
  if (!calibration.settled) {
    ShowUnsettledCalibration(console, calibration);
    return AskRestart(run);
  }
  ShowResultsReport(io, run.model, run.fit);
  run.flow.hydrographReply =
      AskYesNo(console, "Do you want to generate a hydrograph (Y/N) ?  ", Suffix::kQuestionMark);
  console.ClearScreen();
  if (run.flow.hydrographReply == "Y") {
    DrawHydrographs(run);
    console.ClearScreen();
    CorrectStationB(io, run.model, run.files, run.seriesB);
  }
  AskRestart(run);
}

}  // namespace vardel
