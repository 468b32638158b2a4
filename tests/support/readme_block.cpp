#include "support/readme_block.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/temp_directory.h"

namespace vardel::testing {

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> ReadmeBlock(const std::string& name) {
  const std::vector<std::string> readme =
      LinesOf(ReadFile(std::filesystem::path(VARDEL_SOURCE_DIR) / "README.md"));
  std::vector<std::string> block;
  bool inside = false;
  for (const std::string& line : readme) {
    if (line == "<!-- /" + name + " -->") return block;
    if (inside && !line.starts_with("```")) block.push_back(line);
    if (line == "<!-- " + name + " -->") inside = true;
  }
  ADD_FAILURE() << "README.md has no complete block " << name;
  return {};
}

}  // namespace vardel::testing
