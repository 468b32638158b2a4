#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vardel::testing {

/// The lines of a text, CR and trailing blanks dropped.
std::vector<std::string> LinesOf(const std::string& text);

/// The lines of the README's fenced block between `<!-- name -->` and
/// `<!-- /name -->`, trailing blanks dropped.
std::vector<std::string> ReadmeBlock(const std::string& name);

/// A page of the documentation as a reader tries it: the commands of its
/// `<!-- try-it -->` blocks, in order, and the outputs that its
/// `<!-- try-it-NAME -->` blocks show, in order.
struct TryItPage {
  struct Output {
    std::string name;
    std::vector<std::string> lines;
  };
  std::vector<std::string> commands;
  std::vector<Output> outputs;
};

/// Reads a Markdown page; a marker left open is a failure of the test.
TryItPage ReadTryItPage(const std::filesystem::path& page);

/// Where `shown` stands in `lines`, at or after `from`: the index just past
/// it. A line "..." in `shown` stands for any number of lines, as a page
/// leaves out what a reader need not see.
std::optional<std::size_t> FindShown(const std::vector<std::string>& lines,
                                     const std::vector<std::string>& shown, std::size_t from = 0);

}  // namespace vardel::testing
