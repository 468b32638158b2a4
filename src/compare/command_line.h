#pragma once

#include <optional>
#include <string>
#include <vector>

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
  bool help = false;
  bool version = false;
};

/// The options, or the usage error's message (without the program's name).
struct ParsedCommandLine {
  CompareOptions options;
  std::string error;
};

/// Reads the arguments as GNU programs do (options and files in any order,
/// "--" ends the options).
ParsedCommandLine ParseCommandLine(int argc, char** argv);

/// The text of --help.
extern const char* const kCompareUsage;

}  // namespace vardel::compare
