#include "plot/terminal_colours.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace vardel::plot {
namespace {

// Cyan, yellow, magenta, green, blue, red: apart on a dark and a light background.
constexpr int kCurveColours[] = {6, 3, 5, 2, 4, 1};
constexpr int kColoursNeeded = 8;

bool Usable(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

}  // namespace

ChartColours TerminalColours(int fd) {
  ChartColours colours;
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour != nullptr && *noColour != '\0') return colours;
  if (isatty(fd) == 0) return colours;
  int status = 0;
  // Only the terminfo entry is read; the terminal itself is not touched.
  if (setupterm(nullptr, fd, &status) != OK) return colours;
  char setForeground[] = "setaf";
  char resetAll[] = "sgr0";
  char colourCount[] = "colors";
  const char* setaf = tigetstr(setForeground);
  const char* sgr0 = tigetstr(resetAll);
  if (tigetnum(colourCount) >= kColoursNeeded && Usable(setaf) && Usable(sgr0)) {
    for (int colour : kCurveColours) {
      const char* sequence = tparm(setaf, colour, 0, 0, 0, 0, 0, 0, 0, 0);
      if (sequence != nullptr) colours.slots.emplace_back(sequence);
    }
    if (!colours.slots.empty()) colours.reset = sgr0;
  }
  del_curterm(cur_term);
  return colours;
}

}  // namespace vardel::plot
