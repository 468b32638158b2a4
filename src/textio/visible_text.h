#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vardel {

/// Text from outside (a file name, a title) as it may be shown on a terminal
/// or in a message: every control character (C0, DEL and C1) and every byte
/// that is not well-formed UTF-8 of a scalar value is written as \xHH, a
/// backslash as \\, so that nothing in it can move the cursor, retitle or
/// clear the terminal, and two different names never look alike.
std::string VisibleText(std::string_view text);

/// A text from outside as a message quotes it: whole when it has at most
/// `bytes` bytes, else its start cut between two characters and "...", so
/// that no message holds a whole long field.
std::string TextStart(std::string_view text, std::size_t bytes);

}  // namespace vardel
