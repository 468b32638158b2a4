#pragma once

#include "console/screen.h"

namespace vardel {

/// What the terminal can do with colours.
struct TerminalColourSupport {
  bool colours = false;         // false without colours or when NO_COLOR is set
  int colourCount = 8;          // COLORS: 8 or 16 and more
  bool defaultColours = false;  // -1 stands for the terminal's own colours
};

/// How a cell is painted: curses colour numbers (-1 for the terminal's own
/// colour) and attributes.
struct CellLook {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

/// The look of a PC colour pair. A cell on a non-black background is painted
/// in reverse video with the colours swapped, so that the program's reverse
/// video (0 on 7) stays reverse video on a terminal without colours. The
/// normal pair (7 on 0) is the terminal's own colours where it has them.
CellLook LookOf(Colours colours, const TerminalColourSupport& support);

}  // namespace vardel
