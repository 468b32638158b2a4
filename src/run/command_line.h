#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

#include "cli/options.h"

namespace vardel::run {

/// What the command line asks for.
struct RunOptions {
  std::string event;                   // the event file
  std::string outputDirectory = ".";   // where the outputs' names start
  bool force = false;                  // outputs that exist are replaced
  bool quiet = false;                  // nothing on standard output, no progress line
  bool chart = false;                  // the charts, though standard output is no terminal
  bool screenTable = false;            // the results as the dialogue's screen shows them
  std::optional<std::string> summary;  // the JSON summary, named from the current directory
  int jobs = 0;  // threads of a sweep, a profile or a study; 0: one a processor
};

/// The options, --help or --version, or a usage error.
using RunCommandLine = std::variant<RunOptions, cli::Special, cli::UsageError>;

/// Reads the arguments as GNU programs do (options and the event file in any
/// order, "--" ends the options).
RunCommandLine ParseRunCommandLine(int argc, const char* const* argv);

/// The text of --help.
const std::string& RunUsage();

/// The options, as --help lists them.
std::span<const cli::OptionRule> RunOptionRules();

/// The most sweep threads --jobs takes.
inline constexpr int kMostJobs = 1024;

}  // namespace vardel::run
