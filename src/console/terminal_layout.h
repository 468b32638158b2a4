#pragma once

#include <string>
#include <vector>

#include "console/screen.h"

namespace vardel {

/// The notice shown instead of the screen on a terminal smaller than 80 x 25,
/// broken into lines of at most `columns` characters at blanks.
std::vector<std::string> TooSmallNotice(int columns, int rows);

/// The screen's text as it is left in the terminal when the program ends:
/// rows 1 to the last one that holds text, each without its trailing blanks.
std::vector<std::string> ScreenTextRows(const Screen& screen);

}  // namespace vardel
