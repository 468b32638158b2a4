#include "dialogue/program_frame.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "dialogue/own_parameter_mode.h"
#include "dialogue/program_run.h"
#include "dialogue/recorded_mode.h"
#include "errors/program_end.h"
#include "textio/channel_numbers.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

// The title screen's heading lines, each about in the middle of its row.
constexpr std::string_view kOrganisation = "Department of Mountain Hydraulics";
constexpr std::string_view kGroup = "Debris Flow Research Group";
constexpr std::string_view kAuthors = "A. Torrent and B. Channel";

std::string Centred(std::string_view text) {
  return std::string((80 - text.size()) / 2, ' ') + std::string(text);
}

void ShowTitleScreen(Console& console) {
  console.ClearScreen();
  console.ShowLine();
  console.ShowLine();
  console.ShowLine(Centred(kOrganisation));
  console.ShowLine(Centred(kGroup));
  console.ShowLine();
  console.ShowLine();
  console.ShowLine("                   Vardel -- an interactive program for a kinematic");
  console.ShowLine("                        wave model for debris flows");
  console.ShowLine();
  console.ShowLine();
  console.ShowLine("                                    by");
  console.ShowLine();
  console.ShowLine(std::string(20, ' ') + std::string(kAuthors));
  console.MoveCursor(25, 1);
  console.ShowReversed("press any key to continue");
  console.WaitForKey();
}

void ShowWarningScreen(Console& console) {
  console.ClearScreen();
  console.MoveCursor(5, 1);
  console.SetColours(kBlinkingColours);
  console.ShowLine("                              *** IMPORTANT ***");
  console.MoveCursor(10, 1);
  console.SetColours(kNormalColours);
  console.ShowLine("                 If you need to quit the program at any time press and");
  console.ShowText("                 hold [CTRL] and then press [BREAK] ");
  console.MoveCursor(22, 1);
  console.SetColours(kNormalColours);
  console.ShowText("to continue with the program ");
  console.ShowReversed("PRESS ANY KEY.");
  console.ShowLine();
  console.WaitForKey();
}

void DrawMainMenu(Console& console) {
  console.ClearScreen();
  console.MoveCursor(10, 5);
  console.ShowLine("Do you want to ");
  console.ShowLine();
  console.ShowLine(" (1)   Compute parameters of the model using two recorded hydrographs?");
  console.ShowText(" (2)   input parameters of your own? ");
  console.ShowLine();
  console.ShowLine();
}

}  // namespace

void RunProgram(ProgramRun& run) {
  ShowTitleScreen(run.console);
  ShowWarningScreen(run.console);
  RunModesFromMainMenu(run);
}

void RunModesFromMainMenu(ProgramRun& run) {
  float& choice = run.flow.modeChoice;
  for (;;) {
    do {
      DrawMainMenu(run.console);
      choice = run.console.PromptNumber(" Enter 1 or 2                           ", Suffix::kNone);
    } while (choice < 1 || choice > 2);
    if (choice != 1) RunOwnParameterMode(run);
    RunRecordedMode(run);  // returns for a restart: the menu again
  }
}

void ShowEndScreen(ProgramRun& run) {
  Console& console = run.console;
  const std::string blankBar(42, ' ');
  console.ClearScreen();
  console.SetColours(kReverseColours);
  console.MoveCursor(11, 17);
  console.ShowLine(blankBar);
  console.MoveCursor(12, 17);
  console.ShowLine("                ALL DONE.                 ");
  console.MoveCursor(13, 17);
  console.ShowLine(blankBar);
  console.SetColours(kNormalColours);
  for (int beep = 0; beep < 3; ++beep) console.Beep();
  run.channels.CloseChannelRange(channel::kFirstOfProgram, channel::kLastOfProgram);
  throw ProgramExit{0};
}

}  // namespace vardel
