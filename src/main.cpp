#include "cli/program_shell.h"
#include "console/curses_terminal.h"
#include "dialogue/program_main.h"

int main(int argc, char** argv) {
  // A closed standard descriptor would be the next one the program opens (the
  // signal pipe, a file of the dialogue) and be read or written as the console.
  vardel::cli::OccupyClosedStandardDescriptors();
  return vardel::ProgramMain(argc, argv, {.openTerminal = vardel::CursesTerminal::Open});
}
