#include "console/curses_terminal.h"
#include "dialogue/program_main.h"

int main(int argc, char** argv) {
  return vardel::ProgramMain(argc, argv, {.openTerminal = vardel::CursesTerminal::Open});
}
