#pragma once

namespace vardel {

struct ProgramRun;

/// The whole dialogue: title and warning screens, then the main menu. Ends
/// the run (it never returns normally).
[[noreturn]] void RunProgram(ProgramRun& run);

/// Runs the modes the user chooses, for ever: shows the main menu, asks for
/// the mode until the reply is 1 to 2 and runs it; the recorded mode's restart
/// comes back to the menu, and only the end screen ends the loop.
[[noreturn]] void RunModesFromMainMenu(ProgramRun& run);

/// The "ALL DONE." screen and three beeps; closes channels 1 to 10 and ends
/// the run with exit status 0.
[[noreturn]] void ShowEndScreen(ProgramRun& run);

}  // namespace vardel
