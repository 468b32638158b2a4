#pragma once

#include <algorithm>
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

/// The lines of vardel-run's standard error that are not warnings
/// ("vardel-run: EVENT: warning: ..."), each with its line end.
inline std::string NotWarnings(const std::string& errors) {
  std::string kept;
  for (std::size_t at = 0; at < errors.size();) {
    const std::size_t end = std::min(errors.find('\n', at), errors.size() - 1) + 1;
    const std::string line = errors.substr(at, end - at);
    if (line.find(": warning: ") == std::string::npos) kept += line;
    at = end;
  }
  return kept;
}

}  // namespace vardel::testing
