#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vardel::testing {

/// The lines of a text, CR and trailing blanks dropped.
std::vector<std::string> LinesOf(const std::string& text);

/// The lines of the fenced block between `<!-- name -->` and
/// `<!-- /name -->` of a page of the source tree (the README unless named),
/// trailing blanks dropped.
std::vector<std::string> ReadmeBlock(const std::string& name,
                                     const std::string& page = "README.md");

/// A page of the documentation as a reader tries it: the commands of its
/// `<!-- try-it -->` blocks, in order, and the outputs that its
/// `<!-- try-it-NAME -->` blocks show, in order; and the excerpts of files
/// that its `<!-- excerpt PATH -->` blocks show (PATH in the source tree).
struct TryItPage {
  struct Output {
    std::string name;
    std::vector<std::string> lines;
  };
  std::vector<std::string> commands;
  std::vector<Output> outputs;
  std::vector<Output> excerpts;  // named by their file
  /// The first lines of the `sh` blocks that no try-it block holds and no
  /// `<!-- not-tried: why -->` line right above excuses.
  std::vector<std::string> untried;
};

/// Reads a Markdown page; a marker left open is a failure of the test.
TryItPage ReadTryItPage(const std::filesystem::path& page);

/// Where `shown` stands in `lines`, at or after `from`: the index just past
/// it. A line "..." in `shown` stands for any number of lines, as a page
/// leaves out what a reader need not see.
std::optional<std::size_t> FindShown(const std::vector<std::string>& lines,
                                     const std::vector<std::string>& shown, std::size_t from = 0);

}  // namespace vardel::testing
