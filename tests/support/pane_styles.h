#pragma once

#include <string_view>
#include <vector>

#include "support/tmux_session.h"

namespace vardel::testing {

/// Reads the text of `capture-pane -p -e` into the look of each cell: rows of
/// `columns` cells, those past what tmux wrote in the terminal's own look.
/// Attributes carry on from one row to the next, as tmux writes them.
std::vector<std::vector<CellStyle>> ParsePaneStyles(std::string_view capture, int columns);

}  // namespace vardel::testing
