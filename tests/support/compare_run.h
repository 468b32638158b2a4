#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vardel::testing {

/// What a run of the built vardel-compare gave.
struct CompareRun {
  std::string output;  // standard output
  std::string errors;  // standard error
  int status = -1;     // exit status, or 128 + the signal that ended it
};

/// Runs vardel-compare with `arguments` in `directory`, its input empty, its
/// output to a file or to `outputPath` when one is given (such as /dev/full),
/// with `environment` ("NAME=value") added to the test's own; `prepare`
/// runs in the child just before the program (to close a descriptor, to set
/// a limit).
CompareRun RunCompareProgram(const std::vector<std::string>& arguments,
                             const std::filesystem::path& directory,
                             const std::vector<std::string>& environment = {},
                             const std::string& outputPath = "",
                             const std::function<void()>& prepare = {});

}  // namespace vardel::testing
