#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/options.h"

namespace vardel::compare {

/// What the command line asks for.
struct CompareOptions {
  std::vector<std::string> theoretical;
  std::optional<std::string> recorded;
  std::optional<std::string> svg;
  std::string title;
  bool chart = true;
  bool ascii = false;
  bool tsv = false;
};

/// The options, --help or --version, or a usage error.
using CompareCommandLine = std::variant<CompareOptions, cli::Special, cli::UsageError>;

/// Reads the arguments as GNU programs do (options and files in any order,
/// "--" ends the options).
CompareCommandLine ParseCommandLine(int argc, const char* const* argv);

/// The text of --help.
extern const char* const kCompareUsage;

}  // namespace vardel::compare
