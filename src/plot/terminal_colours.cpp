#include "plot/terminal_colours.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace vardel::plot {
namespace {

// Colours that read on a dark and on a light background alike (no yellow,
// no cyan, which vanish on white): on a terminal of 256 colours those of the
// SVG figure's slots (blue, vermilion, bluish green, reddish purple, ochre,
// sky blue, darkened to read on white), else blue, red, green and magenta.
constexpr int kColours256[] = {25, 166, 29, 132, 136, 31};
constexpr int kColours8[] = {4, 1, 2, 5};
constexpr int kColoursNeeded = 8;
constexpr int kManyColours = 256;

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
  const int count = tigetnum(colourCount);
  if (count >= kColoursNeeded && Usable(setaf) && Usable(sgr0)) {
    auto add = [&](int colour) {
      const char* sequence = tparm(setaf, colour, 0, 0, 0, 0, 0, 0, 0, 0);
      if (sequence != nullptr) colours.slots.emplace_back(sequence);
    };
    if (count >= kManyColours) {
      for (int colour : kColours256) add(colour);
    } else {
      for (int colour : kColours8) add(colour);
    }
    if (!colours.slots.empty()) colours.reset = sgr0;
  }
  del_curterm(cur_term);
  return colours;
}

}  // namespace vardel::plot
