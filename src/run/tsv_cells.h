#pragma once

#include <string>
#include <vector>

namespace vardel::run {

/// A free text as one cell of a tab-separated table: each tab or line end
/// a blank, so that no text splits its row.
std::string TsvCell(std::string text);

/// Appends a tab and `cell` to `row`.
void AddTsvCell(std::string& row, const std::string& cell);

/// A table's text: `header`, then each of the `rows` texts in order.
std::string JoinedTable(std::string header, const std::vector<std::string>& rows);

}  // namespace vardel::run
