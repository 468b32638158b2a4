#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/piped_run.h"

namespace vardel::testing {

/// The built vardel-run, where toml++ let it be built (the tests that
/// include this header are built only then).
inline const char* const kRunBinary = VARDEL_RUN_BINARY;

/// Runs vardel-run with `arguments` in `directory`, its input empty.
inline PipedResult RunVardelRun(const std::vector<std::string>& arguments,
                                const std::filesystem::path& directory,
                                const Environment& environment = {}) {
  Command command{kRunBinary};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunPiped("", directory, environment, command);
}

}  // namespace vardel::testing
