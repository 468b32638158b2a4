#pragma once

namespace vardel {

/// Whether TERM names a terminal description that the terminfo database
/// holds, for the terminal on `fd`. Looked up apart from curses: when
/// newterm() fails on an unknown TERM it keeps memory it has taken.
bool TerminalDescriptionKnown(int fd);

}  // namespace vardel
