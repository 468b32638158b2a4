#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "support/temp_directory.h"

namespace vardel::testing {

/// A word as a man page spells it, every '-' escaped: "\-\-output\-directory".
inline std::string ManSpelling(std::string_view word) {
  std::string spelled;
  for (char ch : word) {
    if (ch == '-') spelled += '\\';
    spelled += ch;
  }
  return spelled;
}

/// The page docs/NAME.1.
inline std::string ManPage(std::string_view name) {
  return ReadFile(std::filesystem::path(VARDEL_SOURCE_DIR) / "docs" / (std::string(name) + ".1"));
}

/// The options of `rules` that the man page `page` does not name, long or
/// short, as "--name" and "-x".
inline std::vector<std::string> OptionsMissingFrom(std::span<const cli::OptionRule> rules,
                                                   const std::string& page) {
  std::vector<std::string> missing;
  for (const cli::OptionRule& rule : rules) {
    const std::string name = "--" + std::string(rule.longName);
    if (page.find(ManSpelling(name)) == std::string::npos) missing.push_back(name);
    const std::string shortName = rule.shortName != 0 ? std::string("-") + rule.shortName : "";
    if (!shortName.empty() && page.find(ManSpelling(shortName) + "\"") == std::string::npos &&
        page.find(ManSpelling(shortName) + " ") == std::string::npos) {
      missing.push_back(shortName);
    }
  }
  return missing;
}

}  // namespace vardel::testing
