#include "support/readme_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "support/temp_directory.h"

namespace vardel::testing {

namespace {

constexpr std::string_view kSkipped = "...";

// The name of a marker line "<!-- name -->", or none.
std::optional<std::string> MarkerName(const std::string& line) {
  if (!line.starts_with("<!-- ") || !line.ends_with(" -->")) return std::nullopt;
  return line.substr(5, line.size() - 9);
}

// Where the lines of `part` stand next to each other, at or after `from`.
std::optional<std::size_t> FindRun(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& part, std::size_t from) {
  if (from > lines.size()) return std::nullopt;
  const auto at = std::search(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(),
                              part.begin(), part.end());
  if (at == lines.end() && !part.empty()) return std::nullopt;
  return static_cast<std::size_t>(at - lines.begin());
}

}  // namespace

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
      line.pop_back();
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> ReadmeBlock(const std::string& name, const std::string& page) {
  const std::vector<std::string> readme =
      LinesOf(ReadFile(std::filesystem::path(VARDEL_SOURCE_DIR) / page));
  std::vector<std::string> block;
  bool inside = false;
  for (const std::string& line : readme) {
    if (line == "<!-- /" + name + " -->") return block;
    if (inside && !line.starts_with("```") && !MarkerName(line)) block.push_back(line);
    if (line == "<!-- " + name + " -->") inside = true;
  }
  ADD_FAILURE() << page << " has no complete block " << name;
  return {};
}

TryItPage ReadTryItPage(const std::filesystem::path& page) {
  TryItPage read;
  std::optional<std::string> open;  // the try-it marker we are inside
  std::vector<std::string> block;
  const std::vector<std::string> lines = LinesOf(ReadFile(page));
  bool excused = false;  // the line above is a not-tried marker
  bool inFence = false;  // inside a fenced block outside the try-it blocks
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::optional<std::string> marker = MarkerName(line);
    if (!open && line.starts_with("```")) {
      if (!inFence && line == "```sh" && !excused && i + 1 < lines.size()) {
        read.untried.push_back(lines[i + 1]);
      }
      inFence = !inFence;
    }
    excused = marker && marker->starts_with("not-tried:");
    if (!open) {
      if (marker && (marker->starts_with("try-it") || marker->starts_with("excerpt "))) {
        open = *marker;
      }
      continue;
    }
    if (marker && *marker == "/" + *open) {
      if (*open == "try-it") {
        read.commands.insert(read.commands.end(), block.begin(), block.end());
      } else if (open->starts_with("excerpt ")) {
        read.excerpts.push_back({open->substr(8), block});
      } else {
        read.outputs.push_back({*open, block});
      }
      block.clear();
      open.reset();
      continue;
    }
    // Fences and markers of other tests (such as own-records) are no lines
    // of the block.
    if (!line.starts_with("```") && !marker) block.push_back(line);
  }
  if (open) ADD_FAILURE() << page << ": the block " << *open << " is not closed";
  return read;
}

std::optional<std::size_t> FindShown(const std::vector<std::string>& lines,
                                     const std::vector<std::string>& shown, std::size_t from) {
  // The lines between two "..." stand next to each other, after those before.
  std::size_t at = from;
  std::vector<std::string> part;
  const auto place = [&] {
    const std::optional<std::size_t> found = FindRun(lines, part, at);
    if (found) at = *found + part.size();
    part.clear();
    return found.has_value();
  };
  for (const std::string& line : shown) {
    if (line != kSkipped) {
      part.push_back(line);
    } else if (!place()) {
      return std::nullopt;
    }
  }
  if (!place()) return std::nullopt;
  return at;
}

}  // namespace vardel::testing
