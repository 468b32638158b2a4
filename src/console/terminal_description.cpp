#include "console/terminal_description.h"

// term.h defines macros with common names (lines, columns): it stays here.
#include <curses.h>
#include <term.h>

namespace vardel {

bool TerminalDescriptionKnown(int fd) {
  int status = 0;
  if (setupterm(nullptr, fd, &status) != OK) return false;
  del_curterm(cur_term);
  return true;
}

}  // namespace vardel
