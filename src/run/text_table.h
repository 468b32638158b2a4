#pragma once

#include <string>
#include <vector>

namespace vardel::run {

/// A column of a table for standard output, right aligned. Columns of one
/// `group` stay side by side.
struct TextColumn {
  std::string header;
  std::vector<std::string> cells;  // one per row
  int group = 0;
};

/// The table: the rows' names left aligned under `nameHeader`, then the
/// columns two blanks apart, each as wide as its header and cells; a group
/// of columns that would pass 80 columns starts a further block, under the
/// names again. Every line ends without blanks.
std::string TextTable(const std::string& nameHeader, const std::vector<std::string>& names,
                      const std::vector<TextColumn>& columns);

/// `text` (one paragraph) in lines of at most 80 columns, broken at blanks,
/// the lines after the first indented by `indent` blanks; a word longer than
/// a line stands alone on its line.
std::string Wrapped(const std::string& text, std::size_t indent = 0);

/// A number for such a table: four significant digits, at most ten
/// decimals, in fixed notation ("0.5819", "17.48", "1150", "12345"), with no
/// "-0"; "n/a" for a value that is not finite.
std::string TableNumber(double value);

}  // namespace vardel::run
