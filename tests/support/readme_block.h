#pragma once

#include <string>
#include <vector>

namespace vardel::testing {

/// The lines of a text, CR and trailing blanks dropped.
std::vector<std::string> LinesOf(const std::string& text);

/// The lines of the README's fenced block between `<!-- name -->` and
/// `<!-- /name -->`, trailing blanks dropped.
std::vector<std::string> ReadmeBlock(const std::string& name);

}  // namespace vardel::testing
