#pragma once

#include <string>

namespace vardel {

/// What the command line asks for.
struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  /// For kUsageError: the line that says what is wrong, without its line end.
  std::string error;
};

/// Reads the arguments as GNU getopt_long reads them with the options --help
/// and --version and no short options: a long option may be abbreviated to a
/// unique prefix, "--" ends the options, the first option decides, and any
/// argument that is no option is an extra operand.
CommandLine ReadCommandLine(int argc, const char* const* argv);

}  // namespace vardel
