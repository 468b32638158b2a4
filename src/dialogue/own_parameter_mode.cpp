/*
 * Runs the dialogue in which the user supplies the model's parameters. They are asked once, as is
 * the question whether to draw; the loop then offers further hydrographs, each with its own point
 * count and distance but the same parameters.
 */
#include "dialogue/own_parameter_mode.h"

#include <cstdint>

#include "console/console.h"
#include "dialogue/hydrograph_dialogue.h"
#include "dialogue/model_questions.h"
#include "dialogue/points_question.h"
#include "dialogue/program_frame.h"
#include "dialogue/program_run.h"

namespace vardel {
namespace {

std::string AskDrawQuestion(Console& console) {
  // The callback shows the first half of the sentence, and the prompt text completes it.
  return AskYesNo(
      console, " theoretical point of inception of the debris flow (Y/N) ?  ", Suffix::kNone, [&] {
        console.ShowLine(" Do you want to draw an hydrograph at a certain distance from the  ");
      });
}

// The point count and the target must both be in the model before GenerateHydrograph reads it.
void DrawOneHydrograph(ProgramRun& run) {
  run.model.n = AskNumberOfPoints(run.console, "Enter the number of points of the hydrograph.  ",
                                  Suffix::kNone, ZeroPoints::kAccepted);
  EnterTargetDistance(run.console, run.model);
  GenerateHydrograph(run.console, run.channels, run.model, run.table);
}

}  // namespace

void RunOwnParameterMode(ProgramRun& run) {
  Console& console = run.console;
  FlowState& flow = run.flow;
  // The prompts follow the menu from row 16: no clear first.
  EnterOwnParameters(console, run.model);
  flow.drawReply = AskDrawQuestion(console);
  if (flow.drawReply == "Y") DrawOneHydrograph(run);
  for (;;) {
    flow.anotherReply =
        AskYesNo(console, "Would you like to compute another theoretical hydrograph (Y/N).  ",
                 Suffix::kNone);
    // The loop has no exit of its own, so leaving it relies on ShowEndScreen not returning.
    if (flow.anotherReply == "N") ShowEndScreen(run);
    console.ClearScreen();
    if (flow.drawReply == "Y") DrawOneHydrograph(run);
  }
}

}  // namespace vardel
