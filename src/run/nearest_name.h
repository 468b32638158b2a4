#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vardel::run {

/// The number of single-character edits (insert, delete, replace, swap of
/// two neighbours) that turn one text into the other.
int EditDistance(std::string_view from, std::string_view to);

/// The known name nearest to `name` when it is near enough to be a slip
/// (at most 2 edits, or a third of the name); empty when none is.
std::string_view NearestName(std::string_view name, std::span<const std::string_view> known);

}  // namespace vardel::run
