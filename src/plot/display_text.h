#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vardel::plot {

/// How the terminal shows text: byte by byte, or as UTF-8 characters.
enum class Charset { kAscii, kUtf8 };

/// The columns a text takes on the terminal: its characters in UTF-8, its
/// bytes otherwise.
std::size_t DisplayWidth(std::string_view text, Charset charset);

/// A file name or title fit to show on a terminal: as VisibleText shows it
/// (and every byte beyond ASCII as \xHH where the terminal shows bytes), and
/// a text wider than `width` keeps its end behind "..." (a file's own name is
/// at the end of its path).
std::string ShownText(std::string_view text, std::size_t width, Charset charset);

/// `text` and blanks up to `width` columns, or blanks and then `text`.
std::string PadRight(std::string_view text, std::size_t width, Charset charset);
std::string PadLeft(std::string_view text, std::size_t width, Charset charset);

}  // namespace vardel::plot
