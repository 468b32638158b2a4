#pragma once

#include <string>
#include <string_view>

namespace vardel::plot::svg {

/// A coordinate or length with at most two decimals and no trailing zeros
/// ("12.5", "0"), whatever the locale.
std::string Number(double value);
/// Number(value) appended to `text`, for the many points of a line.
void AppendNumber(std::string& text, double value);

/// Text as XML character data: markup escaped, and what XML cannot hold
/// (control bytes, bytes that are no UTF-8 of a scalar value, the
/// noncharacters U+FFFE and U+FFFF) shown as "?".
std::string Escaped(std::string_view text);

/// The width a text is expected to take in a sans-serif font of `size`
/// points, on the wide side.
double TextWidth(std::string_view text, double size);

/// The text as it is when TextWidth gives it no more than `width`, else its
/// start with "..." behind, as long as fits (the characters kept whole).
std::string Shortened(std::string_view text, double size, double width);

}  // namespace vardel::plot::svg
